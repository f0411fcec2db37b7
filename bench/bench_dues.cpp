// Generates the dues of every installment of a made-up school (5,000 students in 100
// class-sections, 15 heads, 12 installments, schemes for every tenth student) and prints the
// seconds next to a raw insert of the same rows into the same tables in one transaction: the
// SQLite library itself, or on a PostgreSQL server (ORVANTA_BENCH_SERVER) the driver's prepared
// single-row insert.
#include "BenchSupport.h"

#include "core/DataAccess.h"
#include "core/Database.h"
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

} // namespace

// The same rows through the driver's prepared single-row insert, one transaction: the raw figure
// on a server, where no library call skips the round trips.
std::pair<double, double> rawServerSeconds(const QList<Table>& tables)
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
    if (Bench::server().isEmpty()) {
        Database::close();
        rawPair = rawSeconds(workspace.filePath(QString::fromLatin1(Database::FileName)), tables);
    } else {
        rawPair = rawServerSeconds(tables);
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
                                          : "prepared single-row insert on the server",
                raw, rawCpu);
    std::printf("ratio to raw: %.2f elapsed, %.2f processor\n", raw > 0 ? first / raw : 0.0,
                rawCpu > 0 ? firstCpu / rawCpu : 0.0);
    return 0;
}
