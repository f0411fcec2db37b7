// A list grid's right-click Export: its rows as shown, headings bold, amounts and dates typed,
// hidden and blank rows and hidden columns left out.
#include "core/screens/FlexGrid.h"
#include "core/screens/GridExport.h"
#include "core/screens/ScreenRegistry.h"
#include "sheets/CsvReader.h"
#include "sheets/XlsxReader.h"

#include <QCalendarWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Each slot drives GridExport from outside: cellOf for single texts, write and sheetOf for whole
// grids, and install and the screen registry for the context-menu hook.
class TestGridExport : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a shown text and its alignment with the cell kind and plain text expected
    // back. Alignment decides some cases: a right-aligned "42" becomes a Number, while a
    // left-aligned long digit string stays Text. A left-aligned "-700.00" still becomes a Number.
    // An impossible date such as 31 February stays Text, and so does text starting with "=".
    void shownTextsBecomeTypedCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("plain");
        using K = SheetCell::Kind;
        QTest::newRow("date") << "25/12/2026" << false << int(K::Date) << "25/12/2026";
        QTest::newRow("no such date") << "31/02/2026" << false << int(K::Text) << "31/02/2026";
        // Grouping commas are dropped, and groups of two digits are accepted as well as groups of
        // three: 1,25,000.50 must read back as 125000.50.
        QTest::newRow("amount") << "1,25,000.50" << true << int(K::Number) << "125000.50";
        QTest::newRow("negative amount") << "-700.00" << false << int(K::Number) << "-700.00";
        QTest::newRow("count, right") << "42" << true << int(K::Number) << "42";
        QTest::newRow("phone, left") << "09810000000" << false << int(K::Text) << "09810000000";
        QTest::newRow("enrolment no")
            << "2002-2003/0001" << false << int(K::Text) << "2002-2003/0001";
        QTest::newRow("formula-looking") << "=1+2" << false << int(K::Text) << "=1+2";
    }
    void shownTextsBecomeTypedCells()
    {
        QFETCH(QString, text);
        QFETCH(bool, right);
        QFETCH(int, kind);
        QFETCH(QString, plain);
        // Only left or right alignment is ever passed; the row's bool picks which.
        const SheetCell cell = GridExport::cellOf(text, right ? Qt::AlignRight : Qt::AlignLeft);
        QCOMPARE(int(cell.kind), kind);
        QCOMPARE(cell.plainText(), plain);
    }

    void flexGridExportsWhatItShows()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Fee Deposit"));
        auto* grid = new FlexGrid(&window);
        // A FlexGrid must already carry the custom context menu when it is built, without any
        // install call.
        QCOMPARE(grid->contextMenuPolicy(), Qt::CustomContextMenu);
        grid->setCols(4);
        grid->setRows(4);
        // addItem appends a fifth row after the four made by setRows. That row stays empty and
        // must not reach the export.
        grid->addItem(QString()); // a blank row left for typing
        const QStringList lines = {QStringLiteral("S.No.\tName\tDate\tAmount"),
                                   QStringLiteral("1\t=HYPERLINK(\"x\")\t01/04/2026\t1,250.00"),
                                   QStringLiteral("2\tHIDDEN\t02/04/2026\t5.00"),
                                   QStringLiteral("3\tMEERA, SEN\t03/04/2026\t-10.00")};
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines.at(r).split(u'\t');
            for (int c = 0; c < cells.size(); ++c)
                grid->setTextMatrix(r, c, cells.at(c));
        }
        // Hiding row 2 and the S.No. column leaves three rows of three cells: the heading, row 1
        // and row 3.
        grid->setRowHidden(2, true);
        grid->setColumnHidden(0, true);

        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("grid.xlsx"));
        const QString csv = dir.filePath(QStringLiteral("grid.csv"));
        // write returns an empty string on success and an error message otherwise. Both files go
        // into the temporary directory, which is removed when dir leaves scope.
        QCOMPARE(GridExport::write(*grid, SheetFile::Format::Xlsx, xlsx), QString());
        QCOMPARE(GridExport::write(*grid, SheetFile::Format::Csv, csv), QString());
        QString error;
        const auto sheet = XlsxReader::read(xlsx, &error);
        QVERIFY2(sheet, qPrintable(error));
        // The sheet takes its name from the grid's window title.
        QCOMPARE(sheet->name, QStringLiteral("Fee Deposit"));
        QCOMPARE(sheet->rows.size(), 3);
        QCOMPARE(sheet->columnCount(), 3);
        QCOMPARE(sheet->cell(0, 0).text, QStringLiteral("Name"));
        // Formula-looking text is kept as text, so the workbook must hold no formulas at all.
        QCOMPARE(sheet->cell(1, 0).text, QStringLiteral("=HYPERLINK(\"x\")"));
        QCOMPARE(sheet->formulas, 0);
        QCOMPARE(sheet->cell(1, 1).date, QDate(2026, 4, 1));
        // The shown 1,250.00 is read back as the number 1250.
        QCOMPARE(sheet->cell(1, 2).number, 1250.0);
        QCOMPARE(sheet->cell(2, 2).number, -10.0);
        const auto table = CsvReader::readFile(csv, &error);
        QVERIFY2(table, qPrintable(error));
        // In the CSV the formula-looking text gets a leading apostrophe and amounts lose their
        // grouping commas. The name containing a comma comes back as a single field.
        QCOMPARE(table->rows, (QList<QStringList>{{"Name", "Date", "Amount"},
                                                  {"'=HYPERLINK(\"x\")", "01/04/2026", "1250.00"},
                                                  {"MEERA, SEN", "03/04/2026", "-10.00"}}));
        // The headings are bold for the spreadsheet.
        QVERIFY(GridExport::sheetOf(*grid).cell(0, 0).bold);
    }

    // ScreenRegistry::create must install Export on the lists of every screen it makes. The table
    // widget gets the custom context menu, but the day table inside the calendar widget does not.
    void everyScreenOpenedGetsExportOnItsLists()
    {
        ScreenRegistry registry;
        registry.add(QStringLiteral("mnuLeave"), [] {
            auto* screen = new QWidget;
            new QTableWidget(2, 2, screen);
            new QCalendarWidget(screen);
            return screen;
        });
        // create returns a plain pointer; the unique_ptr deletes the screen and its children when
        // the test ends.
        const std::unique_ptr<QWidget> screen(registry.create(QStringLiteral("mnuLeave")));
        QCOMPARE(screen->findChild<QTableWidget*>()->contextMenuPolicy(), Qt::CustomContextMenu);
        const auto* days = screen->findChild<QCalendarWidget*>()->findChild<QTableView*>();
        QVERIFY(days);
        QVERIFY(days->contextMenuPolicy() != Qt::CustomContextMenu);
    }

    // The header labels become a bold first row, so two items give three rows. An item starting
    // with "+" must stay plain text.
    void treeListExportsItsHeader()
    {
        QTreeWidget list;
        GridExport::install(&list);
        list.setHeaderLabels({QStringLiteral("Reason")});
        new QTreeWidgetItem(&list, {QStringLiteral("ILLNESS")});
        new QTreeWidgetItem(&list, {QStringLiteral("+FAMILY")});
        const Sheet sheet = GridExport::sheetOf(list);
        QCOMPARE(sheet.rows.size(), 3);
        QVERIFY(sheet.cell(0, 0).bold);
        QCOMPARE(sheet.cell(0, 0).text, QStringLiteral("Reason"));
        QCOMPARE(sheet.cell(2, 0).text, QStringLiteral("+FAMILY"));
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
