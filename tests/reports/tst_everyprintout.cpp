/*
 * Prints every layout against a small sample school and checks each page model for text that is
 * too small, cut short, too wide for its wrapped box, or running into its neighbour. A few
 * printouts are then checked for the content they must carry. initTestCase builds the school once
 * for all the tests, adds a transfer certificate, two mark sheets and an attendance print run, and
 * the later tests read from these. print() reads each layout to give every formula it declares a
 * value, from the values passed in or else from formulaValue, then renders a page model. The tests
 * search that model by exact text and by line.
 */
#include "TestDb.h"
#include "TestOutput.h"

#include "attendance/AttendanceReport.h"
#include "reportengine/LayoutReader.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/TextMeasure.h"
#include "students/TransferCertificate.h"
#include "tools/SampleSchool.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// Every layout printed from a small school made through the program's own saves: no text too
// small to read, cut short or run into its neighbour; and the printouts that had such faults
// print what they must.
namespace
{

// TcDate dates the certificate. LongReason is long enough that the certificate layout must wrap
// it.
const QString Current = SampleSchool::CurrentSession;
const QString Previous = SampleSchool::PreviousSession;
const QDate TcDate(2026, 12, 1);
const QString LongReason = QStringLiteral(
    "THE FAMILY IS MOVING TO ANOTHER STATE AFTER THE FATHER'S TRANSFER, AND THE STUDENT WILL JOIN "
    "A SCHOOL NEAR THEIR NEW HOME IN THE MIDDLE OF THE SESSION");

// A mark sheet's rows as the work table keeps them: a cell equal to its left neighbour empty.
void addSheetRow(const TestDb& db, const QString& enrolno, int sortorder, QStringList cells)
{
    // Goes right to left so each cell is compared with its left neighbour's own value, not one
    // already cleared. For example, "UNIT TEST I" three times becomes "UNIT TEST I", "", "". Going
    // left to right, the third copy would be compared with an empty cell and kept. The first cell
    // is never cleared.
    for (qsizetype c = cells.size() - 1; c > 0; --c)
        if (cells[c] == cells[c - 1])
            cells[c].clear();
    // One column colN per cell, bound after enrolno and sortorder. For three cells the statement
    // becomes "(enrolno, sortorder, col0,col1,col2) values (?, ?, ?, ?, ?)".
    QStringList names;
    QVariantList binds{enrolno, sortorder};
    for (qsizetype c = 0; c < cells.size(); ++c) {
        names << QStringLiteral("col%1").arg(c);
        binds << cells[c];
    }
    db.exec(QStringLiteral("insert into markdetail (enrolno, sortorder, %1) values (?, ?%2)")
                .arg(names.join(u','), QStringLiteral(", ?").repeated(cells.size())),
            binds);
}

// One student's card: per term "Max. Marks", "Marks" and "Total", then the session's totals.
void addSheet(const TestDb& db, const QString& enrolno, const QString& name,
              const QStringList& terms)
{
    db.exec(
        QStringLiteral("insert into markmaster (enrolno, name, class, fathername, result, "
                       "supplementary, percentage, distinction, rank, session) values "
                       "(?, ?, 'VII-A', 'RAMESH', 'FIRST', '', '71.25', '    ENGLISH', '3', ?)"),
        {enrolno, name, Current});
    // The top row repeats each term three times, then "Total" twice. After addSheetRow collapses
    // repeats, each term name stands once over its three columns, as the mark sheet test expects.
    QStringList top{QString(), QStringLiteral("SUBJECT")};
    QStringList kinds{QString(), QStringLiteral(" ")};
    for (const QString& term : terms) {
        top << term << term << term;
        kinds << QStringLiteral("Max. Marks") << QStringLiteral("Marks") << QStringLiteral("Total");
    }
    top << QStringLiteral("Total") << QStringLiteral("Total") << QStringLiteral("Remarks")
        << QString();
    kinds << QStringLiteral("Max. Marks") << QStringLiteral("Marks Obt.") << QString() << QString();
    addSheetRow(db, enrolno, 0, top);
    addSheetRow(db, enrolno, 1, kinds);
    // Subject rows start at sortorder 2. Each term gives 100, then 61+t twice; the collapse clears
    // that equal total. The session totals are 100 and 75 per term, so four terms give 400 and
    // 300. They are followed by the grade D and 42.00, which the mark sheets must not print.
    int row = 2;
    for (const QString& subject : {QStringLiteral("ENGLISH "), QStringLiteral("SOCIAL SCIENCE "),
                                   QStringLiteral("Term Total")}) {
        QStringList cells{QString(), subject};
        for (qsizetype t = 0; t < terms.size(); ++t)
            cells << QStringLiteral("100") << QString::number(61 + t) << QString::number(61 + t);
        cells << QString::number(100 * terms.size()) << QString::number(75 * terms.size())
              << QStringLiteral("D") << QStringLiteral("42.00");
        addSheetRow(db, enrolno, row++, cells);
    }
    // Three signature rows close the card below the subject rows.
    for (const QString& sign :
         {QStringLiteral("Sign. Father"), QStringLiteral("Sign. Teacher"), QStringLiteral(" ")})
        addSheetRow(db, enrolno, row++, {QString(), sign});
}

// A plausible value for each formula a layout declares.
QString formulaValue(const QString& name, const QString& school)
{
    // School name formulas match case-insensitively, and schname is uppercased. Any name not in
    // the table gets an empty string from QHash::value.
    const QString n = name.toLower();
    if (n == u"school" || n == u"libname" || n == u"schname")
        return n == u"schname" ? school.toUpper() : school;
    static const QHash<QString, QString> values = {
        {QStringLiteral("cityname"), QStringLiteral("JAIPUR")},
        {QStringLiteral("period"), QStringLiteral("From Date : 01/04/2026  To Date : 31/03/2027")},
        {QStringLiteral("fromdate"), QStringLiteral("01/04/2026")},
        {QStringLiteral("todate"), QStringLiteral("31/03/2027")},
        {QStringLiteral("session"), Current},
        {QStringLiteral("choices"),
         QStringLiteral("Session : 2026-2027   Installment : All   Class : All")},
        {QStringLiteral("title"), QStringLiteral("Academic Calendar (Session - 2026-2027)")},
        {QStringLiteral("criteria"), QStringLiteral("List of All Students")},
        {QStringLiteral("caption"), QStringLiteral("Admitted Students :")},
        {QStringLiteral("number"), QStringLiteral("Four Thousand Five Hundred Only")},
        {QStringLiteral("class"), QStringLiteral("Class: ALL")}};
    return values.value(n);
}

// The part of its box a text covers on the page, in mm.
std::pair<double, double> inkOf(const PageItem& item, TextMeasure& measure)
{
    // A border keeps 0.6 mm clear on each side. A wrapped text is taken to fill its whole box.
    // Otherwise its measured width, capped at the box, is placed by alignment. For example, a
    // right-aligned 12 mm text in a borderless box at x=150, 30 wide, covers 168 to 180.
    const double pad = item.border ? 0.6 : 0;
    const double left = item.rect.left() + pad;
    const double room = item.rect.width() - 2 * pad;
    if (item.wrap)
        return {left, left + room};
    const double width = std::min(room, measure.width(item.text, item.font));
    if (item.align & Qt::AlignRight)
        return {left + room - width, left + room};
    if (item.align & Qt::AlignHCenter)
        return {left + (room - width) / 2, left + (room + width) / 2};
    return {left, left + width};
}

bool sameLine(const QRectF& a, const QRectF& b)
{
    // Two boxes share a line when their vertical overlap is more than half the shorter height.
    // Boxes 6 high at y=0 and y=2 overlap by 4, more than 3, so they share a line. At y=0 and y=6
    // they overlap by 0, so they do not.
    const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return overlap > 0.5 * std::min(a.height(), b.height());
}

// Texts below the smallest readable size, cut with "...", or running into a neighbour on their
// line (less than half a millimetre between them).
QStringList legibilityFaults(const PageModel& model)
{
    TextMeasure measure;
    QStringList faults;
    for (qsizetype p = 0; p < model.pages.size(); ++p) {
        // Only non-blank texts are checked; empty fields cannot be unreadable or collide.
        QList<const PageItem*> texts;
        for (const PageItem& item : model.pages[p].items)
            if (item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty())
                texts << &item;
        const QString where = QStringLiteral("page %1: ").arg(p + 1);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const PageItem& a = *texts[i];
            if (a.font.size < MinimumTextSize)
                faults << where + QStringLiteral("%1 pt: %2").arg(a.font.size).arg(a.text);
            if (a.text.endsWith(QChar(0x2026)))
                faults << where + QStringLiteral("cut: ") + a.text;
            // A wrapped text's every word fits its box: a longer one would cross the border.
            const double room = a.rect.width() - (a.border ? 1.2 : 0);
            for (const QString& word : a.text.split(QRegularExpression(QStringLiteral("\\s+"))))
                if (a.wrap && measure.width(word, a.font) > room + 0.01)
                    faults << where + QStringLiteral("too wide for its box: ") + word;
            const auto [al, ar] = inkOf(a, measure);
            // Each pair is compared once, with j after i. The pair is measured only when both sit
            // on the same line.
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const PageItem& b = *texts[j];
                if (!sameLine(a.rect, b.rect))
                    continue;
                const auto [bl, br] = inkOf(b, measure);
                // The value is the overlap of the two inked spans, and it is negative when there
                // is a gap between them. Ink at 10–20 and 20.3–30 gives -0.3, more than -0.5, so
                // it is a fault; starting at 20.6 gives -0.6, which passes.
                if (std::min(ar, br) - std::max(al, bl) > -0.5)
                    faults << where + QStringLiteral("run together: \"%1\" and \"%2\"")
                                          .arg(a.text, b.text);
            }
        }
    }
    return faults;
}

