// Promotes a class of 60 students into the next session (15 heads, 4 installments in each
// session; the old session's dues generated, the new session's installments generated for
// everybody) and prints the seconds. ORVANTA_BENCH_SERVER: the same on a PostgreSQL server.
#include "BenchSupport.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "fees/Dues.h"
#include "students/Promotion.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>

namespace
{

// The target session label. It is used for the new heads, installments, class fees and log rows,
// and as the session the students are promoted into.
const QString Next = QStringLiteral("2003-2004");
// With 15 heads and 4 installments, the new ids run from 101 to 115 and from 101 to 104.
constexpr int IdOffset = 100; // the next session's heads and installments

// The next session's heads, installments and class fees, and a log row per installment saying
// it was generated for everybody.
bool nextSession(const SyntheticSchool::Shape& s)
{
    // One query is reused: each prepare replaces its statement, and the run lambda binds and
    // executes against whichever statement was prepared last.
    QSqlQuery q(Database::connection());
    const auto run = [&q](const QVariantList& values) {
        return SyntheticSchool::detail::run(q, values);
    };
    if (!SyntheticSchool::detail::prepare(q, "insert into feeheads (feeheadid, session, feehead, "
                                             "sortorder, transportfee, admissionfee) values "
                                             "(?, ?, ?, ?, 'N', 'N')"))
        return false;
    for (int h = 1; h <= s.heads; ++h) {
        if (!run({IdOffset + h, Next, QStringLiteral("HEAD %1").arg(h), h}))
            return false;
    }
    if (!SyntheticSchool::detail::prepare(q, "insert into feebreakup (breakupid, session, "
                                             "breakup, duedate, sortorder) values (?, ?, ?, ?, ?)"))
        return false;
    for (int b = 1; b <= s.installments; ++b) {
        // Due dates fall every three months from 2003-04-10: installment 3 is due on 2003-10-10.
        if (!run({IdOffset + b, Next, QStringLiteral("Installment %1").arg(b),
                  QDate(2003, 4, 10).addMonths(3 * (b - 1)).toString(Qt::ISODate), b}))
            return false;
    }
    if (!SyntheticSchool::detail::prepare(q, "insert into classfee (session, classid, breakupid, "
                                             "feeheadid, amount) values (?, ?, ?, ?, ?)"))
        return false;
    // Gives one fee row per class, installment and head: 10 * 4 * 15 = 600 rows. The amount 60 * h
    // + c makes each one distinct, for example head 2 of class 3 is 123.
    for (int c = 1; c <= s.classSections; ++c) {
        for (int b = 1; b <= s.installments; ++b) {
            for (int h = 1; h <= s.heads; ++h) {
                if (!run({Next, c, IdOffset + b, IdOffset + h, 60 * h + c}))
                    return false;
            }
        }
    }
    // The generation and due dates are fixed in the SQL, so only the session and the installment
    // id are bound for each row.
    if (!SyntheticSchool::detail::prepare(q, "insert into duegenlog (session, breakupid, gendate, "
                                             "duedate, enrolno) values (?, ?, '2003-04-01', "
                                             "'2003-04-10', '')"))
        return false;
    for (int b = 1; b <= s.installments; ++b) {
        if (!run({Next, IdOffset + b}))
            return false;
    }
    return true;
}

// Builds one move for each student in classid, in enrolno order, each sending the student to
// toClassId. A query that returns no rows gives an empty list.
QList<Promotion::Move> classOf(int classid, int toClassId)
{
    QList<Promotion::Move> moves;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("select enrolno from studentmaster where classid = ? order by "
                             "enrolno"));
    q.addBindValue(classid);
    q.exec();
    while (q.next())
        moves.append({q.value(0).toString(), QStringLiteral("STUDENT"), toClassId, QString()});
    return moves;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    SyntheticSchool::Shape shape;
    shape.students = 600;
    // 600 students over 10 sections gives the class of 60 that is promoted.
    shape.classSections = 10; // 60 students a class-section
    shape.heads = 15;
    shape.installments = 4;
    const auto school = Bench::buildSchool(shape);
    if (!school)
        return 1;
    {
        // The old session's dues and the next session's setup are committed together before the
        // clock starts, so the timing covers only Promotion::save.
        Transaction tx;
        for (const int b : school->breakupIds) {
            // Generates dues for every installment of the current session; the first failure
            // prints its message and ends the run.
            if (const Check failed = GenerateDues({shape.session, b, {}})) {
                std::fprintf(stderr, "%s\n", qPrintable(failed->message));
                return 1;
            }
        }
        if (!nextSession(shape) || !tx.commit())
            return 1;
    }
    // The moves are read before the clock starts, so the select is not counted.
    const QList<Promotion::Move> moves = classOf(1, 2);

    const Bench::Clock clock;
    if (const Check failed = Promotion::save(shape.session, Next, moves)) {
        std::fprintf(stderr, "%s\n", qPrintable(failed->message));
        return 1;
    }
    const double seconds = clock.seconds();
    const double cpuSeconds = clock.cpuSeconds();

    std::printf("%s\n", Bench::server().isEmpty() ? "SQLite file" : "PostgreSQL server");
    std::printf("promoting a class of %lld students into %s (%d heads, %d installments a "
                "session): %.3f s elapsed, %.3f s processor (%.1f ms a student)\n",
                static_cast<long long>(moves.size()), qPrintable(Next), shape.heads,
                shape.installments, seconds, cpuSeconds, seconds * 1000 / double(moves.size()));
    // Counts the dues rows of the old class in every session and of the new class in the next
    // session, to show what the promotion left behind.
    std::printf("their dues afterwards: %lld of %s, %lld of %s\n",
                Bench::count(QStringLiteral("select count(*) from duemast where classid = 1")),
                qPrintable(shape.session),
                Bench::count(QStringLiteral("select count(*) from duemast where classid = 2 and "
                                            "session = '2003-2004'")),
                qPrintable(Next));
    return 0;
}
