#include "ScriptedMessages.h"
#include "TestDb.h"

#include "app/FrmGuide.h"
#include "app/Guide.h"
#include "app/MDIFeeMain.h"
#include "app/ProgramScreens.h"
#include "core/Db.h"
#include "core/screens/ImportScreen.h"
#include "messages/Outbox.h"
#include "reports/screens/FrmSchoolGlance.h"
#include "tools/SampleSchool.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <memory>

// The pictures of the guide, taken of the program's own screens on the sample school, so they
// show the screens as they are. They are written to guide/images in the build folder;
// tools/guide-pictures.sh copies them into docs/guide/images.
class TestGuidePictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void picturesOfTheSampleSchool();
    void everyPictureAPageShowsIsMadeHere();
    void everyScreenAPageNamesIsAScreen();

private:
    QString m_folder;
    QSet<QString> m_made;
};

namespace
{

// Menu item, picture.
const QList<std::pair<const char*, const char*>> ScreenPictures = {
    {"MnuSch", "school-details"},
    {"MnuClassSec", "class-section"},
    {"MnuSub", "subjects"},
    {"MnuDefHeads", "fee-heads"},
    {"MnuDefBreakup", "fee-installments"},
    {"MnuClassFee", "fee-allotment"},
    {"MnuUsers", "software-users"},
    {"MnuStuMaster", "admission"},
    {"MnuFeeDeposit", "fee-deposit"},
    {"MnuDueNotices", "due-notices"},
    {"MnuClassAtn", "class-attendance"},
    {"mnumarksentry", "marks-entry"},
    {"MnuMarkSheet", "mark-sheet"},
    {"MnuTCIssue", "tc-issue"},
    {"MnuBackup", "backup"},
    {"MnuImportTeachers", "import-teachers"},
    {"MnuOutbox", "outbox"},
};

// Chooses in a drop-down list as a user would: the first entry that starts so, or the entry at.
void choose(QWidget* screen, const char* name, const QString& startsWith, int at = 0)
{
    auto* box = screen->findChild<QComboBox*>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    const int i = startsWith.isEmpty() ? std::min(at, int(box->count()) - 1)
                                       : box->findText(startsWith, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(QString::fromLatin1(name) + ' ' + startsWith));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// What a screen shows in its picture beyond what it opens with.
void showSomething(const QString& picture, QWidget* screen)
{
    if (picture == u"class-attendance") {
        choose(screen, "cmbClass", {}, 6);
        choose(screen, "CmbMonth", QStringLiteral("Jul"));
        choose(screen, "CmbYear", QStringLiteral("2026"));
        screen->findChild<QPushButton*>(QStringLiteral("CmdRefresh"))->click();
    } else if (picture == u"admission") {
        // The sample school has admitted every child it registered: no list to show.
        screen->findChild<QWidget*>(QStringLiteral("LvwReg"))->hide();
    } else if (picture == u"fee-deposit") {
        choose(screen, "CmbEnrol", {}, 3);
        choose(screen, "CmbInstalment", QStringLiteral("Installment 2"));
    } else if (picture == u"due-notices") {
        choose(screen, "CmbInstalment", QStringLiteral("Installment 2"));
    } else if (picture == u"import-teachers") {
        // A staff list with two faults, as the clerk sees it before anything is stored.
        // The file's path shows in the picture: one that is the same on every PC.
        const QString path = QDir::temp().filePath(QStringLiteral("staff.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Staff of the school\n"
                   "Teacher Name,Gender,Date of Birth,Date of Join,Designation,Phone,Subject\n"
                   "Kavita Joshi,F,14/03/1984,01/07/2012,TGT,9829012345,Hindi\n"
                   "Suresh Meena,M,02/11/1979,15/04/2008,PGT,9414056789,Physics\n"
                   "Anil Saxena,M,31/06/1981,01/07/2015,PRT,9460123456,Maths\n"
                   "Pooja Sharma,Female,22/08/1990,01/07/2017,PRT,9983345678,English\n"
                   "Farida Khan,F,05/01/1986,01/04/2019,TGT,9887766554,Urdu\n"
                   "KAVITA JOSHI,F,14/03/1984,01/07/2012,TGT,9829012345,Hindi\n");
        file.close();
        const bool opened = qobject_cast<ImportScreen*>(screen)->openFile(path);
        QFile::remove(path);
        QVERIFY(opened);
    } else if (picture == u"outbox") {
        // The month the sample messages were queued in, not the days before today.
        screen->findChild<QDateEdit*>(QStringLiteral("DtFrom"))->setDate(QDate(2026, 7, 1));
        screen->findChild<QDateEdit*>(QStringLiteral("DtTo"))->setDate(QDate(2026, 7, 31));
        screen->findChild<QPushButton*>(QStringLiteral("CmdShow"))->click();
    }
}

// A few messages to parents of the sample school: one waiting, one that failed with its reason
// and one sent, queued on days of the term so the picture stays the same.
Check queueSomeMessages()
{
    const auto enrols =
        Db::texts(QStringLiteral("select enrolno from studentmaster order by enrolno"), {});
    if (!enrols)
        return enrols.refusal();
    if (enrols->size() < 3)
        return Db::failure(QStringLiteral("The sample school has too few students"));
    const QDateTime morning(QDate(2026, 7, 31), QTime(10, 15));
    const auto add = [&](Outbox::Channel channel, const QString& to, const QString& about,
                         int student) -> Result<qint64> {
        Outbox::Message m;
        m.channel = channel;
        m.recipient = to;
        m.subject = about;
        m.body = about;
        m.about = about;
        m.enrolNo = enrols->at(student);
        return Outbox::queue(m, morning.addSecs(student * 60));
    };
    const auto sent = add(Outbox::Channel::Mail, QStringLiteral("sharma.family@mail.example"),
                          QStringLiteral("Receipt 12/2026"), 0);
    const auto failed = add(Outbox::Channel::Sms, QStringLiteral("9829012345"),
                            QStringLiteral("Absence 31/07/2026"), 1);
    const auto queued = add(Outbox::Channel::Mail, QStringLiteral("verma@home.example"),
                            QStringLiteral("Due notice, Installment 2"), 2);
    for (const auto* r : {&sent, &failed, &queued}) {
        if (!*r)
            return r->refusal();
    }
    if (Check c = Outbox::recordSent(*sent, morning.addSecs(300)))
        return c;
    return Outbox::recordFailed(*failed, QStringLiteral("No answer from sms.example"),
                                morning.addSecs(300));
}

// A picture of one colour is a screen that did not paint.
bool painted(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

QStringList picturesShownByThePages()
{
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(images/([^)]+)\\)"));
    QStringList names;
    for (const Guide::Page& page : Guide::pages()) {
        for (const auto& m : picture.globalMatch(page.text))
            names << m.captured(1);
    }
    names.removeDuplicates();
    return names;
}

} // namespace

void TestGuidePictures::initTestCase()
{
    m_folder = QDir(qEnvironmentVariable("ORVANTA_BINARY_DIR", QDir::currentPath()))
                   .filePath(QStringLiteral("guide/images"));
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
}

void TestGuidePictures::picturesOfTheSampleSchool()
{
    TestDb db;
    ScriptedMessages msgs;
    // In one save: the pictures need the school, not each of its steps stored on its own.
    const Check built = Db::save([] { return SampleSchool::build({40, 20260401}); });
    QVERIFY2(!built, built ? qPrintable(built->message) : "");
    const Check messages = Db::save(queueSomeMessages);
    QVERIFY2(!messages, messages ? qPrintable(messages->message) : "");
    MDIFeeMain main{programScreens()};
    main.resize(1200, 820);
    main.show();
    main.firstActivation();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const auto keep = [this](QWidget& widget, const QString& name) {
        QCoreApplication::processEvents();
        const QImage image = widget.grab().toImage();
        QVERIFY2(painted(image), qPrintable(name));
        QVERIFY(image.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
        m_made << name + QStringLiteral(".png");
    };
    for (const auto& [item, name] : ScreenPictures) {
        QWidget* screen = main.openScreen(QString::fromLatin1(item));
        QVERIFY2(screen, item);
        QMdiSubWindow* sub = main.workArea()->activeSubWindow();
        showSomething(QString::fromLatin1(name), screen);
        keep(*sub, QString::fromLatin1(name));
        sub->close();
        QTRY_VERIFY(!main.workArea()->subWindowList().contains(sub));
    }
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));

    // The school at a glance fills the work area, as after the login, on a day of the sample
    // school's term (the menu's would show the clock's day).
    auto* glance = new FrmSchoolGlance(nullptr, QDate(2026, 7, 31));
    QMdiSubWindow* glanceWindow = main.workArea()->addSubWindow(glance);
    glanceWindow->show();
    glanceWindow->move(0, 0);
    glanceWindow->resize(main.workArea()->viewport()->size());
    QVERIFY(glance->shown());
    keep(*glanceWindow, QStringLiteral("school-at-a-glance"));
    glanceWindow->close();
    QTRY_VERIFY(!main.workArea()->subWindowList().contains(glanceWindow));

    // Three screens opened one after the other, as the work area shows them.
    for (const char* item : {"MnuSch", "MnuClassSec", "MnuFeeDeposit"})
        QVERIFY(main.openScreen(QString::fromLatin1(item)));
    keep(main, QStringLiteral("three-screens"));

    // The guide at the page of the screen in use, pictures and all.
    main.menuAction(QStringLiteral("mnuGuide"))->trigger();
    QVERIFY(main.guide());
    QCOMPARE(main.guide()->currentPage(), Guide::pageForScreen("FrmFeeDeposit").file);
    keep(*main.guide(), QStringLiteral("guide-window"));
}

void TestGuidePictures::everyPictureAPageShowsIsMadeHere()
{
    // A page never shows a picture the test does not make, and the guide keeps no picture no
    // page shows.
    const QStringList shown = picturesShownByThePages();
    QVERIFY(!shown.isEmpty());
    for (const QString& name : shown)
        QVERIFY2(m_made.contains(name), qPrintable(name + " is shown but not made"));
    const QDir kept(qEnvironmentVariable("ORVANTA_SOURCE_DIR") +
                    QStringLiteral("/docs/guide/images"));
    for (const QString& name : kept.entryList({QStringLiteral("*.png")}, QDir::Files))
        QVERIFY2(shown.contains(name),
                 qPrintable(name + " is in docs/guide/images but no page shows it"));
}

void TestGuidePictures::everyScreenAPageNamesIsAScreen()
{
    // F1 finds a page by the screen's objectName: a misspelt name would leave it on the first.
    TestDb db;
    ScriptedMessages msgs;
    const ScreenRegistry registry = programScreens();
    QSet<QString> screens{QStringLiteral("MDIFeeMain"), QStringLiteral("FrmGuide")};
    for (const QString& item : registry.menuNames()) {
        if (registry.isPrintout(item))
            continue;
        std::unique_ptr<QWidget> screen(registry.create(item));
        screens << screen->objectName();
    }
    for (const Guide::Page& page : Guide::pages()) {
        for (const QString& name : page.screens)
            QVERIFY2(screens.contains(name), qPrintable(page.file + ": " + name));
    }
}

QTEST_MAIN(TestGuidePictures)
#include "tst_guidepictures.moc"