// The texts on the line of the first (or last) text equal to the one given, left to right.
QStringList lineOf(const PageModel& model, const QString& text, bool last = false)
{
    // With last set, pages and items are walked from the end, so the last matching text is found.
    // The line includes the matched item, sorted by left edge. If no text matches, the list is
    // empty.
    for (qsizetype p = 0; p < model.pages.size(); ++p) {
        const Page& page = model.pages[last ? model.pages.size() - 1 - p : p];
        for (qsizetype k = 0; k < page.items.size(); ++k) {
            const PageItem& item = page.items[last ? page.items.size() - 1 - k : k];
            if (item.kind != PageItem::Kind::Text || item.text != text)
                continue;
            QList<const PageItem*> line;
            for (const PageItem& other : page.items)
                if (other.kind == PageItem::Kind::Text && sameLine(item.rect, other.rect))
                    line << &other;
            std::sort(line.begin(), line.end(), [](const PageItem* x, const PageItem* y) {
                return x->rect.left() < y->rect.left();
            });
            QStringList out;
            for (const PageItem* i : line)
                out << i->text;
            return out;
        }
    }
    return {};
}

// Returns the first text item equal to the text, page by page. The pointer points into the model,
// so it is valid only while that model lives; null if nothing matches.
const PageItem* itemOf(const PageModel& model, const QString& text)
{
    for (const Page& page : model.pages)
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && item.text == text)
                return &item;
    return nullptr;
}

} // namespace

