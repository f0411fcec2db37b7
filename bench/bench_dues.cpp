// Generates the dues of every installment of a made-up school (5,000 students in 100
// class-sections, 15 heads, 12 installments, schemes for every tenth student) and prints the
// seconds next to a plain insert of the same rows into the same tables in one transaction: the
// SQLite library itself, or on a PostgreSQL server (ORVANTA_BENCH_SERVER) multi-row inserts of
// 100 rows, so neither side pays a round trip per row. The driver's single-row insert is shown
// beside for comparison only. Then one student's dues rebuilt, which run.sh holds against the
// same on SQLite.
#include "BenchResult.h"
#include "BenchSupport.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/Db.h"
#include "core/BatchInsert.h"
#include "fees/Dues.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <sqlite3.h>

namespace
{

struct Table {
    const char* name;
    const char* columns;
    int width;
    QList<QVariantList> rows;
};

QList<Table> generatedTables()
{
    return {{"duemast", "dueid, session, classid, enrolno, breakupid, total", 6, {}},
            {"duedtl", "dueid, feeheadid, amount", 3, {}},
            {"exemptedfeemast", "exemptid, enrolno, classid, session, breakupid", 5, {}},
            {"exemptedfeedtl", "exemptid, feeheadid, amount", 3, {}}};
}

// Reads what the generation wrote, then removes it so the raw run starts from the same tables.
bool takeRows(QList<Table>& tables)
{
    QSqlQuery q(Database::connection());
    for (Table& t : tables) {
        if (!q.exec(QStringLiteral("select %1 from %2")
                        .arg(QLatin1String(t.columns), QLatin1String(t.name))))
            return false;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < t.width; ++c)
                row << q.value(c);
            t.rows << row;
        }
        if (!q.exec(QStringLiteral("delete from %1").arg(QLatin1String(t.name))))
            return false;
    }
    return true;
}

void bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.isNull())
        sqlite3_bind_null(st, index);
    else if (v.typeId() == QMetaType::QString) {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else
        sqlite3_bind_int64(st, index, v.toLongLong());
}

