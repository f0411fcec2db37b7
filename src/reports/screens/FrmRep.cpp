/*
 * Screen for the deposit reports of a date range: two date pickers, and Print passes the report
 * kind and both dates to DepositReport::printout, running the printout only when one comes back.
 * load puts both dates back to today and takes the title from DepositReport::caption, keeping the
 * fixed "Fee Report" title when that caption is empty.
 */
#include "reports/screens/FrmRep.h"

#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "reports/DepositReport.h"
#include "reports/screens/ReportScreenParts.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>

FrmRep::FrmRep(const QString& reportKind, QWidget* parent) : ReportKindScreen(reportKind, parent)
{
    setObjectName(QStringLiteral("frmRep"));
    setWindowTitle(QStringLiteral("Fee Report"));
    m_from = ReportScreenParts::datePicker(this, QStringLiteral("DTPicker1"));
    m_to = ReportScreenParts::datePicker(this, QStringLiteral("DTPicker2"));

    ReportScreenParts::layOut(
        this, FieldGrid(this, {{QStringLiteral("From"), m_from}, {QStringLiteral("To"), m_to}}, 2),
        {}, [this] { print(); });

    PaintForm(this);
    load();
}

void FrmRep::load()
{
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    const QString caption = DepositReport::caption(reportKind());
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

void FrmRep::print()
{
    if (const auto p = DepositReport::printout(reportKind(), m_from->date(), m_to->date()))
        ReportScreenParts::run(*p);
}