class TestEveryPrintout : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // The school name as saved by the sample school, used for the school formulas and for the
    // first text checked on some printouts.
    QString m_school;
    QString m_left;      // the student given a transfer certificate
    QString m_leftClass; // his class-section
    // The id of the attendance print run made in initTestCase, used to select that run on the
    // attendance printout.
    qint64 m_attendanceRun = 0;

    // The printout of the layout with a plausible value for each formula it declares.
    std::optional<ReportRequest> request(const QString& file, const QString& selection,
                                         const QHash<QString, QString>& given, QString* error)
    {
        ReportRequest r;
        r.layoutFile = TestDb::layoutsFolder() + file;
        r.selection = selection;
        // If the layout cannot be read, its error is passed back through error and no request is
        // made.
        const LayoutRead read = LayoutReader::readFile(r.layoutFile);
        if (!read.layout) {
            *error = read.error;
            return std::nullopt;
        }
        // A value passed in, keyed by the formula's lowercased name, overrides formulaValue.
        for (const LayoutFormula& f : read.layout->formulas)
            r.formulas.append(
                {f.name, given.value(f.name.toLower(), formulaValue(f.name, m_school))});
        return r;
    }

    ReportOutcome print(const QString& file, const QString& selection = {},
                        const QHash<QString, QString>& given = {})
    {
        ReportOutcome out;
        const auto r = request(file, selection, given, &out.error);
        // If no request could be made, the outcome carries only the error, so the callers' ok()
        // checks fail with that message.
        return r ? ReportEngine::render(*r, m_db->connection()) : out;
    }

    // With ORVANTA_SHOTS set, the PDF is kept there to be looked at.
    void keep(const QString& file, const QString& selection, const QString& name)
    {
        // Without a shots folder nothing is rendered. Otherwise the PDF is rendered separately
        // from the page model, and an empty result means success.
        if (TestOutput::shotsFolder().isEmpty())
            return;
        QString error;
        const auto r = request(file, selection, {}, &error);
        QVERIFY2(r, qPrintable(error));
        const QString pdf = m_db->folder() + QStringLiteral("/print.pdf");
        QVERIFY(ReportEngine::renderPdf(*r, m_db->connection(), pdf).isEmpty());
        TestOutput::keepPdf(pdf, name);
    }

