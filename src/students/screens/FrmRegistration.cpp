/*
 * Registers an applicant for a session with a proposed receipt number and registration number, and
 * can print the fee receipt. The constructor builds the controls and layout, wires the buttons and
 * DataEvents::changed, then load() fills the sessions, fee, classes, proposed numbers and sold
 * applications. Choosing an entry in m_application copies names and class from m_sales, whose
 * index runs one behind the combo's because the combo starts with a blank entry. "..." toggles the
 * list of the session's registrations and freezes session, date and Save while it shows; Delete
 * works on the row chosen in that list. Announced changes to the classsection, application or
 * registration tables refill the matching parts.
 */
#include "students/screens/FrmRegistration.h"

#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "students/Registrations.h"
#include "students/screens/StudentReceipts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

} // namespace

FrmRegistration::FrmRegistration(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmRegistration"));
    setWindowTitle(QStringLiteral("Registration Form"));
    buildControls();
    buildLayout();

    connect(m_show, &QPushButton::clicked, this, &FrmRegistration::toggleList);
    // The registration number is proposed per session, so each change of the shown session
    // proposes new numbers.
    connect(m_session, &QComboBox::currentTextChanged, this, [this] { proposeNumbers(); });
    connect(m_save, &QPushButton::clicked, this, &FrmRegistration::save);
    connect(m_print, &QPushButton::clicked, this, &FrmRegistration::printAsked);
    connect(m_delete, &QPushButton::clicked, this, &FrmRegistration::deleteSelected);
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmRegistration::tablesChanged);
    // Lets eventFilter see the date picker's focus-out and pull a future date back to today.
    m_date->installEventFilter(this);
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                    ScreenHabits::SelectOnEntry);

    PaintForm(this);
    load();
    resize(680, 320);
}

void FrmRegistration::buildControls()
{
    // Read-only for the user; only proposeNumbers writes the number shown here.
    m_receiptNo = TextBox(this, "TxtReceiptNo", 50);
    m_receiptNo->setEnabled(false);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("txtDate"));
    m_date->setDisplayFormat(QLatin1String(DateText::ScreenFormat));
    m_date->setCalendarPopup(true);
    m_registrationNo = TextBox(this, "TxtRegistrationNo", 50);
    m_registrationNo->setEnabled(false);
    m_show = NamedButton(this, QStringLiteral("CmdShow"), QStringLiteral("..."));
    m_show->setToolTip(QStringLiteral("Registrations of the session"));
    m_show->setFixedWidth(36);
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    m_firstName = TextBox(this, "TxtFName", 30);
    m_lastName = TextBox(this, "TxtLName", 30);
    m_fatherName = TextBox(this, "TxtFatherName", 50);
    m_address = TextBox(this, "TxtAddress", 100);
    m_city = TextBox(this, "TxtCity", 30);
    m_phone = TextBox(this, "TxtPhone", 20);
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("CmbClass"));
    m_examDate = TextBox(this, "MskExamDate", 50);
    // save() reads displayText(), so unfilled positions reach the form as the '_' blank character
    // of this mask.
    m_examDate->setInputMask(QStringLiteral("99/99/9999;_"));
    m_examDate->setMaximumWidth(110);
    m_amount = TextBox(this, "TxtAmount", 50);
    // load() fills this from the registration fee; save() converts it with toInt(), so an empty
    // box after a refused fee gives 0.
    m_amount->setEnabled(false);
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setMaximumWidth(110);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwReg"));
    m_list->setHeaderLabels({QStringLiteral("Registration No."), QStringLiteral("Receipt No."),
                             QStringLiteral("Date"), QStringLiteral("Applicant's Name"),
                             QStringLiteral("Father's Name")});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Hidden until "..." is pressed; toggleList decides visibility from isHidden().
    m_list->hide();
    m_print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    m_delete = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    // Enabled only by toggleList and deleteSelected, and only while the list is shown and has
    // rows.
    m_delete->setEnabled(false);
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    m_application = new QComboBox(this);
    m_application->setObjectName(QStringLiteral("CmbApplication"));
    m_application->setToolTip(QStringLiteral("Takes the name, father's name and class from the "
                                             "application form the applicant bought"));
    // activated fires only on a user's choice, not on setCurrentIndex, so resetting the combo
    // after a save does not refill the names.
    connect(m_application, &QComboBox::activated, this, &FrmRegistration::applicationChosen);
}

