// Spreadsheet files: CSV written and read as RFC 4180 has it, XLSX written and read back with
// its cells typed, formula-looking texts kept as text, and files written whole or not at all.
#include "sheets/CsvReader.h"
#include "sheets/CsvWriter.h"
#include "sheets/SheetFile.h"
#include "sheets/XlsxReader.h"
#include "sheets/XlsxWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Non-ASCII text for checking that UTF-8 survives CSV and XLSX.
const QString Hindi = QString::fromUtf8("\u0930\u093e\u092e \u0915\u0941\u092e\u093e\u0930");

// Texts a careless writer would split, lose or run as a formula.
Sheet awkwardTexts()
{
    // Ten rows of "X" and one awkward text each; the last text is empty.
    Sheet sheet;
    sheet.name = QStringLiteral("Students' List");
    for (const QString& text :
         {QStringLiteral("12, MALL ROAD, SHIMLA"), QStringLiteral("FLAT 4\nNEAR THE TEMPLE"),
          QStringLiteral("SAID \"HELLO\""), QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"),
          QStringLiteral("+91 98100 00000"), QStringLiteral("-ROHAN"), QStringLiteral("@SUM(A1)"),
          QStringLiteral("'APOSTROPHE"), Hindi, QString()})
        sheet.rows.append({SheetCell::ofText(QStringLiteral("X")), SheetCell::ofText(text)});
    return sheet;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unopenable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSheets : public QObject
{
    Q_OBJECT

private slots:
    void csvRoundTripKeepsEveryText()
    {
        const Sheet sheet = awkwardTexts();
        const QByteArray csv = CsvWriter::toCsv(sheet);
        // Starts with the UTF-8 byte order mark.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // A field holding a comma is quoted, and each row ends with CRLF.
        QVERIFY(csv.contains("X,\"12, MALL ROAD, SHIMLA\"\r\n"));
        QVERIFY(csv.contains("\"FLAT 4\nNEAR THE TEMPLE\""));
        // The formula-looking text gets a leading apostrophe, then is quoted with its inner quotes
        // doubled.
        QVERIFY(csv.contains("X,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\r\n"));
        // A leading minus is guarded too, but with no comma or quote it needs no quotes.
        QVERIFY(csv.contains("X,'-ROHAN\r\n"));
        QVERIFY(csv.contains("X,'APOSTROPHE\r\n")); // not guarded: nothing to guard against
        QString error;
        const auto table = CsvReader::parse(csv, &error);
        QVERIFY2(table, qPrintable(error));
        QCOMPARE(table->rows.size(), sheet.rows.size());
        for (int r = 0; r < sheet.rows.size(); ++r) {
            QCOMPARE(table->rows.at(r).size(), 2);
            // After unguarded, each field equals the text written, including the one that already
            // began with an apostrophe and the empty one.
            QCOMPARE(CsvReader::unguarded(table->rows.at(r).at(1)), sheet.rows.at(r).at(1).text);
        }
    }

    void csvNumbersAndDatesArePlain()
    {
        Sheet sheet;
        sheet.rows.append({SheetCell::ofNumber(1234.5, 2), SheetCell::ofNumber(-700, 2),
                           SheetCell::ofNumber(3), SheetCell::ofDate(QDate(2026, 4, 1)),
                           SheetCell()});
        // mid(3) skips the 3-byte BOM. Numbers get their set decimals with no grouping (1234.5
        // with 2 gives 1234.50), dates print as dd/MM/yyyy, and an empty cell leaves nothing
        // before the CRLF.
        QCOMPARE(CsvWriter::toCsv(sheet).mid(3), QByteArray("1234.50,-700.00,3,01/04/2026,\r\n"));
    }

    void csvReaderReadsWhatSpreadsheetsWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("rows");
        using Rows = QList<QStringList>;
        QTest::newRow("bom, crlf") << QByteArray("\xEF\xBB\xBFName,Class\r\nASHA,V-A\r\n")
                                   << Rows{{"Name", "Class"}, {"ASHA", "V-A"}};
        QTest::newRow("lf, no last line end")
            << QByteArray("Name,Class\nASHA,V-A") << Rows{{"Name", "Class"}, {"ASHA", "V-A"}};
        // With this input the reader splits on semicolons, so the comma stays inside the address.
        QTest::newRow("semicolons, comma in a field")
            << QByteArray("Name;Address\nASHA;12, MALL ROAD\n")
            << Rows{{"Name", "Address"}, {"ASHA", "12, MALL ROAD"}};
        QTest::newRow("quoted separator, quotes, line break")
            << QByteArray("a,\"b,c\",\"say \"\"hi\"\"\",\"x\r\ny\"\n")
            << Rows{{"a", "b,c", "say \"hi\"", "x\r\ny"}};
        // A quoted empty field reads as empty, and a trailing comma gives a last empty field.
        QTest::newRow("empty fields kept")
            << QByteArray(",,\n\"\",x,\n") << Rows{{"", "", ""}, {"", "x", ""}};
        QTest::newRow("utf-8 names")
            << (Hindi + QStringLiteral(",V\n")).toUtf8() << Rows{{Hindi, "V"}};
    }
    void csvReaderReadsWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, rows);
        QString error;
        const auto table = CsvReader::parse(bytes, &error);
        QVERIFY2(table, qPrintable(error));
        QCOMPARE(table->rows, rows);
    }

    void csvReaderRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mustSay");
        QTest::newRow("quote never closed")
            << QByteArray("Name,Address\nASHA,\"12 MALL ROAD\nRAVI,5 LAKE ROAD\n") << "line 2";
        // The lone byte 0xE9 is not valid UTF-8.
        QTest::newRow("not utf-8") << QByteArray("Name\nJos\xe9\n") << "UTF-8";
    }
    void csvReaderRefusesWhatItCannotRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mustSay);
        QString error;
        QVERIFY(!CsvReader::parse(bytes, &error));
        QVERIFY2(error.contains(mustSay), qPrintable(error));
    }

    void xlsxReadsBackTyped()
    {
        QTemporaryDir dir;
        Sheet sheet = awkwardTexts();
        SheetCell heading = SheetCell::ofText(QStringLiteral("Due"));
        heading.bold = true;
        // The bold heading shifts every row down one, so read row r matches sheet.rows[r].
        sheet.rows.prepend({heading, SheetCell::ofText(QStringLiteral("Text"))});
        sheet.rows.append({SheetCell::ofNumber(1234.5, 2), SheetCell::ofDate(QDate(2026, 4, 1)),
                           SheetCell(), SheetCell::ofNumber(42, 0),
                           SheetCell::ofDate(QDate(1899, 12, 31))});
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        QCOMPARE(XlsxWriter::write(sheet, path), QString());

        QString error;
        const auto read = XlsxReader::read(path, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->name, QStringLiteral("Students' List"));
        // None of the formula-looking texts came back as a formula.
        QCOMPARE(read->formulas, 0);
        QCOMPARE(read->cell(0, 0).text, QStringLiteral("Due"));
        // Checks only the awkward texts, skipping the heading row and the typed last row.
        for (int r = 1; r < sheet.rows.size() - 1; ++r) {
            const SheetCell written = sheet.rows.at(r).at(1);
            const SheetCell back = read->cell(r, 1);
            if (written.text.isEmpty()) {
                QVERIFY(back.isEmpty());
                continue;
            }
            QVERIFY(back.kind == SheetCell::Kind::Text);
            QCOMPARE(back.text, written.text);
        }
        const int last = int(sheet.rows.size()) - 1;
        QVERIFY(read->cell(last, 0).kind == SheetCell::Kind::Number);
        QCOMPARE(read->cell(last, 0).number, 1234.5);
        QVERIFY(read->cell(last, 1).kind == SheetCell::Kind::Date);
        QCOMPARE(read->cell(last, 1).date, QDate(2026, 4, 1));
        QVERIFY(read->cell(last, 2).isEmpty());
        QCOMPARE(read->cell(last, 3).number, 42.0);
        // Before 1900 no spreadsheet has dates: written as the text it prints as.
        QCOMPARE(read->cell(last, 4).text, QStringLiteral("31/12/1899"));
    }

    void xlsxReaderRefusesOtherFiles()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("list.xlsx"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CSV content under an .xlsx name must be refused by its content.
        f.write("Name,Class\nASHA,V-A\n");
        f.close();
        QString error;
        QVERIFY(!XlsxReader::read(text, &error));
        QVERIFY2(error.contains(QLatin1String("not an XLSX")), qPrintable(error));
        QVERIFY(!XlsxReader::read(dir.filePath(QStringLiteral("missing.xlsx")), &error));
        QVERIFY2(error.contains(QLatin1String("no such file")), qPrintable(error));
    }

    void writesWholeOrNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("xlsx") << int(SheetFile::Format::Xlsx);
        QTest::newRow("csv") << int(SheetFile::Format::Csv);
    }
    void writesWholeOrNothing()
    {
        QFETCH(int, format);
        // The format travels through the data table as an int and is cast back here.
        const auto kind = SheetFile::Format(format);
        QTemporaryDir dir;
        const Sheet sheet = awkwardTexts();
        // An earlier file of the name is replaced, and nothing is left beside it.
        const QString path = dir.filePath(QStringLiteral("list.out"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("OLD");
        old.close();
        QCOMPARE(SheetFile::write(sheet, kind, path), QString());
        QVERIFY(readAll(path) != "OLD");
        // Hidden files are listed too, so a temporary file left beside the target would fail this.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("list.out")});
        // A missing folder, a folder and a device are refused; none is touched.
        for (const QString& target : {dir.filePath(QStringLiteral("no/such/list.out")), dir.path(),
                                      QStringLiteral("/dev/null")}) {
            // Each bad target must give an error naming it as not writable.
            const QString fault = SheetFile::write(sheet, kind, target);
            QVERIFY2(fault.contains(QLatin1String("cannot be written")), qPrintable(target));
        }
        // Writing into a missing folder must not create it.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
        // /dev/null must still be a device or link, not replaced by a regular file.
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).isSymLink() ||
                !QFileInfo(QStringLiteral("/dev/null")).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("list.out")});
    }
};

QTEST_GUILESS_MAIN(TestSheets)
#include "tst_sheets.moc"