private slots:
    void initTestCase();
    void everyLayoutIsLegible_data();
    void everyLayoutIsLegible();
    void markSheetsSpanTermsAndUseTheWholeWidth_data();
    void markSheetsSpanTermsAndUseTheWholeWidth();
    void depositDetailNamesReceiptsWithTheirYear();
    void cancelledReceiptsShowYearAndChoices();
    void attendanceDetailsGroupStudentsByClass();
    void classStrengthCountsOnlyTheRolls();
    void admissionReportsPrintTheClassOfAdmission_data();
    void admissionReportsPrintTheClassOfAdmission();
    void certificateWrapsALongReasonUnderItsLetterhead();
};

// Runs once for the whole class, so every test shares this database and relies on the certificate,
// the mark sheets and the attendance run added here.
void TestEveryPrintout::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->ok());
    const Check made = SampleSchool::build({40, 7});
    // A Check is empty on success; otherwise its message is shown.
    QVERIFY2(!made, made ? qPrintable(made->message) : "");
    m_school = m_db->value(QStringLiteral("select libname from libdtl")).toString();

    // A pupil of the current session leaves with a certificate.
    m_left = m_db->value(QStringLiteral("select min(enrolno) from studentdetail where session = ?"),
                         {Current})
                 .toString();
    m_leftClass = m_db->value(QStringLiteral("select c.class || '-' || c.section from "
                                             "studentdetail d join classsection c on c.classid = "
                                             "d.classid where d.enrolno = ? and d.session = ?"),
                              {m_left, Current})
                      .toString();
    // The certificate is issued with the long reason, which the certificate test expects to wrap,
    // and which makes class strength count one pupil fewer.
    const Check issued =
        TransferCertificate::issue({TcDate, m_left, LongReason, QString()}, TcDate);
    QVERIFY2(!issued, issued ? qPrintable(issued->message) : "");

    addSheet(*m_db, QStringLiteral("WIDE"), QStringLiteral("ASHA VERMA"),
             {QStringLiteral("UNIT TEST I"), QStringLiteral("UNIT TEST II"),
              QStringLiteral("UNIT TEST III"), QStringLiteral("UNIT TEST IV"),
              QStringLiteral("HALF YEARLY"), QStringLiteral("ANNUAL")});
    addSheet(*m_db, QStringLiteral("CARD"), QStringLiteral("BALU NAIR"),
             {QStringLiteral("UNIT TEST I"), QStringLiteral("UNIT TEST II"),
              QStringLiteral("HALF YEARLY"), QStringLiteral("ANNUAL")});

    // Attendance for July 2026 is filled into a print run; its id later selects the rows of
    // atn.rpt.
    const auto report =
        AttendanceReport::run({Current, 0, QString(), QDate(2026, 7, 1), QDate(2026, 7, 31)});
    QVERIFY(report.ok());
    const auto run = AttendanceReport::fillPrintRun(*report);
    QVERIFY(run.ok());
    m_attendanceRun = *run;
}

