#include "reports/screens/frmHoseWiseReport.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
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
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

frmHoseWiseReport::frmHoseWiseReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHoseWiseReport"));
    setWindowTitle(QStringLiteral("House Wise Student Report"));
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    m_session->setMinimumContentsLength(12);
    m_classes = new ClassSectionChoice(this);
    m_house = new QComboBox(this);
    m_house->setObjectName(QStringLiteral("CmbHouse"));
    m_house->setMinimumContentsLength(12);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Session"), this), 0, 0);
    grid->addWidget(m_session, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Class"), this), 1, 0);
    grid->addWidget(m_classes->classes(), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Section"), this), 2, 0);
    grid->addWidget(m_classes->sections(), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("House"), this), 3, 0);
    grid->addWidget(m_house, 3, 1);
    grid->setColumnStretch(1, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addStretch();
    box->addLayout(ReportScreenParts::printAndExit(this, [this] { print(); }));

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
    if (!current.isEmpty() && m_session->findText(current) < 0)
        m_session->addItem(current);
    m_session->setCurrentIndex(std::max(0, int(m_session->findText(current))));
}

void frmHoseWiseReport::fillHouses()
{
    auto houses = Houses::list();
    if (houses)
        houses->sort();
    FillWithAll(m_house, houses, this);
}

void frmHoseWiseReport::print()
{
    const HouseWiseReport::Choice choice{m_session->currentText(), m_classes->cls(),
                                         m_classes->section(), m_house->currentText()};
    ReportScreenParts::run(HouseWiseReport::printout(choice, globals().SchoolName));
}
