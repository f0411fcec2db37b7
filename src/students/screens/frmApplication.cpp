/*
 * Sells application forms. The constructor builds the fields and buttons, then load proposes the
 * next receipt number and shows the fee from the settings; the user can edit neither. Save builds
 * an Applications form from the date, the names, the current session and the financial year,
 * stores it, clears the names and proposes the next number. Print and delete first ask for a
 * receipt number. A data-change signal keeps the number, the fee and the class list current while
 * the screen is open.
 */
#include "students/screens/frmApplication.h"

#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "students/Applications.h"
#include "students/screens/StudentReceipts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmApplication::frmApplication(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmApplication"));
    setWindowTitle(QStringLiteral("Application Form"));

    auto* heading = new QLabel(QStringLiteral("Issue Application Form"), this);
    heading->setObjectName(QStringLiteral("LblHeading"));
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);

    // The number shown is only a proposal; the number actually stored comes back from
    // Applications::save, and that one is offered for printing.
    m_receiptNo = TextBox(this, "TxtReceiptNo");
    m_receiptNo->setEnabled(false);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("DTPicker1"));
    m_date->setDisplayFormat(QLatin1String(DateText::ScreenFormat));
    m_date->setCalendarPopup(true);
    m_name = TextBox(this, "TxtName", 50);
    m_fatherName = TextBox(this, "TxtFatherName", 50);
    // showFee fills this box from the settings, and save parses it with toInt, so an empty box
    // saves 0.
    m_amount = TextBox(this, "TxtAmount");
    m_amount->setEnabled(false);
    m_amount->setAlignment(Qt::AlignRight);
    // Kept for the statement, never shown: the session is the current one, no class, no last name.
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("CmbClass"));
    m_lastName = TextBox(this, "TxtLName");
    // Save still reads the class box and clears the last name, so these controls must exist even
    // though they are never shown.
    for (QWidget* hidden : {static_cast<QWidget*>(m_session), static_cast<QWidget*>(m_class),
                            static_cast<QWidget*>(m_lastName)})
        hidden->hide();

    auto* print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    QGridLayout* fields = FieldGrid(this,
                                    {{QStringLiteral("Receipt No"), m_receiptNo},
                                     {QStringLiteral("Date"), m_date},
                                     {QStringLiteral("Applicant's Name"), m_name, 3},
                                     {QStringLiteral("Father's Name"), m_fatherName, 3},
                                     {QStringLiteral("Amount"), m_amount}},
                                    2);
    fields->setAlignment(CaptionOf(fields, m_date), Qt::AlignRight);
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(10);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->addWidget(heading);
    outer->addSpacing(8);
    outer->addLayout(fields);
    outer->addStretch();
    outer->addLayout(ButtonRow({print, del, saveButton, exit}));

    connect(saveButton, &QPushButton::clicked, this, &frmApplication::save);
    connect(print, &QPushButton::clicked, this, &frmApplication::printAsked);
    connect(del, &QPushButton::clicked, this, &frmApplication::deleteAsked);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // The signal carries the names of the tables changed elsewhere; it stays connected for the
    // life of the widget.
    connect(&DataEvents::instance(), &DataEvents::changed, this, &frmApplication::dataChanged);
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                    ScreenHabits::SelectOnEntry);

    PaintForm(this);
    // The fields are filled once here; later changes arrive only through dataChanged.
    load();
    resize(520, 250);
}

void frmApplication::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus goes to the name every time the screen is shown, because the receipt number and the
    // amount are disabled.
    m_name->setFocus();
}

void frmApplication::load()
{
    proposeReceiptNo();
    m_date->setDate(QDate::currentDate());
    FillSessions(m_session);
    m_session->setCurrentText(globals().CurrentSession);
    showFee();
    FillClassCombo(m_class);
    // Index -1 leaves the hidden class box with nothing chosen, so save reads an empty class text.
    m_class->setCurrentIndex(-1);
}

void frmApplication::showFee()
{
    // On a refusal the message is shown and the amount box is emptied, so a later save stores 0.
    const auto fee = Applications::applicationFee();
    if (!fee)
        showRefusal(this, fee.refusal());
    m_amount->setText(fee ? QString::number(*fee) : QString());
}