void TestEveryPrintout::everyLayoutIsLegible_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files =
        QDir(TestDb::layoutsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    // Fails if fewer than 37 layouts are found, so a wrong or empty folder cannot pass with no
    // rows.
    QVERIFY(files.size() >= 37);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestEveryPrintout::everyLayoutIsLegible()
{
    QFETCH(QString, file);
    // Each layout is printed with no selection and formula values from formulaValue; it must
    // render at least one page.
    const ReportOutcome out = print(file);
    QVERIFY2(out.ok(), qPrintable(out.error));
    QVERIFY(!out.model->pages.isEmpty());
    const QStringList faults = legibilityFaults(*out.model);
    // At most the first twelve faults are shown, to keep the message short.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(u'\n')));
    // The samples that tools/compare-layouts.sh compares from one version to the next.
    keep(file, QString(), QStringLiteral("sample-%1.pdf").arg(QFileInfo(file).completeBaseName()));
}

void TestEveryPrintout::markSheetsSpanTermsAndUseTheWholeWidth_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("student");
    QTest::addColumn<QStringList>("terms");
    // The right edge, in mm, that the Remarks column must reach.
    QTest::addColumn<double>("right"); // the page's right margin
    QTest::newRow("wide sheet") << "marksheet11.rpt"
                                << "WIDE"
                                << QStringList{"UNIT TEST I",  "UNIT TEST II", "UNIT TEST III",
                                               "UNIT TEST IV", "HALF YEARLY",  "ANNUAL"}
                                << 287.0;
    QTest::newRow("A4 card") << "marksheet.rpt"
                             << "CARD"
                             << QStringList{"UNIT TEST I", "UNIT TEST II", "HALF YEARLY", "ANNUAL"}
                             << 200.0;
}

void TestEveryPrintout::markSheetsSpanTermsAndUseTheWholeWidth()
{
    QFETCH(QString, file);
    QFETCH(QString, student);
    QFETCH(QStringList, terms);
    QFETCH(double, right);
    const ReportOutcome out =
        print(file, QStringLiteral("{markmaster.enrolno} = '%1'").arg(student));
    QVERIFY2(out.ok(), qPrintable(out.error));
    keep(file, QStringLiteral("{markmaster.enrolno} = '%1'").arg(student), file + ".pdf");
    // Selected by enrolment number, the mark sheet must fit on one page. The first text is the
    // school name uppercased through schname.
    QCOMPARE(out.model->pages.size(), 1);
    QCOMPARE(out.model->texts().first(), m_school.toUpper());
    // Each term's name whole, over its three columns, each column as wide as the next.
    const PageItem* max = itemOf(*out.model, QStringLiteral("Max. Marks"));
    QVERIFY(max);
    for (const QString& term : terms) {
        const PageItem* heading = itemOf(*out.model, term);
        QVERIFY2(heading, qPrintable(term));
        // addSheetRow cleared the repeated term names, so each one spans three columns. Its width
        // must equal three "Max. Marks" widths within 0.01 mm.
        QVERIFY(qAbs(heading->rect.width() - 3 * max->rect.width()) < 0.01);
    }
    // "Remarks" whole, and the grid reaches the right margin.
    const PageItem* remarks = itemOf(*out.model, QStringLiteral("Remarks"));
    QVERIFY(remarks);
    QVERIFY(qAbs(remarks->rect.right() - right) < 0.01);
    // The last three texts on the Term Total line are total maximum, total marks and grade; four
    // terms give 400, 300 and D.
    const QStringList total = lineOf(*out.model, QStringLiteral("Term Total"));
    const QStringList expected{QString::number(100 * terms.size()),
                               QString::number(75 * terms.size()), QStringLiteral("D")};
    QVERIFY2(total.mid(total.size() - 3) == expected, qPrintable(total.join(u'|')));
    // The 42.00 put in the last column of each subject row must not print anywhere.
    QVERIFY(!out.model->texts().contains(QStringLiteral("42.00"))); // the hidden shortfall
}

void TestEveryPrintout::depositDetailNamesReceiptsWithTheirYear()
{
    const ReportOutcome out = print(QStringLiteral("feedetail.rpt"));
    QVERIFY2(out.ok(), qPrintable(out.error));
    keep(QStringLiteral("feedetail.rpt"), QString(), QStringLiteral("feedetail.pdf"));
    // The receipt number and year joined by '/' as the printout shows them; the sample school must
    // have at least one receipt.
    const auto receipts = m_db->value(QStringLiteral("select count(*) from feemast")).toInt();
    const QString first =
        m_db->value(QStringLiteral("select min(receiptno) || '/' || min(year) from feemast"))
            .toString();
    QVERIFY(receipts > 0);
    QVERIFY2(out.model->texts().contains(first), qPrintable(first));
    // The heads, at a readable size, beside their amounts.
    const PageItem* head = itemOf(
        *out.model, m_db->value(QStringLiteral("select min(feehead) from feeheads")).toString());
    QVERIFY(head);
    QVERIFY(head->font.size >= MinimumTextSize);
}

