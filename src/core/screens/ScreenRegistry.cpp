/*
 * Keeps, under each menu item's objectName, the factory that makes its screen, the printout it
 * starts, and the key of a shared screen. The main window asks `contains` or `isPrintout`, then
 * calls `create` or `print`. `create` runs the factory and then installs grid export on the new
 * screen.
 */
#include "core/screens/ScreenRegistry.h"

#include "core/screens/GridExport.h"

void ScreenRegistry::share(const QString& screenKey, const QStringList& menuNames)
{
    for (const QString& name : menuNames)
        m_shared.insert(name, screenKey);
}

void ScreenRegistry::addPrintout(const QString& menuName, Printout printout)
{
    m_printouts.insert(menuName, std::move(printout));
}

bool ScreenRegistry::contains(const QString& menuName) const
{
    return m_factories.contains(menuName) || m_printouts.contains(menuName);
}

QWidget* ScreenRegistry::create(const ScreenOpening& opening) const
{
    const auto it = m_factories.constFind(opening.menuName);
    // A name with only a printout, or no entry at all, gives nullptr here.
    if (it == m_factories.constEnd())
        return nullptr;
    QWidget* screen = (*it)(opening);
    // Every list on every screen exports the same way.
    GridExport::installOnGrids(screen);
    return screen;
}

QWidget* ScreenRegistry::create(const QString& menuName) const
{
    // An opening from a bare name has an empty report kind and caption, so the screen keeps its
    // own title.
    return create(ScreenOpening{menuName, {}, {}});
}

void ScreenRegistry::print(const QString& menuName) const
{
    // An unknown name does nothing.
    if (const auto it = m_printouts.constFind(menuName); it != m_printouts.constEnd())
        (*it)();
}
