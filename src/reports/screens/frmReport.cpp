/*
 * Serves several class reports on one screen, chosen by report kind. load shows the session field
 * only for kinds that ClassReports::showsSession accepts. It then fills the classes and sessions
 * again and selects the session that starts on today's date. It runs at construction and again
 * through ReportKindScreen when the kind changes.
 */
#include "reports/screens/frmReport.h"

#include "core/screens/FieldGrid.h"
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

frmReport::frmReport(const QString& reportKind, QWidget* parent)
    : ReportKindScreen(reportKind, parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Show Report"));
    m_session = ReportScreenParts::dropDown(this, QStringLiteral("CmbSession"), 12);
    m_classes = new ClassSectionChoice(this);
    auto* fields = FieldGrid(this,
                             {{QStringLiteral("Session"), m_session},
                              {QStringLiteral("Class"), m_classes->classes()},
                              {QStringLiteral("Section"), m_classes->sections()}},
                             1);
    // The caption is kept so that load can hide and show it together with the session box.
    m_sessionLabel = CaptionOf(fields, m_session);
    ReportScreenParts::layOut(this, fields, {}, [this] { print(); });

    PaintForm(this);
    load();
}

void frmReport::load()
{
    const bool withSession = ClassReports::showsSession(reportKind());
    m_session->setVisible(withSession);
    m_sessionLabel->setVisible(withSession);
    m_classes->load(true);
    FillSessions(m_session);
    const QString starting = FeeReport::startingSession(QDate::currentDate());
    // Because the starting session is added when absent, the findText that follows never gives -1.
    if (m_session->findText(starting) < 0)
        m_session->addItem(starting);
    m_session->setCurrentIndex(m_session->findText(starting));
}

void frmReport::print()
{
    const ClassReports::Choice choice{reportKind(), m_session->currentText(), m_classes->cls(),
                                      m_classes->section()};
    // printout may give nothing for the choice, and then no report runs.
    if (const auto p = ClassReports::printout(choice))
        ReportScreenParts::run(*p);
}
