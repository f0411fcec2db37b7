/*
 * Screen for the registration-family reports of a date range, the kind being fixed when the screen
 * is built. load resets the dates, the status, the fee tick and the grouping, and shows the status
 * frame only for the registration kind and the grouping frame only for the admission kind. Each
 * click on a status, the fee box or a grouping rebuilds the window title through
 * RegistrationReport::caption, and print passes that title, with the dates, status, fee tick and
 * grouping, to RegistrationReport::printout.
 */
#include "reports/screens/FrmRepRegs.h"

#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "reports/screens/ReportScreenParts.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalBlocker>

using RegistrationReport::Status;

namespace
{

// Radio buttons with the same parent form one exclusive group, so each frame keeps its own single
// choice.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

FrmRepRegs::FrmRepRegs(const QString& reportKind, QWidget* parent)
    : ReportKindScreen(reportKind, parent)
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

    ReportScreenParts::layOut(
        this, FieldGrid(this, {{QStringLiteral("From"), m_from}, {QStringLiteral("To"), m_to}}, 2),
        {m_registration, m_groupOn}, [this] { print(); });

    // clicked rather than toggled, so only a click sets the status; the setChecked calls in load
    // and feeTicked leave m_status alone.
    connect(m_all, &QRadioButton::clicked, this, [this] { statusChosen(Status::All); });
    connect(m_admitted, &QRadioButton::clicked, this, [this] { statusChosen(Status::Admitted); });
    connect(m_notAdmitted, &QRadioButton::clicked, this,
            [this] { statusChosen(Status::NotAdmitted); });
    // toggled fires on setChecked too, which is why load blocks this box while it clears it.
    connect(m_fee, &QCheckBox::toggled, this, &FrmRepRegs::feeTicked);
    connect(m_byDate, &QRadioButton::clicked, this, &FrmRepRegs::groupingChosen);
    connect(m_byClass, &QRadioButton::clicked, this, &FrmRepRegs::groupingChosen);
    setMinimumWidth(400); // the longest caption, "(Not Admitted Students)", stays readable
    PaintForm(this);
    load();
}

void FrmRepRegs::load()
{
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    m_status = Status::All;
    {
        // Blocked so that feeTicked does not run during the reset; the status buttons are
        // re-enabled just below instead.
        const QSignalBlocker quiet(m_fee);
        m_fee->setChecked(false);
    }
    for (QRadioButton* b : {m_all, m_admitted, m_notAdmitted})
        b->setEnabled(true);
    m_all->setChecked(true);
    m_byDate->setChecked(true);
    // The kind decides which frame shows; a kind that is neither shows neither frame.
    const bool registration = reportKind() == QLatin1String(RegistrationReport::Registration);
    const bool admission = reportKind() == QLatin1String(RegistrationReport::Admission);
    m_registration->setVisible(registration);
    m_groupOn->setVisible(admission);
    // The last argument is false here and true after a user's choice; what it changes in the
    // caption is up to RegistrationReport::caption.
    setWindowTitle(RegistrationReport::caption(reportKind(), m_status, false, false));
    // The application report has neither frame: the window shrinks to the dates and buttons.
    adjustSize();
    // Inside an MDI sub-window the frame is resized too, so it follows the screen's new size.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->adjustSize();
}

void FrmRepRegs::statusChosen(Status status)
{
    m_status = status;
    setWindowTitle(RegistrationReport::caption(reportKind(), status, false, true));
}

void FrmRepRegs::feeTicked()
{
    // Ticking or unticking the box both fall back to All, and while it is ticked the three status
    // buttons stay disabled, so the fee report is asked for with Status::All.
    m_all->setChecked(true);
    statusChosen(Status::All);
    const bool ticked = m_fee->isChecked();
    for (QRadioButton* b : {m_all, m_admitted, m_notAdmitted})
        b->setEnabled(!ticked);
}

void FrmRepRegs::groupingChosen()
{
    // Grouping by class is read from the button; grouping by date is simply its opposite.
    setWindowTitle(
        RegistrationReport::caption(reportKind(), m_status, m_byClass->isChecked(), true));
}

void FrmRepRegs::print()
{
    const RegistrationReport::Choice choice{m_from->date(), m_to->date(), m_status,
                                            m_fee->isChecked(), m_byClass->isChecked()};
    // The window title goes along, so printout receives the caption the clicks built.
    if (const auto p = RegistrationReport::printout(reportKind(), choice, windowTitle()))
        ReportScreenParts::run(*p);
}
