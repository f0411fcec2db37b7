/*
 * Exercises the data-access layer against a database that TestDb sets up for each test. Statements
 * go through Db::exec with ? markers, and the quoting around a marker decides how its value binds:
 * '?' binds text, #?# binds a date typed day/month/year, and a bare ? binds a number or NULL. A
 * Check that tests true carries a refusal with its message, so a kept change is asserted as
 * !saved(...). Reads come back either as a Recordset or as lists that hold the rows or the
 * refusal. The later tests cover Transaction, nested Db::save calls and when DataEvents announces
 * the changed tables.
 */
#include "TestDb.h"

#include "core/DataAccess.h"
#include "core/DataEvents.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/RowWriter.h"
#include "core/ValueHelpers.h"

#include <QTest>

namespace
{

// A change as a screen's save makes it: in a save of its own.
Check saved(const QString& sql, const QVariantList& values = {})
{
    // Db::exec runs inside Db::save, so the returned Check is either exec's own refusal or the
    // save's; an empty Check means the change was kept.
    return Db::save([&] { return Db::exec(sql, values); });
}

} // namespace

class TestDataAccess : public QObject
{
    Q_OBJECT
private slots:
    void markersBindValues_data();
    void markersBindValues();
    void emptyValuePerMarker();
    void questionMarkInsideValue();
    void rejectedStatementIsRefusedAndChangesNothing();
    void missingValueIsAnErrorNotAStatement();
    void surplusValueIsAnErrorNotAStatement();
    void rowWriterNamesItsColumns();
    void recordsetNavigationFindFilter();
    void recordsetAddNewWritesRow();
    void failingSelectGivesAClosedRecordsetAndItsError();
    void listReadsGiveRowsInOrderOrTheFailure();
    void typedReadsGiveRowsInOrderOrTheRefusal();
    void classSectionsInClassOrderWithTheirIds();
    void transactionRollsBackUnlessCommitted();
    void nestedTransactions();
    void changeOutsideASaveIsRefused();
    void changesAreAnnouncedOnceAfterTheOutermostSave();
};

// Each row pairs a date as typed, day first, with the ISO text expected in storage: 04/06/2002 is
// stored as 2002-06-04, and 4/6/2002 without leading zeros gives the same date.
void TestDataAccess::markersBindValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("strength");
    QTest::addColumn<QString>("typedDate");
    QTest::addColumn<QString>("storedDate");
    QTest::newRow("apostrophe") << "O'Hara" << QVariant(5) << "04/06/2002"
                                << "2002-06-04";
    QTest::newRow("single-digit date") << "MEHTA" << QVariant(12) << "4/6/2002"
                                       << "2002-06-04";
    QTest::newRow("null number") << "RAM" << QVariant() << "31/12/1999"
                                 << "1999-12-31";
}

// A text marker, a bare number, a date marker and an empty value, as one insert shows them.
void TestDataAccess::markersBindValues()
{
    QFETCH(QString, name);
    QFETCH(QVariant, strength);
    QFETCH(QString, typedDate);
    QFETCH(QString, storedDate);
    TestDb db;
    // For the "null number" row the id falls back to 1, so that row still inserts. The bare marker
    // for dom gets an empty QVariant and must store NULL.
    QVERIFY(
        !saved("insert into teachers (teacherid, Teachername, dob, dom) values (?, '?', #?#, ?)",
               {strength.isNull() ? QVariant(1) : strength, name, typedDate, QVariant()}));
    QCOMPARE(db.value("select Teachername from teachers").toString(), name);
    QCOMPARE(db.value("select dob from teachers").toString(), storedDate);
    QVERIFY(db.value("select dom from teachers").isNull());
    // Counting with the name as a bound value shows that the stored text matches exactly,
    // apostrophe included.
    QCOMPARE(db.count("teachers", "Teachername = ?", {name}), 1);
}

