/*
 * Drives the real main window through three print menu items and checks, after each one, that the
 * newest report preview is the active sub-window, drawn in front of the others, maximized and
 * titled for its report, while earlier previews stay open. It runs on a test database with
 * scripted message boxes, and at the end requires that no message box was shown at all. printFrom
 * clicks the Print button of whatever screen a menu item opened, and topmost reads the stacking
 * order to find the window actually painted in front.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "app/MDIFeeMain.h"
#include "app/ProgramScreens.h"
#include "core/Globals.h"
#include "reportengine/screens/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// Previews of printouts in the real main window, printed from the real report screens.
class TestReportPreviews : public QObject
{
    Q_OBJECT
private slots:
    void theLatestPreviewComesToTheFront();
};

namespace
{

// The sub-window drawn over all the others.
QMdiSubWindow* topmost(const QMdiArea& area)
{
    // StackingOrder lists sub-windows from bottom to top, so walking it backwards meets the front
    // one first; a hidden window is skipped even when it is last in the list.
    const QList<QMdiSubWindow*> stacked = area.subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    // Null when the area holds no visible sub-window.
    return nullptr;
}

// Opens the report screen of a menu item and clicks its Print button, as a user does.
QString printFrom(MDIFeeMain& main, const char* item)
{
    // The opened screen is taken to be the area's active sub-window right after trigger returns.
    main.menuAction(QString::fromLatin1(item))->trigger();
    QMdiSubWindow* screen = main.workArea()->activeSubWindow();
    auto* print = screen ? screen->findChild<QPushButton*>(QStringLiteral("CmdPrint")) : nullptr;
    // An empty string means success, so the caller's QCOMPARE against QString() prints this text
    // when the screen or its CmdPrint button cannot be found.
    if (!print)
        return QStringLiteral("no Print button");
    QTest::mouseClick(print, Qt::LeftButton);
    return {};
}

} // namespace

void TestReportPreviews::theLatestPreviewComesToTheFront()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into libdtl (libname) values ('GREEN VALLEY')");
    db.exec(
        "insert into classsection (classid, class, section, sortorder) values (1, 'I', 'A', 3)");
    // Set before the window is built so printouts read their layouts from the test folder.
    globals().AppFolder = TestDb::layoutsFolder();
    MDIFeeMain main{programScreens()};
    main.resize(1000, 700);
    main.show();
    // Waits until the window is exposed before any menu item is triggered.
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // Each menu item paired with the title its preview's sub-window must carry.
    const struct {
        const char* item;
        QString title;
    } printouts[] = {{"mnudatewise", QStringLiteral("Date Wise Deposit Summary")},
                     {"mnuStrength", QStringLiteral("Class Strength Report")},
                     {"mnuParent", QStringLiteral("Parents' Details")}};
    int shown = 0;
    for (const auto& p : printouts) {
        QCOMPARE(printFrom(main, p.item), QString());
        // QTRY_VERIFY polls because the preview may open after the click returns; the active
        // widget must be a ReportPreview, not the report screen that printed it.
        QTRY_VERIFY(main.workArea()->activeSubWindow() &&
                    qobject_cast<ReportPreview*>(main.workArea()->activeSubWindow()->widget()));
        QTest::qWait(100); // let every deferred activation land
        QMdiSubWindow* active = main.workArea()->activeSubWindow();
        QCOMPARE(active->windowTitle(), p.title);
        // Being active is not enough: the preview must also be the last visible window in stacking
        // order.
        QCOMPARE(topmost(*main.workArea()), active);
        QVERIFY(active->isMaximized());
        // The earlier previews stay open behind it.
        int previews = 0;
        for (const QMdiSubWindow* sub : main.workArea()->subWindowList())
            previews += qobject_cast<ReportPreview*>(sub->widget()) ? 1 : 0;
        // shown counts the rounds, so after the third printout exactly 1, 2, then 3 previews must
        // exist.
        QCOMPARE(previews, ++shown);
    }
    // Any message box raised by the prints fails the test, with their texts joined as the failure
    // message.
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
}

QTEST_MAIN(TestReportPreviews)
#include "tst_reportpreviews.moc"
