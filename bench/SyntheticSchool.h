/*
 * Fills the application's tables with a synthetic school in one transaction, driven by a Shape,
 * and hands back in School the ids the benchmarks need. build runs four steps in a fixed order:
 * class-sections and stoppages, fee heads with installments and class fees, exemption schemes,
 * then students. Each step prepares one insert and reruns it per row through detail::run. Every
 * value is computed from the row counter, so nothing is random. The first failing prepare or exec
 * prints the driver's message and stops the chain, and build rolls back.
 */
#pragma once

// A made-up school written straight into the real tables, for benchmarks: class-sections,
// stoppages, the fee structure of one session (heads, installments, class fees), students
// placed in the session and exemption schemes for a share of them. Deterministic: the same
// shape gives the same rows.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <cstdio>

namespace SyntheticSchool
{

struct Shape {
    QString session = QStringLiteral("2002-2003");
    int students = 5000;
    int classSections = 100;
    int heads = 15; // one of them the transport head, one charged on admission only
    int installments = 12;
    // 0 turns exemptions off.
    int exemptEvery = 10; // every tenth student holds a scheme
    // 0 leaves every student without pickup or drop points.
    int stoppages = 20;
};

struct School {
    QList<int> breakupIds;
    // Head ids without the transport head: 14 of the default 15.
    QList<int> headIds;
    int students = 0;
};

namespace detail
{

inline bool run(QSqlQuery& q, const QVariantList& values)
{
    // Positional binding replaces the previous row's values on the reused prepared query; values
    // must match the statement's placeholders in number.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (q.exec())
        return true;
    std::fprintf(stderr, "SyntheticSchool: %s\n", qPrintable(q.lastError().text()));
    return false;
}

inline bool prepare(QSqlQuery& q, const char* sql)
{
    if (q.prepare(QString::fromLatin1(sql)))
        return true;
    std::fprintf(stderr, "SyntheticSchool: %s\n", qPrintable(q.lastError().text()));
    return false;
}

inline bool classSections(QSqlDatabase& db, const Shape& s)
{
    static const char* const classes[] = {"NURSERY", "LKG", "UKG",  "I",  "II", "III", "IV", "V",
                                          "VI",      "VII", "VIII", "IX", "X",  "XI",  "XII"};
    // Sections per class, rounded up so that 15 classes hold them all: 100 gives 7 (sections A to
    // G, class index 0 to 14), and 30 gives 2.
    const int perClass = (s.classSections + 14) / 15;
    QSqlQuery q(db);
    if (!prepare(q, "insert into classsection (classid, class, section, sortorder) values "
                    "(?, ?, ?, ?)"))
        return false;
    for (int i = 0; i < s.classSections; ++i) {
        const int cls = i / perClass;
        if (!run(q, {i + 1, QString::fromLatin1(classes[cls % 15]),
                     QString(QChar(u'A' + i % perClass)), cls + 1}))
            return false;
    }
    if (!prepare(q, "insert into stoppagemaster (stoppageno, location, fee) values (?, ?, ?)"))
        return false;
    for (int i = 1; i <= s.stoppages; ++i) {
        if (!run(q, {i, QStringLiteral("STOP %1").arg(i), 100 + 25 * i}))
            return false;
    }
    return true;
}

inline bool structure(QSqlDatabase& db, const Shape& s, School& school)
{
    QSqlQuery q(db);
    if (!prepare(q, "insert into feeheads (feeheadid, session, feehead, sortorder, "
                    "transportfee, admissionfee) values (?, ?, ?, ?, ?, ?)"))
        return false;
    for (int h = 1; h <= s.heads; ++h) {
        // The last head is the transport head and the one before it the admission head; with 15
        // heads, transport is 15 and admission is 14.
        const bool transport = h == s.heads;
        const bool admission = h == s.heads - 1;
        if (!run(q, {h, s.session, QStringLiteral("HEAD %1").arg(h), h,
                     transport ? QStringLiteral("Y") : QStringLiteral("N"),
                     admission ? QStringLiteral("Y") : QStringLiteral("N")}))
            return false;
        if (!transport)
            school.headIds << h;
    }
    if (!prepare(q, "insert into feebreakup (breakupid, session, breakup, duedate, sortorder) "
                    "values (?, ?, ?, ?, ?)"))
        return false;
    const int firstYear = s.session.left(4).toInt();
    for (int b = 1; b <= s.installments; ++b) {
        // Dues are spread over twelve months from 10 April of the session's first year. With 12
        // installments, installment 4 falls due on 10 July 2002; with 4 installments, installment
        // 2 also falls on 10 July.
        const QDate due = QDate(firstYear, 4, 10).addMonths(12 * (b - 1) / s.installments);
        if (!run(q, {b, s.session, QStringLiteral("Installment %1").arg(b),
                     due.toString(Qt::ISODate), b}))
            return false;
        school.breakupIds << b;
    }
    if (!prepare(q, "insert into classfee (session, classid, breakupid, feeheadid, amount) "
                    "values (?, ?, ?, ?, ?)"))
        return false;
    // Writes one fee per class, installment and non-transport head: 100 × 12 × 14 = 16,800 rows by
    // default. Class 8, head 1 costs 50 × (1 + 1) + 5 = 105.
    for (int c = 1; c <= s.classSections; ++c) {
        for (const int b : school.breakupIds) {
            for (const int h : school.headIds) {
                if (!run(q, {s.session, c, b, h, 50 * (h + c % 7) + 5}))
                    return false;
            }
        }
    }
    return true;
}

inline bool students(QSqlDatabase& db, const Shape& s, School& school)
{
    QSqlQuery master(db);
    QSqlQuery detail(db);
    QSqlQuery exempt(db);
    if (!prepare(master, "insert into studentmaster (enrolno, session, currentsession, classid, "
                         "fname, lname, pickuppoint, droppoint, enrolled) values (?, ?, ?, ?, "
                         "?, ?, ?, ?, 'Y')") ||
        !prepare(detail,
                 "insert into studentdetail (enrolno, session, classid) values (?, ?, ?)") ||
        !prepare(exempt, "insert into exemptfee (enrolno, schemeid, session) values (?, ?, ?)"))
        return false;
    // Builds the session before from both halves of the session: 2002-2003 gives 2001-2002.
    const QString previous = QStringLiteral("%1-%2")
                                 .arg(s.session.left(4).toInt() - 1)
                                 .arg(s.session.right(4).toInt() - 1);
    for (int i = 0; i < s.students; ++i) {
        // One in five admitted this session; the others earlier.
        const QString enrolNo = QStringLiteral("%1/%2")
                                    .arg(i % 5 == 0 ? s.session : previous)
                                    .arg(i + 1, 4, 10, QLatin1Char('0'));
        // Students are dealt round-robin over the classes, and even-numbered ones ride; i = 4
        // picks up at stop 5 and drops at stop 2.
        const int cls = i % s.classSections + 1;
        const bool rides = s.stoppages > 0 && i % 2 == 0;
        const QVariant pickup = rides ? QVariant(1 + i % s.stoppages) : QVariant();
        const QVariant drop = rides ? QVariant(1 + (i / 3) % s.stoppages) : QVariant();
        if (!run(master, {enrolNo, s.session, s.session, cls, QStringLiteral("STUDENT"),
                          QString::number(i), pickup, drop}) ||
            !run(detail, {enrolNo, s.session, cls}))
            return false;
        // Every exemptEvery-th student holds a scheme, alternating between the two: i = 0 holds
        // scheme 1, i = 10 scheme 2, i = 20 scheme 1.
        if (s.exemptEvery > 0 && i % s.exemptEvery == 0 &&
            !run(exempt, {enrolNo, 1 + (i / s.exemptEvery) % 2, s.session}))
            return false;
    }
    school.students = s.students;
    return true;
}

inline bool schemes(QSqlDatabase& db, const Shape& s)
{
    QSqlQuery q(db);
    if (!prepare(q, "insert into exemptschmast (schemeid, schemename, session) values (?, ?, ?)"))
        return false;
    if (!run(q, {1, QStringLiteral("STAFF WARD"), s.session}) ||
        !run(q, {2, QStringLiteral("SIBLING"), s.session}))
        return false;
    if (!prepare(q, "insert into exemptschdtl (schemeid, feeheadid, exemptamt, session) values "
                    "(?, ?, ?, ?)"))
        return false;
    // Both schemes cover every head, the transport head included; scheme 2 exempts 12.5 on heads
    // divisible by 3 and 25 on the rest.
    for (int h = 1; h <= s.heads; ++h) {
        if (!run(q, {1, h, 50.0, s.session}) ||
            !run(q, {2, h, h % 3 == 0 ? 12.5 : 25.0, s.session}))
            return false;
    }
    return true;
}

} // namespace detail

// Writes the school in one transaction; false (with the reason on stderr) when a row failed.
inline bool build(QSqlDatabase db, const Shape& shape, School* school)
{
    if (!db.transaction())
        return false;
    // Schemes are written before students, so the scheme ids exist before any exemptfee row names
    // them; && stops at the first failing step.
    const bool ok = detail::classSections(db, shape) && detail::structure(db, shape, *school) &&
                    detail::schemes(db, shape) && detail::students(db, shape, *school);
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace SyntheticSchool
