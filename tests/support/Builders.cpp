/*
 * Helpers that insert fixture rows straight into the school tables so tests start from known data.
 * Every insert goes through exec, which fails the running test when the database refuses.
 * classSection and feeStructure read back the ids they create, and studentOwing chains them: it
 * adds a session's admin row, loads program values, builds one X-A section, one APRIL installment
 * and one student, then generates dues. deposited and the form builders return values for the
 * screens and fee code under test.
 */
#include "Builders.h"

#include "TestDb.h"

#include "core/Db.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "fees/Dues.h"

#include <QTest>

namespace Builders
{

void exec(const QString& sql, const QVariantList& values)
{
    // Db::save runs the statement and returns a Check that is set only on refusal; qFail marks the
    // current test failed at this file and line, and this helper still returns normally.
    if (const Check failed = Db::save([&] { return Db::exec(sql, values); }))
        QTest::qFail(qPrintable(failed->message), __FILE__, __LINE__);
}

int classSection(const QString& cls, const QString& section)
{
    // The new section takes the class's own sortorder.
    const int order =
        Db::value(QStringLiteral("select sortorder from class where class = ?"), {cls})->toInt();
    exec(QStringLiteral("insert into classsection (class, section, sortorder) values ('?','?',?)"),
         {cls, section, order});
    // The insert returns no id, so classid is read back by the class and section pair.
    return Db::value(
               QStringLiteral("select classid from classsection where class = ? and section = ?"),
               {cls, section})
        ->toInt();
}

void student(const Student& s)
{
    // The one session fills both session and currentsession. A pickup or drop point of 0 is
    // written as a null value rather than 0, and enrolled becomes "Y" or "N".
    exec(QStringLiteral(
             "insert into studentmaster (enrolno, session, currentsession, classid, fname, "
             "lname, house, route, pickuppoint, droppoint, enrolled) "
             "values ('?','?','?',?,'?','?','?','?',?,?,'?')"),
         {s.enrolno, s.session, s.session, s.classid, s.fname, s.lname, s.house, s.route,
          s.pickuppoint ? QVariant(s.pickuppoint) : QVariant(),
          s.droppoint ? QVariant(s.droppoint) : QVariant(), s.enrolled ? "Y" : "N"});
    // A matching studentdetail row keyed by the same enrolno, session and classid.
    exec(QStringLiteral("insert into studentdetail (enrolno, session, classid) values ('?','?',?)"),
         {s.enrolno, s.session, s.classid});
}

void student(const QString& enrolno, int classid, const QString& fname)
{
    // The other fields keep the Student defaults, so the student is of session 2002-2003 with last
    // name KUMAR.
    Student s;
    s.enrolno = enrolno;
    s.classid = classid;
    s.fname = fname;
    student(s);
}

FeeStructure feeStructure(const QString& session, int classid, const QString& installment,
                          const QString& dueDateIso, const QList<QPair<QString, int>>& heads)
{
    FeeStructure f;
    // The new breakup id doubles as its sortorder, so installments sort in the order they were
    // built.
    f.breakupId = int(*Db::nextId(QStringLiteral("feebreakup"), QStringLiteral("breakupid")));
    exec(QStringLiteral("insert into feebreakup (breakupid, session, breakup, duedate, sortorder) "
                        "values (?,'?','?','?',?)"),
         {f.breakupId, session, installment, dueDateIso, f.breakupId});
    for (const auto& [name, amount] : heads) {
        // An existing head of that session and name is reused; a result of 0 is taken as no such
        // head.
        int id = Db::value(QStringLiteral(
                               "select feeheadid from feeheads where session = ? and feehead = ?"),
                           {session, name})
                     ->toInt();
        if (id == 0) {
            // A missing head is created with its id as sortorder, and it is neither a transport
            // fee nor an admission fee.
            id = int(*Db::nextId(QStringLiteral("feeheads"), QStringLiteral("feeheadid")));
            exec(QStringLiteral("insert into feeheads (feeheadid, session, feehead, sortorder, "
                                "transportfee, admissionfee) values (?,'?','?',?,'N','N')"),
                 {id, session, name, id});
        }
        exec(QStringLiteral("insert into classfee (session, classid, breakupid, feeheadid, amount) "
                            "values ('?',?,?,?,?)"),
             {session, classid, f.breakupId, id, amount});
        // headIds follows the order of heads; a name given twice yields its id twice and two
        // classfee rows.
        f.headIds << id;
    }
    return f;
}

FeeStructure studentOwing(const QString& session, const QString& enrolno, const QString& school,
                          const QString& dueDateIso, const QList<QPair<QString, int>>& heads)
{
    // The admin row is inserted before LoadProgramValues so that it is in the database when the
    // values load.
    exec(QStringLiteral("insert into generaladmn (session, Financialyear, latefee) values "
                        "('?', 2002, 2)"),
         {session});
    LoadProgramValues();
    // School name and layout folder are set after the load.
    globals().SchoolName = school;
    globals().AppFolder = TestDb::layoutsFolder();
    const int classid = classSection(QStringLiteral("X"), QStringLiteral("A"));
    const FeeStructure f =
        feeStructure(session, classid, QStringLiteral("APRIL"), dueDateIso, heads);
    Student st;
    st.enrolno = enrolno;
    st.session = session;
    st.classid = classid;
    student(st);
    // A set result from GenerateDues means failure, and qFatal ends the whole test program, not
    // just this test.
    if (GenerateDues({session, f.breakupId, {}}))
        qFatal("dues not generated");
    return f;
}

Receipts::Key deposited(const FeeDeposit::Payment& payment)
{
    // The payment is deposited on its own receipt date; the receipt number and year become the
    // key.
    const auto stored = FeeDeposit::deposit(payment, payment.receiptDate);
    if (!stored)
        qFatal("deposit: %s", qPrintable(stored.refusal().message));
    return {stored->receiptNo, stored->year};
}

Registrations::Form registrationForm(const QString& session, const QString& firstName)
{
    Registrations::Form f;
    // Fixed values, so tests can compare against known text.
    f.date = QDate(2003, 6, 10);
    f.session = session;
    f.firstName = firstName;
    f.lastName = "VERMA";
    f.fatherName = "RAJ VERMA";
    f.cls = "I-A";
    f.examDate = "20/06/2003";
    f.amount = 250;
    f.financialYear = 2003;
    return f;
}

Admissions::Form admissionForm(const QString& registrationNo, int classId)
{
    Admissions::Form f;
    f.registrationNo = registrationNo;
    f.session = "2003-2004";
    f.joinDate = "01/07/2003";
    f.firstName = "ASHA";
    f.lastName = "VERMA";
    f.dob = "05/09/1996";
    f.classText = "I-A";
    f.classId = classId;
    f.sex = "FEMALE";
    f.languages = "HINDI";
    f.religion = "HINDU";
    f.nationality = "INDIAN";
    f.fatherName = "RAJ VERMA";
    f.permAddress = "12 MAIN ROAD";
    f.permCity = "JAIPUR";
    f.permState = "RAJASTHAN";
    f.livesWith = "PARENTS";
    f.house = "RED";
    // The first earlier-school year is left as underscores, with only the year to filled in.
    f.yearFrom1 = "____";
    f.yearTo1 = "2002";
    return f;
}

} // namespace Builders
