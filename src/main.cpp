#include "core/FrmCreateUser.h"
#include "core/FrmLogin.h"
#include "core/MDIFeeMain.h"
#include "core/MenuAccess.h"
#include "core/ScreenRegistry.h"
#include "masters/SettingsScreens.h"

#include <QApplication>
#include <memory>

namespace
{

ScreenRegistry programScreens()
{
    ScreenRegistry registry;
    registry.add(QStringLiteral("MnuUsers"), [] { return new FrmCreateUser; });
    registerSettingsScreens(registry);
    // TODO: registerMastersScreens(registry) from masters/MastersScreens.h once it lands.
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
        mainWindow->showMaximized();
    });
    login.show();
    return QApplication::exec();
}
