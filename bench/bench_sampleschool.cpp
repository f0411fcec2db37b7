// Making the sample school of the command line (600 students, every step through the program's
// own routines) in a new SQLite file, seconds.
#include "BenchSupport.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "tools/SampleSchool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    if (const auto why =
            InitApplication({QStringLiteral("orvanta"), QStringLiteral("--data"), dir.path()})) {
        out << *why << Qt::endl;
        return 1;
    }
    globals().LoginUser = QStringLiteral("BENCH");
    QElapsedTimer timer;
    timer.start();
    const SampleSchool::Options options;
    if (const auto why = SampleSchool::build(options)) {
        out << why->message << Qt::endl;
        return 1;
    }
    out << "sample school, " << options.students
        << " students, SQLite: " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s"
        << Qt::endl;
    return 0;
}
