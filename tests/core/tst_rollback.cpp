/*
 * Runs each multi-row save of the program with a database failure injected on one chosen
 * statement, checks that nothing it wrote remains, then runs it again without the failure and
 * checks that it stores. Each data row pairs a Setup with a Failure. The Setup puts the needed
 * rows into a fresh TestDb and returns the save as a callable; the Failure names the event, table
 * and optional condition passed to TestDb::failOn. The test snapshots every table after setup,
 * arms the failure, expects the save to report "disk full", disarms it, and compares the snapshot.
 * Helpers in the anonymous namespace build the students, fees, exams and attendance sheets that
 * several rows share.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "attendance/AttendanceReport.h"
#include "attendance/ClassAttendance.h"
#include "attendance/MonthGrid.h"
#include "attendance/StudentLeave.h"
#include "attendance/TeacherAttendance.h"
#include "attendance/TermAttendance.h"
#include "calendar/AcademicCalendar.h"
#include "calendar/Feedback.h"
#include "calendar/Syllabus.h"
#include "core/Result.h"
#include "core/UserAccounts.h"
#include "exams/Categories.h"
#include "exams/ExamTests.h"
#include "exams/MarkSheet.h"
#include "exams/Marks.h"
#include "exams/MonthlySheet.h"
#include "exams/Ranges.h"
#include "exams/Terms.h"
#include "fees/DueGeneration.h"
#include "fees/Dues.h"
#include "fees/ExemptSchemes.h"
#include "fees/FeeAllotment.h"
#include "fees/FeeDeposit.h"
#include "fees/FeeHeads.h"
#include "fees/FeeInstallments.h"
#include "fees/Receipts.h"
#include "fees/StudentSchemes.h"
#include "masters/ClassSections.h"
#include "masters/ClassSubjects.h"
#include "masters/Houses.h"
#include "masters/Rooms.h"
#include "masters/SchoolSettings.h"
#include "masters/Subjects.h"
#include "masters/Teachers.h"
#include "masters/Transport.h"
#include "students/Admissions.h"
#include "students/Applications.h"
#include "students/Promotion.h"
#include "students/Registrations.h"
#include "students/StudentMaster.h"
#include "students/TransferCertificate.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>

// Every save of the program that writes several rows, its failure injected in a statement
// after the first write: nothing of it is stored. Then, failing no more, the same save stores.
// Saves of one row are here when they read its number inside the save.
class TestRollback : public QObject
{
    Q_OBJECT
private slots:
    void failedSaveStoresNothing_data();
    void failedSaveStoresNothing();
};

namespace
{

// The session used by most rows. Every student made by student() belongs to it.
const QString S = QStringLiteral("2002-2003");

using Save = std::function<Check()>;
// Puts in the rows the save needs and gives the save.
using Setup = std::function<Save(const TestDb&)>;

// event is the statement kind, such as "insert", "delete" or "update of house", and table is where
// it fails. when is an optional condition on the new row's values, such as "new.classid = 2", so
// the failure can hit a later row of the same save instead of the first.
struct Failure {
    QString event;
    QString table;
    QString when;
};

// Adapts saves that return a Result<T> to the Check a Save returns, dropping the value. A Check
// that tests true carries a failure message.
template <typename T> Check checked(const Result<T>& result)
{
    return result.check();
}

// Every row of every table, to compare before and after.
QStringList everything(const TestDb& db)
{
    QStringList rows;
    // QSql::Tables lists the user tables, so views and system tables stay out of the snapshot.
    const QStringList tables = db.connection().tables(QSql::Tables);
    for (const QString& table : tables) {
        QSqlQuery q(db.connection());
        // An unreadable table still adds a line, so it takes part in the comparison instead of
        // vanishing from it.
        if (!q.exec(QStringLiteral("select * from %1").arg(table))) {
            rows << table + QStringLiteral(": unreadable");
            continue;
        }
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.value(c).toString();
            // Each row becomes "table:cell|cell|…". The sort that follows makes the comparison
            // independent of the order in which rows come back.
            rows << table + u':' + cells.join(u'|');
        }
    }
    rows.sort();
    return rows;
}

// The house is empty unless given; only the house-rename row sets it.
void student(const QString& enrolno, int classId, const QString& fname, const QString& house = {})
{
    Builders::Student s;
    s.enrolno = enrolno;
    s.session = S;
    s.classid = classId;
    s.fname = fname;
    s.house = house;
    Builders::student(s);
}

int twoStudents(const TestDb&)
{
    // Both students go into V-A of session S. The class id is returned for rows that need it.
    const int classId = Builders::classSection("V", "A");
    student("2002-2003/0001", classId, "RAM");
    student("2002-2003/0002", classId, "SITA");
    return classId;
}

void settingsRow(const TestDb& db)
{
    // The settings row is inserted only when the table is empty, so calling this twice, as
    // admitted does after a row's own setup, adds no duplicate.
    if (db.count("generaladmn") == 0)
        db.exec("insert into generaladmn (session) values ('2003-2004')");
}

// A student admitted on a registration into the class-section; gives his enrolment number.
QString admitted(const TestDb& db, int classId)
{
    // Registration and admission update the settings row, so it must exist first.
    settingsRow(db);
    // The registration is dated 10 June 2003, and its number feeds the admission into session
    // 2003-2004. Both dereferences rely on those saves succeeding.
    const QString registrationNo =
        Registrations::save(Builders::registrationForm(), QDate(2003, 6, 10))->registrationNo;
    return *Admissions::admit(Builders::admissionForm(registrationNo, classId), "2003-2004");
}

// A student of V-A owing 500 of tuition and 900 of annual fee in the financial year 2002; gives
// a part payment of his tuition.
FeeDeposit::Payment owing(const TestDb& db)
{
    const int classId = Builders::classSection("V", "A");
    student("2002-2003/0001", classId, "RAM");
    const auto f = Builders::feeStructure(S, classId, "Installment 1", "2002-04-10",
                                          {{"TUITION", 500}, {"ANNUAL", 900}});
    // The settings row for S sets financial year 2002 and lastadmrecptno 0 before dues are
    // generated from the fee structure.
    db.exec("insert into generaladmn (session, Financialyear, lastadmrecptno) values (?, 2002, 0)",
            {S});
    GenerateDues({S, f.breakupId, {}});
    FeeDeposit::Payment p;
    p.session = S;
    p.breakupId = f.breakupId;
    p.enrolNo = "2002-2003/0001";
    // Tuition pays 300 of its 500 and the annual line is left blank, which makes the deposit a
    // part payment.
    p.amounts = {{f.headIds[0], "TUITION", "300", "TxtFeeHead1_0"},
                 {f.headIds[1], "ANNUAL", "", "TxtFeeHead1_1"}};
    return p;
}

// A class-section with the subject MATHS, two students and the category HALF with its term
// FIRST; gives the test announced for them.
int examined(const TestDb& db)
{
    const int classId = twoStudents(db);
    db.exec("insert into subjects (subname) values ('MATHS')");
    const int subid = db.value("select subid from subjects where subname = 'MATHS'").toInt();
    // The subject gets one subjtype row with an empty type, and classsubjects stores that row's
    // uniqueid, not the subject's own id.
    db.exec("insert into subjtype (subid, subtype) values (?, '')", {subid});
    const int subject = db.value("select uniqueid from subjtype where subid = ?", {subid}).toInt();
    db.exec("insert into classsubjects (classid, subid) values (?, ?)", {classId, subject});
    Categories::save("HALF", std::nullopt);
    Terms::save({"FIRST", "HALF", true, S, "1", QDate(2002, 9, 1), QDate(2002, 9, 30)});
    // The term FIRST runs through September 2002, and the test is announced for it on the class
    // and that subjtype row.
    return *ExamTests::announce({S, "FIRST", classId, subject, "100", "33", true});
}

// The month of July 2002 with a mark for each person on the 1st and the 2nd.
MonthGrid::Sheet july(const QList<std::pair<QString, QString>>& people, const QString& mark)
{
    // marks[0] and marks[1] are the 1st and the 2nd of July.
    MonthGrid::Sheet sheet = MonthGrid::blank(2002, 7, people);
    sheet.session = S;
    for (MonthGrid::Row& row : sheet.rows)
        row.marks[0] = row.marks[1] = mark;
    return sheet;
}

// The mark sheets of the examined class, the second student with 50 of 100.
QList<MarkSheet::Sheet> markSheets(const TestDb& db, int testId)
{
    // Marks of 45 and 50 are saved, the class is read from the test row, and each student's sheet
    // is computed with that student's rank.
    Marks::save(testId, {{"2002-2003/0001", {}, "45"}, {"2002-2003/0002", {}, "50"}});
    const auto data =
        MarkSheet::load(S, db.value("select classid from test where testid = ?", {testId}).toInt());
    const auto ranks = MarkSheet::ranks(*data);
    QList<MarkSheet::Sheet> sheets;
    for (const MarkSheet::Student& s : data->students)
        sheets << MarkSheet::compute(*data, s, ranks.value(s.enrolno));
    return sheets;
}

// Two ranges stored, three saved.
Setup ranges(Ranges::Kind kind)
{
    // Setup stores two ranges and the save writes three. The failure condition "new.seq = 2" lets
    // the first insert through before it fails.
    return [=](const TestDb&) -> Save {
        Ranges::save(kind, {{"A", "75", "100"}, {"B", "60", "74"}});
        return [=] {
            return Ranges::save(kind, {{"A", "80", "100"}, {"B", "60", "79"}, {"C", "40", "59"}});
        };
    };
}

MonthlySheet::Sheet monthlySheet(const QString& enrolno, const QString& name)
{
    return {{enrolno, name, "RAJ"},
            "V-A",
            {"JULY"},
            {{"Subject", "Max. Marks", "", "JULY"}, {"MATHS ", "25", "", "20"}}};
}

} // namespace

// QTest keeps data columns as QVariant, which needs these metatypes. The macro must sit at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Failure)

namespace
{

// Values are streamed in the order the columns are added below: setup first, then failure.
void row(const char* name, const Failure& failure, const Setup& setup)
{
    QTest::newRow(name) << setup << failure;
}

} // namespace

void TestRollback::failedSaveStoresNothing_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Failure>("failure");

    // Masters
    row("house renamed for its students", {"update of house", "studentmaster", {}},
        [](const TestDb& db) -> Save {
            // The student sits in house RED, so renaming RED to BLUE must also update the
            // student's house column, where the failure is placed.
            db.exec("insert into house (house) values ('RED')");
            student("2002-2003/0001", Builders::classSection("V", "A"), "RAM", "RED");
            return [] { return checked(Houses::save("BLUE", QStringLiteral("RED"))); };
        });
    // The failure waits for the subjtype row that a new group makes for itself.
    row("subject group with its own subject", {"insert", "subjtype", {}},
        [](const TestDb&) -> Save { return [] { return Subjects::addGroup("SCIENCE"); }; });
    // The failure waits for a class VI row, so class V's rows are already written when it hits.
    row("class-sections ticked", {"insert", "classsection", "new.class = 'VI'"},
        [](const TestDb&) -> Save {
            return [] { return checked(ClassSections::create({{"V", 8}, {"VI", 9}}, {"A", "B"})); };
        });
    // VI-A is the second class-section made.
    row("subjects assigned to class-sections", {"insert", "classsubjects", "new.classid = 2"},
        [](const TestDb&) -> Save {
            Builders::classSection("V", "A");
            Builders::classSection("VI", "A");
            Subjects::addGroup("ART");
            Subjects::addGroup("MUSIC");
            // Three assignments are made and the failure waits for the third, VI-A's, after the
            // two V-A rows are written.
            return [] {
                return ClassSubjects::assign(
                    {{"V-A", "ART "}, {"V-A", "MUSIC "}, {"VI-A", "ART "}});
            };
        });
    // V-A gets one ART period in timeschedule, so removing ART from the class must also delete
    // that period, and the failure sits on that delete. The subjtype select takes the only subtype
    // row, ART's.
    row("subject removed from a class with its periods", {"delete", "timeschedule", {}},
        [](const TestDb& db) -> Save {
            const int classId = Builders::classSection("V", "A");
            Subjects::addGroup("ART");
            ClassSubjects::assign({{"V-A", "ART "}});
            db.exec("insert into timeschedule (classid, subid, period) values (?, ?, 1)",
                    {classId, db.value("select uniqueid from subjtype")});
            return [] { return ClassSubjects::remove("V-A", "ART "); };
        });

    // Route 1 lists both stoppages in its detail. Renaming stoppage number 1 must therefore also
    // update the route, where the failure is placed.
    row("stoppage renamed in its routes", {"update", "route", {}}, [](const TestDb& db) -> Save {
        Transport::saveStoppage("GATE", "10", std::nullopt);
        Transport::saveStoppage("PARK", "10", std::nullopt);
        db.exec("insert into route (routeid, route, routedetail, type) values (1, 'R1', "
                "'GATE,PARK', 'BUS')");
        return [] { return checked(Transport::saveStoppage("MAIN GATE", "10", 1)); };
    });

    // Saves of one row whose number is read inside the save: a failure takes no number.
    row("new stoppage", {"insert", "stoppagemaster", {}}, [](const TestDb&) -> Save {
        return [] { return checked(Transport::saveStoppage("GATE", "10", std::nullopt)); };
    });
    // The route starts and ends at GATE, the stoppage saved in setup.
    row("new route", {"insert", "route", {}}, [](const TestDb&) -> Save {
        Transport::saveStoppage("GATE", "10", std::nullopt);
        return [] {
            return checked(Transport::saveRoute(
                {"R1", "GATE", "GATE", "BUS", "RJ14 1234", "MOHAN", "SOHAN"}, std::nullopt));
        };
    });
    row("new room", {"insert", "rooms", {}},
        [](const TestDb&) -> Save { return [] { return Rooms::save("12", "40", 1, false); }; });
    row("new teacher", {"insert", "teachers", {}}, [](const TestDb&) -> Save {
        Teachers::Teacher t;
        t.name = "Ram Kumar Sharma";
        t.dob = QDate(1970, 5, 1);
        t.doj = QDate(1998, 7, 1);
        // The teacher is built in setup and copied into the save, so the failed call and the retry
        // save the same teacher.
        return [=] { return checked(Teachers::save(t, true)); };
    });

    // Changing the financial year deletes dues. Setup leaves one dues row so that the delete has a
    // row to fail on.
    row("financial year changed", {"delete", "dues", {}}, [](const TestDb& db) -> Save {
        settingsRow(db);
        db.exec("insert into dues (enrolno, duefee) values ('A', 0)");
        return [] { return checked(SchoolSettings::changeFinancialYear(2002)); };
    });
    // Rights are built from every menu with an empty selection. The failure is on the rights
    // table, written alongside the user.
    row("software user with his rights", {"insert", "userdtl", {}}, [](const TestDb&) -> Save {
        return [] {
            return UserAccounts::saveUser("CLERK", "secret", true,
                                          UserAccounts::buildRights(*UserAccounts::menus(), {}));
        };
    });
    // The user and his rights are stored in setup; the failure is on deleting the users row.
    row("software user deleted with his rights", {"delete", "users", {}},
        [](const TestDb&) -> Save {
            UserAccounts::saveUser("CLERK", "secret", true,
                                   UserAccounts::buildRights(*UserAccounts::menus(), {}));
            return [] { return UserAccounts::deleteUser("CLERK"); };
        });

    // Fees
    row("fee heads", {"insert", "feeheads", "new.feehead = 'ANNUAL'"}, [](const TestDb&) -> Save {
        // The failure waits for ANNUAL, so TUITION is already inserted when it hits.
        return [] { return FeeHeads::save(S, {{0, "TUITION", "1"}, {0, "ANNUAL", "2"}}); };
    });
    // The failure waits for Installment 2, after Installment 1 is written.
    row("installments", {"insert", "feebreakup", "new.breakup = 'Installment 2'"},
        [](const TestDb&) -> Save {
            return [] {
                return FeeInstallments::save(S, {{0, "Installment 1", QDate(2002, 4, 10)},
                                                 {0, "Installment 2", QDate(2002, 10, 10)}});
            };
        });
    // Setup's structure holds 500 and 900, and the save gives 600 and 1000. The failure is on an
    // insert carrying 1000, so the save must write class fees by inserting rather than updating in
    // place.
    row("class fees", {"insert", "classfee", "new.amount = 1000"}, [](const TestDb&) -> Save {
        const int classId = Builders::classSection("V", "A");
        const auto f = Builders::feeStructure(S, classId, "Installment 1", "2002-04-10",
                                              {{"TUITION", 500}, {"ANNUAL", 900}});
        return [=] {
            return FeeAllotment::save(S, {{f.breakupId, classId, f.headIds[0], 600},
                                          {f.breakupId, classId, f.headIds[1], 1000}});
        };
    });
    // Only the previous session, 2001-2002, has a fee structure; copyPrevious fills session S from
    // it.
    row("fee structure copied from the previous session", {"insert", "classfee", {}},
        [](const TestDb&) -> Save {
            const int classId = Builders::classSection("V", "A");
            Builders::feeStructure("2001-2002", classId, "Installment 1", "2001-04-10",
                                   {{"TUITION", 500}, {"ANNUAL", 900}});
            return [] { return FeeAllotment::copyPrevious(S); };
        });
    // newLines gives the session's lines, and the first is set to 50 percent before the new scheme
    // is saved.
    row("exemption scheme", {"insert", "exemptschdtl", {}}, [](const TestDb&) -> Save {
        Builders::feeStructure(S, Builders::classSection("V", "A"), "Installment 1", "2002-04-10",
                               {{"TUITION", 500}, {"ANNUAL", 900}});
        return [] {
            auto lines = *ExemptSchemes::newLines(S);
            lines[0].percent = "50";
            return checked(ExemptSchemes::saveNew(S, "STAFF", lines));
        };
    });
    // The scheme is saved once in setup. The edit renames it and sets the second line to 25
    // percent. It fails on an insert into exemptschmast, so the edit writes the scheme master by
    // inserting.
    row("exemption scheme changed", {"insert", "exemptschmast", {}}, [](const TestDb&) -> Save {
        Builders::feeStructure(S, Builders::classSection("V", "A"), "Installment 1", "2002-04-10",
                               {{"TUITION", 500}, {"ANNUAL", 900}});
        auto lines = *ExemptSchemes::newLines(S);
        lines[0].percent = "50";
        const int id = *ExemptSchemes::saveNew(S, "STAFF", lines);
        lines[1].percent = "25";
        return [=] { return ExemptSchemes::saveEdit(id, S, "STAFF MEMBERS", lines); };
    });
    // Scheme 1 is inserted directly, and both students are put on it. The failure waits for the
    // second student's row.
    row("schemes of students", {"insert", "exemptfee", "new.enrolno = '2002-2003/0002'"},
        [](const TestDb& db) -> Save {
            twoStudents(db);
            db.exec("insert into exemptschmast (schemeid, schemename, session) values (1, "
                    "'STAFF', ?)",
                    {S});
            return [] {
                return StudentSchemes::save(S, {{"2002-2003/0001", "RAM KUMAR", "STAFF", 1},
                                                {"2002-2003/0002", "SITA KUMAR", "STAFF", 1}});
            };
        });
    row("dues of a class", {"insert", "duemast", "new.enrolno = '2002-2003/0002'"},
        [](const TestDb& db) -> Save {
            const int classId = twoStudents(db);
            const auto f = Builders::feeStructure(S, classId, "Installment 1", "2002-04-10",
                                                  {{"TUITION", 500}, {"ANNUAL", 900}});
            // Dues of the old amounts, replaced by the save.
            GenerateDues({S, f.breakupId, {}});
            // Raising tuition to 600 makes the new dues differ from the stored ones, so the retry
            // visibly changes the snapshot.
            db.exec("update classfee set amount = 600 where feeheadid = ?", {f.headIds[0]});
            return [=] { return GenerateDues({S, f.breakupId, {}}); };
        });

    // Dues are generated with two dates and the failure falls on the log row written alongside
    // them.
    row("dues generated with their due date", {"insert", "duegenlog", {}},
        [](const TestDb& db) -> Save {
            const int classId = twoStudents(db);
            const auto f = Builders::feeStructure(S, classId, "Installment 1", "2002-04-10",
                                                  {{"TUITION", 500}, {"ANNUAL", 900}});
            return [=] {
                return DueGeneration::generate({S, f.breakupId, {}}, QDate(2002, 4, 20),
                                               QDate(2002, 4, 1));
            };
        });
    // The failure sits on the audit log row the deposit writes among its rows.
    row("fee deposit", {"insert", "auditlog", {}}, [](const TestDb& db) -> Save {
        const FeeDeposit::Payment p = owing(db);
        return [=] { return checked(FeeDeposit::deposit(p, QDate(2002, 4, 15))); };
    });
    // A real deposit supplies the receipt number and year. The cancellation fails on updating
    // feemast's cancelled column.
    row("receipt cancelled", {"update of cancelled", "feemast", {}}, [](const TestDb& db) -> Save {
        const auto paid = FeeDeposit::deposit(owing(db), QDate(2002, 4, 15));
        const Receipts::Key key{paid->receiptNo, paid->year};
        return [=] { return Receipts::cancel(key, "WRONG STUDENT"); };
    });

    // Students
    row("application sold", {"update", "generaladmn", {}}, [](const TestDb& db) -> Save {
        // Selling an application updates the settings row, and the failure sits there.
        settingsRow(db);
        return [] {
            return checked(Applications::save(
                {QDate(2003, 6, 10), "MOHAN", "SOHAN", "2003-2004", "", 100, 2003},
                QDate(2003, 6, 10)));
        };
    });
    // Like an application sale, a registration updates the settings row and fails there.
    row("registration", {"update", "generaladmn", {}}, [](const TestDb& db) -> Save {
        settingsRow(db);
        return [] {
            return checked(Registrations::save(Builders::registrationForm(), QDate(2003, 6, 10)));
        };
    });
    // Admitting on a registration updates that registration row, where the failure is placed.
    row("admission", {"update", "registration", {}}, [](const TestDb& db) -> Save {
        settingsRow(db);
        const int classId = Builders::classSection("I", "A");
        const QString registrationNo =
            Registrations::save(Builders::registrationForm(), QDate(2003, 6, 10))->registrationNo;
        return [=] {
            return checked(
                Admissions::admit(Builders::admissionForm(registrationNo, classId), "2003-2004"));
        };
    });
    // Both students are promoted into VI-A for 2003-2004. The failure waits for the second
    // student's studentdetail row.
    row("promotion of a class", {"insert", "studentdetail", "new.enrolno = '2002-2003/0002'"},
        [](const TestDb& db) -> Save {
            twoStudents(db);
            const int six = Builders::classSection("VI", "A");
            return [=] {
                return Promotion::save(S, "2003-2004",
                                       {{"2002-2003/0001", "RAM KUMAR", six, "VI-A"},
                                        {"2002-2003/0002", "SITA KUMAR", six, "VI-A"}});
            };
        });
    // A student admitted to I-A gets a new first name and moves to I-B, so the student's
    // studentdetail row must be updated. The form takes the registration number stored by
    // admitted.
    row("student corrected, his class with him", {"update", "studentdetail", {}},
        [](const TestDb& db) -> Save {
            const QString enrolNo = admitted(db, Builders::classSection("I", "A"));
            Admissions::Form form = Builders::admissionForm({}, Builders::classSection("I", "B"));
            form.registrationNo = db.value("select registrationno from registration").toString();
            form.firstName = "ASHALATA";
            form.classText = "I-B";
            return [=] { return StudentMaster::save(enrolNo, form, false); };
        });
    // The dues are rebuilt in a transaction of their own inside the save's.
    row("student's dues follow his new class", {"insert", "duemast", {}},
        [](const TestDb& db) -> Save {
            // I-A's tuition is 500 from the structure, and I-B's 700 is inserted for the same
            // installment and head. Dues are generated while the student is in I-A, so the move to
            // I-B must rebuild them, and the failure is on inserting into duemast.
            const int ia = Builders::classSection("I", "A");
            const int ib = Builders::classSection("I", "B");
            const auto f = Builders::feeStructure("2003-2004", ia, "Installment 1", "2003-07-10",
                                                  {{"TUITION", 500}});
            db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
                    "values ('2003-2004', ?, ?, ?, 700)",
                    {ib, f.breakupId, f.headIds[0]});
            const QString enrolNo = admitted(db, ia);
            GenerateDues({"2003-2004", f.breakupId, {}});
            Admissions::Form form = Builders::admissionForm({}, ib);
            form.registrationNo = db.value("select registrationno from registration").toString();
            form.classText = "I-B";
            return [=] { return StudentMaster::save(enrolNo, form, false); };
        });
    // An admitted student is removed. The failure is on the studentmaster delete, among the
    // student's other rows.
    row("student deleted with all his rows", {"delete", "studentmaster", {}},
        [](const TestDb& db) -> Save {
            const QString enrolNo = admitted(db, Builders::classSection("I", "A"));
            return [=] { return StudentMaster::remove(enrolNo); };
        });
    // Another student's certificate is kept beside it; the history of the new one fails.
    row("transfer certificate issued", {"insert", "tcsession", "new.enrolno = '2002-2003/0001'"},
        [](const TestDb& db) -> Save {
            // The second student's certificate is issued in setup, so only the first student's
            // issue is undone.
            twoStudents(db);
            TransferCertificate::issue({QDate(2002, 6, 1), "2002-2003/0002", "MOVED", {}},
                                       QDate(2002, 6, 12));
            return [] {
                return TransferCertificate::issue(
                    {QDate(2002, 6, 9), "2002-2003/0001", "PARENTS MOVED", "GOOD CONDUCT"},
                    QDate(2002, 6, 12));
            };
        });
    // Cancelling the certificate must update studentmaster, where the failure is placed.
    row("transfer certificate cancelled", {"update", "studentmaster", {}},
        [](const TestDb& db) -> Save {
            twoStudents(db);
            TransferCertificate::issue({QDate(2002, 6, 9), "2002-2003/0001", "MOVED", {}},
                                       QDate(2002, 6, 12));
            return [] { return TransferCertificate::cancel("2002-2003/0001"); };
        });

    // Attendance
    row("term attendance", {"insert", "studentatn", "new.enrolno = '2002-2003/0002'"},
        [](const TestDb&) -> Save {
            // No students are set up; the save writes term attendance for both enrolment numbers
            // and fails on the second.
            return [] {
                return TermAttendance::save("V-A", {60, 120, 200},
                                            {{"2002-2003/0001", "RAM KUMAR", {50, 100, 150}},
                                             {"2002-2003/0002", "SITA KUMAR", {55, 110, 160}}});
            };
        });
    // A changed mark is written in place.
    row("month of a class", {"update", "atndtl", "new.enrolno = '2002-2003/0002'"},
        [](const TestDb& db) -> Save {
            // The sheet is saved once with P on both days, then the 2nd is changed to A for
            // everyone, so the save must update rows that already exist.
            const QList<std::pair<QString, QString>> people{{"2002-2003/0001", "RAM KUMAR"},
                                                            {"2002-2003/0002", "SITA KUMAR"}};
            MonthGrid::Sheet sheet = july(people, "P");
            sheet.classid = twoStudents(db);
            ClassAttendance::save(sheet);
            for (MonthGrid::Row& row : sheet.rows)
                row.marks[1] = "A";
            return [=] { return ClassAttendance::save(sheet); };
        });
    // Teachers are given as ids "1" and "2"; the failure waits for teacher 2's update.
    row("month of the teachers", {"update", "teacheratndtl", "new.teacherid = 2"},
        [](const TestDb&) -> Save {
            MonthGrid::Sheet sheet = july({{"1", "ANITA"}, {"2", "BALU"}}, "P");
            TeacherAttendance::save(sheet);
            for (MonthGrid::Row& row : sheet.rows)
                row.marks[1] = "A";
            return [=] { return TeacherAttendance::save(sheet); };
        });
    // A leave from 5 to 7 August for the first student, failing on the studentleave insert.
    row("student's leave", {"insert", "studentleave", {}}, [](const TestDb& db) -> Save {
        twoStudents(db);
        return [] {
            return StudentLeave::add("2002-2003/0001", QDate(2002, 8, 5), QDate(2002, 8, 7), "ILL",
                                     {});
        };
    });
    // Two lines, each with 18 attended of 20 counted. The failure waits for seq 2, after the first
    // line is written.
    row("attendance printout's table", {"insert", "atndisplay", "new.seq = 2"},
        [](const TestDb&) -> Save {
            AttendanceReport::Report report;
            for (const char* name : {"RAM KUMAR", "SITA KUMAR"}) {
                AttendanceReport::Line line;
                line.name = name;
                line.counted = true;
                line.total = 20;
                line.attended = 18;
                report.lines << line;
            }
            return [=] { return checked(AttendanceReport::fillPrintRun(report)); };
        });

    // Examinations
    row("exam category renamed with its terms", {"update", "exammaster", {}},
        [](const TestDb& db) -> Save {
            // Renaming HALF to HALFYEARLY must update its term FIRST in exammaster.
            examined(db);
            return [] { return checked(Categories::save("HALFYEARLY", QString("HALF"))); };
        });
    // HALF holds the term FIRST and a test, and the failure is on deleting the category row.
    row("exam category deleted with its terms and tests", {"delete", "category", {}},
        [](const TestDb& db) -> Save {
            examined(db);
            return [] { return Categories::remove("HALF"); };
        });
    // UNIT takes order "1", which FIRST already holds, and the failure is on inserting it into
    // exammaster.
    row("term put before another", {"insert", "exammaster", {}}, [](const TestDb& db) -> Save {
        examined(db);
        return [] {
            return Terms::save(
                {"UNIT", "HALF", true, S, "1", QDate(2002, 8, 1), QDate(2002, 8, 30)});
        };
    });
    // Terms UNIT, FIRST and SECOND get orders 1 to 3. Removing FIRST fails on its delete.
    row("term removed, the later ones moved up", {"delete", "exammaster", {}},
        [](const TestDb&) -> Save {
            Categories::save("HALF", std::nullopt);
            int order = 0;
            for (const char* term : {"UNIT", "FIRST", "SECOND"})
                Terms::save({term, "HALF", true, S, QString::number(++order), QDate(2002, 9, 1),
                             QDate(2002, 9, 30)});
            return [] { return Terms::remove("FIRST", S, "HALF"); };
        });
    // A term SECOND is added, and a new test uses the class and subject read back from the first
    // test.
    row("test announced", {"insert", "test", {}}, [](const TestDb& db) -> Save {
        examined(db);
        Terms::save({"SECOND", "HALF", true, S, "2", QDate(2002, 12, 1), QDate(2002, 12, 30)});
        const int classId = db.value("select classid from test").toInt();
        const int subject = db.value("select subjectid from test").toInt();
        return [=] {
            return checked(ExamTests::announce({S, "SECOND", classId, subject, "100", "33", true}));
        };
    });
    // The second line carries 80, so the failure hits its update after the first test is already
    // rewritten.
    row("list of tests", {"update", "test", "new.maxmarks = 80"}, [](const TestDb& db) -> Save {
        const int first = examined(db);
        Terms::save({"SECOND", "HALF", true, S, "2", QDate(2002, 12, 1), QDate(2002, 12, 30)});
        const int classId = db.value("select classid from test").toInt();
        const int subject = db.value("select subjectid from test").toInt();
        const int second = *ExamTests::announce({S, "SECOND", classId, subject, "100", "33", true});
        return [=] {
            return checked(
                ExamTests::saveList({{first, "FIRST", "V-A", "MATHS ", "50", "20", "Y"},
                                     {second, "SECOND", "V-A", "MATHS ", "80", "30", "N"}}));
        };
    });
    // Marks of 45 and 50 are saved, and the failure waits for the second student's row.
    row("marks of a test", {"insert", "marks", "new.enrolno = '2002-2003/0002'"},
        [](const TestDb& db) -> Save {
            const int testId = examined(db);
            return [=] {
                return Marks::save(testId,
                                   {{"2002-2003/0001", {}, "45"}, {"2002-2003/0002", {}, "50"}});
            };
        });
    // Marks exist for the test, so deleting it must take them too; the failure is on the test
    // delete.
    row("test deleted with its marks", {"delete", "test", {}}, [](const TestDb& db) -> Save {
        const int testId = examined(db);
        Marks::save(testId, {{"2002-2003/0001", {}, "45"}, {"2002-2003/0002", {}, "50"}});
        return [=] { return ExamTests::remove(testId); };
    });
    row("grades", {"insert", "grademaster", "new.seq = 2"}, ranges(Ranges::Kind::Grades));
    row("divisions", {"insert", "divmaster", "new.seq = 2"}, ranges(Ranges::Kind::Divisions));
    // Setup writes the first sheet only, with true, and the save writes both with false. The
    // failure waits for the second student's markdetail row.
    row("mark sheet printout's tables", {"insert", "markdetail", "new.enrolno = '2002-2003/0002'"},
        [](const TestDb& db) -> Save {
            const QList<MarkSheet::Sheet> sheets = markSheets(db, examined(db));
            MarkSheet::writeWorkTables(sheets.mid(0, 1), true);
            return [=] { return MarkSheet::writeWorkTables(sheets, false); };
        });
    // Setup writes the first student's sheet, and the save writes both, failing on the second
    // student's monthdetail row.
    row("monthly sheet printout's tables",
        {"insert", "monthdetail", "new.enrolno = '2002-2003/0002'"}, [](const TestDb&) -> Save {
            MonthlySheet::writeWorkTables({monthlySheet("2002-2003/0001", "RAM KUMAR")});
            return [] {
                return MonthlySheet::writeWorkTables(
                    {monthlySheet("2002-2003/0001", "RAM KUMAR"),
                     monthlySheet("2002-2003/0002", "SITA KUMAR")});
            };
        });

    // Calendar
    row("holidays of a session", {"insert", "holidays", "new.holidaytitle = 'HOLI'"},
        [](const TestDb&) -> Save {
            // The failure waits for HOLI's row, after DIWALI's is written.
            return [] {
                return AcademicCalendar::save(S, true,
                                              {{"DIWALI", QDate(2002, 11, 4), QDate(2002, 11, 6)},
                                               {"HOLI", QDate(2003, 3, 18), QDate(2003, 3, 18)}});
            };
        });
    // The failure is on the stufeedback insert for the first student's feedback.
    row("student's feedback", {"insert", "stufeedback", {}}, [](const TestDb& db) -> Save {
        twoStudents(db);
        return [] {
            return checked(Feedback::save(Feedback::Kind::Student,
                                          {std::nullopt, QDate(2002, 9, 2), "2002-2003/0001",
                                           "MATHS ", "MRS RAO", "WORKS HARD"},
                                          QDate(2002, 9, 3)));
        };
    });
    // Two topics are saved, and the failure waits for SHAPES, after NUMBERS.
    row("syllabus of a subject", {"insert", "syllabus", "new.topic = 'SHAPES'"},
        [](const TestDb&) -> Save {
            return [] { return Syllabus::save("V", "MATHS ", {{"NUMBERS", 4}, {"SHAPES", 3}}); };
        });
}

void TestRollback::failedSaveStoresNothing()
{
    QFETCH(Setup, setup);
    QFETCH(Failure, failure);
    TestDb db;
    ScriptedMessages msgs;
    // Setup runs before the snapshot, so its rows belong to "before" and only the save's own
    // writes are compared.
    const Save save = setup(db);
    const QStringList before = everything(db);
    // The failure is armed after setup, so setup's own writes never trip it.
    db.failOn(failure.event, failure.table, failure.when);
    const Check failed = save();
    QVERIFY(failed);
    // The message must contain the injected failure's text, which shows the save reports that
    // database error and not some other one.
    QVERIFY2(failed->message.contains("disk full"), qPrintable(failed->message));
    // Failing is switched off before the snapshot comparison and the retry.
    db.stopFailing();
    // Equal snapshots mean every write made before the failure was undone, including rows in other
    // tables.
    QCOMPARE(everything(db), before);

    // The same Save runs a second time, so it must hold its inputs by value; the lambdas capture
    // with [=] for this.
    const Check again = save();
    QVERIFY2(!again, again ? qPrintable(again->message) : "");
    // A changed snapshot proves the retry stored something, so a save that silently writes nothing
    // cannot pass.
    QVERIFY(everything(db) != before);
}

QTEST_MAIN(TestRollback)
#include "tst_rollback.moc"
