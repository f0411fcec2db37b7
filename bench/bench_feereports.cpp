// The due fee report of a synthetic school of 5,000 students to PDF, next to a plain read
// of the rows it prints. With --shots DIR, a school of 300 students with a term of
// fees paid, some receipts cancelled, applications, registrations and admissions, and every
// fee, route and registration printout written to DIR as PDF for looking at.
#include "BenchSupport.h"

#include "core/Database.h"
#include "fees/Dues.h"
#include "reportengine/ReportEngine.h"
#include "reports/DepositReport.h"
#include "reports/FeeReport.h"
#include "reports/RegistrationReport.h"
#include "reports/RouteReport.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTextStream>

namespace
{

// Enrolment numbers of this session's admissions begin with this text, which fillParticulars uses
// to tell them apart.
const QString Session = QStringLiteral("2002-2003");
constexpr int TermInstallments = 3;

// Binds the values by position from 0, in list order. On failure it prints the driver's error to
// stderr and returns false, so the callers only need to chain the results.
bool exec(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (q.exec())
        return true;
    std::fprintf(stderr, "bench_feereports: %s\n", qPrintable(q.lastError().text()));
    return false;
}

// Names, fathers, routes and the joining dates of this session's admissions.
bool fillParticulars(QSqlDatabase db)
{
    // First names cycle every student, and last names change every seven students. For example, i
    // = 15 gives first[5], "ARJUN", and last[2], "KUMARI", with the father "MR. KUMARI". The
    // apostrophe in D'SOUZA reaches the database through bound values.
    static const char* const first[] = {"ASHA",  "RAVI",  "MEENA", "JOHN",   "ZARA",
                                        "ARJUN", "PRIYA", "KABIR", "KAVITA", "SURESH"};
    static const char* const last[] = {"SHARMA", "D'SOUZA", "KUMARI", "KHAN", "VERMA",
                                       "MEHTA",  "JOSHI",   "SINGH",  "IYER", "CHATTERJEE"};
    QSqlQuery q(db);
    // The rows are all read into lists before the update is prepared, because preparing the same
    // query object drops the select's result set.
    if (!q.exec(QStringLiteral("select enrolno, pickuppoint from studentmaster order by enrolno")))
        return false;
    QStringList enrolnos;
    QList<bool> rides;
    while (q.next()) {
        enrolnos << q.value(0).toString();
        // A student rides when his pickup point is above zero. Riders get routes R1 to R6 from 1 +
        // i % 6, and the others get an empty string.
        rides << (q.value(1).toInt() > 0);
    }
    q.prepare(QStringLiteral("update studentmaster set fname = ?, lname = ?, fathername = ?, "
                             "route = ?, joindate = ? where enrolno = ?"));
    for (int i = 0; i < enrolnos.size(); ++i) {
        const QString lname = QString::fromLatin1(last[(i / 7) % 10]);
        // Students admitted in Session join between 1 and 20 April 2002 (i % 20 days on); every
        // other student joined on 2 April 2001.
        const bool admittedNow = enrolnos.at(i).startsWith(Session);
        if (!exec(q, {QString::fromLatin1(first[i % 10]), lname, QStringLiteral("MR. ") + lname,
                      rides.at(i) ? QStringLiteral("R%1").arg(1 + i % 6) : QString(),
                      admittedNow ? QDate(2002, 4, 1).addDays(i % 20).toString(Qt::ISODate)
                                  : QDate(2001, 4, 2).toString(Qt::ISODate),
                      enrolnos.at(i)}))
            return false;
    }
    return true;
}

// Three of every four students pay the first installment in April (every tenth late, by cheque
// every sixth); every twenty-fifth receipt is cancelled and its due stays.
bool payFirstInstallment(QSqlDatabase db)
{
    // Reads the first installment's dues in enrolment order, together with each due's
    // class-section as "class-section" text, which goes into the receipt's class column.
    QSqlQuery dues(db);
    if (!dues.exec(QStringLiteral("select d.dueid, d.enrolno, d.total, c.class || '-' || "
                                  "c.section from duemast d join classsection c on c.classid = "
                                  "d.classid where d.breakupid = 1 order by d.enrolno")))
        return false;
    // receipt writes the header and lines reads the due's heads. line copies each head into feedtl
    // under the receipt number, and drop removes a paid due.
    QSqlQuery receipt(db), line(db), lines(db), drop(db);
    receipt.prepare(QStringLiteral(
        "insert into feemast (receiptno, year, receiptdt, session, breakupid, enrolno, total, "
        "bybank, chqno, bank, latefee, class, cancelled, reason) values "
        "(?, 2002, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    lines.prepare(QStringLiteral("select feeheadid, amount from duedtl where dueid = ?"));
    line.prepare(QStringLiteral(
        "insert into feedtl (receiptno, year, feeheadid, amount) values (?, 2002, ?, ?)"));
    drop.prepare(QStringLiteral("delete from duemast where dueid = ?"));
    int n = 0, i = 0;
    while (dues.next()) {
        // i counts every due and skips the first of each four (i = 0, 4, 8 …), so three in four
        // pay. n numbers the receipts from 1.
        if (i++ % 4 == 0)
            continue;
        ++n;
        // For example, n = 50 is late and cancelled but not by cheque (50 % 6 = 2). A late
        // receipt's total is the due's total plus 25.
        const bool late = n % 10 == 0, bank = n % 6 == 0, cancelled = n % 25 == 0;
        const int latefee = late ? 25 : 0;
        if (!exec(receipt, {n, QDate(2002, 4, 1).addDays(n % 26).toString(Qt::ISODate), Session,
                            dues.value(1), dues.value(2).toInt() + latefee, bank ? 1 : 0,
                            bank ? QString::number(400100 + n) : QString(),
                            bank ? QStringLiteral("STATE BANK") : QString(), latefee, dues.value(3),
                            cancelled ? "Y" : "N",
                            cancelled ? QStringLiteral("WRONG INSTALLMENT") : QString()}) ||
            !exec(lines, {dues.value(0)}))
            return false;
        // Each head of the due becomes a receipt line with the same amount, so the receipt's lines
        // add up to the due's total without the late fee.
        while (lines.next())
            if (!exec(line, {n, lines.value(0), lines.value(1)}))
                return false;
        // Only a receipt that stands clears its due. A cancelled receipt keeps the due
        // outstanding, so the due report still shows it.
        if (!cancelled && !exec(drop, {dues.value(0)}))
            return false;
    }
    // One statement then removes the heads of every due deleted above, rather than one delete per
    // due inside the loop.
    QSqlQuery orphans(db);
    return orphans.exec(
        QStringLiteral("delete from duedtl where dueid not in (select dueid from duemast)"));
}

// Writes 70 applications, dated from 1 March 2002 with two a day, and registers the first 55 of
// them. A registration is admitted unless i is a multiple of 3; for example, i = 3 applies for
// class "II", registers, and is not admitted.
bool applicationsAndRegistrations(QSqlDatabase db)
{
    QSqlQuery app(db), reg(db);
    app.prepare(QStringLiteral("insert into application (receiptno, receiptdate, session, "
                               "applicantname, fathername, class, amount) values "
                               "(?, ?, ?, ?, ?, ?, 100)"));
    reg.prepare(QStringLiteral(
        "insert into registration (receiptno, receiptdate, session, registrationno, "
        "applicantfname, applicantlname, fathername, phone, class, examdate, amount, admitted) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 500, ?)"));
    static const char* const classes[] = {"NURSERY", "LKG", "I", "II", "VI", "IX", "XI"};
    for (int i = 1; i <= 70; ++i) {
        const QString cls = QString::fromLatin1(classes[i % 7]);
        if (!exec(app, {i, QDate(2002, 3, 1).addDays(i / 2).toString(Qt::ISODate), Session,
                        QStringLiteral("APPLICANT %1 O'NEIL").arg(i),
                        QStringLiteral("MR. FATHER %1").arg(i), cls}))
            return false;
        if (i > 55)
            continue;
        if (!exec(reg, {i, QDate(2002, 3, 5).addDays(i / 2).toString(Qt::ISODate), Session,
                        QStringLiteral("%1/%2").arg(Session).arg(i, 4, 10, QLatin1Char('0')),
                        QStringLiteral("APPLICANT %1").arg(i), QStringLiteral("O'NEIL"),
                        QStringLiteral("MR. FATHER %1").arg(i), QStringLiteral("98290%1").arg(i),
                        cls, QDate(2002, 4, 20).toString(Qt::ISODate), i % 3 ? "Y" : "N"}))
            return false;
    }
    return true;
}

// GenerateDues returns a Check that is set on failure, so the loop stops at the first installment
// that fails. Installments are given as 1 to installments.
bool dues(int installments)
{
    for (int b = 1; b <= installments; ++b)
        if (GenerateDues({Session, b, {}}))
            return false;
    return true;
}

// Each printout is named after the PDF it becomes. The registration printouts cover 1 March to 30
// April 2002, and the deposit detail covers 1 to 3 April. Dues are written only for Session, so
// the last entry asks for a session without any. The result of writePdfs becomes the exit code of
// main.
int writeShots(QSqlDatabase db, const QString& folder, QTextStream& out)
{
    using RegistrationReport::Status;
    const QDate from(2002, 3, 1), to(2002, 4, 30);
    const auto regs = [&](const char* kind, Status status, bool fee, bool byClass,
                          const char* title) {
        return *RegistrationReport::printout(kind, {from, to, status, fee, byClass}, title);
    };
    const QList<QPair<QString, ReportPrintout>> printouts = {
        {"feedeposit", *DepositReport::printout("FEEDEPOSIT", QDate(2002, 4, 1), to)},
        {"feedetail", *DepositReport::printout("FEEDETAIL", QDate(2002, 4, 1), QDate(2002, 4, 3))},
        {"feedue", *FeeReport::printout("FEEDUE", {Session, {}, {}})},
        {"feedue-class", *FeeReport::printout("FEEDUE", {Session, "Installment 2", "VI-A"})},
        {"exemptedfee", *FeeReport::printout("EXEMPTFEE", {Session, "Installment 1", {}})},
        {"receiptcancellation", *FeeReport::printout("CANCELLED", {Session, {}, {}})},
        {"routewise", RouteReport::printout("All")},
        {"registrationfee",
         regs("REGISTRATION", Status::All, true, false, "Registration Report (All Students)")},
        {"registrationsall",
         regs("REGISTRATION", Status::All, false, false, "Registration Report (All Students)")},
        {"registrations", regs("REGISTRATION", Status::Admitted, false, false,
                               "Registration Report (Admitted Students)")},
        {"application", regs("APPLICATION", Status::All, false, false, "Application Report")},
        {"admission", regs("ADMISSION", Status::All, false, false, "Admission Report (Date-Wise)")},
        {"admclasswise",
         regs("ADMISSION", Status::All, false, true, "Admission Report (Class-Wise)")},
        {"feedue-empty", *FeeReport::printout("FEEDUE", {"1999-2000", {}, {}})},
    };
    return Bench::writePdfs(db, printouts, folder, out);
}

// The due fee report as the screen hands it over, timed against its own select.
bool benchDueReport(QSqlDatabase db, const FeeReport::Choice& choice, const QString& what,
                    const QString& pdf, QTextStream& out)
{
    // The request is what the screen would hand over for this choice, so the timing includes the
    // program's own selection and layout.
    const ReportRequest request =
        Bench::requestOf(*FeeReport::printout(QStringLiteral("FEEDUE"), choice));
    const auto timing = Bench::timeReport(db, request, pdf, out);
    if (!timing)
        return false;
    out << Bench::tableRow(
               QStringLiteral("Due fee report, %1, %2 dues").arg(what).arg(timing->rows), *timing,
               Bench::printoutGoal(timing->rows))
        << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // The folder is empty unless --shots DIR is given, and that choice decides the school's shape
    // and whether any timing is done.
    const QString shots = Bench::shotsFolder(app.arguments());
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    QSqlDatabase db = Database::connection();
    const SyntheticSchool::Shape shape =
        shots.isEmpty() ? SyntheticSchool::Shape{} : Bench::shotsShape();
    // The setup seconds cover building the school, its particulars, the term's dues, the payments
    // and the registrations.
    const Bench::Clock setup;
    const auto school = Bench::buildSchool(shape);
    // The chain stops at the first failure. Particulars and payments each run in their own
    // transaction, and the dues are generated between them, outside both.
    if (!school || !db.transaction() || !fillParticulars(db) || !db.commit() ||
        !dues(TermInstallments) || !db.transaction() || !payFirstInstallment(db) ||
        !applicationsAndRegistrations(db) || !db.commit()) {
        out << "cannot generate the school" << Qt::endl;
        return 1;
    }
    // In shots mode nothing is timed, and writeShots's result is the exit code.
    if (!shots.isEmpty())
        return writeShots(db, shots, out);
    out << QStringLiteral("school of %1 students with a term of dues written in %2 s")
               .arg(shape.students)
               .arg(setup.seconds(), 0, 'f', 1)
        << Qt::endl;
    // The one-installment report runs first; the whole-term report runs only if it succeeds.
    const bool ok =
        benchDueReport(db, {Session, QStringLiteral("Installment 2"), {}},
                       QStringLiteral("one installment"), workspace.filePath("due1.pdf"), out) &&
        benchDueReport(db, {Session, {}, {}}, QStringLiteral("the term"),
                       workspace.filePath("due3.pdf"), out);
    return ok ? 0 : 1;
}
