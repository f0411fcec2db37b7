#include "reports/screens/ClassSectionChoice.h"

#include "core/DataEvents.h"
#include "core/screens/ScreenData.h"
#include "reports/ClassReports.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace
{

QComboBox* dropDown(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumContentsLength(12);
    return combo;
}

// Fills the list from the select with "All" first, keeping the entry shown when it is still
// there.
void fill(QComboBox* combo, const QString& sql)
{
    const int shownAt = combo->currentIndex();
    const QString shown = combo->currentText();
    const QSignalBlocker quiet(combo);
    FillCombo(combo, sql);
    combo->insertItem(0, ClassReports::All);
    combo->setCurrentIndex(shownAt < 0 ? -1 : std::max(0, int(combo->findText(shown))));
}

} // namespace

ClassSectionChoice::ClassSectionChoice(QWidget* screen) : QObject(screen)
{
    m_class = dropDown(screen, QStringLiteral("cmbclass"));
    m_section = dropDown(screen, QStringLiteral("CmbSection"));
    connect(m_class, &QComboBox::currentIndexChanged, this, &ClassSectionChoice::classChosen);
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("classsection")))
            refill();
    });
}

void ClassSectionChoice::refill()
{
    fill(m_class, QStringLiteral("select distinct class,sortorder from classsection order by "
                                 "sortorder"));
    fill(m_section, QStringLiteral("select distinct section from classsection"));
}

void ClassSectionChoice::load(bool chooseAll)
{
    {
        const QSignalBlocker quiet(m_class);
        m_class->setCurrentIndex(-1);
        m_section->setCurrentIndex(-1);
        refill();
        m_class->setCurrentIndex(chooseAll ? 0 : -1);
    }
    m_section->setEnabled(false);
}

void ClassSectionChoice::classChosen(int index)
{
    // Choosing "All" again leaves the section list as it is; the section is then not used.
    if (index <= 0)
        return;
    m_section->setEnabled(true);
    m_section->setCurrentIndex(0);
}

QString ClassSectionChoice::cls() const
{
    return m_class->currentText();
}

QString ClassSectionChoice::section() const
{
    return m_section->currentIndex() < 0 ? ClassReports::All : m_section->currentText();
}