void TestEveryPrintout::cancelledReceiptsShowYearAndChoices()
{
    // The choices line passed in overrides formulaValue's default and must appear on both the
    // cancellation and due printouts.
    const QString choices = QStringLiteral("Session : %1   Installment : All").arg(Current);
    const ReportOutcome out = print(QStringLiteral("receiptcancellation.rpt"), QString(),
                                    {{QStringLiteral("choices"), choices}});
    QVERIFY2(out.ok(), qPrintable(out.error));
    QVERIFY(out.model->texts().contains(choices));
    // A cancelled receipt must appear with its year.
    const QString cancelled = m_db->value(QStringLiteral("select min(receiptno) || '/' || "
                                                         "min(year) from feemast where "
                                                         "cancelled = 'Y'"))
                                  .toString();
    QVERIFY2(out.model->texts().contains(cancelled), qPrintable(cancelled));
    const ReportOutcome dues =
        print(QStringLiteral("feedue.rpt"), QString(), {{QStringLiteral("choices"), choices}});
    QVERIFY2(dues.ok(), qPrintable(dues.error));
    QVERIFY(dues.model->texts().contains(choices));
}

void TestEveryPrintout::attendanceDetailsGroupStudentsByClass()
{
    const QString selection = QStringLiteral("{atndisplay.runid} = %1").arg(m_attendanceRun);
    const ReportOutcome out = print(QStringLiteral("atn.rpt"), selection);
    QVERIFY2(out.ok(), qPrintable(out.error));
    keep(QStringLiteral("atn.rpt"), selection, QStringLiteral("atn.pdf"));
    // Here the first text is the school name as saved, not uppercased.
    QCOMPARE(out.model->texts().first(), m_school);
    // Each student under the heading of his class, the classes in the class list's order.
    const QStringList texts = out.model->texts();
    const auto rs = m_db->value(QStringLiteral("select count(*) from studentmaster where "
                                               "currentsession = ?"),
                                {Current});
    QSqlQuery q(m_db->connection());
    // Students of the current session in the class list's order: by sortorder, then by section.
    q.prepare(QStringLiteral(
        "select s.enrolno, c.class || '-' || c.section, c.sortorder, c.section from "
        "studentmaster s join classsection c on c.classid = s.classid where s.currentsession = ? "
        "order by c.sortorder, c.section"));
    q.addBindValue(Current);
    QVERIFY(q.exec());
    int students = 0;
    qsizetype lastHeading = -1;
    while (q.next()) {
        ++students;
        const qsizetype heading = texts.indexOf(QStringLiteral("Class : ") + q.value(1).toString());
        const qsizetype row = texts.indexOf(q.value(0).toString());
        // Each student's class heading must come at or after the previous heading and before the
        // student. No other class heading may fall between them, or the student would sit under
        // the wrong class.
        QVERIFY2(heading >= lastHeading && heading < row, qPrintable(q.value(0).toString()));
        const qsizetype next =
            texts.indexOf(QRegularExpression(QStringLiteral("^Class : ")), heading + 1);
        QVERIFY(next < 0 || row < next);
        lastHeading = heading;
    }
    QCOMPARE(students, rs.toInt());
    // The count line must match the number of current-session students.
    QVERIFY(texts.contains(QStringLiteral("Students: %1").arg(students)));
}

