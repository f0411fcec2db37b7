#include "core/FrmCreateUser.h"
#include "core/FrmLogin.h"
#include "core/MDIFeeMain.h"
#include "core/MenuAccess.h"
#include "core/ScreenRegistry.h"
#include "masters/MastersScreens.h"
#include "masters/SettingsScreens.h"

#include <QApplication>
#include <QScreen>
#include <memory>

namespace
{

ScreenRegistry programScreens()
{
    ScreenRegistry registry;
    registry.add(QStringLiteral("MnuUsers"), [] { return new FrmCreateUser; });
    registerSettingsScreens(registry);
    registerMastersScreens(registry);
    return registry;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    const QStringList args = QApplication::arguments();

    if (args.contains(QStringLiteral("--report"))) {
        // TODO: printouts from the command line are wired here.
    }

    FrmLogin login;
    if (!login.load(args))
        return 1;

    std::unique_ptr<MDIFeeMain> mainWindow;
    QObject::connect(&login, &FrmLogin::loggedIn, &login, [&](const QList<int>& hidden) {
        mainWindow = std::make_unique<MDIFeeMain>(programScreens());
        // The items the user may not use are gone before the window is first seen.
        for (const int id : hidden)
            SetMenuAccess(mainWindow.get(), id);
        // Maximised also on a desktop whose window manager ignores the request.
        mainWindow->setGeometry(login.screen()->availableGeometry());
        mainWindow->showMaximized();
    });
    login.show();
    return QApplication::exec();
}
