/*
 * Tests Syllabus storage, the days-field rules and the class and subject lookups of
 * SyllabusReport, each against a fresh TestDb. Syllabus::save returns a Check that is empty on
 * success and carries message, title, field and icon when refused, hence the QVERIFY(!...) around
 * successful saves. topics, classes and subjects return results that test false on failure and
 * expose refusal(), so a read error is kept apart from an empty list. The cases cover grid order,
 * replacing one class and subject, input checks, keeping old rows when an insert fails, and reads
 * from a missing table.
 */
#include "TestDb.h"

#include "calendar/Syllabus.h"
#include "calendar/SyllabusReport.h"

#include <QTest>

class TestSyllabus : public QObject
{
    Q_OBJECT
private slots:
    void savesInGridOrderSkippingBlankTopics();
    void resavingReplacesOnlyThatClassAndSubject();
    void saveNeedsClassAndSubject_data();
    void saveNeedsClassAndSubject();
    void failedSaveKeepsTheOldTopics();
    void daysFieldOnLeaving_data();
    void daysFieldOnLeaving();
    void reportListsClassesAndTheirSubjects();
    void failedReadIsRefusedNotEmpty();
};

namespace
{

using Syllabus::Topic;

// Keeps only the names, in stored order, so whole lists can be compared at once.
QStringList topicNames(const QList<Topic>& rows)
{
    QStringList names;
    for (const Topic& t : rows)
        names << t.topic;
    return names;
}

// Makes every insert of the topic BAD fail, on either engine.
void failInsertsOf(const TestDb& db, const QString& topic)
{
    // SQLite aborts through a trigger with raise(abort). Otherwise a PL/pgSQL function plus a row
    // trigger raises the error. The topic is pasted into the SQL text as is, so it must not
    // contain an apostrophe.
    if (db.connection().driverName() == u"QSQLITE") {
        db.exec(QStringLiteral("create trigger syllabus_fail before insert on syllabus "
                               "when new.topic = '%1' begin select raise(abort, 'refused'); end")
                    .arg(topic));
        return;
    }
    db.exec(QStringLiteral("create function syllabus_fail() returns trigger language plpgsql as "
                           "$$ begin if new.topic = '%1' then raise exception 'refused'; end if; "
                           "return new; end $$")
                .arg(topic));
    db.exec("create trigger syllabus_fail before insert on syllabus for each row execute "
            "function syllabus_fail()");
}

} // namespace

void TestSyllabus::savesInGridOrderSkippingBlankTopics()
{
    TestDb db;
    // Blank and all-space topics sit between real ones. The kept rows are numbered from 1 in grid
    // order: NOUNS 1, verbs 2, ZEBRA 3, so ZEBRA's roworder is 3, not its grid index 4.
    const QList<Topic> grid = {{"NOUNS", 2},       {"", 0},      {"verbs", 2.5},
                               {"   ", 1},         {"ZEBRA", 3}, {"ADJECTIVES", 0.5},
                               {"Mother's Day", 1}};
    QVERIFY(!Syllabus::save("VI", "O'NEIL LANG", grid));
    const auto stored = Syllabus::topics("VI", "O'NEIL LANG");
    QVERIFY(stored);
    // Topics keep their case and apostrophes as typed; only blank rows are dropped.
    QCOMPARE(topicNames(*stored),
             QStringList({"NOUNS", "verbs", "ZEBRA", "ADJECTIVES", "Mother's Day"}));
    QCOMPARE(stored->at(1).days, 2.5);
    QCOMPARE(stored->at(3).days, 0.5);
    // The order is a column of its own, not the order the engine happens to return.
    QCOMPARE(db.value("select roworder from syllabus where topic = 'ZEBRA'").toInt(), 3);
    QCOMPARE(db.value("select days from syllabus where topic = 'verbs'").toDouble(), 2.5);
}

void TestSyllabus::resavingReplacesOnlyThatClassAndSubject()
{
    TestDb db;
    QVERIFY(!Syllabus::save("VI", "ENGLISH LANG", {{"A", 1}, {"B", 1}, {"C", 1}}));
    QVERIFY(!Syllabus::save("VII", "ENGLISH LANG", {{"X", 1}}));
    QVERIFY(!Syllabus::save("VI", "HINDI ", {{"Y", 1}}));
    // Resaving with a shorter, reordered list replaces that class and subject's rows wholesale,
    // with no merging by topic.
    QVERIFY(!Syllabus::save("VI", "ENGLISH LANG", {{"C", 4}, {"A", 1}}));
    QCOMPARE(topicNames(*Syllabus::topics("VI", "ENGLISH LANG")), QStringList({"C", "A"}));
    QCOMPARE(topicNames(*Syllabus::topics("VII", "ENGLISH LANG")), QStringList({"X"}));
    QCOMPARE(topicNames(*Syllabus::topics("VI", "HINDI ")), QStringList({"Y"}));
    // Saving an empty grid deletes that pair's topics, leaving only the other class's row and the
    // other subject's row, two in all.
    QVERIFY(!Syllabus::save("VI", "ENGLISH LANG", {}));
    QCOMPARE(db.count("syllabus"), 2);
}

