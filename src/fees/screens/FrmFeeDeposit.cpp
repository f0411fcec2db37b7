/*
 * Runs the fee counter: entry mode reads a session's students, heads and installments, shows what
 * a chosen student owes for an installment, works out the late fee and stores the typed amounts as
 * a numbered receipt. Show mode, flagged by m_inShow, looks a stored receipt up by number and
 * year, locks the fields and allows cancelling or printing it. Done and Exit return to entry mode
 * through done(), which empties the screen and reloads the session. m_loading mutes the choice
 * handlers while lists refill, and m_seen carries the installment's state, as read when the
 * amounts showed, into the stored payment.
 */
#include "fees/screens/FrmFeeDeposit.h"

#include "core/Amount.h"
#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeDuesList.h"
#include "fees/screens/FeeLinesPart.h"
#include "fees/screens/FeeReceiptsTab.h"
#include "fees/screens/FeeSearchPanel.h"
#include "fees/screens/FeeStudentPart.h"
#include "fees/screens/PaidByPart.h"
#include "fees/screens/ReceiptsReport.h"
#include "fees/screens/TransportPart.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

FrmFeeDeposit::FrmFeeDeposit(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFeeDeposit"));
    setWindowTitle(QStringLiteral("Fee Deposit"));

    m_tabs = Named<QTabWidget>(this, QStringLiteral("SSTab1"));
    // No mnemonics on the tabs: Alt+S saves and Alt+D is "&Done" (Ctrl+Tab changes tab).
    m_tabs->addTab(buildMainTab(), QStringLiteral("Fee Deposit"));
    m_receipts = new FeeReceiptsTab(this);
    m_tabs->addTab(m_receipts, QStringLiteral("Deposits"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buildCommands());
    wire();

    // Enter moves on like Tab, typed text turns upper case and a box's text is selected on entry;
    // Esc is tied to the search panel.
    auto* habits = ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                                   ScreenHabits::SelectOnEntry);
    habits->setEscPanel(m_searchPanel);
    // Enter in the receipt number box looks the receipt up; the habits would move on instead.
    qApp->installEventFilter(this);

    // The panel is hidden only after PaintForm, and the years are filled before loadSession so
    // that proposeReceiptNo can pick the financial year among them.
    PaintForm(this);
    m_searchPanel->hide();
    fillYears();
    loadSession();
    resize(900, 600);
}

QWidget* FrmFeeDeposit::buildMainTab()
{
    auto* tab = new QWidget(this);
    auto* left = new QVBoxLayout;
    left->addWidget(buildStudentPart(tab));
    left->addWidget(buildPaymentPart(tab), 1);

    m_dues = new FeeDuesList(tab);
    auto* right = new QVBoxLayout;
    m_searchPanel = new FeeSearchPanel(tab);
    right->addWidget(m_searchPanel);
    right->addWidget(m_dues, 1);

    auto* columns = new QHBoxLayout(tab);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    return tab;
}

QWidget* FrmFeeDeposit::buildStudentPart(QWidget* tab)
{
    auto* part = new FeeStudentPart(tab);
    m_head = part->controls();
    return part;
}

QWidget* FrmFeeDeposit::buildPaymentPart(QWidget* tab)
{
    auto* part = new QWidget(tab);
    m_paidBy = new PaidByPart(part);
    m_transport = new TransportPart(part);
    m_fees = new FeeLinesPart(part);

    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_paidBy);
    layout->addWidget(m_transport);
    layout->addWidget(m_fees, 1);
    return part;
}

QLayout* FrmFeeDeposit::buildCommands()
{
    m_print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    m_show = NamedButton(this, QStringLiteral("CmdShow"), QStringLiteral("Show &Receipt"));
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save Receipt"));
    m_cancel = NamedButton(this, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel Receipt"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    // Save waits for a change of the amounts, which updateTotal reports; Cancel waits for a shown
    // receipt.
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {m_print, m_show, m_save, m_cancel})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(m_exit);
    return commands;
}

