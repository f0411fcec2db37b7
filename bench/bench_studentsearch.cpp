// Searches the student master of a made-up school of 5,000 students by a name prefix and prints
// the seconds: the first name every student shares (all 5,000 come back), a last name prefix
// that finds 111 of them, and one that finds none. Each is the best of five runs after a
// warm-up; the search reads every row it returns into the screen's records. Then the find of
// every screen (any part of a name, parent, phone or number), whose target is 50 ms. On a
// PostgreSQL server with ORVANTA_BENCH_SERVER.
#include "BenchSupport.h"

#include "core/Db.h"
#include "core/StudentFind.h"
#include "students/StudentMaster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace
{

struct Case {
    const char* what;
    StudentMaster::Criteria criteria;
};

// Seconds of the best of five runs and the number of students found; -1 when a search failed.
std::pair<double, qsizetype> best(const StudentMaster::Criteria& criteria)
{
    if (!StudentMaster::search(criteria))
        return {-1, 0};
    double fastest = 1e9;
    qsizetype found = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto result = StudentMaster::search(criteria);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!result)
            return {-1, 0};
        found = result->size();
        fastest = std::min(fastest, seconds);
    }
    return {fastest, found};
}

// The find as the find box runs it: best of five after a warm-up, and the students listed.
std::pair<double, qsizetype> bestFind(const QString& typed)
{
    if (!StudentFind::find(typed))
        return {-1, 0};
    double fastest = 1e9;
    qsizetype listed = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto result = StudentFind::find(typed);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!result)
            return {-1, 0};
        listed = result->students.size();
        fastest = std::min(fastest, seconds);
    }
    return {fastest, listed};
}

// Parents and phones for every student, so the find has all its columns to look through.
bool giveParents()
{
    return !Db::save([] {
        return Db::change(
            QStringLiteral("update studentmaster set fathername = 'FATHER ' || lname, "
                           "mothername = 'MOTHER ' || lname, fphone = '98' || lname, "
                           "registrationno = session || '/R' || lname"));
    });
}

// The server's settings that decide how safely it writes (the figures are reads, but say so).
QString durability()
{
    if (Bench::server().isEmpty())
        return QStringLiteral("a file");
    const auto fsync = Db::value(QStringLiteral("select current_setting('fsync')"));
    const auto commit = Db::value(QStringLiteral("select current_setting('synchronous_commit')"));
    return QStringLiteral("fsync %1, synchronous_commit %2")
        .arg(fsync ? fsync->toString() : QStringLiteral("?"),
             commit ? commit->toString() : QStringLiteral("?"));
}

int findFigures(int students)
{
    if (!giveParents()) {
        std::fprintf(stderr, "the parents could not be written\n");
        return 1;
    }
    std::printf("student find, %d students, %s (%s), target 0.050 s:\n", students,
                qPrintable(Bench::engine()), qPrintable(durability()));
    const char* const typed[] = {"student", "4999", "father 12", "98123", "zz"};
    for (const char* text : typed) {
        const auto [seconds, listed] = bestFind(QString::fromLatin1(text));
        if (seconds < 0) {
            std::fprintf(stderr, "the find failed\n");
            return 1;
        }
        std::printf("  %-28s %5lld listed %.4f s %s\n", text, static_cast<long long>(listed),
                    seconds, seconds < 0.05 ? "" : "(over the target)");
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    const auto school = Bench::buildSchool({});
    if (!school)
        return 1;
    StudentMaster::Criteria everyone;
    everyone.firstName = QStringLiteral("STU");
    StudentMaster::Criteria some;
    some.lastName = QStringLiteral("12");
    StudentMaster::Criteria none;
    none.firstName = QStringLiteral("ZZ");
    const Case cases[] = {{"first name STU (everyone)", everyone},
                          {"last name 12", some},
                          {"first name ZZ (nobody)", none}};
    std::printf("student search, %d students, %s:\n", school->students,
                qPrintable(Bench::engine()));
    for (const Case& c : cases) {
        const auto [seconds, found] = best(c.criteria);
        if (seconds < 0) {
            std::fprintf(stderr, "the search failed\n");
            return 1;
        }
        std::printf("  %-28s %5lld found  %.4f s\n", c.what, static_cast<long long>(found),
                    seconds);
    }
    return findFigures(school->students);
}
