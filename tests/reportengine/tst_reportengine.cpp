// The report engine on the real schema: which rows a selection picks, sorting, groups and
// totals, pages, formula values and the faults it reports.
#include "TestDb.h"

#include "reportengine/FormulaParser.h"
#include "reportengine/FormulaText.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/TextMeasure.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace
{

// Lists students with their class joined in. The page header prints the School and title formulas,
// each detail line the enrolment number and the computed name, and the foot shows Page n of m. The
// left join keeps student 5, who has no class, as a row with empty class columns. Most tests
// render this layout through run().
const QString listLayout = QStringLiteral(R"rpt(
title   "Students"
from    studentmaster
left join classsection on {classsection.classid} = {studentmaster.classid}
formula School = 'Default School'
formula title = ''
compute name = {studentmaster.fname} + ' ' + {studentmaster.lname}

band pageheader height=12
  formula x=0 y=0 w=120 h=6 name=School
  formula x=120 y=0 w=60 h=6 name=title
band detail height=5
  field x=0 y=0 w=40 h=5 value={studentmaster.enrolno}
  field x=40 y=0 w=80 h=5 value={@name}
band pagefooter height=6
  pageofpages x=0 y=0 w=80 h=5
)rpt");

// Pads n to four digits after the session, so enrol(7) is 2002-2003/0007 and enrol(125) is
// 2002-2003/0125; with equal widths, text order follows number order.
QString enrol(int n)
{
    return QStringLiteral("2002-2003/%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The enrolment numbers printed, in order.
QStringList printedEnrolNos(const PageModel& model)
{
    // Keeps only texts starting with the session prefix, so the School, title, name and page
    // footer are left out while the model's order is kept.
    QStringList out;
    for (const QString& t : model.texts())
        if (t.startsWith(QLatin1String("2002-2003/")))
            out.append(t);
    return out;
}

// Where the text is placed, or a null rectangle.
QRectF placeOf(const Page& page, const QString& text)
{
    // Compares the whole text, so an elided or wrapped item is not found under its full text; the
    // first match wins when a text appears twice.
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return item.rect;
    return {};
}

// Formula values as the command line takes them: name = 'text'.
QList<FormulaAssignment> assignments(const QStringList& texts)
{
    // A text that does not parse leaves a default FormulaAssignment in its place, so the list
    // keeps one entry per input; the parse error is dropped here.
    QList<FormulaAssignment> out;
    for (const QString& text : texts) {
        QString error;
        out.append(FormulaParser::parseAssignment(text, &error).value_or(FormulaAssignment{}));
    }
    return out;
}

// Turns student numbers into enrolment numbers in the same order, for comparing with
// printedEnrolNos.
QStringList enrolList(const QList<int>& numbers)
{
    QStringList out;
    for (int n : numbers)
        out.append(enrol(n));
    return out;
}

} // namespace

// Each test runs on a fresh database that init fills with four class sections and five students.
// writeLayout puts layout text beside that database, and run renders listLayout with a selection,
// sorts and formula values.
class TestReportEngine : public QObject
{
    Q_OBJECT

private:
    // Made in init and reset in cleanup, so every test function, and every data row, starts from
    // the same five students.
    std::unique_ptr<TestDb> m_db;

    // Writes the layout as UTF-8 into the database folder, replacing any earlier file of that
    // name, and returns its full path for ReportRequest::layoutFile.
    QString writeLayout(const QString& name, const QString& text)
    {
        const QString path = m_db->folder() + QLatin1Char('/') + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
        return path;
    }

    // Inserts student n with session 2002-2003. Class, house and roll number are QVariants, so a
    // null QVariant stores a missing value, as for student 5.
    void addStudent(int n, const QString& fname, const QString& lname, const QString& joined,
                    const QString& enrolled, const QVariant& classId, const QVariant& house,
                    const QVariant& rollNo, const QString& currentSession)
    {
        m_db->exec(
            QStringLiteral(
                "insert into studentmaster (enrolno, session, currentsession, classid, fname, "
                "lname, joindate, enrolled, house, rollno) values (?,?,?,?,?,?,?,?,?,?)"),
            {enrol(n), QStringLiteral("2002-2003"), currentSession, classId, fname, lname, joined,
             enrolled, house, rollNo});
    }

    // Renders listLayout against the test database. When no sort is given, rows go by ascending
    // enrolment number, so the printed order can be compared with number lists such as {1, 2, 3}.
    ReportOutcome run(const QString& selection, const QStringList& sorts = {},
                      const QStringList& formulas = {})
    {
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("list.rpt"), listLayout);
        request.selection = selection;
        request.sortFields =
            sorts.isEmpty() ? QStringList{QStringLiteral("+{studentmaster.enrolno}")} : sorts;
        // Formula texts go through the same parser as the command line; see assignments().
        request.formulas = assignments(formulas);
        return ReportEngine::render(request, m_db->connection());
    }

private slots:
    // Students: 1 ASHA with two trailing spaces, V-A, RED, joined 2002-04-10; 2 RAVI D'SOUZA,
    // VI-A, BLUE, 2002-05-20, current session 2003-2004; 3 MEENA, V-B, RED, 2002-07-01; 4 JOHN
    // O'BRIEN, not enrolled, VII-A, GREEN, 2003-04-02; 5 ZARA KHAN, no class or house, 2002-04-30.
    // Each roll number equals the student number.
    void init()
    {
        m_db = std::make_unique<TestDb>();
        QVERIFY(m_db->ok());
        m_db->exec(QStringLiteral("insert into classsection (classid, class, section) values "
                                  "(1,'V','A'),(2,'VI','A'),(3,'V','B'),(4,'VII','A')"));
        const QString cur = QStringLiteral("2002-2003"), next = QStringLiteral("2003-2004");
        // The trailing spaces make a plain comparison with 'ASHA' fail, which the trimright rows
        // rely on.
        addStudent(1, QStringLiteral("ASHA  "), QStringLiteral("SHARMA"),
                   QStringLiteral("2002-04-10"), QStringLiteral("Y"), 1, QStringLiteral("RED"), 1,
                   cur);
        // Only this student has a current session unlike its session, so the field-to-field row
        // leaves out 2.
        addStudent(2, QStringLiteral("RAVI"), QStringLiteral("D'SOUZA"),
                   QStringLiteral("2002-05-20"), QStringLiteral("Y"), 2, QStringLiteral("BLUE"), 2,
                   next);
        addStudent(3, QStringLiteral("MEENA"), QStringLiteral("KUMARI"),
                   QStringLiteral("2002-07-01"), QStringLiteral("Y"), 3, QStringLiteral("RED"), 3,
                   cur);
        // O'BRIEN and D'SOUZA carry apostrophes for the quoting rows; student 4 alone is not
        // enrolled, and alone joined in 2003.
        addStudent(4, QStringLiteral("JOHN"), QStringLiteral("O'BRIEN"),
                   QStringLiteral("2003-04-02"), QStringLiteral("N"), 4, QStringLiteral("GREEN"), 4,
                   cur);
        // Null class and house: the left join finds no class section, so the class columns are
        // missing for student 5 only.
        addStudent(5, QStringLiteral("ZARA"), QStringLiteral("KHAN"), QStringLiteral("2002-04-30"),
                   QStringLiteral("Y"), QVariant(), QVariant(), 5, cur);
    }
    void cleanup() { m_db.reset(); }

    // Each row names a selection and the students it must print. In the date range row, students 1
    // (April 10) and 5 (April 30) fall inside April 1 to 30, both ends kept. Student 2 joined on
    // May 20 and student 4 a year later, giving {1, 5}.
    void selectionPicksItsRows_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("empty selects all") << QString() << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("flag") << "{studentmaster.enrolled} = 'Y'" << QList<int>{1, 2, 3, 5};
        QTest::newRow("date range, both ends kept")
            << "{StudentMaster.JoinDate}>=date(2002,04,01) and {StudentMaster.JoinDate}<= "
               "date(2002,04,30)"
            << QList<int>{1, 5};
        // Strictly before April 30 leaves out student 5, who joined on that day, so only 1
        // remains.
        QTest::newRow("date before") << "{studentmaster.joindate}<date(2002,4,30)" << QList<int>{1};
        // Written with no space between 'Y' and and. Enrolled in V or VI gives 1 and 3 (V) and 2
        // (VI), while 5 has no class.
        QTest::newRow("or inside parentheses, no space before and")
            << "{studentmaster.enrolled}='Y'and ({ClassSection.Class}='V' or "
               "{classsection.class}='VI')"
            << QList<int>{1, 2, 3};
        QTest::newRow("doubled apostrophe, leading space")
            << " {studentmaster.lname} = 'D''SOUZA'" << QList<int>{2};
        // Upper-case table and field names and a lower-case value still find O'BRIEN.
        QTest::newRow("text ignores case") << "{STUDENTMASTER.LNAME}='o''brien'" << QList<int>{4};
        QTest::newRow("field to field")
            << "{Studentmaster.Session}= {studentmaster.CurrentSession}" << QList<int>{1, 3, 4, 5};
        // April of any year: students 1 and 5 in 2002, and student 4 in 2003.
        QTest::newRow("month") << "month({studentmaster.joindate}) = 4" << QList<int>{1, 4, 5};
        QTest::newRow("trimright") << "trimright({studentmaster.fname}) = 'ASHA'" << QList<int>{1};
        // The stored ASHA has trailing spaces, so an exact comparison picks nobody.
        QTest::newRow("without trimright") << "{studentmaster.fname} = 'ASHA'" << QList<int>{};
        QTest::newRow("not") << "not ({studentmaster.enrolled} = 'Y')" << QList<int>{4};
        // Student 5 has no class section row, and its missing section compares equal to an empty
        // text.
        QTest::newRow("missing section reads as empty")
            << "{classsection.section} = ''" << QList<int>{5};
        // Roll numbers above 2 and up to 4 are 3 and 4.
        QTest::newRow("numbers") << "{studentmaster.rollno} > 2 and {studentmaster.rollno} <= 4"
                                 << QList<int>{3, 4};
        // A number written as text still compares with the numeric roll number, picking student 3.
        QTest::newRow("number typed in quotes") << "{studentmaster.rollno} = '3'" << QList<int>{3};
        QTest::newRow("redundant parentheses")
            << "( ( {studentmaster.enrolled}='N' ) )" << QList<int>{4};
        // The doubled apostrophes keep the whole thing one text, x' or '1'='1. That is no one's
        // last name, so no row prints rather than all five.
        QTest::newRow("quote cannot break out")
            << "{studentmaster.lname} = 'x'' or ''1''=''1'" << QList<int>{};
    }
    // Runs each selection and compares the enrolment numbers printed; the count check after it
    // shows the table still holds its five students.
    void selectionPicksItsRows()
    {
        QFETCH(QString, selection);
        QFETCH(QList<int>, expected);
        const ReportOutcome outcome = run(selection);
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(printedEnrolNos(*outcome.model), enrolList(expected));
        QCOMPARE(m_db->count(QStringLiteral("studentmaster")), 5);
    }

    // Each term count is tried once with equal terms and once with range terms.
    void longSelectionsPickExactlyTheirRows_data()
    {
        QTest::addColumn<int>("terms");
        QTest::addColumn<bool>("ranges");
        for (int terms : {83, 84, 500, 5000}) {
            QTest::addRow("%d equal terms", terms) << terms << false;
            QTest::addRow("%d range terms", terms) << terms << true;
        }
    }
    // Adds students 6 to 300 in one transaction, then selects every third roll number through
    // terms joined with or. With 83 terms the selection names 3 to 249, which all exist. With 500
    // or 5000 terms it runs to 1500 or 15000, but only 3 to 300 exist, so 100 students print.
    void longSelectionsPickExactlyTheirRows()
    {
        QFETCH(int, terms);
        QFETCH(bool, ranges);
        QSqlDatabase db = m_db->connection();
        QVERIFY(db.transaction());
        for (int n = 6; n <= 300; ++n)
            addStudent(n, QStringLiteral("S"), QString::number(n), QStringLiteral("2002-04-01"),
                       QStringLiteral("Y"), 1, QVariant(), n, QStringLiteral("2002-2003"));
        QVERIFY(db.commit());
        // Every third student: equal terms become one list, ranges stay terms of their own.
        QStringList parts;
        QList<int> expected;
        for (int i = 1; i <= terms; ++i) {
            const int n = 3 * i;
            // Range terms bracket one roll number with >= and <=, while equal terms come from
            // FormulaText::equals on the enrolment number, so both kinds select the same students.
            parts.append(
                ranges ? QStringLiteral("({studentmaster.rollno} >= %1 and "
                                        "{studentmaster.rollno} <= %1)")
                             .arg(n)
                       : FormulaText::equals(QStringLiteral("{studentmaster.enrolno}"), enrol(n)));
            // Terms past 300 name students who do not exist and must print nothing.
            if (n <= 300)
                expected.append(n);
        }
        const ReportOutcome outcome = run(parts.join(QStringLiteral(" or ")));
        // Only the first 300 characters of the error are shown on failure, since the selection
        // itself runs to thousands of terms.
        QVERIFY2(outcome.ok(), qPrintable(outcome.error.left(300)));
        QCOMPARE(printedEnrolNos(*outcome.model), enrolList(expected));
    }

    // Each row is a selection the engine must refuse and a phrase its message must hold. The first
    // four nest parentheses, minus signs, nots or function calls far deeper than the engine
    // allows.
    void malformedFormulasAreRefused_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("mustSay");
        // 8000 opening and 8000 closing parentheses around one valid comparison, so only the depth
        // is wrong.
        const QString deep = QString(8000, u'(') + QStringLiteral("{studentmaster.rollno} = 1") +
                             QString(8000, u')');
        QTest::newRow("8000 parentheses") << deep << "nests more than";
        QTest::newRow("10000 minus signs")
            << QString(10000, u'-') + QStringLiteral("1 = {studentmaster.rollno}")
            << "nests more than";
        QTest::newRow("10000 nots")
            << QStringLiteral("not ").repeated(10000) + QStringLiteral("{studentmaster.rollno} = 1")
            << "nests more than";
        QTest::newRow("deep functions")
            << QStringLiteral("trim(").repeated(500) + QStringLiteral("{studentmaster.lname}") +
                   QString(500, u')') + QStringLiteral(" = 'X'")
            << "nests more than";
        // A number with two points must be quoted back in the message as written.
        QTest::newRow("two decimal points") << "{studentmaster.rollno} = 1.2.3"
                                            << "'1.2.3'";
        // A text, a number or a bare field is not a condition and must be refused, and so must a
        // text used as one side of and.
        QTest::newRow("a text") << "'Y'"
                                << "yes/no condition";
        QTest::newRow("a number") << "1"
                                  << "yes/no condition";
        QTest::newRow("a bare field") << "{studentmaster.enrolled}"
                                      << "yes/no condition";
        QTest::newRow("a text under and") << "{studentmaster.rollno} = 1 and {studentmaster.lname}"
                                          << "yes/no condition";
        // date() takes whole numbers only, and a day that does not exist, February 30, is refused
        // as an invalid date.
        QTest::newRow("a year with a fraction") << "{studentmaster.joindate} >= date(2002.7,1,1)"
                                                << "whole numbers";
        QTest::newRow("no such day") << "{studentmaster.joindate} >= date(2002,2,30)"
                                     << "not a valid date";
    }
    // The message must name the layout file, say that the fault is in the selection and hold the
    // row's phrase.
    void malformedFormulasAreRefused()
    {
        QFETCH(QString, selection);
        QFETCH(QString, mustSay);
        const ReportOutcome outcome = run(selection);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.error.contains(QLatin1String("list.rpt")) &&
                     outcome.error.contains(QLatin1String("selection")) &&
                     outcome.error.contains(mustSay),
                 qPrintable(outcome.error.left(300)));
    }

    // Builds f0 as the roll number, and each of f1 to f40 as -(-) of the one before. Printing f40
    // therefore nests forty computed fields, each two minus signs deep. No single formula is deep,
    // yet the render must fail with the nesting message, so depth is counted through computed
    // fields.
    void computedFormulasCountTowardsTheNestingLimit()
    {
        QString layout =
            QStringLiteral("from studentmaster\ncompute f0 = {studentmaster.rollno}\n");
        for (int i = 1; i <= 40; ++i)
            layout += QStringLiteral("compute f%1 = -(-{@f%2})\n").arg(i).arg(i - 1);
        layout += QStringLiteral("band detail height=5\n  field x=0 y=0 w=9 h=5 value={@f40}\n");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("deep.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.error.contains(QLatin1String("nests more than")),
                 qPrintable(outcome.error));
    }

    // The same condition as a selection (SQL) and as a band's condition (computed row by row)
    // picks the same rows, missing values included.
    void selectionAndBandConditionAgree_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::newRow("not, missing number") << "not ({studentmaster.classid} = 1)";
        QTest::newRow("not, missing joined text") << "not ({classsection.section} = 'A')";
        // Roll number 3 / 2 gives 1.5, so division is not whole-number and only student 3 passes
        // either way.
        QTest::newRow("whole numbers divide") << "{studentmaster.rollno} / 2 = 1.5";
        QTest::newRow("division chain") << "{studentmaster.rollno} * 3 / 2 / 3 = 0.5";
        // The test needs only that both paths pick the same rows, whatever a division by zero
        // yields.
        QTest::newRow("division by zero") << "{studentmaster.rollno} / 0 = 0";
        QTest::newRow("column to column")
            << "{studentmaster.session} = {studentmaster.currentsession}";
        QTest::newRow("missing column to column")
            << "{studentmaster.house} <> {studentmaster.lname}";
        // Student 5's house is missing; both paths must treat it the same way in < and in >=
        // against a text.
        QTest::newRow("missing text below") << "{studentmaster.house} < 'GREEN'";
        QTest::newRow("missing text above") << "{studentmaster.house} >= 'BLUE'";
        QTest::newRow("month") << "month({studentmaster.joindate}) = 4";
        QTest::newRow("after a day") << "{studentmaster.joindate} > date(2002,4,10)";
        QTest::newRow("up to a day") << "{studentmaster.joindate} <= date(2002,4,30)";
        QTest::newRow("on a day") << "{studentmaster.joindate} = date(2002,5,20)";
        QTest::newRow("not on a day") << "{studentmaster.joindate} <> date(2002,5,20)";
        // Lower-case 'blue' matches BLUE because texts ignore case; the = '' term probes the
        // missing house, and both paths must agree on it.
        QTest::newRow("list with a missing value")
            << "{studentmaster.house} = 'RED' or {studentmaster.house} = 'blue' or "
               "{studentmaster.house} = ''";
        // + and & both join texts here: RAVI and BLUE and then - make RAVIBLUE-, picking student
        // 2.
        QTest::newRow("texts joined") << "{studentmaster.fname} + {studentmaster.house} & '-' = "
                                         "'RAVIBLUE-'";
        // Roll number 2 plus 1 gives the number 3, then & joins x to make 3x. + is worked before
        // &, and student 2 passes.
        QTest::newRow("number and text joined") << "{studentmaster.rollno} + 1 & 'x' = '3x'";
        // iif gives the house for roll numbers above 2 and RED otherwise: students 1 and 2 give
        // RED, 3 gives RED, 4 GREEN and 5 a missing house.
        QTest::newRow("iif") << "iif({studentmaster.rollno} > 2, {studentmaster.house}, 'RED') = "
                                "'RED'";
    }
    // Renders the condition once as the request's selection, and once as a visible= condition on
    // listLayout's detail band with no selection. It then compares the enrolment numbers each
    // printed.
    void selectionAndBandConditionAgree()
    {
        QFETCH(QString, condition);
        const ReportOutcome bySelection = run(condition);
        QVERIFY2(bySelection.ok(), qPrintable(bySelection.error));
        QString layout = listLayout;
        // Double quotes inside the condition are doubled so that it stays one quoted attribute
        // value.
        layout.replace(QStringLiteral("band detail height=5"),
                       QStringLiteral("band detail height=5 visible=\"%1\"")
                           .arg(QString(condition).replace(u'"', QStringLiteral("\"\""))));
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("visible.rpt"), layout);
        // The same sort run() uses, so the two lists can match order for order.
        request.sortFields = {QStringLiteral("+{studentmaster.enrolno}")};
        const ReportOutcome byBand = ReportEngine::render(request, m_db->connection());
        QVERIFY2(byBand.ok(), qPrintable(byBand.error));
        QCOMPARE(printedEnrolNos(*bySelection.model), printedEnrolNos(*byBand.model));
    }

    // Receipts joined to their students: the join compares the columns themselves, so the
    // database finds each student through an index rather than reading them all.
    void joinOfReceiptsToStudentsUsesAnIndex()
    {
        // An inner join on enrolment number between the receipts and the students; the database is
        // asked to explain the SQL the engine builds for it.
        const QString layout = QStringLiteral(R"rpt(
from feemast
join studentmaster on {studentmaster.enrolno} = {feemast.enrolno}
band detail height=5
  field x=0 y=0 w=40 h=5 value={feemast.receiptno}
  field x=40 y=0 w=40 h=5 value={studentmaster.fname}
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("history.rpt"), layout);
        request.selection = QStringLiteral("{feemast.session} = '2002-2003'");
        QString error;
        // statement builds the SQL text and its bound values for the request without running it.
        const auto statement = ReportEngine::statement(request, m_db->connection(), &error);
        QVERIFY2(statement, qPrintable(error));
        QSqlQuery q(m_db->connection());
        const bool postgres = m_db->connection().driverName() == QLatin1String("QPSQL");
        if (postgres) // small tables would be read whole; ask whether an index can serve
            QVERIFY(q.exec(QStringLiteral("set enable_seqscan = off")));
        if (postgres) {
            // The server cannot prepare an explain: its values go in as literals (test values).
            QString sql = statement->sql;
            for (const QVariant& v : statement->values) {
                const QString literal = QLatin1Char('\'') +
                                        v.toString().replace(u'\'', QStringLiteral("''")) +
                                        QLatin1Char('\'');
                // Each ? is replaced in turn, left to right, by the next value as a quoted literal
                // with its apostrophes doubled.
                sql.replace(sql.indexOf(u'?'), 1, literal);
            }
            QVERIFY2(q.exec(QStringLiteral("explain ") + sql), qPrintable(q.lastError().text()));
        } else {
            // SQLite explains the prepared statement with its values bound; its plan text is in
            // column 3, the detail column.
            QVERIFY(q.prepare(QStringLiteral("explain query plan ") + statement->sql));
            for (const QVariant& v : statement->values)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QStringList plan;
        while (q.next())
            plan.append(q.value(postgres ? 0 : 3).toString());
        const QString text = plan.join(u'\n');
        // In PostgreSQL any Index node counts. In SQLite it must be a SEARCH of either table
        // through an index, covering or not, with the table name quoted or bare.
        const bool indexed = postgres
                                 ? text.contains(QLatin1String("Index"))
                                 : text.contains(QRegularExpression(QStringLiteral(
                                       "SEARCH \"?studentmaster\"? USING (COVERING )?INDEX|SEARCH "
                                       "\"?feemast\"? USING (COVERING )?INDEX")));
        // AUTOMATIC in SQLite's plan marks an index built for this query alone, which does not
        // count as using the table's index.
        QVERIFY2(indexed && !text.contains(QLatin1String("AUTOMATIC")), qPrintable(text));
    }

    // A band grown past the page goes on at the top of the next page, under its header, and
    // the line below the grown text moves down with it; nothing is drawn below the body.
    void grownBandContinuesOnTheNextPage()
    {
        // 220 stops, joined by commas, give route A a detail text far taller than one page; route
        // B gets eight place names.
        QStringList stops;
        for (int i = 1; i <= 220; ++i)
            stops.append(QStringLiteral("STOP %1").arg(i, 3, 10, QLatin1Char('0')));
        m_db->exec(QStringLiteral("insert into route (routeid, route, routedetail) values "
                                  "(1, 'A', ?), (2, 'B', 'NORTH GATE,MARKET,OLD TEMPLE,RIVER "
                                  "SIDE,STATION ROAD,HILL VIEW,PARK STREET,CANAL BRIDGE')"),
                   {stops.join(QStringLiteral(", "))});
        // The route detail field grows, the line at y 8 moves down with it, and the vertical rule
        // from y 0 to 9 stretches with the band.
        const QString layout = QStringLiteral(R"rpt(
from route
sort +{route.route}
band pageheader height=10
  text x=0 y=0 w=100 h=6 "Route Details"
band detail height=9
  field x=0 y=1 w=20 h=6 value={route.route}
  field x=20 y=1 w=30 h=6 grow value={route.routedetail}
  line  x=0 y=8 w=180 move
  line  x=19 y=0 h=9 stretch
band pagefooter height=9
  pageofpages x=90 y=2 w=90 h=6
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("routes.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const PageModel& model = *outcome.model;
        // Route A's long list must carry over at least twice.
        QVERIFY(model.pages.size() >= 3);
        // The body ends 276 mm down: the A4 page's 297, less 12, less the 9 mm page footer band.
        const double bodyBottom = 297 - 12 - 9;
        QString printed;
        for (const Page& page : model.pages) {
            // Each page repeats the page header exactly once.
            QCOMPARE(page.texts().count(QStringLiteral("Route Details")), 1);
            for (const PageItem& item : page.items) {
                if (item.text.startsWith(QLatin1String("Page ")))
                    continue;
                // Apart from the footer's page number, no item may end below the body; 0.01 allows
                // for rounding.
                QVERIFY2(item.rect.bottom() <= bodyBottom + 0.01, qPrintable(item.text.left(40)));
                if (item.kind == PageItem::Kind::Text && item.text.contains(QLatin1String("STOP")))
                    printed += item.text + QStringLiteral(" ");
            }
        }
        // Each stop is printed exactly once across all pages, so a page break neither drops nor
        // repeats a line of the grown text.
        for (const QString& stop : std::as_const(stops))
            QCOMPARE(printed.count(stop), 1);
        // On the last page, route B's text wraps and the line under it moves below its text,
        // while the vertical rule reaches down to that line.
        const Page& last = model.pages.last();
        QRectF text, rule, underline;
        // Relies on route B's text coming before its lines in the item list: until it is found,
        // text is null and no line is taken.
        for (const PageItem& item : last.items) {
            if (item.text.startsWith(QLatin1String("NORTH GATE")))
                text = item.rect;
            else if (item.kind == PageItem::Kind::Line && item.rect.height() == 0 &&
                     item.rect.top() > text.top() && !text.isNull())
                underline = item.rect;
            else if (item.kind == PageItem::Kind::Line && item.rect.width() == 0 &&
                     item.rect.top() >= text.top() - 1.5 && !text.isNull())
                rule = item.rect;
        }
        // Route B's eight names need more than the field's 6 mm, so the text grew.
        QVERIFY(text.height() > 6);
        QVERIFY2(underline.top() >= text.bottom() - 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(underline.top()).arg(text.bottom())));
        // In the layout the rule runs to y 9 and the underline sits at y 8, so after both move the
        // rule still ends 1 mm below the underline's top.
        QVERIFY(qAbs(rule.bottom() - (underline.top() + 1)) < 0.01);
    }

    void cellsSpanEllipsisAndShrink()
    {
        // Row one holds a bordered cell with span, an empty cell after it and a fixed text. Row
        // two holds t3 in a 30 mm box, and again in a 50 mm box with shrink.
        const QString layout = QStringLiteral(R"rpt(
from studentmaster
where {studentmaster.rollno} = 1
formula t1 = 'FIRST TERM'
formula t2 = ''
formula t3 = 'A NAME MUCH TOO LONG FOR ITS LITTLE BOX'
band detail height=20
  field x=0 y=0 w=20 h=6 border span align=center value={@t1}
  field x=20 y=0 w=20 h=6 border value={@t2}
  field x=40 y=0 w=20 h=6 border value="'TERM 2'"
  field x=0 y=8 w=30 h=6 value={@t3}
  field x=40 y=8 w=50 h=6 shrink value={@t3}
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("grid.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const Page& page = outcome.model->pages.at(0);
        // The span takes in the empty t2 cell, so FIRST TERM is 20 + 20 = 40 mm wide.
        QCOMPARE(placeOf(page, QStringLiteral("FIRST TERM")).width(), 40.0);
        QCOMPARE(page.items.size(), 4); // the empty cell went into the heading
        // TERM 2's cell starts at x 40; the 15 mm left margin brings it to 55.
        QCOMPARE(placeOf(page, QStringLiteral("TERM 2")).left(), 15 + 40.0);
        // Item 2 is t3 cut to its 30 mm box and ended with the ellipsis character.
        const QString elided = page.items.at(2).text;
        QVERIFY2(elided.endsWith(QChar(0x2026)) && elided.startsWith(QLatin1String("A NAME")),
                 qPrintable(elided));
        // Shrunk only down to the smallest readable size; the rest wraps onto a second line.
        const PageItem& shrunk = page.items.at(3);
        QCOMPARE(shrunk.text, QStringLiteral("A NAME MUCH TOO LONG FOR ITS LITTLE BOX"));
        // The 50 mm box is too narrow even at the smallest allowed size, so the text is set at
        // MinimumTextSize and wraps, growing past 6 mm.
        QCOMPARE(shrunk.font.size, MinimumTextSize);
        QVERIFY(shrunk.wrap);
        QVERIFY(shrunk.rect.height() > 6);
    }

    // A row of cells shares its width among the cells its count lets print, a last cell of its
    // own width aside, and a heading runs on over the empty cells after it.
    void cellsShareTheirRow()
    {
        // cells repeats one box for t1 to t5 through {@t#}. Its count of 2 + 2 lets four cells
        // print, so t5 never does, and lastw gives the last of them 16 mm.
        const QString cells = QStringLiteral(R"rpt(
from studentmaster
where {studentmaster.rollno} = 1
formula t1 = 'UNIT TEST I'
formula t2 = ''
formula t3 = 'SECOND UNIT TEST, WRITTEN'
formula t4 = 'Remarks'
formula t5 = 'never printed'
band detail height=6
  cells x=10 y=0 w=100 h=6 from=1 to=5 count="2 + 2" lastw=16 border span stretch grow align=center value={@t#}
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("cells.rpt"), cells);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const Page& page = outcome.model->pages.at(0);
        QCOMPARE(page.texts(),
                 QStringList({"UNIT TEST I", "SECOND UNIT TEST, WRITTEN", "Remarks"}));
        // The 100 mm row less the 16 mm last cell leaves 84 mm for three cells, 28 each. t1 spans
        // the empty t2 to reach 56, and starts at 10 plus the 15 mm margin.
        const QRectF first = placeOf(page, QStringLiteral("UNIT TEST I"));
        QCOMPARE(first.left(), 15 + 10.0);
        QCOMPARE(first.width(), 2 * 28.0); // (100 - 16) / 3, and the empty cell after it
        QCOMPARE(placeOf(page, QStringLiteral("SECOND UNIT TEST, WRITTEN")).width(), 28.0);
        const QRectF remarks = placeOf(page, QStringLiteral("Remarks"));
        QCOMPARE(remarks.width(), 16.0);
        // Remarks ends where the row does: 15 margin + 10 + 100 = 125.
        QCOMPARE(remarks.right(), 15 + 110.0);
        // The cell that wraps makes the row taller, and its neighbours keep the row's height.
        QVERIFY(page.items.at(1).wrap);
        QCOMPARE(page.items.at(0).rect.height(), page.items.at(1).rect.height());
    }

    // Five thousand rooms of strength 2: rooms 1 to 3 on floor 0, the rest on floor 1. Record
    // number and running sum must restart for floor 1, and the render must finish within five
    // seconds.
    void recordNumbersAndRunningSumsStartAgainInEachGroup()
    {
        QSqlDatabase db = m_db->connection();
        QVERIFY(db.transaction());
        for (int i = 1; i <= 5000; ++i)
            m_db->exec(QStringLiteral("insert into rooms (roomid, roomno, strength, floor) "
                                      "values (?,?,?,?)"),
                       {i, QString::number(i), 2, i <= 3 ? 0 : 1});
        QVERIFY(db.commit());
        const QString layout = QStringLiteral(R"rpt(
from rooms
group floor by {rooms.floor}
sort +{rooms.roomid}
band detail height=5
  field x=0 y=0 w=30 h=5 value="'#' + totext(recordnumber())"
  field x=30 y=0 w=60 h=5 value="'sum ' + totext(runningsum({rooms.strength}) * 1000, 'money')"
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("running.rpt"), layout);
        QElapsedTimer timer;
        timer.start();
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        const QStringList texts = outcome.model->texts();
        // Floor 0 gives running sums of 2, 4 and 6 times 1000 as money; floor 1 starts again at #1
        // with 2,000.00.
        QCOMPARE(texts.mid(0, 8), QStringList({"#1", "sum 2,000.00", "#2", "sum 4,000.00", "#3",
                                               "sum 6,000.00", "#1", "sum 2,000.00"}));
        // Floor 1 holds 4997 rooms, so its last is #4997, with 4997 × 2 × 1000 = 9,994,000 grouped
        // as 99,94,000.00 by the money format.
        QCOMPARE(texts.mid(texts.size() - 2), QStringList({"#4997", "sum 99,94,000.00"}));
    }

    // A receipt joined to its head lines: its total counts once per receipt in the day's and
    // the report's sums, while the lines are summed row by row.
    void summariesCountEachGroupOnce()
    {
        // Receipts 1 (300) and 2 (50) fall on April 1; receipt 3 (70, cancelled) falls on April 2.
        m_db->exec(QStringLiteral(
            "insert into feemast (receiptno, year, receiptdt, total, cancelled) values "
            "(1, 2002, '2002-04-01', 300, 'N'), (2, 2002, '2002-04-01', 50, 'N'), "
            "(3, 2002, '2002-04-02', 70, 'Y')"));
        // Receipt 1 has lines of 100 and 200, receipt 2 one of 50, and receipt 3 lines of 30 and
        // 40, so receipts 1 and 3 each appear on two joined rows.
        m_db->exec(QStringLiteral("insert into feedtl (receiptno, year, feeheadid, amount) values "
                                  "(1, 2002, 1, 100), (1, 2002, 2, 200), (2, 2002, 1, 50), "
                                  "(3, 2002, 1, 30), (3, 2002, 2, 40)"));
        const QString layout = QStringLiteral(R"rpt(
from feemast
left join feedtl on {feedtl.receiptno} = {feemast.receiptno} and {feedtl.year} = {feemast.year}
group day by {feemast.receiptdt}
group receipt by {feemast.receiptno}
sort +{feedtl.feeheadid}
band groupfooter day height=5
  summary x=0 y=0 w=40 h=5 each=receipt value="'day ' + totext(sum({feemast.total}))"
  summary x=40 y=0 w=40 h=5 value="'lines ' + totext(sum({feedtl.amount}))"
band reportfooter height=5
  summary x=0 y=0 w=40 h=5 each=receipt value="'kept ' + totext(sum(iif({feemast.cancelled} = 'Y', 0, {feemast.total})))"
  summary x=40 y=0 w=40 h=5 each=receipt value="'receipts ' + totext(count())"
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("each.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        // Day one's totals, counted once per receipt, are 300 + 50 = 350, not 300 + 300 + 50, and
        // its lines sum to 100 + 200 + 50 = 350. Day two gives 70 and 70. The report keeps 350
        // without cancelled receipt 3, and counts 3 receipts, not 5 rows.
        QCOMPARE(outcome.model->texts(), QStringList({"day 350", "lines 350", "day 70", "lines 70",
                                                      "kept 350", "receipts 3"}));
        // The same layout with each= misspelled must be refused, and the message must name the
        // unknown group.
        ReportRequest unknown;
        unknown.layoutFile =
            writeLayout(QStringLiteral("each2.rpt"),
                        QString(layout).replace(QStringLiteral("each=receipt value=\"'day"),
                                                QStringLiteral("each=reciept value=\"'day")));
        const ReportOutcome refused = ReportEngine::render(unknown, m_db->connection());
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error.contains(QStringLiteral("each= names the unknown group 'reciept'")),
                 qPrintable(refused.error));
    }

    // A day's heading is not left at the foot of a page when its first receipt, kept
    // together, goes on to the next one.
    void headerGoesWithTheInnerGroupKeptTogether()
    {
        m_db->exec(QStringLiteral("insert into feemast (receiptno, year, receiptdt, total) values "
                                  "(1, 2002, '2002-04-01', 0), (2, 2002, '2002-04-02', 0)"));
        for (int line = 1; line <= 11; ++line)
            m_db->exec(QStringLiteral("insert into feedtl (receiptno, year, feeheadid, amount) "
                                      "values (?, 2002, ?, ?)"),
                       {line <= 8 ? 1 : 2, line, line});
        // An 80 by 100 page with 5 mm margins leaves 90 mm. Day 1 takes 5 + 5 + 8 × 7 = 66, and
        // day 2 needs 5 + 5 + 3 × 7 = 31 more, 97 in all. Receipt 2, kept together, goes to page
        // 2, and its day's header must go with it.
        const QString layout = QStringLiteral(R"rpt(
page 80x100 portrait margins=5,5,5,5
from feemast
join feedtl on {feedtl.receiptno} = {feemast.receiptno} and {feedtl.year} = {feemast.year}
group day by {feemast.receiptdt}
group receipt keeptogether by {feemast.receiptno}
sort +{feedtl.feeheadid}
band groupheader day height=5
  field x=0 y=0 w=60 h=5 value="'day ' + totext(day({feemast.receiptdt}))"
band groupheader receipt height=5
  field x=0 y=0 w=60 h=5 value="'receipt ' + totext({feemast.receiptno})"
band detail height=7
  field x=0 y=0 w=60 h=5 value="'line ' + totext({feedtl.amount})"
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("keep.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        // Two pages, the second opening with day 2's header and then receipt 2's.
        QCOMPARE(outcome.model->pages.size(), 2);
        QCOMPARE(outcome.model->pages.at(1).texts().mid(0, 2), QStringList({"day 2", "receipt 2"}));
    }

    void pageSizes_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("topHalf");
        // A custom size without an orientation comes out portrait, its smaller side as the width,
        // so 210x99 is 99 wide. tophalf keeps A4's width and half its 297 height.
        QTest::newRow("A4") << "A4" << QSizeF(210, 297) << false;
        QTest::newRow("A5 landscape") << "A5 landscape" << QSizeF(210, 148) << false;
        QTest::newRow("Letter") << "Letter portrait" << QSizeF(215.9, 279.4) << false;
        QTest::newRow("custom") << "210x99" << QSizeF(99, 210) << false;
        QTest::newRow("custom landscape") << "210x99 landscape" << QSizeF(210, 99) << false;
        QTest::newRow("top half of A4") << "A4 tophalf" << QSizeF(210, 148.5) << true;
    }
    void pageSizes()
    {
        QFETCH(QString, page);
        QFETCH(QSizeF, size);
        QFETCH(bool, topHalf);
        const QString layout = QStringLiteral("page %1 margins=10,10,10,10\nfrom rooms\n"
                                              "band pagefooter height=6\n  pagenumber x=0 y=0 "
                                              "w=50 h=6\n")
                                   .arg(page);
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("size.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(outcome.model->pageSize, size);
        QCOMPARE(outcome.model->topHalf, topHalf);
        // The footer sits at the foot of the page, not of the sheet.
        QCOMPARE(outcome.model->pages.at(0).items.at(0).rect.bottom(), size.height() - 10);
    }

    // FormulaText::anyOf makes the names into one selection; whatever apostrophes a name holds,
    // each must stay a single text value.
    void valuesEnterSelectionsAsOneText_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("apostrophe in a name") << QStringList{"D'SOUZA"} << QList<int>{2};
        // A name written to add an or condition stays a single odd last name and matches nobody.
        QTest::newRow("typed to widen the selection")
            << QStringList{"NOBODY' or 'a' = 'a"} << QList<int>{};
        // SHARMA, and o'brien in lower case, find students 1 and 4.
        QTest::newRow("several") << QStringList{"SHARMA", "o'brien"} << QList<int>{1, 4};
    }
    void valuesEnterSelectionsAsOneText()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, expected);
        const QString selection =
            FormulaText::anyOf(QStringLiteral("{studentmaster.lname}"), names);
        const ReportOutcome outcome = run(selection);
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(printedEnrolNos(*outcome.model), enrolList(expected));
    }

    void formulaTextReadsAsWrittenForOrdinaryValues()
    {
        // Plain values come out as they would be typed: field, equals sign, quoted text.
        QCOMPARE(FormulaText::equals(QStringLiteral("{feemast.enrolno}"),
                                     QStringLiteral("2002-2003/0001")),
                 QStringLiteral("{feemast.enrolno} = '2002-2003/0001'"));
        // Month and day are padded to two digits.
        QCOMPARE(FormulaText::date(QDate(2002, 4, 1)), QStringLiteral("date(2002,04,01)"));
        QCOMPARE(FormulaText::quoted(QStringLiteral("D'SOUZA")), QStringLiteral("'D''SOUZA'"));
    }

    // Sorts on a field, on the computed name and on missing values. The name is the first name, a
    // space and the last name: ASHA, JOHN, MEENA, RAVI, ZARA gives 1, 4, 3, 2, 5.
    void sortFieldsOrderTheRows_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("+field") << "+{studentmaster.enrolno}" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("-field") << "-{studentmaster.enrolno}" << QList<int>{5, 4, 3, 2, 1};
        QTest::newRow("+formula") << "+{@name}" << QList<int>{1, 4, 3, 2, 5};
        // No sign means ascending, and the formula name ignores case.
        QTest::newRow("formula") << "{@NAME}" << QList<int>{1, 4, 3, 2, 5};
        QTest::newRow("-formula") << "-{@name}" << QList<int>{5, 2, 3, 4, 1};
        // Join dates in order: student 1 April 10, 5 April 30, 2 May 20, 3 July 1, and 4 in 2003.
        QTest::newRow("date field") << "{StudentMaster.JoinDate}" << QList<int>{1, 5, 2, 3, 4};
        // Student 5's missing class sorts first, then V (1 and 3), VI (2) and VII (4).
        QTest::newRow("text, missing first")
            << "+{classsection.class}" << QList<int>{5, 1, 3, 2, 4};
        QTest::newRow("number") << "-{studentmaster.rollno}" << QList<int>{5, 4, 3, 2, 1};
    }
    void sortFieldsOrderTheRows()
    {
        QFETCH(QString, sort);
        QFETCH(QList<int>, expected);
        // An empty second sort field goes along with the real one and must be accepted.
        const ReportOutcome outcome = run(QString(), {sort, QString()});
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(printedEnrolNos(*outcome.model), enrolList(expected));
    }

    // Texts sort ignoring case, plain ASCII ones and others alike.
    void textSortIgnoresCase_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("ASCII") << "{studentmaster.enrolno} <> '2002-2003/0008'"
                               << QList<int>{6, 1, 4, 3, 2, 7, 5};
        // Students 6 asha, 7 ravi b and 8 Émile are added. Ignoring case, asha comes before ASHA
        // with its trailing spaces, ravi b after RAVI, and Émile after ZARA. The first row's
        // selection leaves Émile out.
        QTest::newRow("with an accented name") << QString() << QList<int>{6, 1, 4, 3, 2, 7, 5, 8};
    }
    void textSortIgnoresCase()
    {
        QFETCH(QString, selection);
        QFETCH(QList<int>, expected);
        const QString cur = QStringLiteral("2002-2003"), joined = QStringLiteral("2002-04-10");
        const QStringList names = {QStringLiteral("asha"), QStringLiteral("ravi b"),
                                   QStringLiteral("\u00c9mile")};
        for (int i = 0; i < names.size(); ++i)
            addStudent(6 + i, names.at(i), QStringLiteral("X"), joined, QStringLiteral("Y"), 1,
                       QVariant(), 6 + i, cur);
        // Only the first name sorts.
        const ReportOutcome outcome = run(selection, {QStringLiteral("+{studentmaster.fname}")});
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(printedEnrolNos(*outcome.model), enrolList(expected));
    }

    // A computed field's value of each row reaches its detail line and every summary over it.
    void computedRowValuesReachDetailsAndSummaries()
    {
        // big is ten times the roll number, and tag is the trimmed first name, # and big. Groups
        // follow the house, and each footer sums big, takes its min and max, and shows the last
        // tag. RED holds 10 and 30, giving sum 40, min 10 and max 30; the report total is 10 + 20
        // + 30 + 40 + 50 = 150.
        const QString layout = QStringLiteral(R"rpt(
from studentmaster
left join classsection on {classsection.classid} = {studentmaster.classid}
compute big = {studentmaster.rollno} * 10
compute tag = trim({studentmaster.fname}) + '#' + totext({@big}, 'integer')
group house by {studentmaster.house}
sort +{studentmaster.enrolno}
band detail height=5
  field x=0 y=0 w=60 h=5 value={@tag}
band groupfooter house height=5
  summary x=0 y=0 w=160 h=5 value="'sum ' + totext(sum({@big}), 'integer') + ' min ' + totext(min({@big}), 'integer') + ' max ' + totext(max({@big}), 'integer') + ' last ' + {@tag}"
band reportfooter height=5
  summary x=0 y=0 w=160 h=5 value="'all ' + totext(sum({@big}), 'integer') + ' last ' + {@tag}"
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("memo.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        // Houses in order: none (5), BLUE (2), GREEN (4), RED (1, 3); a footer shows its last row.
        QCOMPARE(outcome.model->texts(),
                 QStringList({"ZARA#50", "sum 50 min 50 max 50 last ZARA#50", "RAVI#20",
                              "sum 20 min 20 max 20 last RAVI#20", "JOHN#40",
                              "sum 40 min 40 max 40 last JOHN#40", "ASHA#10", "MEENA#30",
                              "sum 40 min 10 max 30 last MEENA#30", "all 150 last MEENA#30"}));
    }

    // A text measured plainly shorter than its box is taken as fitting without being shaped:
    // the answer stays that of the shaped width, kerned pairs and other scripts included.
    void fitsAgreesWithTheShapedWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("digits") << QStringLiteral("2002-2003/0417") << false;
        QTest::newRow("kerned pairs") << QStringLiteral("AVATAR WAVY Today, LTA") << true;
        QTest::newRow("ligatures") << QStringLiteral("office fluffy affix") << false;
        QTest::newRow("accents") << QStringLiteral("\u00c9mile Z\u00fcrich na\u00efve") << false;
        QTest::newRow("other script")
            << QStringLiteral("\u0930\u093e\u092e \u0936\u0930\u094d\u092e\u093e") << false;
        QTest::newRow("spaces") << QStringLiteral("  padded  ") << false;
        QTest::newRow("empty") << QString() << false;
    }
    // Measures the text's shaped width once, then asks fits for rooms from half to one and a half
    // times that width, expecting true exactly when the width is within the room.
    void fitsAgreesWithTheShapedWidth()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        TextMeasure measure;
        LayoutFont font;
        font.bold = bold;
        const double width = measure.width(text, font);
        for (int percent = 50; percent <= 150; ++percent) {
            if (percent == 100) // the same width in mm and in dots may round apart
                continue;
            const double room = width * percent / 100.0;
            QCOMPARE(measure.fits(text, font, room), width <= room);
        }
    }

    // Each row is a command-line assignment with the name and value it must yield.
    void assignmentsKeepTheirText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("spaced") << "School = 'Kavro Public School'"
                                << "School"
                                << "Kavro Public School";
        QTest::newRow("tight") << "caption='Admitted Students :'"
                               << "caption"
                               << "Admitted Students :";
        QTest::newRow("left space") << "caption ='x'"
                                    << "caption"
                                    << "x";
        QTest::newRow("right space") << "number= 'Twelve Only'"
                                     << "number"
                                     << "Twelve Only";
        QTest::newRow("empty") << "period=''"
                               << "period"
                               << "";
        // A doubled apostrophe inside the quotes stands for one.
        QTest::newRow("doubled apostrophe") << "Schname = 'O''NEIL ACADEMY'"
                                            << "Schname"
                                            << "O'NEIL ACADEMY";
        // A lone apostrophe inside the value is kept, not taken as the closing quote.
        QTest::newRow("single apostrophe") << "School = 'St. Mary's School'"
                                           << "School"
                                           << "St. Mary's School";
        // Inner runs of spaces survive parsing.
        QTest::newRow("three spaces kept")
            << "period = 'From Date : 01/04/2002   To Date : 30/04/2002'"
            << "period"
            << "From Date : 01/04/2002   To Date : 30/04/2002";
    }
    void assignmentsKeepTheirText()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QString error;
        const auto a = FormulaParser::parseAssignment(text, &error);
        QVERIFY2(a.has_value(), qPrintable(error));
        QCOMPARE(a->name, name);
        QCOMPARE(a->value, value);
    }

    // Three formula texts: the empty middle one must not stop the render, and TITLE sets the
    // layout's title formula despite its case.
    void formulaValuesAppear()
    {
        const ReportOutcome outcome = run(QString(), {},
                                          {QStringLiteral("School = 'St. Mary's School'"),
                                           QString(), QStringLiteral("TITLE='O''Neil List'")});
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const QStringList texts = outcome.model->pages.at(0).texts();
        QVERIFY(texts.contains(QStringLiteral("St. Mary's School")));
        QVERIFY(texts.contains(QStringLiteral("O'Neil List")));

        // Without formula values, School shows the layout's own default.
        const ReportOutcome defaults = run(QString());
        QVERIFY(defaults.model->pages.at(0).texts().contains(QStringLiteral("Default School")));
    }

    // Five rooms on two floors, printed through rooms.rpt from the layouts folder. The expected
    // order puts room 10 after room 2, so room numbers are not ordered as text; the totals are
    // 105, 95 and 200.
    void roomsGroupByFloorWithTotals()
    {
        m_db->exec(QStringLiteral(
            "insert into rooms (roomid, roomno, strength, floor) values "
            "(1,'10',35,0),(2,'2',40,0),(3,'1',30,0),(4,'102A',45,1),(5,'101',50,1)"));
        ReportRequest request;
        request.layoutFile = TestDb::layoutsFolder() + QStringLiteral("rooms.rpt");
        request.formulas = {{QStringLiteral("School"), QStringLiteral("Kavro Public School")}};
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const QStringList texts = outcome.model->texts();
        const QStringList expected = {QStringLiteral("Floor 0"),
                                      QStringLiteral("1"),
                                      QStringLiteral("30"),
                                      QStringLiteral("2"),
                                      QStringLiteral("40"),
                                      QStringLiteral("10"),
                                      QStringLiteral("35"),
                                      QStringLiteral("Total Capacity of Floor 0"),
                                      QStringLiteral("105"),
                                      QStringLiteral("Floor 1"),
                                      QStringLiteral("101"),
                                      QStringLiteral("50"),
                                      QStringLiteral("102A"),
                                      QStringLiteral("45"),
                                      QStringLiteral("Total Capacity of Floor 1"),
                                      QStringLiteral("95"),
                                      QStringLiteral("Rooms: 5"),
                                      QStringLiteral("Total Capacity"),
                                      QStringLiteral("200")};
        // Each expected text must appear after the one before it, starting after the title Room
        // Details; other texts between them are allowed.
        int from = texts.indexOf(QStringLiteral("Room Details"));
        for (const QString& t : expected) {
            const int at = texts.indexOf(t, from + 1);
            QVERIFY2(at > from, qPrintable(QStringLiteral("'%1' missing or out of order").arg(t)));
            from = at;
        }
    }

    void pageHeaderRepeatsWithPageNOfM()
    {
        // 120 more students, 125 in all, fill at least three pages.
        for (int n = 6; n <= 125; ++n)
            addStudent(n, QStringLiteral("S%1").arg(n), QStringLiteral("X"),
                       QStringLiteral("2002-04-01"), QStringLiteral("Y"), 1, QVariant(), n,
                       QStringLiteral("2002-2003"));
        const ReportOutcome outcome =
            run(QString(), {}, {QStringLiteral("School = 'Kavro Public School'")});
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const PageModel& model = *outcome.model;
        QVERIFY(model.pages.size() >= 3);
        const int count = int(model.pages.size());
        for (int p = 0; p < count; ++p) {
            const QStringList texts = model.pages.at(p).texts();
            // Each page opens with the school name from the header and ends with Page p of count
            // from the footer.
            QCOMPARE(texts.first(), QStringLiteral("Kavro Public School"));
            QCOMPARE(texts.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(count));
        }
        QCOMPARE(printedEnrolNos(model).size(), 125);
        // pageOf gives the page index holding a text: the first student on page 0, the last on the
        // last page.
        QCOMPARE(model.pageOf(enrol(1)), 0);
        QCOMPARE(model.pageOf(enrol(125)), count - 1);
    }

    void groupCanStartOnANewPage()
    {
        // newpage starts each class on its own page: no class (student 5), V (1 and 3), VI (2) and
        // VII (4), each with a header, its rows and a count.
        const QString layout = QStringLiteral(R"rpt(
from studentmaster
left join classsection on {classsection.classid} = {studentmaster.classid}
group cls newpage by {classsection.class}
band groupheader cls height=6
  field x=0 y=0 w=60 h=6 value="'Class ' + {classsection.class}"
band detail height=5
  field x=0 y=0 w=40 h=5 value={studentmaster.enrolno}
band groupfooter cls height=6
  summary x=0 y=0 w=60 h=6 value="'Students: ' + totext(count())"
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("classes.rpt"), layout);
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const PageModel& model = *outcome.model;
        QCOMPARE(model.pages.size(), 4); // no class, V, VI, VII
        QCOMPARE(model.pages.at(1).texts(), QStringList({QStringLiteral("Class V"), enrol(1),
                                                         enrol(3), QStringLiteral("Students: 2")}));
    }

    void groupHeadersStayWithTheirRowsAndRepeat()
    {
        // 47 students without a class fill page 1 to just above its foot; class V runs on.
        for (int n = 6; n <= 51; ++n)
            addStudent(n, QStringLiteral("N%1").arg(n), QStringLiteral("X"),
                       QStringLiteral("2002-04-01"), QStringLiteral("Y"), QVariant(), QVariant(), n,
                       QStringLiteral("2002-2003"));
        // Students 52 to 171 join class V, which with students 1 and 3 makes 122.
        for (int n = 52; n <= 171; ++n)
            addStudent(n, QStringLiteral("V%1").arg(n), QStringLiteral("X"),
                       QStringLiteral("2002-04-01"), QStringLiteral("Y"), 1, QVariant(), n,
                       QStringLiteral("2002-2003"));
        // repeat prints the group header again at the top of each page the group runs onto, and
        // repeated() lets that header tell such a repeat apart.
        const QString layout = QStringLiteral(R"rpt(
from studentmaster
left join classsection on {classsection.classid} = {studentmaster.classid}
group cls repeat by {classsection.class}
band pageheader height=10
  text x=0 y=0 w=60 h=6 "HEADER"
band groupheader cls height=6
  field x=0 y=0 w=100 h=6 value="'Class ' + {classsection.class} + iif(repeated(), ' (continued)', '')"
band detail height=5
  field x=0 y=0 w=40 h=5 value={studentmaster.enrolno}
band groupfooter cls height=6
  summary x=0 y=0 w=60 h=6 value="'Students: ' + totext(count())"
band pagefooter height=6
  pageofpages x=0 y=0 w=80 h=5
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("repeat.rpt"), layout);
        request.sortFields = {QStringLiteral("+{studentmaster.enrolno}")};
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const PageModel& model = *outcome.model;
        // Enrolment numbers 1 to 171 must all print.
        QCOMPARE(printedEnrolNos(model).size(), 171);

        // Class V's header moved off page 1 with its first row.
        const QStringList first = model.pages.at(0).texts();
        // Page 1's second last text, just before the page footer, is the no-class footer: student
        // 5 and students 6 to 51, 47 in all.
        QCOMPARE(first.at(first.size() - 2), QStringLiteral("Students: 47"));
        const int startV = model.pageOf(QStringLiteral("Class V"));
        QCOMPARE(startV, 1);
        // Text 0 on page 2 is the page header, so Class V's header comes right after it.
        QCOMPARE(model.pages.at(1).texts().at(1), QStringLiteral("Class V"));

        // Every later page of class V opens with its header again, marked as continued.
        const int endV = model.pageOf(QStringLiteral("Students: 122"));
        // Class V's 122 rows must run over at least three pages.
        QVERIFY(endV >= startV + 2);
        for (int p = startV + 1; p <= endV; ++p) {
            const QStringList texts = model.pages.at(p).texts();
            QCOMPARE(texts.at(0), QStringLiteral("HEADER"));
            QCOMPARE(texts.at(1), QStringLiteral("Class V (continued)"));
            QCOMPARE(texts.count(QStringLiteral("Class V (continued)")), 1);
        }
        // A group that ends on a page is not repeated on the next.
        for (int p = endV + 1; p < model.pages.size(); ++p)
            QVERIFY(!model.pages.at(p).texts().contains(QStringLiteral("Class V (continued)")));
    }

    // Without across=, the three columns share the body width, 60 mm each; across=62 sets the step
    // instead.
    void labelsPrintSideBySide_data()
    {
        QTest::addColumn<QString>("across");
        QTest::addColumn<double>("pitch");
        QTest::newRow("page width shared out") << QString() << 60.0;
        QTest::newRow("set pitch") << QStringLiteral("across=62") << 62.0;
    }
    void labelsPrintSideBySide()
    {
        QFETCH(QString, across);
        QFETCH(double, pitch);
        // The detail band prints three 30 mm labels side by side; the group header runs across the
        // full width.
        const QString layout = QStringLiteral(R"rpt(
from studentmaster
group flag by {studentmaster.enrolled}
band groupheader flag height=8
  field x=0 y=0 w=60 h=6 value="'Enrolled: ' + {studentmaster.enrolled}"
band detail height=30 columns=3 %1
  field x=0 y=0 w=55 h=6 value={studentmaster.enrolno}
  field x=0 y=6 w=55 h=6 value={studentmaster.lname}
)rpt")
                                   .arg(across);
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("labels.rpt"), layout);
        request.sortFields = {QStringLiteral("+{studentmaster.enrolno}")};
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const Page& page = outcome.model->pages.at(0);
        // Margins 15 left, 12 top: 'N' holds student 4, 'Y' the other four.
        const double left = 15;
        // Header N sits at the 12 mm top, and student 4's label 8 mm lower, at 20. Header Y
        // follows that 30 mm label at 50. The Y labels sit at 58, three across, and then 30 mm
        // lower, at 88.
        QCOMPARE(placeOf(page, QStringLiteral("Enrolled: N")).topLeft(), QPointF(left, 12));
        QCOMPARE(placeOf(page, enrol(4)).topLeft(), QPointF(left, 20));
        QCOMPARE(placeOf(page, QStringLiteral("Enrolled: Y")).topLeft(), QPointF(left, 50));
        const QList<QPointF> expected = {
            {left, 58}, {left + pitch, 58}, {left + 2 * pitch, 58}, {left, 88}};
        const QList<int> students = {1, 2, 3, 5};
        for (int i = 0; i < students.size(); ++i)
            QCOMPARE(placeOf(page, enrol(students.at(i))).topLeft(), expected.at(i));
        // Student 2's last name sits 6 mm under its enrolment number, in the label's second
        // column.
        QCOMPARE(placeOf(page, QStringLiteral("D'SOUZA")).topLeft(), QPointF(left + pitch, 64));
    }

    void workTablesPrintInWrittenOrder()
    {
        // The rows print in the order of their own order column, whatever their text.
        int order = 0;
        // Topics are inserted out of alphabetical order, with roworder 1 to 4.
        for (const char* topic : {"Zeta", "Alpha", "Mu", "Beta"})
            m_db->exec(
                QStringLiteral("insert into syllabus (class, subject, topic, days, roworder) "
                               "values ('V', 'MATHS', ?, 2, ?)"),
                {QString::fromLatin1(topic), ++order});
        const QString layout = QStringLiteral(R"rpt(
from syllabus
sort +{syllabus.RowOrder}
band detail height=5
  field x=0 y=0 w=60 h=5 value={syllabus.topic}
band reportfooter height=6
  summary x=0 y=0 w=60 h=6 value="'Days: ' + totext(sum({syllabus.days}))"
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("syllabus.rpt"), layout);
        // A leading space and trimright are both accepted in the selection.
        request.selection = QStringLiteral(" trimright({syllabus.class})= 'V'");
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        // Rows print in roworder, and four topics of 2 days each sum to 8.
        QCOMPARE(outcome.model->texts(),
                 QStringList({QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mu"),
                              QStringLiteral("Beta"), QStringLiteral("Days: 8")}));
    }

    void titleAndPicturesFromTheLayoutsFolder()
    {
        // A small image saved as logo.png in the folder that holds the layouts this test writes.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(m_db->folder() + QStringLiteral("/logo.png")));
        const QString layout = QStringLiteral(R"rpt(
title "Layout Title"
from studentmaster
formula logo = 'logo.png'
band reportheader height=20
  picture x=0 y=0 w=30 h=15 value={@logo}
  picture x=40 y=0 w=30 h=15 value="'nosuch.png'"
  field x=80 y=0 w=100 h=6 value="reporttitle()"
)rpt");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("logo.rpt"), layout);
        request.title = QStringLiteral("Exempted Fee Report  Session : 2002-2003");
        ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const Page& page = outcome.model->pages.at(0);
        // The request's title takes the place of the layout's for reporttitle(), and it is the
        // page's only text.
        QCOMPARE(page.texts(), QStringList{request.title});
        int pictures = 0;
        for (const PageItem& item : page.items)
            pictures += item.kind == PageItem::Kind::Picture && !item.picture.isNull();
        QCOMPARE(pictures, 1); // the missing file shows nothing

        request.title.clear();
        outcome = ReportEngine::render(request, m_db->connection());
        // With the request's title cleared, the layout's own title is used.
        QCOMPARE(outcome.model->pages.at(0).texts(), QStringList{QStringLiteral("Layout Title")});
    }

    // Text that fits stays on one line. Wider text wraps, and grows past its box only when the box
    // is too low to hold the wrapped lines.
    void growTextWrapsWhenWiderThanItsBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("boxHeight");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("grows");
        const QString longText = QStringLiteral("12, GREEN PARK EXTENSION, NEW DELHI");
        QTest::newRow("fits on one line") << QStringLiteral("NEW DELHI") << 6.0 << false << false;
        QTest::newRow("wider, room for two lines") << longText << 20.0 << true << false;
        QTest::newRow("wider, box one line high") << longText << 5.0 << true << true;
    }
    void growTextWrapsWhenWiderThanItsBox()
    {
        QFETCH(QString, text);
        QFETCH(double, boxHeight);
        QFETCH(bool, wraps);
        QFETCH(bool, grows);
        const QString layout =
            QStringLiteral("from studentmaster\nformula addr = ''\nband reportheader height=30\n"
                           "  formula x=0 y=0 w=40 h=%1 size=10 grow name=addr\n")
                .arg(boxHeight);
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("grow.rpt"), layout);
        request.formulas = {{QStringLiteral("addr"), text}};
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        // The formula is the only item in the report header.
        const PageItem& item = outcome.model->pages.at(0).items.at(0);
        QCOMPARE(item.text, text);
        QCOMPARE(item.wrap, wraps);
        QCOMPARE(item.rect.height() > boxHeight, grows);
    }

    // A label's address wraps inside its box and never makes the label taller.
    void wrapTextStaysInItsBox()
    {
        // Two wrap boxes, each 9 mm high, the second 12 mm below the first.
        const QString layout =
            QStringLiteral("from studentmaster\nformula addr = ''\nband reportheader height=30\n"
                           "  formula x=0 y=0 w=40 h=9 size=10 wrap name=addr\n"
                           "  formula x=0 y=12 w=40 h=9 size=10 wrap name=addr\n");
        ReportRequest request;
        request.layoutFile = writeLayout(QStringLiteral("wrap.rpt"), layout);
        const QString longText =
            QStringLiteral("FLAT 12, SECOND FLOOR, GANGA APARTMENTS, NEAR THE OLD WATER TANK");
        request.formulas = {{QStringLiteral("addr"), longText}};
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const PageItem& item = outcome.model->pages.at(0).items.at(0);
        QVERIFY(item.wrap);
        // wrap keeps the box at 9 mm and drops what does not fit, so the item holds only the start
        // of the address.
        QCOMPARE(item.rect.height(), 9.0);
        QVERIFY2(item.text.startsWith(QLatin1String("FLAT 12, SECOND")) &&
                     item.text.size() < longText.size(),
                 qPrintable(item.text));
        // The second box stays in place, at 12 plus the 12 mm top margin, because the first did
        // not grow.
        QCOMPARE(outcome.model->pages.at(0).items.at(1).rect.top(), 12 + 12.0);

        request.formulas = {{QStringLiteral("addr"), QStringLiteral("12 MALL ROAD")}};
        const ReportOutcome shortOne = ReportEngine::render(request, m_db->connection());
        QVERIFY2(shortOne.ok(), qPrintable(shortOne.error));
        QCOMPARE(shortOne.model->pages.at(0).items.at(0).text, QStringLiteral("12 MALL ROAD"));
        QVERIFY(shortOne.model->pages.at(0).items.at(0).wrap); // drawn from the top
    }

    // Each row gives a layout file, a selection, formula texts and a sort, with the parts the
    // error must hold.
    void faultsNameTheFileAndTheFault_data()
    {
        QTest::addColumn<QString>("layoutName");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("formulas");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("mustSay");
        const QStringList none;
        QTest::newRow("missing layout") << "nothere.rpt" << QString() << none << QString()
                                        << QStringList{"nothere.rpt", "cannot be opened"};
        QTest::newRow("unknown field")
            << "list.rpt"
            << "{studentmaster.nosuch} = 'x'" << none << QString()
            << QStringList{"list.rpt", "{studentmaster.nosuch}", "selection"};
        QTest::newRow("table not in the report") << "list.rpt"
                                                 << "{feemast.session}='2002-2003'" << none
                                                 << QString() << QStringList{"list.rpt", "feemast"};
        QTest::newRow("dangling and") << "list.rpt"
                                      << "{studentmaster.enrolled} = 'Y' and" << none << QString()
                                      << QStringList{"list.rpt", "syntax error"};
        QTest::newRow("open quote") << "list.rpt"
                                    << "{studentmaster.enrolled} = 'Y" << none << QString()
                                    << QStringList{"list.rpt", "syntax error", "closing quote"};
        QTest::newRow("unknown function") << "list.rpt"
                                          << "soundex({studentmaster.lname}) = 'x'" << none
                                          << QString() << QStringList{"list.rpt", "soundex"};
        QTest::newRow("unknown formula name")
            << "list.rpt" << QString() << QStringList{"School = 'x'", "libname = 'y'"} << QString()
            << QStringList{"list.rpt", "libname"};
        QTest::newRow("unknown sort field")
            << "list.rpt" << QString() << none << "+{studentmaster.nosuch}"
            << QStringList{"list.rpt", "{studentmaster.nosuch}", "sort"};
        QTest::newRow("unknown computed field") << "list.rpt" << QString() << none << "+{@nosuch}"
                                                << QStringList{"list.rpt", "{@nosuch}"};
        // The empty second line of broken.rpt is counted, so the fault is reported on its third
        // line, and the misspelled band name is quoted.
        QTest::newRow("broken layout line") << "broken.rpt" << QString() << none << QString()
                                            << QStringList{"broken.rpt", "line 3", "detial"};
        QTest::newRow("unknown page size") << "badpage.rpt" << QString() << none << QString()
                                           << QStringList{"badpage.rpt", "line 1", "B7"};
        QTest::newRow("totext with an unknown format")
            << "badformat.rpt" << QString() << none << QString()
            << QStringList{"badformat.rpt", "totext", "money"};
        QTest::newRow("layout names an unknown field")
            << "badfield.rpt" << QString() << none << QString()
            << QStringList{"badfield.rpt", "{studentmaster.nosuch}"};
        // size=5 is under the 7 point minimum and is refused, with its line named.
        QTest::newRow("text too small to read")
            << "tiny.rpt" << QString() << none << QString()
            << QStringList{"tiny.rpt", "line 3", "size=5", "7 points"};
    }
    // All the fault layouts are written fresh for every row and layoutName picks one; nothere.rpt
    // is never written, so it cannot be opened.
    void faultsNameTheFileAndTheFault()
    {
        QFETCH(QString, layoutName);
        QFETCH(QString, selection);
        QFETCH(QStringList, formulas);
        QFETCH(QString, sort);
        QFETCH(QStringList, mustSay);
        writeLayout(QStringLiteral("list.rpt"), listLayout);
        writeLayout(QStringLiteral("badpage.rpt"), QStringLiteral("page B7\nfrom studentmaster\n"));
        writeLayout(QStringLiteral("badformat.rpt"),
                    QStringLiteral("from studentmaster\nband detail height=5\n  field x=0 y=0 "
                                   "w=9 h=5 value=\"totext(1, 'rupees')\"\n"));
        writeLayout(QStringLiteral("broken.rpt"),
                    QStringLiteral("from studentmaster\n\nband detial height=5\n"));
        writeLayout(QStringLiteral("tiny.rpt"),
                    QStringLiteral("from studentmaster\nband detail height=5\n  text x=0 y=0 w=9 "
                                   "h=5 size=5 \"small print\"\n"));
        writeLayout(QStringLiteral("badfield.rpt"),
                    QStringLiteral("from studentmaster\nband detail height=5\n  field x=0 y=0 w=9 "
                                   "h=5 value={studentmaster.nosuch}\n"));
        ReportRequest request;
        request.layoutFile = m_db->folder() + QLatin1Char('/') + layoutName;
        request.selection = selection;
        request.formulas = assignments(formulas);
        // A single sort field, empty for most rows.
        request.sortFields = {sort};
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY(!outcome.ok());
        for (const QString& part : mustSay)
            QVERIFY2(outcome.error.contains(part), qPrintable(outcome.error));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
