#include "reports/screens/FrmRepRegs.h"

#include "core/screens/ScreenHelpers.h"
#include "reports/screens/ReportScreenParts.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using RegistrationReport::Status;

namespace
{

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

FrmRepRegs::FrmRepRegs(const QString& reportKind, QWidget* parent)
    : QWidget(parent), m_kind(reportKind)
{
    setObjectName(QStringLiteral("frmRepRegs"));
    setWindowTitle(QStringLiteral("Registration Report"));
    m_from = ReportScreenParts::datePicker(this, QStringLiteral("DTPicker1"));
    m_to = ReportScreenParts::datePicker(this, QStringLiteral("DTPicker2"));

    m_registration = new QGroupBox(this);
    m_registration->setObjectName(QStringLiteral("Frame1"));
    m_all = option(m_registration, QStringLiteral("optAll"), QStringLiteral("&All"));
    m_admitted = option(m_registration, QStringLiteral("optAdmitted"), QStringLiteral("A&dmitted"));
    m_notAdmitted =
        option(m_registration, QStringLiteral("optNotAdmitted"), QStringLiteral("&Not Admitted"));
    m_fee = new QCheckBox(QStringLiteral("Fee Collection Report"), m_registration);
    m_fee->setObjectName(QStringLiteral("ChkFee"));
    auto* statusRow = new QGridLayout(m_registration);
    statusRow->addWidget(m_all, 0, 0);
    statusRow->addWidget(m_admitted, 0, 1);
    statusRow->addWidget(m_notAdmitted, 0, 2);
    statusRow->addWidget(m_fee, 1, 0, 1, 3);

    m_groupOn = new QGroupBox(QStringLiteral("Group On"), this);
    m_groupOn->setObjectName(QStringLiteral("Frame2"));
    m_byDate = option(m_groupOn, QStringLiteral("OptDt"), QStringLiteral("Date"));
    m_byClass = option(m_groupOn, QStringLiteral("OptCls"), QStringLiteral("Class"));
    auto* groupRow = new QHBoxLayout(m_groupOn);
    groupRow->addWidget(m_byDate);
    groupRow->addWidget(m_byClass);
    groupRow->addStretch();

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    dates->addWidget(m_from, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    dates->addWidget(m_to, 0, 3);
    dates->setColumnStretch(1, 1);
    dates->setColumnStretch(3, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(dates);
    box->addWidget(m_registration);
    box->addWidget(m_groupOn);
    box->addStretch();
    box->addLayout(ReportScreenParts::printAndExit(this, [this] { print(); }));

    connect(m_all, &QRadioButton::clicked, this, [this] { statusChosen(Status::All); });
    connect(m_admitted, &QRadioButton::clicked, this, [this] { statusChosen(Status::Admitted); });
    connect(m_notAdmitted, &QRadioButton::clicked, this,
            [this] { statusChosen(Status::NotAdmitted); });
    connect(m_fee, &QCheckBox::toggled, this, &FrmRepRegs::feeTicked);
    connect(m_byDate, &QRadioButton::clicked, this, &FrmRepRegs::groupingChosen);
    connect(m_byClass, &QRadioButton::clicked, this, &FrmRepRegs::groupingChosen);
    setMinimumWidth(400); // the longest caption, "(Not Admitted Students)", stays readable
    PaintForm(this);
    load();
}

void FrmRepRegs::retarget(const ScreenOpening& opening)
{
    if (opening.reportKind == m_kind)
        return;
    m_kind = opening.reportKind;
    load();
}

void FrmRepRegs::load()
{
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    m_status = Status::All;
    {
        const QSignalBlocker quiet(m_fee);
        m_fee->setChecked(false);
    }
    for (QRadioButton* b : {m_all, m_admitted, m_notAdmitted})
        b->setEnabled(true);
    m_all->setChecked(true);
    m_byDate->setChecked(true);
    const bool registration = m_kind == QLatin1String(RegistrationReport::Registration);
    const bool admission = m_kind == QLatin1String(RegistrationReport::Admission);
    m_registration->setVisible(registration);
    m_groupOn->setVisible(admission);
    setWindowTitle(RegistrationReport::caption(m_kind, m_status, false, false));
    // The application report has neither frame: the window shrinks to the dates and buttons.
    adjustSize();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->adjustSize();
}

void FrmRepRegs::statusChosen(Status status)
{
    m_status = status;
    setWindowTitle(RegistrationReport::caption(m_kind, status, false, true));
}

void FrmRepRegs::feeTicked()
{
    m_all->setChecked(true);
    statusChosen(Status::All);
    const bool ticked = m_fee->isChecked();
    for (QRadioButton* b : {m_all, m_admitted, m_notAdmitted})
        b->setEnabled(!ticked);
}

void FrmRepRegs::groupingChosen()
{
    setWindowTitle(RegistrationReport::caption(m_kind, m_status, m_byClass->isChecked(), true));
}

void FrmRepRegs::print()
{
    const RegistrationReport::Choice choice{m_from->date(), m_to->date(), m_status,
                                            m_fee->isChecked(), m_byClass->isChecked()};
    if (const auto p = RegistrationReport::printout(m_kind, choice, windowTitle()))
        ReportScreenParts::run(*p);
}
