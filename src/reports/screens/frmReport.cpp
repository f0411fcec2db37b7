#include "reports/screens/frmReport.h"

#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "reports/ClassReports.h"
#include "reports/FeeReport.h"
#include "reports/screens/ClassSectionChoice.h"
#include "reports/screens/ReportScreenParts.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

frmReport::frmReport(const QString& reportKind, QWidget* parent)
    : QWidget(parent), m_kind(reportKind)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Show Report"));
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    m_session->setMinimumContentsLength(12);
    m_sessionLabel = new QLabel(QStringLiteral("Session"), this);
    m_classes = new ClassSectionChoice(this);

    auto* grid = new QGridLayout;
    grid->addWidget(m_sessionLabel, 0, 0);
    grid->addWidget(m_session, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Class"), this), 1, 0);
    grid->addWidget(m_classes->classes(), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Section"), this), 2, 0);
    grid->addWidget(m_classes->sections(), 2, 1);
    grid->setColumnStretch(1, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addStretch();
    box->addLayout(ReportScreenParts::printAndExit(this, [this] { print(); }));

    PaintForm(this);
    load();
}

void frmReport::retarget(const ScreenOpening& opening)
{
    if (opening.reportKind == m_kind)
        return;
    m_kind = opening.reportKind;
    load();
}

void frmReport::load()
{
    const bool withSession = ClassReports::showsSession(m_kind);
    m_session->setVisible(withSession);
    m_sessionLabel->setVisible(withSession);
    m_classes->load(true);
    FillSessions(m_session);
    const QString starting = FeeReport::startingSession(QDate::currentDate());
    if (m_session->findText(starting) < 0)
        m_session->addItem(starting);
    m_session->setCurrentIndex(m_session->findText(starting));
}

void frmReport::print()
{
    const ClassReports::Choice choice{m_kind, m_session->currentText(), m_classes->cls(),
                                      m_classes->section()};
    if (const auto p = ClassReports::printout(choice))
        ReportScreenParts::run(*p);
}
