// Start-up to the main window: opening the database (the schema already there), reading the
// program-wide values, and showing the main window with its menus. Runs on the SQLite file of a
// temporary folder, or on the server database of ORVANTA_BENCH_SERVER (a libpq connection string).
#include "BenchSupport.h"

#include "app/MDIFeeMain.h"
#include "core/Database.h"
#include "core/Startup.h"
#include "core/screens/ScreenRegistry.h"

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
    QStringList args = {QStringLiteral("orvanta"), QStringLiteral("--data"), dir.path()};
    const QString server = Bench::server();
    if (!server.isEmpty())
        args << QStringLiteral("--server") << server;
    // The first start creates the schema; the timed one opens what is there.
    if (const auto why = InitApplication(args)) {
        out << *why << Qt::endl;
        return 1;
    }
    Database::close();
    constexpr int runs = 5;
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (const auto why = InitApplication(args)) {
            out << *why << Qt::endl;
            return 1;
        }
        {
            MDIFeeMain window{ScreenRegistry{}};
            window.show();
            QApplication::processEvents();
            total += timer.nsecsElapsed() / 1e6;
        }
        Database::close();
    }
    out << QStringLiteral("start-up to main window (%1): %2 ms")
               .arg(Bench::engine())
               .arg(total / runs, 0, 'f', 1)
        << Qt::endl;
    return 0;
}
