/*
 * A change of kind stores the new kind and reloads; the same kind leaves the screen as it is.
 */
#include "reports/screens/ReportKindScreen.h"

ReportKindScreen::ReportKindScreen(const QString& reportKind, QWidget* parent)
    : QWidget(parent), m_kind(reportKind)
{
}

void ReportKindScreen::retarget(const ScreenOpening& opening)
{
    if (opening.reportKind == m_kind)
        return;
    m_kind = opening.reportKind;
    load();
}