void FrmRegistration::buildLayout()
{
    auto* fields = new QGridLayout;
    const auto label = [&](const char* text, int r, int c) {
        fields->addWidget(new QLabel(QLatin1String(text), this), r, c);
    };
    label("Receipt No", 0, 0);
    fields->addWidget(m_receiptNo, 0, 1);
    label("Date", 0, 2);
    fields->addWidget(m_date, 0, 3);
    label("Registration No", 1, 0);
    auto* number = new QHBoxLayout;
    number->addWidget(m_registrationNo);
    number->addWidget(m_show);
    fields->addLayout(number, 1, 1);
    label("Session", 1, 2);
    fields->addWidget(m_session, 1, 3);
    label("First Name", 2, 0);
    fields->addWidget(m_firstName, 2, 1);
    label("Last Name", 2, 2);
    fields->addWidget(m_lastName, 2, 3);
    label("Father's Name", 3, 0);
    // Father's name and address span columns 1 to 3, across the second label column.
    fields->addWidget(m_fatherName, 3, 1, 1, 3);
    label("Address", 4, 0);
    fields->addWidget(m_address, 4, 1, 1, 3);
    label("City", 5, 0);
    fields->addWidget(m_city, 5, 1);
    label("Phone", 5, 2);
    fields->addWidget(m_phone, 5, 3);
    label("Class", 6, 0);
    fields->addWidget(m_class, 6, 1);
    label("Exam Date", 6, 2);
    fields->addWidget(m_examDate, 6, 3);
    label("Amount", 7, 0);
    fields->addWidget(m_amount, 7, 1);
    label("From Application", 7, 2);
    fields->addWidget(m_application, 7, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(8);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->addLayout(fields);
    // Stretch 1 gives the list the spare height once it is shown.
    outer->addWidget(m_list, 1);
    outer->addStretch();
    outer->addLayout(ButtonRow({m_print, m_delete, m_save, m_exit}));
}

void FrmRegistration::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every time the screen is shown, typing starts in the first name.
    m_firstName->setFocus();
}

bool FrmRegistration::eventFilter(QObject* watched, QEvent* event)
{
    // A date later than today goes back to today when the picker is left.
    if (watched == m_date && event->type() == QEvent::FocusOut &&
        m_date->date() > QDate::currentDate())
        m_date->setDate(QDate::currentDate());
    // The filter never consumes the event, so the picker still gets its focus-out.
    return QWidget::eventFilter(watched, event);
}

void FrmRegistration::load()
{
    m_date->setDate(QDate::currentDate());
    // Blocks currentTextChanged while sessions are filled and chosen, so proposeNumbers runs once,
    // at the end of load(), instead of once per item.
    const QSignalBlocker quiet(m_session);
    FillSessions(m_session);
    m_session->setCurrentText(globals().CurrentSession);
    const auto fee = Registrations::registrationFee();
    // A refused fee leaves the amount empty, so it saves as 0.
    if (!fee)
        showRefusal(this, fee.refusal());
    m_amount->setText(fee ? QString::number(*fee) : QString());
    FillClassCombo(m_class);
    // No class is preselected; one comes from the user or from a chosen application.
    m_class->setCurrentIndex(-1);
    proposeNumbers();
    fillApplications();
}

void FrmRegistration::fillApplications()
{
    // Combo and m_sales are cleared together to keep their indexes in step.
    m_application->clear();
    m_sales.clear();
    const auto sold = Applications::sales(globals().CurrentSession);
    // On refusal both stay empty, and applicationChosen then ignores every index.
    if (!sold) {
        showRefusal(this, sold.refusal());
        return;
    }
    m_sales = *sold;
    // The blank first entry means combo item i holds m_sales[i - 1]; picking item 3 takes
    // m_sales[2].
    m_application->addItem(QString());
    // simplified() collapses the gaps left by empty names: receipt 17 with "RAM", "" and "SHARMA"
    // gives "17  RAM  / SHARMA", shown as "17 RAM / SHARMA".
    for (const Applications::Sale& sale : std::as_const(m_sales))
        m_application->addItem(QStringLiteral("%1  %2 %3 / %4")
                                   .arg(sale.receiptNo)
                                   .arg(sale.firstName, sale.lastName, sale.fatherName)
                                   .simplified());
}

void FrmRegistration::applicationChosen(int index)
{
    // Index 0 is the blank entry, and anything past the end of m_sales is ignored.
    if (index < 1 || index > m_sales.size())
        return;
    // What the applicant told the application counter is not typed again.
    const Applications::Sale& sale = m_sales.at(index - 1);
    m_firstName->setText(sale.firstName);
    m_lastName->setText(sale.lastName);
    m_fatherName->setText(sale.fatherName);
    // The class is changed only when the sale names one that the class combo holds; otherwise the
    // current choice stays.
    if (const int cls = m_class->findText(sale.cls); !sale.cls.isEmpty() && cls >= 0)
        m_class->setCurrentIndex(cls);
    // Focus jumps past the copied names to the first field still to be typed.
    m_address->setFocus();
}

void FrmRegistration::proposeNumbers()
{
    // The receipt number takes no session, while the registration number below depends on the
    // shown session.
    const auto receipt = Registrations::proposedReceiptNo();
    m_receiptNo->setText(receipt ? QString::number(*receipt) : QString());
    const auto number = Registrations::proposedRegistrationNo(m_session->currentText());
    m_registrationNo->setText(number ? *number : QString());
    // A session whose numbers are used up shows no number; the save says why.
    if (!receipt)
        showRefusal(this, receipt.refusal());
}