void TestDataAccess::emptyValuePerMarker()
{
    TestDb db;
    // text marker binds '', date marker and bare marker bind NULL
    QVERIFY(!saved(
        "insert into teachers (teacherid, Teachername, dob, shortname) values (1, '?', #?#, ?)",
        {QVariant(), QVariant(), QVariant()}));
    QCOMPARE(db.count("teachers", "Teachername = ''"), 1);
    QCOMPARE(db.count("teachers", "dob is null and shortname is null"), 1);
    // an empty box's text is a null QString: still '' for a text marker
    QVERIFY(!saved("insert into teachers (teacherid, Teachername) values (2, '?')",
                   {QVariant(QString())}));
    QCOMPARE(db.count("teachers", "teacherid = 2 and Teachername = ''"), 1);
}

void TestDataAccess::questionMarkInsideValue()
{
    TestDb db;
    // The question marks inside the bound text must not be taken as further markers. The update
    // fills a bare and a quoted marker in order, 40 and then "1".
    QVERIFY(!saved("insert into house (house) values ('?')", {"WHO? ME?"}));
    QVERIFY(!saved("update rooms set strength = ? where roomno = '?'", {40, "1"}));
    QCOMPARE(db.value("select house from house").toString(), QString("WHO? ME?"));
}

void TestDataAccess::rejectedStatementIsRefusedAndChangesNothing()
{
    TestDb db;
    // The first insert is kept so that the refusals below can be checked against a table holding
    // one row.
    QVERIFY(!saved("insert into house (house) values ('?')", {"RED"}));
    // This insert differs from the kept row only in letter case, and the database rejects it. The
    // refusal is shaped as a critical message box titled "Error".
    const Check sameName = saved("insert into house (house) values ('?')", {"red"});
    QVERIFY(sameName);
    QVERIFY(sameName->message.startsWith("Error :"));
    QCOMPARE(sameName->title, QString("Error"));
    QCOMPARE(sameName->icon, Msg::Icon::Critical);
    // A statement naming an unknown table is refused as well, and the final count shows that
    // neither refusal added a row.
    QVERIFY(saved("insert into nosuchtable values (1)"));
    QCOMPARE(db.count("house"), 1);
}

void TestDataAccess::missingValueIsAnErrorNotAStatement()
{
    TestDb db;
    // One value for two markers is refused, and so is 31/02/2002, a date that does not exist.
    // Neither statement reaches its table.
    QVERIFY(saved("insert into rooms (roomid, roomno) values (?, '?')", {1}));
    QVERIFY(saved("insert into teachers (teacherid, dob) values (1, #?#)", {"31/02/2002"}));
    QCOMPARE(db.count("rooms") + db.count("teachers"), 0);
}

// An update whose text lost a marker must not shift its values onto the wrong row.
void TestDataAccess::surplusValueIsAnErrorNotAStatement()
{
    TestDb db;
    db.exec("insert into house (house) values ('RED')");
    db.exec("insert into house (house) values ('BLUE')");
    // Two values for one marker are refused rather than binding RED and dropping BLUE. The delete
    // below is refused the same way, so both rows stay.
    const Check failed =
        saved("update house set house = 'GREEN' where house = '?'", {"RED", "BLUE"});
    QVERIFY(failed);
    QVERIFY(failed->message.startsWith("Error :"));
    QCOMPARE(db.count("house", "house = 'GREEN'"), 0);
    QVERIFY(saved("delete from house where house = '?'", {"RED", "BLUE"}));
    QCOMPARE(db.count("house"), 2);
}

void TestDataAccess::rowWriterNamesItsColumns()
{
    TestDb db;
    // RowWriter builds the insert from named columns: text values are quoted, with the apostrophe
    // in D'12 kept, and numbers go in bare. Like exec, it must run inside a save.
    QVERIFY(!Db::save([] {
        return RowWriter()
            .number("roomid", 1)
            .text("roomno", "D'12")
            .number("strength", 40)
            .number("floor", 2)
            .insert("rooms");
    }));
    QVERIFY(!Db::save([] {
        // The update takes a where clause with its own markers and values. It sets only strength,
        // so floor keeps 2.
        return RowWriter().number("strength", 35).update("rooms", "roomno = '?'", {"D'12"});
    }));
    // 'D''12' is SQL's doubled apostrophe, matching the text that RowWriter stored.
    QCOMPARE(db.value("select strength from rooms where roomno = 'D''12'").toInt(), 35);
    QCOMPARE(db.value("select floor from rooms where roomid = 1").toInt(), 2);
}