void TestEveryPrintout::classStrengthCountsOnlyTheRolls()
{
    const ReportOutcome out = print(QStringLiteral("classstrength.rpt"),
                                    QStringLiteral("{studentdetail.session} = '%1'").arg(Current));
    QVERIFY2(out.ok(), qPrintable(out.error));
    keep(QStringLiteral("classstrength.rpt"),
         QStringLiteral("{studentdetail.session} = '%1'").arg(Current),
         QStringLiteral("classstrength.pdf"));
    // The count includes the pupil who left. The printed strength of his class must be one less,
    // since the certificate takes him off the rolls.
    const int placed = m_db->value(QStringLiteral("select count(*) from studentdetail d join "
                                                  "classsection c on c.classid = d.classid where "
                                                  "d.session = ? and c.class || '-' || c.section "
                                                  "= ?"),
                                   {Current, m_leftClass})
                           .toInt();
    const QStringList line = lineOf(*out.model, m_leftClass);
    QVERIFY2(!line.isEmpty() && line.last() == QString::number(placed - 1),
             qPrintable(line.join(u'|')));
    const int all =
        m_db->value(QStringLiteral("select count(*) from studentdetail where session = ?"),
                    {Current})
            .toInt();
    // The last "Total" line likewise ends with the session count minus one.
    QVERIFY(lineOf(*out.model, QStringLiteral("Total"), true).endsWith(QString::number(all - 1)));
    QVERIFY(out.model->texts().contains(
        QStringLiteral("Left with a transfer certificate (not counted above) : 1")));
    // The session before: he was on the rolls all of it.
    const ReportOutcome before =
        print(QStringLiteral("classstrength.rpt"),
              QStringLiteral("{studentdetail.session} = '%1'").arg(Previous),
              {{QStringLiteral("session"), Previous}});
    QVERIFY2(before.ok(), qPrintable(before.error));
    QVERIFY(before.model->texts().contains(
        QStringLiteral("Left with a transfer certificate (not counted above) : 0")));
}

void TestEveryPrintout::admissionReportsPrintTheClassOfAdmission_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("date-wise") << "admission.rpt";
    QTest::newRow("class-wise") << "admclasswise.rpt";
}

// A pupil admitted last session and promoted since prints under the class he joined.
void TestEveryPrintout::admissionReportsPrintTheClassOfAdmission()
{
    QFETCH(QString, file);
    QSqlQuery q(m_db->connection());
    // Finds students whose class in their admission session differs from their present class. The
    // first by enrolment number is used, and the sample school must have at least one.
    QVERIFY(q.exec(QStringLiteral(
        "select s.enrolno, a.class || '-' || a.section, n.class || '-' || n.section from "
        "studentmaster s join studentdetail d on d.enrolno = s.enrolno and d.session = s.session "
        "join classsection a on a.classid = d.classid join classsection n on n.classid = "
        "s.classid where s.session <> s.currentsession and a.classid <> n.classid "
        "order by s.enrolno")));
    QVERIFY(q.next());
    const QString enrolno = q.value(0).toString();
    const QString joined = q.value(1).toString();
    const QString today = q.value(2).toString();
    const ReportOutcome out = print(file);
    QVERIFY2(out.ok(), qPrintable(out.error));
    const QStringList texts = out.model->texts();
    if (file == u"admission.rpt") {
        const QStringList line = lineOf(*out.model, enrolno);
        // The date-wise list prints the class he joined on his line, never his present one.
        QVERIFY2(line.contains(joined) && !line.contains(today), qPrintable(line.join(u'|')));
    } else {
        // The class-wise list puts him under the heading of the class he joined, before the next
        // class heading.
        const qsizetype heading = texts.indexOf(QStringLiteral("Class : ") + joined);
        const qsizetype row = texts.indexOf(enrolno);
        QVERIFY(heading >= 0 && heading < row);
        const qsizetype next =
            texts.indexOf(QRegularExpression(QStringLiteral("^Class : ")), heading + 1);
        QVERIFY(next < 0 || row < next);
    }
}

void TestEveryPrintout::certificateWrapsALongReasonUnderItsLetterhead()
{
    const ReportOutcome out = print(QStringLiteral("tcform.rpt"));
    QVERIFY2(out.ok(), qPrintable(out.error));
    keep(QStringLiteral("tcform.rpt"), QString(), QStringLiteral("tcform.pdf"));
    const PageItem* reason = itemOf(*out.model, LongReason);
    QVERIFY(reason);
    // The long reason must wrap, at 10 pt.
    QVERIFY(reason->wrap);
    QCOMPARE(reason->font.size, 10.0);
    // The next particular starts below the wrapped reason.
    const PageItem* next = itemOf(*out.model, QStringLiteral("10."));
    QVERIFY(next && next->rect.top() >= reason->rect.bottom());
    QVERIFY(out.model->texts().contains(
        QStringLiteral("12, Station Road, Near Clock Tower, JAIPUR, Rajasthan")));
}

QTEST_MAIN(TestEveryPrintout)
#include "tst_everyprintout.moc"
