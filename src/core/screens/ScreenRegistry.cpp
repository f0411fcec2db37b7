#include "core/screens/ScreenRegistry.h"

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
    return it == m_factories.constEnd() ? nullptr : (*it)(opening);
}

QWidget* ScreenRegistry::create(const QString& menuName) const
{
    return create(ScreenOpening{menuName, {}, {}});
}

void ScreenRegistry::print(const QString& menuName) const
{
    if (const auto it = m_printouts.constFind(menuName); it != m_printouts.constEnd())
        (*it)();
}
