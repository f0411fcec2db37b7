/*
 * Builds the admission screen and turns a chosen open registration of a session into an admitted
 * student. Controls are made first, then the shared student fields and layouts, then a floating
 * registration list, tab order and signal wiring, and finally the lists are filled and a blank
 * record is started. Choosing a session proposes the next enrolment number and reloads that
 * session's open registrations. Choosing one of them fills the fields from the registration. Save
 * validates, may ask about partial data, admits through Admissions::admit, reports the stored
 * enrolment number when it differs from the one shown, and starts again. Data change events
 * refresh the fields and, for registration or student tables, the session-dependent parts.
 */
#include "students/screens/FrmAdmission.h"

#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Two digits, slash, two digits, slash, four digits, with blanks shown as underscores.
const QString DateMask = QStringLiteral("99/99/9999;_");

} // namespace

FrmAdmission::FrmAdmission(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAdmission"));
    setWindowTitle(QStringLiteral("Admission Form"));
    buildControls();
    m_fields = new StudentFields(this, StudentFields::Variant::Admission);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->addWidget(buildTop());
    outer->addLayout(m_fields->layout());
    outer->addLayout(ButtonRow({m_save, m_exit}));
    // Built after the layouts and never added to one, so it stays a free child that
    // showRegistrations places by hand under the registration box.
    buildRegistrationList();
    orderTabs();
    wire();

    PaintForm(this);
    // Lists are filled before newRecord, which picks the current session by its text and so needs
    // the session items already present.
    fillLists();
    newRecord();
    m_fields->guardianPanel()->hide();
    resize(980, 720);
}

void FrmAdmission::buildControls()
{
    m_registration = TextBox(this, "TxtRegistration");
    // Read-only: the registration number only arrives by choosing from the list.
    m_registration->setReadOnly(true);
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("cmbsession"));
    m_enrolment = TextBox(this, "txtenrollment");
    // Disabled: it only shows the proposed number, and the saved number is reported after
    // admission.
    m_enrolment->setEnabled(false);
    m_joinDate = TextBox(this, "MskJDate");
    m_joinDate->setInputMask(DateMask);
    m_joinDate->setFixedWidth(100);
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
}

QWidget* FrmAdmission::buildTop()
{
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    // Each field gets its label, the box with the given stretch, and 10 pixels of space; stretch 1
    // lets the registration and enrolment boxes take the spare width.
    const auto add = [&](const char* label, QWidget* box, int stretch = 0) {
        row->addWidget(new QLabel(QLatin1String(label), top));
        row->addWidget(box, stretch);
        row->addSpacing(10);
    };
    add("Registration No", m_registration, 1);
    add("Session", m_session);
    add("Enrolment No", m_enrolment, 1);
    add("Date", m_joinDate);
    return top;
}

void FrmAdmission::buildRegistrationList()
{
    m_registrations = new QTreeWidget(this);
    m_registrations->setObjectName(QStringLiteral("LvwReg"));
    m_registrations->setHeaderLabels(
        {QStringLiteral("Reg No."), QStringLiteral("Name"), QStringLiteral("Father Name")});
    m_registrations->setRootIsDecorated(false);
    m_registrations->setAllColumnsShowFocus(true);
    for (int c = 0; c < 3; ++c)
        m_registrations->setColumnWidth(c, 133); // 2000 twips
    // The three 133-pixel columns make 399, plus 24.
    m_registrations->resize(3 * 133 + 24, 200);
    m_registrations->hide();
}

void FrmAdmission::orderTabs()
{
    // The enrolment box is left out of the chain because it is disabled; each widget is linked to
    // the one after it.
    QList<QWidget*> order = {m_registration, m_session, m_joinDate};
    order << m_fields->tabOrder() << m_save << m_exit;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FrmAdmission::wire()
{
    connect(m_session, &QComboBox::currentTextChanged, this, &FrmAdmission::sessionChanged);
    // Clicking and activating both choose the registration by its number in column 0.
    connect(m_registrations, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { registrationChosen(item->text(0)); });
    connect(m_registrations, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { registrationChosen(item->text(0)); });
    connect(m_save, &QPushButton::clicked, this, &FrmAdmission::save);
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmAdmission::tablesChanged);
    // Filtered for showing and hiding the registration list and for checking the birth date on
    // leaving its box.
    for (QObject* watched :
         {static_cast<QObject*>(m_registration), static_cast<QObject*>(m_fields->birthDateBox()),
          static_cast<QObject*>(m_registrations)})
        watched->installEventFilter(this);
    auto* habits = ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                                   ScreenHabits::SelectOnEntry);
    habits->setEscPanel(m_fields->guardianPanel());
}

void FrmAdmission::fillLists()
{
    {
        // Blocks currentTextChanged while the combo is refilled, so sessionChanged does not run
        // for each item added; newRecord calls it afterwards.
        const QSignalBlocker quiet(m_session);
        FillSessions(m_session);
    }
    m_fields->fillLists();
}

void FrmAdmission::newRecord()
{
    ClearForm(this);
    m_fields->setDefaults();
    m_registration->setEnabled(true);
    m_session->setCurrentText(globals().CurrentSession);
    // Called directly, because setCurrentText emits no change when the session shown is already
    // the current one.
    sessionChanged();
    m_save->setEnabled(true);
    m_joinDate->setText(DateText::toScreen(QDate::currentDate()));
    m_enrolment->setEnabled(false);
    m_registration->setFocus();
}

void FrmAdmission::sessionChanged()
{
    const QString session = m_session->currentText();
    // With no session there is no enrolment number to propose and no registrations to list.
    if (session.isEmpty())
        return;
    const auto next = Admissions::proposedEnrolNo(session);
    // A session whose numbers are used up shows none; the save says why.
    m_enrolment->setText(next ? *next : QString());
    fillRegistrations();
}