void TestDataAccess::recordsetNavigationFindFilter()
{
    TestDb db;
    // This gives rooms 101 to 104 with strengths 31 to 34, and i % 2 puts them on floors 1, 0, 1,
    // 0.
    for (int i = 1; i <= 4; ++i)
        db.exec("insert into rooms (roomid, roomno, strength, floor) values (?, ?, ?, ?)",
                {i, QString::number(100 + i), 30 + i, i % 2});
    Recordset rs = Recordset::open("select * from rooms where floor >= ? order by roomid", {0});
    QCOMPARE(rs.recordCount(), 4);
    QCOMPARE(rs.text("ROOMNO"), QString("101")); // names ignore letter case
    // Positions count from 1: the last of four rows is at 4. Moving past either end sets eof or
    // bof instead of wrapping.
    rs.moveLast();
    QCOMPARE(rs.absolutePosition(), 4);
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.moveFirst();
    rs.movePrevious();
    QVERIFY(rs.bof());

    rs.moveFirst();
    // find searches forward from the current row for the first match. Room 103 comes from i = 3,
    // so its strength is 30 + 3 = 33.
    QVERIFY(rs.find("roomno = '103'"));
    QCOMPARE(rs.value("strength").toInt(), 33);
    // A find that fails leaves the recordset at eof.
    QVERIFY(!rs.find("roomno = '101'")); // forward only from the current row
    QVERIFY(rs.eof());

    // The filter works on the rows already read and puts the cursor on the first match. Floor 1
    // holds rooms 101 and 103, and adding strength > 31 leaves only 103.
    QVERIFY(rs.setFilter("floor = 1"));
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.text("roomno"), QString("101"));
    QVERIFY(rs.setFilter("floor = 1 and strength > 31"));
    QCOMPARE(rs.recordCount(), 1);
    // An empty filter brings back all four rows. A filter on an unknown column returns false.
    QVERIFY(rs.setFilter(QString()));
    QCOMPARE(rs.recordCount(), 4);
    QVERIFY(!rs.setFilter("nosuch = 1"));
}

void TestDataAccess::recordsetAddNewWritesRow()
{
    TestDb db;
    // generaladmn starts empty. addNew, setValue and update write one row, and recordCount follows
    // at once.
    Recordset rs = Recordset::open("select * from generaladmn");
    QCOMPARE(rs.recordCount(), 0);
    rs.addNew();
    rs.setValue("session", "2002-2003");
    QVERIFY(rs.update());
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(db.value("select session from generaladmn").toString(), QString("2002-2003"));
    // requery reads the table again and still finds one row, so update wrote the row only once.
    QVERIFY(rs.requery());
    QCOMPARE(rs.recordCount(), 1);
}

void TestDataAccess::failingSelectGivesAClosedRecordsetAndItsError()
{
    TestDb db;
    // A select that fails still gives a Recordset: it is not open, it behaves as empty, and it
    // keeps the driver's error naming the bad column.
    const Recordset rs = Recordset::open("select nosuchcolumn from rooms");
    QVERIFY(!rs.isOpen());
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(rs.eof());
    QVERIFY(rs.error().contains("nosuchcolumn"));
}

