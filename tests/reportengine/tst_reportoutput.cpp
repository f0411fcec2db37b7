// The report component and the command line: settings, faults shown as messages, the preview
// window, and PDF output read back as text.
#include "TestDb.h"

#include "reportengine/CryRep.h"
#include "reportengine/ReportCommandLine.h"
#include "reportengine/ReportPreview.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

class TestReportOutput : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDb> m_db;

    void addStoppages(int count)
    {
        for (int i = 1; i <= count; ++i)
            m_db->exec(QStringLiteral(
                           "insert into stoppagemaster (stoppageno, location, fee) values (?,?,?)"),
                       {i, QStringLiteral("STOP %1").arg(i, 3, 10, QLatin1Char('0')),
                        i % 7 == 0 ? 0 : 100 + i});
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDb>();
        QVERIFY(m_db->ok());
    }
    void cleanup() { m_db.reset(); }

    void prepareResetsInOrder()
    {
        CryRep rep;
        rep.setFormulas(3, QStringLiteral("FromDate = '01/04/2002'"));
        rep.setSelectionFormula(QStringLiteral("{feemast.session} = '2002-2003'"));
        rep.setSortFields(1, QStringLiteral("+{studentmaster.enrolno}"));
        rep.setDestination(1);
        rep.setSecondSetting(5);
        rep.prepare(QStringLiteral("Kavro Public School"));
        QCOMPARE(rep.formulas(0), QStringLiteral("School = 'Kavro Public School'"));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(rep.formulas(i), QString());
        QCOMPARE(rep.selectionFormula(), QString());
        QCOMPARE(rep.sortFields(0), QString());
        QCOMPARE(rep.sortFields(1), QString());
        QCOMPARE(rep.destination(), 0);
        QCOMPARE(rep.secondSetting(), 0);
        QVERIFY(!rep.connectText().isEmpty());
    }

    void faultGoesToTheMessageSink()
    {
        CryRep rep;
        QStringList shown;
        rep.setMessageSink(
            [&](const QString& title, const QString& text) { shown << title << text; });
        rep.prepare(QStringLiteral("Kavro Public School"));
        rep.setReportFileName(TestDb::layoutsFolder() + QStringLiteral("transport.rpt"));
        rep.setSelectionFormula(QStringLiteral("{StoppageMaster.fees} <> 0"));
        rep.setWindowTitle(QStringLiteral("Transport Charges"));
        rep.setAction(1);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0), QStringLiteral("Error"));
        QVERIFY2(shown.at(1).contains(QLatin1String("transport.rpt")) &&
                     shown.at(1).contains(QLatin1String("{StoppageMaster.fees}")),
                 qPrintable(shown.at(1)));
        QVERIFY(!rep.lastPreview());
    }

    void actionOpensAMaximisedPreviewInTheWorkArea()
    {
        addStoppages(120);
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        CryRep rep;
        rep.setMdiArea(&area);
        rep.setMessageSink([](const QString&, const QString& text) { QFAIL(qPrintable(text)); });
        rep.prepare(QStringLiteral("Kavro Public School"));
        rep.setSelectionFormula(QStringLiteral("{StoppageMaster.fee} <> 0"));
        rep.setReportFileName(TestDb::layoutsFolder() + QStringLiteral("transport.rpt"));
        rep.setWindowTitle(QStringLiteral("Transport Charges"));
        rep.setWindowState(2);
        rep.setAction(1);
        QCOMPARE(rep.windowTitle(), QStringLiteral("Transport Charges"));
        QCOMPARE(area.subWindowList().size(), 1);
        QMdiSubWindow* sub = area.subWindowList().first();
        QCOMPARE(sub->windowTitle(), QStringLiteral("Transport Charges"));
        QVERIFY(sub->isMaximized());

        ReportPreview* preview = rep.lastPreview();
        QVERIFY(preview);
        const int pages = int(preview->model().pages.size());
        QVERIFY(pages >= 2);
        auto* label = preview->findChild<QLabel*>(QStringLiteral("pageLabel"));
        QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
        preview->findChild<QPushButton*>(QStringLiteral("lastPage"))->click();
        QCOMPARE(preview->currentPage(), pages - 1);
        QVERIFY(!preview->findChild<QPushButton*>(QStringLiteral("nextPage"))->isEnabled());
        preview->findChild<QPushButton*>(QStringLiteral("previousPage"))->click();
        QCOMPARE(preview->currentPage(), pages - 2);

        // The selection left out the stoppages without a fee.
        const QStringList texts = preview->model().texts();
        QVERIFY(texts.contains(QStringLiteral("STOP 001")));
        QVERIFY(!texts.contains(QStringLiteral("STOP 007")));
        QVERIFY(texts.contains(QStringLiteral("Stoppages: 103")));
    }

    void commandLineWritesAPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        m_db->exec(QStringLiteral("insert into rooms (roomid, roomno, strength, floor) values "
                                  "(1,'12',40,0),(2,'3',30,0),(3,'201',45,2)"));
        const QString pdf = m_db->folder() + QStringLiteral("/rooms.pdf");
        const int rc = runReportCommandLine(
            {QStringLiteral("orvanta"), QStringLiteral("--data"), m_db->folder(),
             QStringLiteral("--report"), QStringLiteral("rooms.rpt"), QStringLiteral("--pdf"), pdf},
            m_db->connection(), TestDb::layoutsFolder(), QStringLiteral("St. Mary's School"));
        QCOMPARE(rc, 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* expected :
             {"St. Mary's School", "Room Details", "Floor 0", "Total Capacity of Floor 0", "70",
              "Floor 2", "115", "Page 1 of 1"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(expected + QStringLiteral(" in:\n") + text));
        QVERIFY(text.indexOf(QLatin1String(" 3 ")) < text.indexOf(QLatin1String(" 12 ")));
    }

    void commandLineFaultsReturnNonZero_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no pdf") << QStringList{"orvanta", "--report", "rooms.rpt"};
        QTest::newRow("missing layout")
            << QStringList{"orvanta", "--report", "nosuch.rpt", "--pdf", "out.pdf"};
        QTest::newRow("a path, not a name")
            << QStringList{"orvanta", "--report", "../rooms.rpt", "--pdf", "out.pdf"};
        QTest::newRow("bad selection")
            << QStringList{"orvanta",          "--report", "rooms.rpt", "--selection",
                           "{rooms.floor} = ", "--pdf",    "out.pdf"};
        QTest::newRow("unknown formula") << QStringList{
            "orvanta", "--report", "rooms.rpt", "--formula", "nosuch = 'x'", "--pdf", "out.pdf"};
    }
    void commandLineFaultsReturnNonZero()
    {
        QFETCH(QStringList, args);
        const QString out = m_db->folder() + QStringLiteral("/out.pdf");
        args.replaceInStrings(QStringLiteral("out.pdf"), out);
        QVERIFY(runReportCommandLine(args, m_db->connection(), TestDb::layoutsFolder(),
                                     QStringLiteral("S")) != 0);
        QVERIFY(!QFileInfo::exists(out));
    }
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
