/*
 * Checks that atncount, a count of marks per day row and mark, equals a fresh count of atndtl
 * after each kind of write. The writes covered are month saves, leave removal, direct updates and
 * deletion of a day row. It also checks that schema step 24 rebuilds the counts for marks stored
 * before the table existed. kept reads atncount, counted recounts atndtl, and both pass through
 * read into the same atnid/MARK map so they compare directly.
 */
#include "Builders.h"
#include "TestDb.h"

#include "attendance/ClassAttendance.h"
#include "attendance/StudentLeave.h"
#include "core/Database.h"
#include "core/Db.h"
#include "core/Schema.h"

#include <QSqlQuery>
#include <QTest>

// The marks of each day row kept counted by the database, whatever writes them.
class TestMarkCounts : public QObject
{
    Q_OBJECT
private slots:
    void countsFollowEveryWriteOfMarks();
    void upgradeCountsTheMarksAlreadyStored();
};

namespace
{

using Counts = QMap<QString, int>; // "atnid/MARK" -> marks

// Sums the third column per atnid and upper-cased second column, so "a" and "A" share one key. A
// failed query is logged, and the result is then a lone "unreadable" entry.
Counts read(const TestDb& db, const QString& sql)
{
    Counts counts;
    QSqlQuery q(db.connection());
    if (!q.exec(sql)) {
        qWarning() << q.lastError().text();
        return {{QStringLiteral("unreadable"), 0}};
    }
    while (q.next())
        counts[q.value(0).toString() + u'/' + q.value(1).toString().toUpper()] +=
            q.value(2).toInt();
    return counts;
}

Counts kept(const TestDb& db)
{
    return read(db, QStringLiteral("select atnid, alias, marks from atncount"));
}

// The same counted afresh from the marks themselves.
Counts counted(const TestDb& db)
{
    // coalesce gives a null alias the empty mark as its key, so the null marks planted in the
    // upgrade test are counted too.
    return read(db, QStringLiteral("select atnid, coalesce(alias, ''), count(*) from atndtl "
                                   "group by atnid, alias"));
}

// Loads March 2003 with today in 2010 so every day may hold marks. A refused load gives an empty
// sheet.
MonthGrid::Sheet march(int classid)
{
    const auto sheet =
        ClassAttendance::load(classid, QStringLiteral("2002-2003"), 2003, 3, QDate(2010, 1, 1));
    return sheet ? *sheet : MonthGrid::Sheet{};
}

} // namespace

void TestMarkCounts::countsFollowEveryWriteOfMarks()
{
    TestDb db;
    const int cls = Builders::classSection(QStringLiteral("V"), QStringLiteral("A"));
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    db.exec("insert into studentleave (leaveid, enrolno, startingdate, endingdate, reason) "
            "values (1, '2002-2003/0001', '2003-03-10', '2003-03-12', ' FEVER')");

    // A month saved, then saved again with marks changed and removed.
    auto sheet = march(cls);
    // Both students of V-A are rows. Day 4 gets "A" and "a", which read folds into one key.
    QCOMPARE(sheet.rows.size(), 2);
    sheet.rows[0].marks[3] = "A";
    sheet.rows[1].marks[3] = "a";
    sheet.rows[1].marks[4] = "P";
    QVERIFY(!ClassAttendance::save(sheet));
    // The counts must not be empty, so two empty maps cannot pass by matching.
    QVERIFY(!kept(db).isEmpty());
    QCOMPARE(kept(db), counted(db));
    sheet = march(cls);
    sheet.rows[1].marks[3] = "P";
    // The second save changes one stored mark and clears another.
    sheet.rows[0].marks[4].clear();
    QVERIFY(!ClassAttendance::save(sheet));
    QCOMPARE(kept(db), counted(db));

    // Leave taken back removes its marks.
    const int leaveMarks = db.count("atndtl", "alias = 'L'");
    QVERIFY(leaveMarks > 0);
    QVERIFY(!StudentLeave::remove(1));
    QCOMPARE(db.count("atndtl", "alias = 'L'"), 0);
    QCOMPARE(kept(db), counted(db));

    // Marks changed in place, and a day row removed with its marks.
    QVERIFY(!Db::save([]() -> Check {
        if (auto why = Db::change(QStringLiteral("update atndtl set alias = 'A' where enrolno = "
                                                 "'2002-2003/0002' and alias = 'P'")))
            return why;
        return Db::change(QStringLiteral("delete from atnmast where atndt = '2003-03-04'"));
    }));
    QCOMPARE(kept(db), counted(db));
    // No count is left at zero or below, nor for a day row that is gone.
    QCOMPARE(db.count("atncount", "marks <= 0"), 0);
    QCOMPARE(db.count("atncount c", "not exists (select 1 from atnmast m where m.atnid = c.atnid)"),
             0);
}

void TestMarkCounts::upgradeCountsTheMarksAlreadyStored()
{
    TestDb db;
    const int cls = Builders::classSection(QStringLiteral("V"), QStringLiteral("A"));
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    auto sheet = march(cls);
    sheet.rows[0].marks[3] = "A";
    sheet.rows[1].marks[3] = "a";
    QVERIFY(!ClassAttendance::save(sheet));
    const Counts before = counted(db);

    // The database as it was before the counts were kept: the step that keeps them runs again.
    const auto engine = Database::engine(db.connection());
    // On PostgreSQL a trigger is dropped per table and its function separately; otherwise it is
    // dropped by name.
    const bool server = engine == Database::Engine::PostgreSQL;
    for (const char* trigger : {"atndtl_counted_in", "atndtl_counted_out", "atndtl_counted_again"})
        db.exec(server ? QStringLiteral("drop trigger %1 on atndtl").arg(QLatin1String(trigger))
                       : QStringLiteral("drop trigger %1").arg(QLatin1String(trigger)));
    if (server)
        db.exec("drop function atndtl_counted()");
    db.exec("drop table atncount");
    // A mark with a null alias is stored for student X on the 5th while no count table exists, so
    // only the upgrade can count it.
    db.exec("insert into atndtl (atnid, enrolno, alias) select atnid, 'X', null from atnmast "
            "where atndt = '2003-03-05'");
    // Only the step of version 24 is rerun, upgrading from version 23.
    QList<Schema::Step> step;
    for (const Schema::Step& s : Schema::steps(engine))
        if (s.version == 24)
            step << s;
    QCOMPARE(step.size(), 1);
    QCOMPARE(Schema::upgrade(db.connection(), 23, step), std::nullopt);
    QCOMPARE(kept(db), counted(db));
    // X's marks add new keys.
    QVERIFY(kept(db).size() > before.size());

    // And the counts are kept from then on.
    db.exec("delete from atndtl where enrolno = 'X'");
    // Deleting X's marks brings the counts back to those before the upgrade, so the counting kept
    // working after it.
    QCOMPARE(kept(db), before);
}

QTEST_GUILESS_MAIN(TestMarkCounts)
#include "tst_markcounts.moc"