void FrmFeeDeposit::wire()
{
    connect(m_head.session, &QComboBox::activated, this, &FrmFeeDeposit::loadSession);
    connect(m_head.installment, &QComboBox::activated, this, &FrmFeeDeposit::installmentChosen);
    connect(m_head.enrol, &QComboBox::activated, this, &FrmFeeDeposit::studentChosen);
    connect(m_head.enrol->lineEdit(), &QLineEdit::editingFinished, this,
            &FrmFeeDeposit::enrolTyped);
    connect(m_fees, &FeeLinesPart::amountsChanged, this, &FrmFeeDeposit::updateTotal);
    connect(m_head.receiptDate, &QDateEdit::dateChanged, this, &FrmFeeDeposit::workOutLateFee);
    connect(m_head.dueDate, &QDateEdit::dateChanged, this, &FrmFeeDeposit::workOutLateFee);
    connect(m_save, &QPushButton::clicked, this, &FrmFeeDeposit::save);
    connect(m_show, &QPushButton::clicked, this, &FrmFeeDeposit::enterShowMode);
    connect(m_cancel, &QPushButton::clicked, this, &FrmFeeDeposit::cancelReceipt);
    connect(m_print, &QPushButton::clicked, this, &FrmFeeDeposit::print);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        // In show mode this button reads "&Done" and goes back to entry mode instead of closing.
        if (m_inShow)
            done();
        else
            CloseScreen(this);
    });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        // Data changed elsewhere is not reloaded over a shown receipt or in the middle of a
        // reload.
        if (m_inShow || m_loading)
            return;
        if (t.contains(QStringLiteral("feeheads")) || t.contains(QStringLiteral("feebreakup")))
            loadSession();
        else if (t.contains(QStringLiteral("feemast")))
            fillYears();
    });
    wireParts();
}

// The find panel, the dues list and the receipts tab each lead back to the counter.
void FrmFeeDeposit::wireParts()
{
    connect(m_head.search, &QPushButton::clicked, m_searchPanel, &FeeSearchPanel::open);
    m_searchPanel->findOnKey(this);
    connect(m_searchPanel, &FeeSearchPanel::studentChosen, this, [this](const QString& enrol) {
        m_head.enrol->setCurrentText(enrol);
        studentChosen();
        m_head.enrol->setFocus();
    });
    connect(m_dues, &FeeDuesList::installmentClicked, this,
            [this](const QString& session, int breakupId) {
                // The row's session and installment, for the same student.
                const QString enrol = m_head.enrol->currentText();
                // loadSession refills the student list, so the enrolment number is put back
                // afterwards; an id missing from the list leaves no installment selected.
                m_head.session->setCurrentText(session);
                loadSession();
                m_head.enrol->setCurrentText(enrol);
                m_head.installment->setCurrentIndex(m_head.installment->findData(breakupId));
                // installmentChosen takes the new id; studentChosen then refreshes the due date
                // and the dues and receipts lists for it.
                installmentChosen();
                studentChosen();
            });
    connect(m_receipts, &FeeReceiptsTab::studentChosen, this, [this](const QString& enrol) {
        // Reacts only while the Deposits tab is in front, so a choice there never changes the
        // counter unseen.
        if (m_tabs->currentIndex() != 1)
            return;
        m_head.enrol->setCurrentText(enrol);
        studentChosen();
    });
    connect(m_receipts, &FeeReceiptsTab::receiptOpened, this,
            [this](qint64 no, const QString& year) {
                // A receipt of the list opens in show mode on the main tab.
                enterShowMode();
                m_head.receiptNo->setText(QString::number(no));
                m_head.year->setCurrentText(year);
                m_tabs->setCurrentIndex(0);
                lookUpReceipt();
            });
}