void TestDataAccess::listReadsGiveRowsInOrderOrTheFailure()
{
    TestDb db;
    // The rows go in out of id order so that only the order by clause decides the order of the
    // results.
    db.exec("insert into rooms (roomid, roomno, strength, floor) values (2, 'B2', 30, 0), "
            "(1, 'A1', 40, 0)");
    QCOMPARE(*Db::texts("select roomno from rooms order by roomid"), QStringList({"A1", "B2"}));
    // Db::named pairs the first column's text with the second column as id. Sorted descending, B2
    // with id 2 comes first.
    const auto named = Db::named("select roomno, roomid from rooms order by roomno desc");
    QVERIFY(named);
    QCOMPARE(named->size(), 2);
    QCOMPARE(named->at(0).id, 2);
    QCOMPARE(named->at(0).text, QString("B2"));
    // A select that matches nothing gives an empty list, not a refusal.
    QCOMPARE(*Db::texts("select roomno from rooms where roomid > 5"), QStringList());

    // A failed read is a refusal, never an empty list; nothing is shown from the logic.
    const auto texts = Db::texts("select nosuchcolumn from rooms");
    QVERIFY(!texts);
    QVERIFY(texts.refusal().message.startsWith("Error :"));
    QVERIFY(!Db::named("select roomno, nosuchcolumn from rooms"));
}

void TestDataAccess::typedReadsGiveRowsInOrderOrTheRefusal()
{
    TestDb db;
    db.exec("insert into rooms (roomid, roomno, strength, floor) values (3, 'C3', null, 1), "
            "(1, 'A1', 40, 1), (2, 'B2', 30, 0)");
    struct Room {
        int id;
        QString no;
        QVariant strength;
    };
    // make maps the recordset's current row to a Room, and Db::rows calls it once for each row
    // read.
    const auto make = [](const Recordset& r) {
        return Room{r.value("roomid").toInt(), r.text("roomno"), r.value("strength")};
    };
    // The bound 1 picks the floor-1 rooms, C3 and A1. Descending order puts C3 first, with its
    // NULL strength kept as a null QVariant.
    const auto rooms =
        Db::rows("select roomid, roomno, strength from rooms where floor = ? order by roomno desc",
                 {1}, make);
    QVERIFY(rooms);
    QCOMPARE(rooms->size(), 2);
    QCOMPARE(rooms->at(0).no, QString("C3"));
    QVERIFY(rooms->at(0).strength.isNull());
    QCOMPARE(rooms->at(1).id, 1);
    QCOMPARE(rooms->at(1).strength.toInt(), 40);
    const auto none =
        Db::rows("select roomid, roomno, strength from rooms where floor = 9", {}, make);
    QVERIFY(none);
    QVERIFY(none->isEmpty());

    // Db::records gives each row as a list of values in select order. By roomid, index 1 is B2
    // with 30 and index 2 is C3 with NULL.
    const auto records = Db::records("select roomno, strength from rooms order by roomid");
    QVERIFY(records);
    QCOMPARE(records->size(), 3);
    QCOMPARE(records->at(1).at(0).toString(), QString("B2"));
    QCOMPARE(records->at(1).at(1).toInt(), 30);
    QVERIFY(records->at(2).at(1).isNull());

    // A failed read is the refusal: never an empty list a caller could take for "none".
    const auto failed = Db::rows("select nosuchcolumn from rooms", {}, make);
    QVERIFY(!failed);
    QVERIFY(failed.refusal().message.contains("nosuchcolumn"));
    QVERIFY(!Db::records("select roomno from nosuchtable"));
}

void TestDataAccess::classSectionsInClassOrderWithTheirIds()
{
    TestDb db;
    // With no sections stored, the list is empty rather than a refusal.
    QCOMPARE(ClassSectionNames()->size(), 0);
    db.exec("insert into classsection (class, section, sortorder) values ('V','A',8), ('V','B',8), "
            "('I','',4)");
    const auto sections = ClassSectionNames();
    QVERIFY(sections);
    QCOMPARE(sections->size(), 3);
    QCOMPARE(sections->at(0).text, QString("I-"));
    QCOMPARE(sections->at(2).text, QString("V-B"));
    QCOMPARE(sections->at(1).id,
             db.value("select classid from classsection where section='A'").toInt());
}