void TestSyllabus::saveNeedsClassAndSubject_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("no class") << ""
                              << "ENGLISH LANG"
                              << "Select class"
                              << "CmbClass";
    QTest::newRow("no subject") << "VI"
                                << ""
                                << "Select subject"
                                << "CmbSubject";
    // With both missing, the class is reported first and becomes the field to focus.
    QTest::newRow("neither") << ""
                             << ""
                             << "Select class"
                             << "CmbClass";
}

void TestSyllabus::saveNeedsClassAndSubject()
{
    QFETCH(QString, cls);
    QFETCH(QString, subject);
    QFETCH(QString, message);
    QFETCH(QString, field);
    TestDb db;
    const Check refused = Syllabus::save(cls, subject, {{"A", 1}});
    QVERIFY(refused);
    QCOMPARE(refused->message, message);
    QCOMPARE(refused->title, QString("Incomplete Data"));
    QCOMPARE(refused->field, field);
    QCOMPARE(refused->icon, Msg::Icon::Critical);
    QCOMPARE(db.count("syllabus"), 0);
}

void TestSyllabus::failedSaveKeepsTheOldTopics()
{
    TestDb db;
    QVERIFY(!Syllabus::save("VI", "ENGLISH LANG", {{"A", 1}, {"B", 2}}));
    failInsertsOf(db, "BAD");
    // The first topic would insert fine. The old rows still survive, so the delete and the inserts
    // succeed or fail together.
    const Check refused = Syllabus::save("VI", "ENGLISH LANG", {{"C", 1}, {"BAD", 1}});
    QVERIFY(refused);
    QCOMPARE(refused->title, QString("Error"));
    QVERIFY(refused->message.startsWith("Error :"));
    QCOMPARE(topicNames(*Syllabus::topics("VI", "ENGLISH LANG")), QStringList({"A", "B"}));
}

void TestSyllabus::daysFieldOnLeaving_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    // shown is the cell text after leaving it, and value is what daysValue parses. For example,
    // "3x" is shown as "0" but parses as 3, so the two functions follow different rules.
    QTest::newRow("fraction stays") << "NOUNS"
                                    << "2.5"
                                    << "2.5" << 2.5;
    QTest::newRow("letters become 0") << "NOUNS"
                                      << "abc"
                                      << "0" << 0.0;
    QTest::newRow("empty becomes 0") << "NOUNS"
                                     << ""
                                     << "0" << 0.0;
    QTest::newRow("zero stays 0") << "NOUNS"
                                  << "0"
                                  << "0" << 0.0;
    // With no topic, letters and zero empty the cell, while a real number is kept; a single space
    // counts as no topic.
    QTest::newRow("no topic, letters emptied") << ""
                                               << "abc"
                                               << "" << 0.0;
    QTest::newRow("no topic, zero emptied") << " "
                                            << "0"
                                            << "" << 0.0;
    QTest::newRow("no topic, number kept") << ""
                                           << "3"
                                           << "3" << 3.0;
    QTest::newRow("number then letters") << "NOUNS"
                                         << "3x"
                                         << "0" << 3.0;
}

void TestSyllabus::daysFieldOnLeaving()
{
    QFETCH(QString, topic);
    QFETCH(QString, days);
    QFETCH(QString, shown);
    QFETCH(double, value);
    QCOMPARE(Syllabus::daysOnLeaving(topic, days), shown);
    QCOMPARE(Syllabus::daysValue(days), value);
}

void TestSyllabus::reportListsClassesAndTheirSubjects()
{
    TestDb db;
    QVERIFY(!Syllabus::save("VII", "HINDI ", {{"A", 1}}));
    QVERIFY(!Syllabus::save("VI", "ENGLISH LANG", {{"A", 1}}));
    QVERIFY(!Syllabus::save("VI", "MATHS ", {{"A", 1}}));
    // "All" comes first, followed by the distinct classes in sorted order.
    QCOMPARE(*SyllabusReport::classes(), QStringList({"All", "VI", "VII"}));
    // For "All", the subjects of every class are merged into one sorted, duplicate-free list;
    // trailing spaces are kept.
    QCOMPARE(*SyllabusReport::subjects("All"), QStringList({"ENGLISH LANG", "HINDI ", "MATHS "}));
    QCOMPARE(*SyllabusReport::subjects("VI"), QStringList({"ENGLISH LANG", "MATHS "}));
}

void TestSyllabus::failedReadIsRefusedNotEmpty()
{
    TestDb db;
    // With the table gone, every read must fail rather than return an empty list.
    db.exec("drop table syllabus");
    const auto topics = Syllabus::topics("VI", "ENGLISH LANG");
    QVERIFY(!topics);
    QCOMPARE(topics.refusal().title, QString("Error"));
    QVERIFY(!SyllabusReport::classes());
    QVERIFY(!SyllabusReport::subjects("All"));
}

QTEST_MAIN(TestSyllabus)
#include "tst_syllabus.moc"
