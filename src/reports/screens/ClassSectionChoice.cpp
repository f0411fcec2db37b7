/*
 * Ties a report screen's class and section drop-downs together. Both lists are filled with "All"
 * first and are filled again whenever the classsection table changes. The section list is turned
 * on only once a particular class is picked. load must run before the screen is used, so the lists
 * are filled and the section is off.
 */
#include "reports/screens/ClassSectionChoice.h"

#include "core/DataEvents.h"
#include "reports/ClassReports.h"
#include "reports/screens/ChoiceLists.h"
#include "reports/screens/ReportScreenParts.h"

#include <QComboBox>
#include <QSignalBlocker>

ClassSectionChoice::ClassSectionChoice(QWidget* screen) : QObject(screen)
{
    m_class = ReportScreenParts::dropDown(screen, QStringLiteral("cmbclass"), 12);
    m_section = ReportScreenParts::dropDown(screen, QStringLiteral("CmbSection"), 12);
    connect(m_class, &QComboBox::currentIndexChanged, this, &ClassSectionChoice::classChosen);
    // Other table changes are ignored, since only classsection feeds these two lists.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("classsection")))
            refill();
    });
}

void ClassSectionChoice::refill()
{
    auto* screen = qobject_cast<QWidget*>(parent());
    FillWithAll(m_class, ClassReports::classes(), screen);
    FillWithAll(m_section, ClassReports::sections(), screen);
}

void ClassSectionChoice::load(bool chooseAll)
{
    {
        // Blocking the class list keeps classChosen from firing, so setting or clearing the class
        // here never turns the section on.
        const QSignalBlocker quiet(m_class);
        // Clearing both to -1 first makes FillWithAll leave them unchosen rather than keep a stale
        // entry.
        m_class->setCurrentIndex(-1);
        m_section->setCurrentIndex(-1);
        refill();
        // Index 0 is "All"; -1 shows no class, which reads back as an empty class.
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
    // Each new class starts with every section, index 0 being "All".
    m_section->setCurrentIndex(0);
}

QString ClassSectionChoice::cls() const
{
    return m_class->currentText();
}

QString ClassSectionChoice::section() const
{
    // An unchosen section reads as "All", so no section narrows the report.
    return m_section->currentIndex() < 0 ? ClassReports::All : m_section->currentText();
}