void FrmRegistration::toggleList()
{
    // True when this click opens the list.
    const bool showing = m_list->isHidden();
    if (showing)
        fillList();
    m_list->setVisible(showing);
    // The window grows to at least 480 high to make room for the list and is not shrunk back when
    // the list closes.
    if (showing && height() < 480)
        resize(width(), 480);
    // While the list shows, the session cannot change under it, and nothing can be saved.
    m_session->setEnabled(!showing);
    m_date->setEnabled(!showing);
    m_save->setEnabled(!showing);
    // Delete is usable only with an open list that has rows.
    m_delete->setEnabled(showing && m_list->topLevelItemCount() > 0);
}

void FrmRegistration::fillList()
{
    // Cleared before the query, so a refusal leaves the list empty rather than stale.
    m_list->clear();
    const auto rows = Registrations::list(m_session->currentText());
    if (!rows) {
        showRefusal(this, rows.refusal());
        return;
    }
    // Column 0 holds the registration number and column 1 the receipt number; deleteSelected reads
    // them back by these positions.
    for (const Registrations::Row& r : *rows) {
        new QTreeWidgetItem(m_list,
                            {r.registrationNo, QString::number(r.receiptNo),
                             DateText::toScreen(r.receiptDate), r.applicantName, r.fatherName});
    }
}

void FrmRegistration::tablesChanged(const QStringList& tables)
{
    if (tables.contains(QStringLiteral("classsection"))) {
        const QString chosen = m_class->currentText();
        FillClassCombo(m_class);
        // The class is chosen again by its text; if it is gone, findText gives -1 and no class is
        // selected.
        m_class->setCurrentIndex(m_class->findText(chosen));
    }
    if (tables.contains(QStringLiteral("application")))
        fillApplications();
    if (tables.contains(QStringLiteral("registration"))) {
        proposeNumbers();
        // An open list is refilled so it shows the registrations as now stored.
        if (!m_list->isHidden())
            fillList();
    }
}

void FrmRegistration::save()
{
    Registrations::Form form;
    form.date = m_date->date();
    form.session = m_session->currentText();
    form.firstName = m_firstName->text();
    form.lastName = m_lastName->text();
    form.fatherName = m_fatherName->text();
    form.address = m_address->text();
    form.city = m_city->text();
    form.phone = m_phone->text();
    form.cls = m_class->currentText();
    form.examDate = m_examDate->displayText();
    form.amount = m_amount->text().toInt();
    form.financialYear = globals().FinancialYear;
    // The wait cursor lives only inside the lambda, so it is gone before any refusal box or print
    // question appears.
    Result<Registrations::Stored> saved = [&] {
        WaitCursor busy;
        return Registrations::save(form);
    }();
    if (!saved) {
        showRefusal(this, saved.refusal());
        return;
    }
    // City, date, session and exam date keep their values for the next applicant; only these
    // boxes, the class and the application are reset.
    for (QLineEdit* box : {m_firstName, m_lastName, m_fatherName, m_address, m_phone})
        box->clear();
    m_class->setCurrentIndex(-1);
    // Back to the blank application entry, without copying anything into the fields.
    m_application->setCurrentIndex(0);
    m_firstName->setFocus();
    // The proposed numbers were just used, so new ones are proposed.
    proposeNumbers();
    if (StudentReceipts::askToPrint(
            QStringLiteral("Saved as Registration No. %1 with Receipt No. %2.")
                .arg(saved->registrationNo)
                .arg(saved->receiptNo)))
        StudentReceipts::printRegistration(saved->receiptNo,
                                           QStringLiteral("Registration Fee Receipt"));
}

void FrmRegistration::printAsked()
{
    // Nothing is printed when no receipt number is given.
    if (const auto receiptNo = StudentReceipts::askReceiptNo())
        StudentReceipts::printRegistration(*receiptNo, QStringLiteral("Registration Fee Receipt"));
}

void FrmRegistration::deleteSelected()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    // With no selected row, an empty registration number and receipt 0 go to checkRemovable for it
    // to judge.
    const bool chosen = item && item->isSelected();
    const QString registrationNo = chosen ? item->text(0) : QString();
    const qint64 receiptNo = chosen ? item->text(1).toLongLong() : 0;
    if (auto refused = Registrations::checkRemovable(registrationNo)) {
        showRefusal(this, *refused);
        return;
    }
    // Stops here unless askAndDelete, which shows the question and runs the removal, reports
    // success.
    if (!askAndDelete(this, QStringLiteral("Do you want to delete receipt %1").arg(receiptNo),
                      QStringLiteral("Delete Confirmation"),
                      [&] { return Registrations::remove(receiptNo, registrationNo); }))
        return;
    Msg::box(QStringLiteral("Receipt Deleted"), QStringLiteral("Confirmed"),
             Msg::Icon::Information);
    // The list was refilled when the deletion was announced.
    m_delete->setEnabled(m_list->topLevelItemCount() > 0);
}
