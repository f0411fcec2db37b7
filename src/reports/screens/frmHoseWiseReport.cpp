/*
 * Builds the house-wise student report screen with session, class, section and house fields, and
 * runs HouseWiseReport's printout for the current choice with the school's name. The house list is
 * filled again whenever DataEvents reports a change naming "house", so an open screen follows
 * edits to the houses.
 */
#include "reports/screens/frmHoseWiseReport.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Houses.h"
#include "reports/ClassReports.h"
#include "reports/HouseWiseReport.h"
#include "reports/screens/ChoiceLists.h"
#include "reports/screens/ClassSectionChoice.h"
#include "reports/screens/ReportScreenParts.h"

#include <QComboBox>
#include <QGridLayout>

frmHoseWiseReport::frmHoseWiseReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHoseWiseReport"));
    setWindowTitle(QStringLiteral("House Wise Student Report"));
    m_session = ReportScreenParts::dropDown(this, QStringLiteral("CmbSession"), 12);
    m_classes = new ClassSectionChoice(this);
    m_house = ReportScreenParts::dropDown(this, QStringLiteral("CmbHouse"), 12);
    ReportScreenParts::layOut(this,
                              FieldGrid(this,
                                        {{QStringLiteral("Session"), m_session},
                                         {QStringLiteral("Class"), m_classes->classes()},
                                         {QStringLiteral("Section"), m_classes->sections()},
                                         {QStringLiteral("House"), m_house}},
                                        1),
                              {}, [this] { print(); });

    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("house")))
            fillHouses();
    });
    PaintForm(this);
    m_classes->load(false);
    m_house->setCurrentIndex(-1);
    fillHouses();
    FillSessions(m_session);
    const QString current = globals().CurrentSession;
    // The current session is added when the list lacks it, so it can always be chosen.
    if (!current.isEmpty() && m_session->findText(current) < 0)
        m_session->addItem(current);
    // When no item matches, findText gives -1, and std::max picks the first session instead of
    // leaving none chosen.
    m_session->setCurrentIndex(std::max(0, int(m_session->findText(current))));
}

void frmHoseWiseReport::fillHouses()
{
    auto houses = Houses::list();
    // The house list is sorted only when one was read; FillWithAll is called either way.
    if (houses)
        houses->sort();
    FillWithAll(m_house, houses, this);
}

void frmHoseWiseReport::print()
{
    // Every field is read as its displayed text at the moment Print is pressed.
    const HouseWiseReport::Choice choice{m_session->currentText(), m_classes->cls(),
                                         m_classes->section(), m_house->currentText()};
    ReportScreenParts::run(HouseWiseReport::printout(choice, globals().SchoolName));
}