bool FrmFeeDeposit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // In show mode Enter in the receipt number box runs the lookup, and the key is consumed so
    // focus stays there.
    if (watched == m_head.receiptNo && m_inShow) {
        lookUpReceipt();
        return true;
    }
    // Enter after the enrolment number loads the student and goes to his first amount.
    if (watched == m_head.enrol->lineEdit() || watched == m_head.enrol) {
        enrolTyped();
        // With no open amount box the key goes on, and the habits move focus as Tab would.
        if (QLineEdit* box = m_fees->firstOpenBox()) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFeeDeposit::takeStudent(const QString& enrolNo, const QStringList&)
{
    // A student taken from elsewhere leaves show mode first, so the shown receipt is dropped
    // before the search panel gets the number.
    if (m_inShow)
        done();
    m_searchPanel->take(enrolNo);
}

void FrmFeeDeposit::enrolTyped()
{
    const QString typed = NormalizeEnrolNo(m_head.enrol->currentText().trimmed());
    if (typed != m_head.enrol->currentText())
        m_head.enrol->setCurrentText(typed);
    // Both Enter and editingFinished land here; the second call sees the number already loaded and
    // does not reload. Example: typing 123 and pressing Enter loads 123 once, then editingFinished
    // finds m_loadedEnrol equal to it and stops.
    if (!m_inShow && typed != m_loadedEnrol)
        studentChosen();
}

void FrmFeeDeposit::loadSession()
{
    const QString session = m_head.session->currentText();
    const auto students = FeeDeposit::enrolNumbers(session);
    const auto heads = FeeDeposit::heads(session);
    const auto installments = FeeDeposit::installments(session);
    // All three lists are read before any widget changes, so a failed read leaves the screen as it
    // was and shows only the first refusal.
    for (const Check& failed : {students.check(), heads.check(), installments.check()})
        if (failed) {
            showRefusal(this, *failed);
            return;
        }
    // Stays set until the heads are rebuilt, so amount and choice signals raised while the lists
    // refill do not load amounts halfway.
    m_loading = true;
    {
        const QString enrol = m_head.enrol->currentText();
        const QSignalBlocker quiet(m_head.enrol);
        const QSignalBlocker quietInstallments(m_head.installment);
        m_head.enrol->clear();
        m_head.enrol->addItems(*students);
        // Clearing the list drops the typed number; it is put back so the same student stays
        // chosen in the new session.
        m_head.enrol->setCurrentText(enrol);
        m_receipts->setStudents(session, *students);
        m_head.installment->clear();
        for (const FeeDeposit::Item& i : *installments)
            m_head.installment->addItem(i.text, i.id);
        // The installment chosen before is kept when the new session has it; otherwise the first
        // one is taken.
        const int last = m_head.installment->findData(m_breakupId);
        m_head.installment->setCurrentIndex(last >= 0 ? last : 0);
    }
    rebuildHeads(*heads);
    m_loading = false;
    m_show->setEnabled(true);
    // Runs after m_loading is cleared, so m_breakupId is read from the refilled list and the
    // amounts load once.
    installmentChosen();
    if (!m_inShow)
        m_head.enrol->setFocus();
}

void FrmFeeDeposit::rebuildHeads(const QList<FeeDeposit::Item>& heads)
{
    m_fees->setHeads(heads, m_head.receiptDate);
    // The head boxes are new, so the paid-by part is placed again in the tab order between the
    // late fee box and Save.
    m_paidBy->setTabOrderBetween(m_fees->lateFeeBox(), m_save);
}

void FrmFeeDeposit::installmentChosen()
{
    if (m_loading)
        return;
    // An empty list gives invalid data, which reads as id 0.
    m_breakupId = m_head.installment->currentData().toInt();
    loadAmounts();
    showDueDate();
}

void FrmFeeDeposit::studentChosen()
{
    if (m_loading)
        return;
    loadAmounts();
    // A failed due-date read stops here, so the dues and receipts lists keep the student shown
    // before.
    if (!showDueDate())
        return;
    m_receipts->showStudent(m_loadedEnrol, m_tabs->currentIndex() == 1);
    m_dues->showStudent(m_loadedEnrol);
}

bool FrmFeeDeposit::showDueDate()
{
    const auto logged =
        FeeDeposit::dueDate(m_head.session->currentText(), m_breakupId, m_loadedEnrol);
    if (!passed(this, logged.check()))
        return false;
    // With no stored due date the box keeps its date; signals are blocked so the late fee is
    // worked out once, just below.
    if (logged->has_value()) {
        const QSignalBlocker quiet(m_head.dueDate);
        m_head.dueDate->setDate(**logged);
    }
    workOutLateFee();
    return true;
}

void FrmFeeDeposit::loadAmounts()
{
    // The student is read from the box, so installment and session changes also reload the amounts
    // of whoever is typed there.
    m_loadedEnrol = m_head.enrol->currentText().trimmed();
    showStudent();
    // Everything is reset before the reads, so a failed read leaves empty amounts instead of the
    // previous student's.
    m_due.reset();
    m_fees->clearAmounts();
    m_seen.reset();
    const auto due = FeeDeposit::due(m_head.session->currentText(), m_loadedEnrol, m_breakupId);
    const auto last =
        FeeDeposit::lastReceipt(m_head.session->currentText(), m_breakupId, m_loadedEnrol);
    if (!passed(this, due.check()) || !passed(this, last.check()))
        return;
    m_due = *due;
    // The last receipt of the installment as read now; it travels in payment() to the deposit,
    // which refuses with PaidMeanwhile when another PC has paid since.
    m_seen = FeeDeposit::Payment::Seen{*last};
    m_fees->showDue(m_due);
    // Without a due there is nothing to be late with.
    if (!m_due)
        m_fees->hideLateFee();
    updateTotal();
    proposeReceiptNo();
}

void FrmFeeDeposit::showStudent()
{
    const auto found = FeeDeposit::student(m_loadedEnrol);
    if (!passed(this, found.check()))
        return;
    // An unknown enrolment number yields an empty student, which blanks the name, father, class
    // and transport fields.
    const FeeDeposit::Student s = found->value_or(FeeDeposit::Student{});
    m_head.name->setText(s.name);
    m_head.father->setText(s.fatherName);
    m_head.classSection->setText(s.classSection);
    m_transport->show(s.route, s.pickup, s.drop);
}

void FrmFeeDeposit::proposeReceiptNo()
{
    const auto next = FeeDeposit::proposedReceiptNo();
    if (!passed(this, next.check()))
        return;
    m_head.receiptNo->setText(QString::number(*next));
    m_head.year->setCurrentText(QString::number(globals().FinancialYear));
}

void FrmFeeDeposit::workOutLateFee()
{
    // In show mode the late fee of the stored receipt stays as it is shown.
    if (m_inShow)
        return;
    // Without a due the default late fee is shown, together with its reason.
    FeeDeposit::LateFee late;
    if (m_due) {
        const auto reckoned =
            FeeDeposit::lateFee(m_head.session->currentText(), m_breakupId, m_loadedEnrol,
                                m_head.dueDate->date(), m_head.receiptDate->date());
        if (!passed(this, reckoned.check()))
            return;
        late = *reckoned;
    }
    m_fees->showLateFee(late.amount(), late.why());
    updateTotal();
}

void FrmFeeDeposit::updateTotal()
{
    m_fees->showTotal(FeeDeposit::typedTotal(payment()));
    // Any change of an amount makes the receipt savable again in entry mode.
    if (!m_inShow)
        m_save->setEnabled(true);
}

FeeDeposit::Payment FrmFeeDeposit::payment() const
{
    FeeDeposit::Payment p;
    p.session = m_head.session->currentText();
    p.breakupId = m_breakupId;
    p.enrolNo = m_head.enrol->currentText().trimmed();
    m_fees->fillIn(p);
    m_paidBy->fillIn(p);
    p.receiptDate = m_head.receiptDate->date();
    p.seen = m_seen;
    return p;
}

void FrmFeeDeposit::save()
{
    const FeeDeposit::Payment p = payment();
    // What was typed stays in its box, selected, to be typed again.
    if (const Check refused = FeeDeposit::checkTyped(p)) {
        showRefusal(this, *refused);
        return;
    }
    // A zero total stores nothing; the message is shown and the screen cleared for the next
    // student.
    if (FeeDeposit::typedTotal(p) == 0) {
        Msg::box(QStringLiteral("Enter Details"), QStringLiteral("Incomplete Data"),
                 Msg::Icon::Information);
        clearForNext();
        return;
    }
    const auto stored = FeeDeposit::deposit(p);
    if (!stored) {
        showRefusal(this, stored.refusal());
        // Another PC paid this installment meanwhile: the whole due is read again. Any other
        // refusal refreshes just the named field's due.
        if (stored.refusal().title == QLatin1String(FeeDeposit::PaidMeanwhile))
            studentChosen(); // what is due now, after the other PC's receipt
        else
            showDueAgain(stored.refusal().field);
        return;
    }
    // Kept so Print proposes this receipt until another one is shown.
    m_lastStored = Receipts::Key{stored->receiptNo, stored->year};
    if (const Check failed = ReceiptsReport::offerToPrint(*m_lastStored))
        showRefusal(this, *failed);
    clearForNext();
    m_head.receiptNo->setText(QString::number(stored->receiptNo));
    // The years are refilled because the stored receipt may bring a year not yet listed, which is
    // then selected.
    fillYears();
    m_head.year->setCurrentText(QString::number(stored->year));
    m_head.enrol->setFocus();
}

void FrmFeeDeposit::showDueAgain(const QString& field)
{
    // What is due now, which another PC may have lowered since it was shown.
    const auto due = FeeDeposit::due(m_head.session->currentText(), m_loadedEnrol, m_breakupId);
    // A failed read leaves the shown due as it was.
    if (!due)
        return;
    m_due = *due;
    m_fees->showDueOf(field, m_due);
}

void FrmFeeDeposit::clearForNext()
{
    // Session, installment and receipt date stay, so the next student of the same installment can
    // be typed at once.
    const QSignalBlocker quiet(m_head.enrol);
    m_head.enrol->setCurrentText(QString());
    m_loadedEnrol.clear();
    m_due.reset();
    m_paidBy->clear();
    m_transport->clear();
    m_fees->hideLateFee();
    m_head.name->clear();
    m_head.father->clear();
    m_head.classSection->clear();
    m_exit->setText(QStringLiteral("E&xit"));
    m_cancel->setEnabled(false);
    m_head.receiptNo->clear();
    m_fees->clearAmounts();
    m_dues->clear();
    m_save->setEnabled(false);
}

void FrmFeeDeposit::enterShowMode()
{
    // done() empties the screen and reloads the session in entry state; show mode is only switched
    // on after it, with the number and year boxes opened.
    m_inShow = false;
    done();
    m_searchPanel->hide();
    m_head.receiptNo->clear();
    m_head.year->setCurrentText(QString::number(globals().FinancialYear));
    setShowCommands(true, true);
    m_inShow = true;
    m_tabs->setCurrentIndex(0);
    m_head.receiptNo->setFocus();
}

void FrmFeeDeposit::lookUpReceipt()
{
    const QString typed = m_head.receiptNo->text().trimmed();
    if (typed.isEmpty())
        return;
    // A year that is not a number looks up year 0.
    const qint64 no = Amount::leading(typed);
    const int year = int(Amount::whole(m_head.year->currentText()).value_or(0));
    const auto found = Receipts::find({no, year});
    if (!passed(this, found.check()))
        return;
    if (!found->has_value()) {
        // An unknown number ends show mode, back to an empty entry screen.
        showRefusal(this, Receipts::noSuchReceipt({}));
        leaveShowMode();
        return;
    }
    // A cancelled receipt is shown only if the user answers Yes; any other answer leaves show
    // mode.
    if ((*found)->cancelled &&
        Msg::box(QStringLiteral("This Receipt has been cancelled, Do you want to see details"),
                 QStringLiteral("Show Receipt"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes) {
        leaveShowMode();
        return;
    }
    showReceipt(**found);
}

void FrmFeeDeposit::showReceipt(const Receipts::Receipt& r)
{
    // The receipt's own session, so its heads are the ones shown.
    if (m_head.session->currentText() != r.session) {
        m_head.session->setCurrentText(r.session);
        loadSession();
    }
    m_shown = r;
    {
        // Signals are blocked so choosing the receipt's student, installment and date loads no
        // amounts and works out no late fee.
        const QSignalBlocker quiet(m_head.enrol);
        m_head.enrol->setCurrentText(r.enrolNo);
    }
    const QSignalBlocker quietInstallment(m_head.installment);
    m_head.installment->setCurrentIndex(m_head.installment->findData(r.breakupId));
    m_head.receiptDate->blockSignals(true);
    m_head.receiptDate->setDate(r.date);
    m_head.receiptDate->blockSignals(false);
    m_head.name->setText(r.name);
    m_head.father->setText(r.fatherName);
    m_head.classSection->setText(r.classSection);
    // Without a route, pickup and drop are shown blank even if the receipt holds them.
    m_transport->show(r.route, r.route.isEmpty() ? QString() : r.pickup,
                      r.route.isEmpty() ? QString() : r.drop);
    m_paidBy->showReceipt(r);
    m_fees->showPaid(r);
    // In show mode this only recomputes the total; Save stays disabled.
    updateTotal();
    // The receipt is locked against edits until done() unlocks the fields.
    LockFields(this);
    setShowCommands(true, true);
    m_exit->setFocus();
}

void FrmFeeDeposit::setShowCommands(bool showing, bool canCancel)
{
    // A receipt is looked up by its number and year; Exit then ends the looking up.
    m_head.receiptNo->setEnabled(showing);
    m_head.year->setEnabled(showing);
    // The button's text tells the Exit handler nothing; that handler goes by m_inShow.
    m_exit->setText(showing ? QStringLiteral("&Done") : QStringLiteral("E&xit"));
    m_cancel->setEnabled(canCancel);
    if (showing)
        m_save->setEnabled(false);
}

void FrmFeeDeposit::leaveShowMode()
{
    m_head.receiptNo->clear();
    m_shown.reset();
    m_inShow = false;
    m_show->setEnabled(true);
    done();
}

void FrmFeeDeposit::done()
{
    // Every field is unlocked and the session and student lists enabled again before the session
    // reloads.
    m_inShow = false;
    m_shown.reset();
    UnlockFields(this);
    m_head.session->setEnabled(true);
    m_head.enrol->setEnabled(true);
    clearForNext();
    setShowCommands(false, false);
    loadSession();
}

void FrmFeeDeposit::cancelReceipt()
{
    if (!m_shown) {
        Msg::box(QStringLiteral("Show a receipt first, then cancel it"),
                 QStringLiteral("Incomplete Data"), Msg::Icon::Information);
        m_head.receiptNo->setFocus();
        return;
    }
    // A receipt already cancelled is only reported; the screen is then emptied as after a cancel.
    if (m_shown->cancelled) {
        Msg::box(QStringLiteral("Receipt already cancelled"), QStringLiteral("Note"),
                 Msg::Icon::Information);
    } else {
        if (Msg::box(QStringLiteral("are you sure about cancelling?"),
                     QStringLiteral("Cancel Confirmation"), Msg::Icon::Question,
                     Msg::Buttons::YesNo) != Msg::Answer::Yes)
            return;
        const auto reason = Msg::input(QStringLiteral("Enter Reason to cancel receipt"),
                                       QStringLiteral("Cancel Receipt"));
        // Closing the reason dialog without an answer keeps the receipt as it is.
        if (!reason)
            return;
        // The reason is stored trimmed and in upper case.
        if (const Check refused = Receipts::cancel(m_shown->key, reason->trimmed().toUpper())) {
            showRefusal(this, *refused);
            return;
        }
        Msg::box(QStringLiteral("Receipt Cancelled"), QStringLiteral("Confirmed"));
    }
    // The screen stays in show mode, emptied, for the next receipt to look up.
    m_shown.reset();
    UnlockFields(this);
    clearForNext();
    m_show->setEnabled(true);
    loadSession();
    // Show mode stays on with Cancel disabled until another receipt is shown.
    setShowCommands(true, false);
    m_head.receiptNo->setFocus();
}

void FrmFeeDeposit::print()
{
    // The shown receipt comes first, then the one saved last; with neither, the print dialog gets
    // no proposal.
    const std::optional<Receipts::Key> proposed = m_shown ? m_shown->key : m_lastStored;
    if (const Check refused = ReceiptsReport::askAndPrint(proposed))
        showRefusal(this, *refused);
}

void FrmFeeDeposit::fillYears()
{
    const auto years = Receipts::years(globals().FinancialYear);
    if (!passed(this, years.check()))
        return;
    // The year in the box is kept across the refill, or the financial year when the box is empty.
    const QString current = m_head.year->currentText();
    const QSignalBlocker quiet(m_head.year);
    m_head.year->clear();
    for (int y : *years)
        m_head.year->addItem(QString::number(y));
    m_head.year->setCurrentText(current.isEmpty() ? QString::number(globals().FinancialYear)
                                                  : current);
    // The year can be chosen only in show mode; in entry mode it follows the proposed receipt
    // number.
    m_head.year->setEnabled(m_inShow);
}