// The receipt number and the fee follow sales and settings made elsewhere; what is typed stays.
void frmApplication::dataChanged(const QStringList& tables)
{
    // Applications sold at another counter move the next number on; the typed names are left as
    // they are.
    if (tables.contains(QStringLiteral("application")))
        proposeReceiptNo();
    // A settings change may move the current session or change the fee.
    if (tables.contains(QStringLiteral("generaladmn"))) {
        m_session->setCurrentText(globals().CurrentSession);
        showFee();
    }
    if (tables.contains(QStringLiteral("classsection"))) {
        // The choice is kept by its text; if the refilled list lacks it, findText gives -1 and
        // nothing is chosen.
        const QString chosen = m_class->currentText();
        FillClassCombo(m_class);
        m_class->setCurrentIndex(m_class->findText(chosen));
    }
}

void frmApplication::proposeReceiptNo()
{
    const auto next = Applications::proposedReceiptNo();
    if (!next)
        showRefusal(this, next.refusal());
    // As with the fee, a refused proposal is shown and leaves the box empty.
    m_receiptNo->setText(next ? QString::number(*next) : QString());
}

void frmApplication::save()
{
    // The session and financial year come from the program values, not from the hidden session
    // box, and the amount is whatever the disabled box shows.
    Applications::Form form{m_date->date(),         m_name->text(),
                            m_fatherName->text(),   globals().CurrentSession,
                            m_class->currentText(), m_amount->text().toInt(),
                            globals().FinancialYear};
    // The wait cursor lasts only for the save inside the lambda, so it is gone before any refusal
    // box appears.
    Result<qint64> saved = [&] {
        WaitCursor busy;
        return Applications::save(form);
    }();
    if (!saved) {
        showRefusal(this, saved.refusal());
        return;
    }
    // The names are cleared only after a successful save; on a refusal what was typed stays for
    // another try.
    m_name->clear();
    m_lastName->clear();
    m_fatherName->clear();
    m_class->setCurrentIndex(-1);
    m_name->setFocus();
    // The next number is proposed before the print question, so the screen is already set for the
    // next sale.
    proposeReceiptNo();
    // The question names the stored number, which can differ from the number proposed before
    // saving.
    if (StudentReceipts::askToPrint(QStringLiteral("Saved with Receipt No. %1.").arg(*saved)))
        StudentReceipts::printApplication(*saved, QStringLiteral("Application Fee receipt"));
}

void frmApplication::printAsked()
{
    if (const auto receiptNo = StudentReceipts::askReceiptNo())
        StudentReceipts::printApplication(*receiptNo, QStringLiteral("Application Form receipt"));
}

void frmApplication::deleteAsked()
{
    const auto typed =
        Msg::input(QStringLiteral("Enter Receipt No. to Delete"), QStringLiteral("Delete Receipt"));
    // A cancelled box, or text that is not a number, gives 0 and ends the delete quietly.
    const qint64 receiptNo = typed ? typed->trimmed().toLongLong() : 0;
    if (receiptNo == 0)
        return;
    const auto found = Applications::find(receiptNo);
    if (!found) {
        showRefusal(this, found.refusal());
        return;
    }
    const Applications::Stored& sale = *found;
    const QString question = QStringLiteral("Applicant Name : %1\nReceipt Date : %2\nDo you want "
                                            "to delete receipt %3")
                                 .arg(sale.applicantName, DateText::toScreen(sale.receiptDate))
                                 .arg(receiptNo);
    // A false result ends the delete here, before the confirmation message and before a new number
    // is proposed.
    if (!askAndDelete(this, question, QStringLiteral("Delete Confirmation"),
                      [&] { return Applications::remove(receiptNo); }))
        return;
    Msg::box(QStringLiteral("Receipt Deleted"), QStringLiteral("Confirmed"),
             Msg::Icon::Information);
    // A deleted receipt can change the next number, so it is proposed again.
    proposeReceiptNo();
}