// The same rows through the SQLite library itself: one transaction, one prepared insert per
// table, a step per row. Gives elapsed and processor seconds.
std::pair<double, double> rawSeconds(const QString& file, const QList<Table>& tables)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return {-1, -1};
    const Bench::Clock clock;
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (const Table& t : tables) {
        QStringList marks(t.width, QStringLiteral("?"));
        const QByteArray sql =
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(QLatin1String(t.name), QLatin1String(t.columns), marks.join(u','))
                .toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (const QVariantList& row : t.rows) {
            for (int c = 0; c < t.width; ++c)
                bind(st, c + 1, row[c]);
            if (sqlite3_step(st) != SQLITE_DONE)
                std::fprintf(stderr, "raw insert: %s\n", sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const std::pair<double, double> seconds{clock.seconds(), clock.cpuSeconds()};
    sqlite3_close(db);
    return seconds;
}

// The same rows in multi-row inserts of 100 rows, one transaction: the plain figure on a server.
std::pair<double, double> batchedServerSeconds(const QList<Table>& tables)
{
    const Bench::Clock clock;
    const Check failed = Db::save([&]() -> Check {
        for (const Table& t : tables) {
            BatchInsert batch(QLatin1String(t.name),
                              QString::fromLatin1(t.columns).split(QStringLiteral(", ")));
            for (const QVariantList& row : t.rows) {
                if (auto f = batch.add(row))
                    return f;
            }
            if (auto f = batch.flush())
                return f;
        }
        return {};
    });
    if (failed) {
        std::fprintf(stderr, "batched insert: %s\n", qPrintable(failed->message));
        return {-1, -1};
    }
    return {clock.seconds(), clock.cpuSeconds()};
}

bool emptyTables(const QList<Table>& tables)
{
    QSqlQuery q(Database::connection());
    for (const Table& t : tables) {
        if (!q.exec(QStringLiteral("delete from %1").arg(QLatin1String(t.name))))
            return false;
    }
    return true;
}

} // namespace

// The same rows through the driver's prepared single-row insert, one transaction: a round trip
// per row, shown for comparison only.
std::pair<double, double> singleRowServerSeconds(const QList<Table>& tables)
{
    QSqlDatabase db = Database::connection();
    const Bench::Clock clock;
    db.transaction();
    for (const Table& t : tables) {
        QStringList marks(t.width, QStringLiteral("?"));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(QLatin1String(t.name), QLatin1String(t.columns), marks.join(u',')));
        for (const QVariantList& row : t.rows) {
            for (int c = 0; c < t.width; ++c)
                q.bindValue(c, row[c]);
            q.exec();
        }
    }
    db.commit();
    return {clock.seconds(), clock.cpuSeconds()};
}

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    Bench::printDurability();
    const SyntheticSchool::Shape shape;
    const auto school = Bench::buildSchool(shape);
    if (!school)
        return 1;
    Bench::Clock clock;
    {
        // All installments in one transaction, as the raw insert below.
        Transaction all;
        for (const int b : school->breakupIds) {
            if (const Check failed = GenerateDues({shape.session, b, {}})) {
                std::fprintf(stderr, "%s\n", qPrintable(failed->message));
                return 1;
            }
        }
        all.commit();
    }
    const double first = clock.seconds();
    const double firstCpu = clock.cpuSeconds();
    clock.restart();
    {
        Transaction all;
        for (const int b : school->breakupIds)
            GenerateDues({shape.session, b, {}});
        all.commit();
    }
    const double again = clock.seconds();
    const double againCpu = clock.cpuSeconds();

    // What an admission or a promotion pays: one student's dues of all installments rebuilt.
    // A server has its statistics long before a school's dues are rebuilt one by one; after the
    // bulk load it is asked for them now, as bench_glance and bench_attendance do.
    if (Database::engine() == Database::Engine::PostgreSQL)
        QSqlQuery(Database::connection()).exec(QStringLiteral("vacuum analyze"));
    constexpr int samples = 100;
    QSqlQuery pick(Database::connection());
    pick.exec(QStringLiteral("select enrolno from studentmaster order by enrolno"));
    QStringList some;
    for (int i = 0; pick.next(); ++i) {
        if (i % (school->students / samples) == 0)
            some << pick.value(0).toString();
    }
    clock.restart();
    for (const QString& enrolNo : std::as_const(some))
        GenerateDuesForStudent(enrolNo);
    const double perStudent = clock.seconds() * 1e3 / double(some.size());

    QList<Table> tables = generatedTables();
    if (!takeRows(tables))
        return 1;
    qsizetype rows = 0;
    for (const Table& t : tables) {
        std::printf("%-16s %8lld rows\n", t.name, static_cast<long long>(t.rows.size()));
        rows += t.rows.size();
    }
    std::pair<double, double> rawPair;
    std::pair<double, double> singleRow{-1, -1};
    if (Bench::server().isEmpty()) {
        Database::close();
        rawPair = rawSeconds(workspace.filePath(QString::fromLatin1(Database::FileName)), tables);
    } else {
        rawPair = batchedServerSeconds(tables);
        if (!emptyTables(tables))
            return 1;
        singleRow = singleRowServerSeconds(tables);
    }
    const auto [raw, rawCpu] = rawPair;

    std::printf("seconds (elapsed / processor)\n");
    std::printf("dues generation, %d students x %lld installments (%lld rows): %.3f / %.3f\n",
                school->students, static_cast<long long>(school->breakupIds.size()),
                static_cast<long long>(rows), first, firstCpu);
    std::printf("generating the same again (replacing every due): %.3f / %.3f\n", again, againCpu);
    std::printf("one student's dues of %lld installments rebuilt (an admission): %.1f ms\n",
                static_cast<long long>(school->breakupIds.size()), perStudent);
    std::printf("%s of the same rows in one transaction: %.3f / %.3f\n",
                Bench::server().isEmpty() ? "raw SQLite insert"
                                          : "multi-row inserts (100 rows each) on the server",
                raw, rawCpu);
    if (singleRow.first >= 0)
        std::printf("for comparison, a round trip per row (prepared single-row insert): %.3f / "
                    "%.3f\n",
                    singleRow.first, singleRow.second);
    std::printf("ratio to the plain insert: %.2f elapsed, %.2f processor\n",
                raw > 0 ? first / raw : 0.0, rawCpu > 0 ? firstCpu / rawCpu : 0.0);
    Bench::printResult(QStringLiteral("dues generation, %1 students x %2 installments")
                           .arg(school->students)
                           .arg(school->breakupIds.size()),
                       first, {raw, 3});
    Bench::printResult(QStringLiteral("one student's dues rebuilt (%1 installments)")
                           .arg(school->breakupIds.size()),
                       perStudent / 1e3, {-1, 2});
    return 0;
}
