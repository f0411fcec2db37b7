/*
 * Runs the transfer certificate screen. Choosing an enrolment number loads the student's yearly
 * history into the grid, along with his name and class. Issue asks about unpaid dues, then stores
 * and prints the certificate, and the list below offers reprinting or cancelling a certificate
 * already issued. m_shown holds the number whose history is on screen, so leaving the number box
 * unchanged does not reload it. The Issue button is enabled only after enrolChosen finds an
 * enrolled student, and is disabled again after an issue, a cancel or a failed lookup. Changes to
 * the studentmaster or tc tables announced through DataEvents refresh the number list and the
 * certificate list.
 */
#include "students/screens/FrmTc.h"

#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "core/screens/StudentFindDialog.h"
#include "fees/screens/FeeWidgets.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "students/TransferCertificate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Grid columns in display order. GridWidths holds each column's least width in twips at the same
// index, so both lists must keep the same length.
const QStringList GridHeaders{QStringLiteral("Class"),      QStringLiteral("Session"),
                              QStringLiteral("Pass. Date"), QStringLiteral("Sch.Meeting"),
                              QStringLiteral("Present"),    QStringLiteral("Class Stud."),
                              QStringLiteral("Rank"),       QStringLiteral("Subjects")};
const int GridWidths[] = {1000, 1100, 1100, 1200, 1000, 1200, 800, 1200};

// Writes whole values without decimals and others with one place: 12.0 shows as 12 and 12.5 as
// 12.5.
QString number(double value)
{
    return QString::number(value, 'f', value == qint64(value) ? 0 : 1);
}

} // namespace

FrmTc::FrmTc(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTc"));
    setWindowTitle(QStringLiteral("TC Issue"));
    buildControls();
    buildLayout();
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                    ScreenHabits::SelectOnEntry);
    // Saves made on other screens arrive here, so the number list and the certificate list stay
    // current while the screen is open.
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmTc::dataChanged);

    fillEnrolList();
    FillList();
    msfset();
    PaintForm(this);
    resize(900, 560);
}

void FrmTc::buildControls()
{
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DtpTcDt"));
    m_date->setDisplayFormat(QLatin1String(DateText::ScreenFormat));
    m_date->setCalendarPopup(true);
    m_date->setMaximumDate(QDate::currentDate());
    m_enrol = new QComboBox(this);
    m_enrol->setObjectName(QStringLiteral("CmbEnrolno"));
    m_enrol->setEditable(true);
    m_enrol->setInsertPolicy(QComboBox::NoInsert);
    m_enrol->setMinimumWidth(150);
    // Shown, never typed: read-only keeps them legible where a disabled box greys them out.
    m_name = TextBox(this, "TxtName", 60);
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_class = TextBox(this, "TxtClass", 20);
    m_class->setReadOnly(true);
    m_class->setFocusPolicy(Qt::NoFocus);
    m_reason = TextBox(this, "TxtReason", 100);
    m_remarks = TextBox(this, "TxtRemarks", 200);
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Msf1"));
    m_grid->setMinimumHeight(170);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwTc"));
    m_list->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Enrol No"),
                             QStringLiteral("Name"), QStringLiteral("Class"),
                             QStringLiteral("Reason"), QStringLiteral("Remarks")});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    m_issue = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Issue"));
    m_issue->setEnabled(false);

    // activated fires only when the user picks from the list; the line edit's editingFinished
    // covers typed numbers.
    connect(m_enrol, &QComboBox::activated, this, [this] { enrolChosen(); });
    connect(m_enrol->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Leaving the box with the number already shown does nothing, so tabbing through does not
        // reload the history. An empty box always goes through, so Issue gets disabled.
        if (m_enrol->currentText() != m_shown || m_enrol->currentText().isEmpty())
            enrolChosen();
    });
    connect(m_issue, &QPushButton::clicked, this, &FrmTc::issue);
}