void TestDataAccess::transactionRollsBackUnlessCommitted()
{
    TestDb db;
    {
        // A Transaction that goes out of scope without commit rolls back. Db::exec is accepted
        // inside it, unlike the bare exec refused further down.
        Transaction tx;
        QVERIFY(!Db::exec("insert into house (house) values ('?')", {"BLUE"}));
    }
    QCOMPARE(db.count("house"), 0);
    {
        Transaction tx;
        QVERIFY(!Db::exec("insert into house (house) values ('?')", {"BLUE"}));
        QVERIFY(tx.commit());
    }
    QCOMPARE(db.count("house"), 1);
}

void TestDataAccess::nestedTransactions()
{
    TestDb db;
    {
        // Committing the inner transaction keeps nothing while the outer one is left uncommitted:
        // both rows go when the outer scope ends.
        Transaction outer;
        QVERIFY(!Db::exec("insert into house (house) values ('?')", {"A"}));
        {
            Transaction inner;
            QVERIFY(!Db::exec("insert into house (house) values ('?')", {"B"}));
            QVERIFY(inner.commit());
        }
        // the outer save fails: the inner one goes too
    }
    QCOMPARE(db.count("house"), 0);
    // nextId still answers after the rollback and gives 1 for the empty rooms table.
    QCOMPARE(*Db::nextId("rooms", "roomid"), 1);
}

void TestDataAccess::changeOutsideASaveIsRefused()
{
    TestDb db;
    // A change outside any save is refused and writes nothing, whether it comes through Db::exec,
    // Db::change or RowWriter. The same insert through saved() is kept.
    const Check alone = Db::exec("insert into house (house) values ('?')", {"RED"});
    QVERIFY(alone);
    QVERIFY(alone->message.contains("outside a save"));
    QVERIFY(Db::change("delete from house"));
    QVERIFY(RowWriter().text("house", "RED").insert("house"));
    QCOMPARE(db.count("house"), 0);
    QVERIFY(!saved("insert into house (house) values ('?')", {"RED"}));
    QCOMPARE(db.count("house"), 1);
}

void TestDataAccess::changesAreAnnouncedOnceAfterTheOutermostSave()
{
    TestDb db;
    // heard collects each list of tables that DataEvents announces.
    QList<QStringList> heard;
    const auto connection = QObject::connect(&DataEvents::instance(), &DataEvents::changed,
                                             [&](const QStringList& tables) { heard << tables; });
    // The outer save inserts into house. A nested save then updates house through a further save
    // and inserts into rooms. The check on heard fails the outer save if anything is announced
    // before the outermost save ends.
    const Check kept = Db::save([&]() -> Check {
        if (const Check failed = Db::exec("insert into house (house) values ('?')", {"RED"}))
            return failed;
        const Check inner = Db::save([&]() -> Check {
            if (const Check failed = saved("update house set house = 'BLUE'"))
                return failed;
            return Db::exec("insert into rooms (roomid, roomno) values (1, '?')", {"R1"});
        });
        if (inner)
            return inner;
        if (!heard.isEmpty())
            return Db::failure("announced before the outermost commit");
        // an inner save that fails forgets its tables with its rows
        const Check undone = Db::save([&]() -> Check {
            if (const Check failed = Db::exec("delete from teachers"))
                return failed;
            return Db::failure("stop");
        });
        return undone ? Check{} : Db::failure("the inner save should have failed");
    });
    // Exactly one announcement is expected, naming house and rooms. teachers must be absent,
    // because its save failed.
    QVERIFY2(!kept, kept ? qPrintable(kept->message) : "");
    QCOMPARE(heard.size(), 1);
    QCOMPARE(heard.first(), (QStringList{"house", "rooms"}));

    heard.clear();
    // The insert's own result is discarded so that the save fails on the returned refusal. The
    // GREEN row must be rolled back and nothing announced.
    const Check failed = Db::save([&] {
        (void)Db::exec("insert into house (house) values ('?')", {"GREEN"});
        return Check(Db::failure("refused"));
    });
    QVERIFY(failed);
    QVERIFY(heard.isEmpty());
    QCOMPARE(db.count("house", "house = 'GREEN'"), 0);
    // Disconnecting stops the lambda, which holds heard by reference, from being called after this
    // test returns.
    QObject::disconnect(connection);
}

QTEST_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"
