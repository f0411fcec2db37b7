/*
 * Runs the application and registration screens in this process and, through this same executable
 * started with --other-pc, in child processes on the same database, so several programs draw
 * numbers from the same counters. Each save answers the print question with Yes. The numbers are
 * parsed from the saved message and the receipt preview's texts are collected, and both are
 * checked against the stored row. A child writes one tab-separated line per save to standard
 * output, which the parent parses. The first test has another program save twice before this
 * screen saves; the second runs three programs saving twelve times each at once.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"
#include "students/screens/FrmRegistration.h"
#include "students/screens/frmApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>

// The application and registration counters on two PCs (two programs on one database): each
// screen tells and prints the numbers it stored, whatever it showed before the save.
class TestCountersTwoPcs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void screenTellsTheNumbersTakenAfterAnotherPcSaved();
    void twoScreensSavingAtOnceEachTellWhatTheyStored();
};

namespace
{

// What one save on a counter's screen told and printed.
struct Told {
    QString applicant;
    // Holds "told: " and the whole message when the message did not match the expected form.
    QString registrationNo; // empty for an application
    // Stays 0 when the message did not match.
    qint64 receiptNo = 0;
    QString printed; // every text of the printed receipt, joined
};

template <typename T> T* child(QWidget& screen, const char* name)
{
    // Stops the run at once if a control of that name is missing.
    auto* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

void type(QWidget& screen, const char* box, const QString& text)
{
    auto* edit = child<QLineEdit>(screen, box);
    // Clears the box, then types key by key as a user would.
    edit->clear();
    QTest::keyClicks(edit, text);
}

QString printedText()
{
    // Texts of the report component's last preview, joined with '|'. Empty when nothing was
    // previewed.
    const ReportPreview* preview = ReportPresenter::lastPreviewOf(*ReportComponent());
    if (!preview)
        return {};
    QStringList texts;
    for (const Page& page : preview->model().pages)
        for (const PageItem& item : page.items)
            texts << item.text;
    return texts.join(u'|');
}

// Saves on the screen of the kind ("application" or "registration") and answers Yes to print.
Told saveOnScreen(QWidget& screen, const QString& kind, const QString& applicant)
{
    // Scoped to one save, so the last message is this save's.
    ScriptedMessages msgs;
    const bool registration = kind == u"registration";
    type(screen, registration ? "TxtFName" : "TxtName", applicant);
    type(screen, "TxtFatherName", QStringLiteral("RAM"));
    if (registration) {
        auto* cls = child<QComboBox>(screen, "CmbClass");
        cls->setCurrentIndex(cls->findText(QStringLiteral("I-A")));
    }
    // The Yes is queued before the click, so the print question is answered without waiting.
    msgs.answer(Msg::Answer::Yes);
    child<QPushButton>(screen, "CmdSave")->click();
    // The registration part is optional. "Saved as Registration No. 2003-2004/0003 with Receipt
    // No. 3.\nPrint Receipt" captures "2003-2004/0003" and "3"; an application's message leaves
    // the first capture empty.
    static const QRegularExpression numbers(
        QStringLiteral(R"(^Saved (?:as Registration No\. (\S+) )?with Receipt No\. (\d+)\.\n)"
                       R"(Print Receipt$)"));
    const auto m = numbers.match(msgs.last().text);
    if (!m.hasMatch())
        return {applicant, QStringLiteral("told: ") + msgs.last().text, 0, {}};
    // Read right after the Yes, so the preview is this save's receipt.
    return {applicant, m.captured(1), m.captured(2).toLongLong(), printedText()};
}

QWidget* openScreen(const QString& kind)
{
    // The caller owns the returned screen.
    if (kind == u"registration")
        return new FrmRegistration;
    return new frmApplication;
}

void settings(const TestDb& db)
{
    // Session 2003-2004, which is why registration numbers read "2003-2004/000N".
    db.exec("insert into generaladmn (session, Financialyear, applicationfee, registrationfee) "
            "values ('2003-2004', 2003, 150, 250)");
    db.exec("insert into libdtl (libname, city) values ('KAVRO PUBLIC SCHOOL', 'JAIPUR')");
    Builders::classSection("I", "A");
}

void startProgram()
{
    // Run once the database is open, in the parent and in each child alike.
    LoadProgramValues();
    globals().AppFolder = TestDb::layoutsFolder();
    globals().SchoolName = QStringLiteral("KAVRO PUBLIC SCHOOL");
}

// The other PC: its own program saves `count` times on the screen of the kind and writes one
// line per save: applicant, registration number, receipt number told, and the printed texts.
int runOtherPc(const QString& where, const QString& kind, const QString& tag, int count)
{
    // A box no save expected ends this program at once rather than waiting for a click.
    Msg::Responder fail;
    // Writes the message to standard error and exits with code 3, so the parent reads a non-zero
    // exit. The return is never reached.
    fail.answer = [](const Msg::Shown& shown) {
        std::fprintf(stderr, "other pc: %s\n", qPrintable(shown.text));
        std::exit(3);
        return Msg::Answer::Ok;
    };
    Msg::setResponder(fail);
    // A value holding '=' is taken as server connection details; otherwise it is a database
    // folder.
    const auto why = where.contains(u'=') ? Database::openServer(where) : Database::open(where);
    if (why) {
        std::fprintf(stderr, "other pc: %s\n", qPrintable(*why));
        // Exit code 2 when the database cannot be opened.
        return 2;
    }
    startProgram();
    std::unique_ptr<QWidget> screen(openScreen(kind));
    for (int i = 1; i <= count; ++i) {
        const Told t = saveOnScreen(*screen, kind, QStringLiteral("%1 %2").arg(tag).arg(i));
        // Fields are tab-separated and the printed texts are joined with '|', so one save is
        // exactly four fields.
        std::printf("%s\t%s\t%lld\t%s\n", qPrintable(t.applicant), qPrintable(t.registrationNo),
                    t.receiptNo, qPrintable(t.printed));
        // Flushed after each save so the line reaches the parent's pipe at once.
        std::fflush(stdout);
    }
    screen.reset();
    Database::close();
    return 0;
}

QString where(const TestDb& db)
{
    return TestDb::onServer() ? db.conninfo() : db.folder();
}

QProcess* startOtherPc(QObject* parent, const TestDb& db, const QString& kind, const QString& tag,
                       int count)
{
    auto* p = new QProcess(parent);
    // Errors go straight to this process's standard error, while standard output is kept for
    // finished().
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--other-pc"), where(db), kind, tag, QString::number(count)});
    return p;
}

QList<Told> finished(QProcess* p)
{
    // Waits up to 180 s. A timeout, crash or non-zero exit gives an empty list, which fails the
    // callers' size checks.
    if (!p->waitForFinished(180000) || p->exitStatus() != QProcess::NormalExit ||
        p->exitCode() != 0)
        return {};
    QList<Told> all;
    for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
        const QStringList f = line.split(u'\t');
        // Skips lines without four fields, such as the empty one after the last newline.
        if (f.size() == 4)
            all.append({f[0], f[1], f[2].toLongLong(), f[3]});
    }
    return all;
}

// What the database holds for the applicant's save is what the screen told and printed.
void checkTold(const TestDb& db, const QString& kind, const Told& t)
{
    const bool registration = kind == u"registration";
    const QString name =
        registration ? QStringLiteral("applicantfname") : QStringLiteral("applicantname");
    // Exactly one stored row for the applicant, carrying the receipt number the screen told.
    QCOMPARE(db.count(kind, name + " = ?", {t.applicant}), 1);
    QCOMPARE(db.value("select receiptno from " + kind + " where " + name + " = ?", {t.applicant})
                 .toLongLong(),
             t.receiptNo);
    if (registration)
        QCOMPARE(db.value("select registrationno from registration where applicantfname = ?",
                          {t.applicant})
                     .toString(),
                 t.registrationNo);
    // The receipt printed is the one stored: its number and its applicant.
    QVERIFY2(t.printed.contains(t.applicant), qPrintable(t.applicant + ": " + t.printed));
    if (registration)
        QVERIFY2(t.printed.contains(t.registrationNo), qPrintable(t.printed));
}

} // namespace

void TestCountersTwoPcs::init()
{
    // Resets the program values so settings from one test do not carry into the next.
    globals() = ProgramValues{};
}

void TestCountersTwoPcs::screenTellsTheNumbersTakenAfterAnotherPcSaved()
{
    for (const QString kind : {"application", "registration"}) {
        TestDb db;
        settings(db);
        startProgram();
        std::unique_ptr<QWidget> screen(openScreen(kind));
        // A fresh database starts the receipt counter at 1.
        QCOMPARE(child<QLineEdit>(*screen, "TxtReceiptNo")->text(), QString("1"));
        // The other PC saves two while this screen still shows number 1.
        const QList<Told> other = finished(startOtherPc(this, db, kind, "OTHER", 2));
        QCOMPARE(other.size(), 2);
        // The screen still shows 1 after the other program took 1 and 2.
        QCOMPARE(child<QLineEdit>(*screen, "TxtReceiptNo")->text(), QString("1"));
        const Told mine = saveOnScreen(*screen, kind, "MINE");
        // The save must take and tell 3, not the 1 it was showing.
        QCOMPARE(mine.receiptNo, 3);
        if (kind == u"registration")
            QCOMPARE(mine.registrationNo, QString("2003-2004/0003"));
        checkTold(db, kind, mine);
        for (const Told& t : other)
            checkTold(db, kind, t);
    }
}

void TestCountersTwoPcs::twoScreensSavingAtOnceEachTellWhatTheyStored()
{
    constexpr int Saves = 12;
    for (const QString kind : {"application", "registration"}) {
        TestDb db;
        settings(db);
        startProgram();
        // Both children start before this screen saves, so all three programs save at once.
        QProcess* first = startOtherPc(this, db, kind, "FIRST", Saves);
        QProcess* second = startOtherPc(this, db, kind, "SECOND", Saves);
        std::unique_ptr<QWidget> screen(openScreen(kind));
        QList<Told> all;
        for (int i = 1; i <= Saves; ++i)
            all << saveOnScreen(*screen, kind, QStringLiteral("THIRD %1").arg(i));
        all << finished(first) << finished(second);
        // 3 × 12 = 36 saves told and 36 rows stored. Each told number is checked against its
        // applicant's row.
        QCOMPARE(all.size(), 3 * Saves);
        QCOMPARE(db.count(kind), 3 * Saves);
        for (const Told& t : std::as_const(all))
            checkTold(db, kind, t);
    }
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Six arguments (program, --other-pc, database, kind, tag, count) select the other-PC role
    // instead of the tests.
    if (args.size() == 6 && args[1] == QLatin1String("--other-pc"))
        return runOtherPc(args[2], args[3], args[4], args[5].toInt());
    TestCountersTwoPcs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_counterstwopcs.moc"
