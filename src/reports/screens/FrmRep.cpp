#include "reports/screens/FrmRep.h"

#include "core/screens/ScreenHelpers.h"
#include "reports/DepositReport.h"
#include "reports/screens/ReportScreenParts.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

FrmRep::FrmRep(const QString& reportKind, QWidget* parent) : QWidget(parent), m_kind(reportKind)
{
    setObjectName(QStringLiteral("frmRep"));
    setWindowTitle(QStringLiteral("Fee Report"));
    m_from = ReportScreenParts::datePicker(this, QStringLiteral("DTPicker1"));
    m_to = ReportScreenParts::datePicker(this, QStringLiteral("DTPicker2"));

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    dates->addWidget(m_from, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    dates->addWidget(m_to, 0, 3);
    dates->setColumnStretch(1, 1);
    dates->setColumnStretch(3, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(dates);
    box->addStretch();
    box->addLayout(ReportScreenParts::printAndExit(this, [this] { print(); }));

    PaintForm(this);
    load();
}

void FrmRep::retarget(const ScreenOpening& opening)
{
    if (opening.reportKind == m_kind)
        return;
    m_kind = opening.reportKind;
    load();
}

void FrmRep::load()
{
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    const QString caption = DepositReport::caption(m_kind);
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

void FrmRep::print()
{
    if (const auto p = DepositReport::printout(m_kind, m_from->date(), m_to->date()))
        ReportScreenParts::run(*p);
}
