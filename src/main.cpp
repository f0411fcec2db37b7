#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Startup.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    const QStringList args = QApplication::arguments();

    if (const auto why = InitApplication(args)) {
        Msg::error(*why, QStringLiteral("Error"));
        return 1;
    }

    QMainWindow frame;
    frame.setObjectName(QStringLiteral("MDIFeeMain"));
    frame.setWindowTitle(QStringLiteral("Kavro Public School - KAVRO Orvanta"));
    frame.showMaximized();
    return QApplication::exec();
}