void FrmAdmission::fillRegistrations()
{
    m_registrations->clear();
    const auto open = Admissions::openRegistrations(m_session->currentText());
    // The list was cleared first, so after a refusal it stays empty.
    if (!open) {
        showRefusal(this, open.refusal());
        return;
    }
    for (const Admissions::OpenRegistration& r : *open)
        new QTreeWidgetItem(m_registrations, {r.registrationNo, r.applicantName, r.fatherName});
}

void FrmAdmission::showRegistrations(bool show)
{
    if (!show) {
        m_registrations->hide();
        return;
    }
    // The bottom-left corner of the registration box, in this widget's coordinates; raise keeps
    // the list drawn above the fields it overlaps.
    const QPoint below = m_registration->mapTo(this, QPoint(0, m_registration->height()));
    m_registrations->move(below);
    m_registrations->raise();
    m_registrations->show();
}

void FrmAdmission::registrationChosen(const QString& registrationNo)
{
    m_registration->setText(registrationNo);
    showRegistrations(false);
    // What the applicant told the registration counter is not typed again.
    const auto filled = Admissions::fillFromRegistration(form(), registrationNo);
    if (!filled)
        showRefusal(this, filled.refusal());
    else
        m_fields->show(*filled);
    // Focus moves past the registration box to the joining date, the next field to check.
    m_joinDate->setFocus();
}

void FrmAdmission::choosePhoto(const QString& path)
{
    m_fields->choosePhoto(path);
}

bool FrmAdmission::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Entering the registration box opens the list; leaving either the box or the list closes it,
    // unless focus went to the other, so moving between them keeps it open.
    if (watched == m_registration && type == QEvent::FocusIn)
        showRegistrations(true);
    // Down goes into the list, where Enter chooses.
    if (watched == m_registration && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
        m_registrations->topLevelItemCount() > 0) {
        m_registrations->setFocus();
        m_registrations->setCurrentItem(m_registrations->topLevelItem(0));
        // Consumed so the box does not also act on Down.
        return true;
    }
    if (watched == m_registration && type == QEvent::FocusOut && !m_registrations->hasFocus())
        showRegistrations(false);
    if (watched == m_registrations && type == QEvent::FocusOut && !m_registration->hasFocus())
        showRegistrations(false);
    if (watched == m_fields->birthDateBox() && type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or a popup, such as the refusal box itself, does not
        // count as leaving, so the check runs only when the user moves on within the form.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkBirthDateOnLeaving();
    }
    // Only the Down key into the list is consumed; every other event goes on as usual.
    return QWidget::eventFilter(watched, event);
}

void FrmAdmission::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the work area has given the new window its focus.
    QTimer::singleShot(0, m_registration, [box = m_registration] { box->setFocus(); });
}

void FrmAdmission::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The registration box may have moved, so the open list is placed under it again.
    if (m_registrations->isVisible())
        showRegistrations(true);
}

void FrmAdmission::checkBirthDateOnLeaving()
{
    // The flag stops a second check while the refusal box is open; with no registration chosen
    // there is nothing to check yet.
    if (m_checkingBirthDate || m_registration->text().isEmpty())
        return;
    const auto refused = Admissions::checkBirthDate(m_fields->birthDateBox()->displayText());
    if (!refused)
        return;
    m_checkingBirthDate = true;
    showRefusal(this, *refused);
    m_checkingBirthDate = false;
    // Deferred so the focus change under way finishes first; the birth date box then takes focus
    // back.
    QTimer::singleShot(0, m_fields->birthDateBox(),
                       [dob = m_fields->birthDateBox()] { dob->setFocus(); });
}

Admissions::Form FrmAdmission::form() const
{
    // The joining date is taken as displayed, blanks of the mask included.
    return m_fields->form(m_registration->text(), m_session->currentText(),
                          m_joinDate->displayText());
}

void FrmAdmission::save()
{
    m_fields->guardianPanel()->hide();
    // Must come before form() so the filled years are part of what is validated and saved.
    m_fields->fillEmptyYears();
    const Admissions::Form f = form();
    if (auto refused = Admissions::validate(f, globals().CurrentSession)) {
        showRefusal(this, *refused);
        return;
    }
    if (auto missing = Admissions::completeness(f)) {
        showRefusal(this, *missing);
        // Incomplete data is stored only on an explicit Yes.
        if (Msg::box(QStringLiteral("Do you want to store partial information"),
                     QStringLiteral("Partial Data Save"), Msg::Icon::Question,
                     Msg::Buttons::YesNo) != Msg::Answer::Yes)
            return;
    }
    const QString shown = m_enrolment->text();
    // The wait cursor lives only inside the lambda, so it is gone before any message box.
    Result<QString> saved = [&] {
        WaitCursor busy;
        return Admissions::admit(f, globals().CurrentSession);
    }();
    if (!saved) {
        showRefusal(this, saved.refusal());
        return;
    }
    QString message = QStringLiteral("Record Saved");
    // For example, if 15 was shown but another admission took it first and 16 was stored, the
    // message adds that the number is 16; an empty box shown because numbers ran out also differs
    // from any saved number.
    if (*saved != shown)
        message += QStringLiteral("\nThe student's enrolment number is %1.").arg(*saved);
    Msg::box(message);
    newRecord();
}

void FrmAdmission::tablesChanged(const QStringList& tables)
{
    m_fields->tablesChanged(tables);
    // New admissions or registrations change both the next enrolment number and the open
    // registrations, so sessionChanged redoes both.
    if (tables.contains(QLatin1String("registration")) ||
        tables.contains(QLatin1String("studentmaster")))
        sessionChanged();
}