void FrmTc::buildLayout()
{
    QGridLayout* fields =
        FieldGrid(this,
                  {{QStringLiteral("Date"), m_date},
                   {QStringLiteral("Enrol No. "),
                    StudentFindDialog::withFindButton(this, m_enrol,
                                                      [this](const QString& enrolNo) {
                                                          // A number picked in the find dialog is handled
                                                          // exactly as if it had been typed.
                                                          m_enrol->setEditText(enrolNo);
                                                          enrolChosen();
                                                      })},
                   {QStringLiteral("Name"), m_name, 3},
                   {QStringLiteral("Class"), m_class},
                   {QStringLiteral("Reason for  leaving"), m_reason, 5},
                   {QStringLiteral("Remarks"), m_remarks, 5}},
                  3);

    auto* cancel = NamedButton(this, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"));
    auto* reprint = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    reprint->setToolTip(QStringLiteral("Prints the certificate chosen in the list as it was "
                                       "issued"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    connect(cancel, &QPushButton::clicked, this, &FrmTc::cancelSelected);
    connect(reprint, &QPushButton::clicked, this, &FrmTc::printSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    auto* commands = ButtonRow({cancel, reprint, m_issue, exit});

    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addWidget(m_grid, 3);
    page->addWidget(new QLabel(QStringLiteral("Transfer certificates issued"), this));
    page->addWidget(m_list, 2);
    page->addLayout(commands);
}

void FrmTc::msfset()
{
    m_grid->clear();
    m_grid->setFixedCols(0);
    m_grid->setCols(int(GridHeaders.size()));
    // Twenty empty rows under the header show the grid's shape before any student is chosen;
    // fillGrid cuts it back to the header alone.
    m_grid->setRows(21);
    m_grid->setFixedRows(1);
    for (int c = 0; c < GridHeaders.size(); ++c) {
        m_grid->setTextMatrix(0, c, GridHeaders[c]);
        m_grid->setColWidthTwips(c, GridWidths[c]);
    }
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void FrmTc::fillGrid(const QString& enrolno)
{
    msfset();
    m_grid->setRows(1);
    // Recorded before the query, so a failed history load still counts as shown for the
    // editingFinished check.
    m_shown = enrolno;
    const auto rows = TransferCertificate::history(enrolno);
    if (!rows) {
        showRefusal(this, rows.refusal());
        return;
    }
    for (const auto& r : *rows) {
        m_grid->addItem(QStringList{
            r.classText, r.session, r.passDate ? DateText::toScreen(*r.passDate) : QString(),
            QString::number(r.meetings), number(r.present), QString::number(r.strength),
            QString::number(r.rank), r.subjects}
                            .join(u'\t'));
        m_grid->setRowHeight(m_grid->rows() - 1, m_grid->verticalHeader()->defaultSectionSize());
    }
    // The layout's widths are the least; dates and headings get the room they need.
    for (int c = 0; c + 1 < m_grid->cols(); ++c) {
        m_grid->resizeColumnToContents(c);
        // Twips become pixels through dpi/1440, so 1100 twips at 96 dpi is 73 pixels. The last
        // column stays out of the loop because it stretches to fill the row.
        m_grid->setColumnWidth(
            c, std::max(m_grid->columnWidth(c), GridWidths[c] * logicalDpiX() / 1440));
    }
}

void FrmTc::FillList()
{
    m_list->clear();
    const auto list = TransferCertificate::certificates();
    if (!list) {
        showRefusal(this, list.refusal());
        return;
    }
    // Column 1 of each row holds the enrolment number, which printSelected and cancelSelected read
    // back.
    for (const auto& c : *list)
        new QTreeWidgetItem(m_list, {c.date ? DateText::toScreen(*c.date) : QString(), c.enrolno,
                                     c.name, c.classText, c.reason, c.remarks});
}

void FrmTc::fillEnrolList()
{
    // The typed text is kept because clear() wipes it. It is put back after the refill with no
    // list entry chosen, so a refresh neither loses a half-typed number nor picks one. Signals
    // stay blocked while the box is emptied and refilled.
    const QString typed = m_enrol->currentText();
    const QSignalBlocker quiet(m_enrol);
    m_enrol->clear();
    const auto numbers = TransferCertificate::enrolledNumbers();
    // On refusal the box is left empty, typed text included.
    if (!numbers) {
        showRefusal(this, numbers.refusal());
        return;
    }
    m_enrol->addItems(*numbers);
    m_enrol->setCurrentIndex(-1);
    m_enrol->setEditText(typed);
}

void FrmTc::enrolChosen()
{
    const QString text = m_enrol->currentText().trimmed();
    if (text.isEmpty()) {
        m_issue->setEnabled(false);
        return;
    }
    // The cleaned number is written back, so the box, m_shown and the certificate all use the same
    // form of it.
    const QString enrolno = NormalizeEnrolNo(text);
    m_enrol->setEditText(enrolno);
    // History loads before the enrolment check, so it shows even for a number that enrolledStudent
    // refuses.
    fillGrid(enrolno);
    const auto student = TransferCertificate::enrolledStudent(enrolno);
    if (!student) {
        m_name->clear();
        m_class->clear();
        m_issue->setEnabled(false);
        showRefusal(this, student.refusal()); // the cursor goes back to the number
        return;
    }
    m_name->setText(student->name);
    m_class->setText(student->classText);
    m_issue->setEnabled(true);
}

void FrmTc::issue()
{
    const TransferCertificate::Issue form{m_date->date(), m_enrol->currentText().trimmed(),
                                          m_reason->text(), m_remarks->text()};
    const QDate today = QDate::currentDate();
    // A date after today is refused before dues are asked about. The message shown is the refusal
    // that issue() returns for that form, and nothing is confirmed or printed.
    if (form.date > today) {
        showRefusal(this, *TransferCertificate::issue(form, today));
        return;
    }
    const auto owed = TransferCertificate::duesOwed(form.enrolno);
    if (!owed) {
        showRefusal(this, owed.refusal());
        return;
    }
    // Any amount above zero turns the question into a warning naming the sum and the student; zero
    // or less asks plainly.
    const QString question =
        *owed > 0 ? QStringLiteral("Rs. %1 is still due from %2. Issue the certificate anyway?")
                        .arg(FeeWidgets::rupees(*owed), m_name->text())
                  : QStringLiteral("Do you want to issue TC?");
    if (Msg::box(question, QStringLiteral("TC Issue"), Msg::Icon::Question, Msg::Buttons::YesNo) !=
        Msg::Answer::Yes)
        return;
    if (!passed(this, TransferCertificate::issue(form, today)))
        return; // nothing was stored; the form keeps what was typed
    // After a stored issue, Issue is disabled and the original, not duplicate, certificate prints.
    // Both lists then reload and the form is emptied for the next student.
    m_issue->setEnabled(false);
    print(form.enrolno, false);
    fillEnrolList();
    FillList();
    clearStudent();
}

void FrmTc::print(const QString& enrolno, bool duplicate)
{
    // PrepareReport hands back the report object, prepare fills it for this number and Run starts
    // it.
    CryRep& rep = PrepareReport();
    TransferCertificate::prepare(rep, globals().AppFolder, enrolno, duplicate);
    rep.setAction(CryRep::Action::Run);
}

void FrmTc::printSelected()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    // Column 1 of the list holds the enrolment number; with no selected row, an empty number goes
    // on to countCopy.
    const QString enrolno = item && item->isSelected() ? item->text(1) : QString();
    // countCopy decides whether this print is marked as a duplicate; its refusal stops the print.
    const auto duplicate = TransferCertificate::countCopy(enrolno);
    if (!duplicate) {
        showRefusal(this, duplicate.refusal());
        return;
    }
    print(enrolno, *duplicate);
}

void FrmTc::clearStudent()
{
    m_enrol->setEditText(QString());
    m_name->clear();
    m_reason->clear();
    m_remarks->clear();
    m_class->clear();
    // Clearing m_shown makes the next editingFinished reload even the same number.
    m_shown.clear();
    msfset();
}

void FrmTc::cancelSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString enrolno = item->text(1);
    if (Msg::box(QStringLiteral("Do you want to Cancel TC of enrol no %1?").arg(enrolno),
                 QStringLiteral("Cancel Confirmation"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    if (!passed(this, TransferCertificate::cancel(enrolno)))
        return;
    // Issue stays off until a number is chosen again; the form and its history grid are left as
    // they are.
    m_issue->setEnabled(false);
    fillEnrolList();
    FillList();
}

void FrmTc::dataChanged(const QStringList& tables)
{
    // Table names decide which list reloads: studentmaster refreshes the numbers offered, tc the
    // certificates issued.
    if (tables.contains(QStringLiteral("studentmaster")))
        fillEnrolList();
    if (tables.contains(QStringLiteral("tc")))
        FillList();
}
