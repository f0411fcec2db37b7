#include "fees/screens/FrmFeeDeposit.h"

#include "core/Amount.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/AmountBox.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"
#include "fees/screens/ReceiptsReport.h"
#include "fees/screens/UserControl2.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

const QColor CancelledRow(0xFF, 0x80, 0x00);
const QColor CancelledSwatch(0xFF, 0xC0, 0x80);

template <typename W> W* named(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = named<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QString headBoxName(int index)
{
    return QStringLiteral("TxtFeeHead1_%1").arg(index);
}

QString amountText(qint64 amount)
{
    return amount ? QString::number(amount) : QString();
}

} // namespace

FrmFeeDeposit::FrmFeeDeposit(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFeeDeposit"));
    setWindowTitle(QStringLiteral("Fee Deposit"));

    m_tabs = named<QTabWidget>(this, QStringLiteral("SSTab1"));
    // No mnemonics on the tabs: Alt+S saves and Alt+D is "&Done" (Ctrl+Tab changes tab).
    m_tabs->addTab(buildMainTab(), QStringLiteral("Fee Deposit"));
    m_tabs->addTab(buildDepositsTab(), QStringLiteral("Deposits"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buildCommands());
    wire();

    auto* habits = ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                                   ScreenHabits::SelectOnEntry);
    habits->setEscPanel(m_searchPanel);
    // Enter in the receipt number box looks the receipt up; the habits would move on instead.
    qApp->installEventFilter(this);

    PaintForm(this);
    m_total->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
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

    m_dueFrame = named<QGroupBox>(tab, QStringLiteral("FrameDue"));
    m_dueFrame->setTitle(QStringLiteral("Dues"));
    m_dues = FeeWidgets::listView(
        m_dueFrame, QStringLiteral("LvwDue"),
        {QStringLiteral("Session"), QStringLiteral("Installment"), QStringLiteral("Fee")});
    auto* dueLayout = new QVBoxLayout(m_dueFrame);
    dueLayout->addWidget(m_dues);
    auto* right = new QVBoxLayout;
    right->addWidget(buildSearchPanel(tab));
    right->addWidget(m_dueFrame, 1);

    auto* columns = new QHBoxLayout(tab);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    return tab;
}

QWidget* FrmFeeDeposit::buildStudentPart(QWidget* tab)
{
    auto* part = new QWidget(tab);
    m_session = FeeWidgets::sessionList(part, QStringLiteral("CmbYear"));
    m_enrol = named<QComboBox>(part, QStringLiteral("CmbEnrol"));
    m_enrol->setEditable(true);
    m_enrol->setInsertPolicy(QComboBox::NoInsert);
    m_enrol->setMinimumContentsLength(16);
    m_search = NamedButton(part, QStringLiteral("Command1"), QStringLiteral("***"));
    m_search->setToolTip(QStringLiteral("Find a student by name"));
    m_search->setFixedWidth(40);
    m_receiptNo = named<QLineEdit>(part, QStringLiteral("txtRecptNo"));
    m_receiptNo->setEnabled(false);
    // Room for a receipt number of six digits beside the year.
    m_receiptNo->setMinimumWidth(m_receiptNo->fontMetrics().horizontalAdvance(u'0') * 8 + 16);
    m_receiptNo->setMaximumWidth(m_receiptNo->minimumWidth() + 40);
    m_year = named<QComboBox>(part, QStringLiteral("CmbFinYear"));
    m_year->setToolTip(QStringLiteral("Financial year of the receipt"));
    m_installment = named<QComboBox>(part, QStringLiteral("CmbInstalment"));
    m_receiptDate = FeeWidgets::dateBox(part, QStringLiteral("Receiptdt"));
    m_dueDate = FeeWidgets::dateBox(part, QStringLiteral("DueDt"));
    m_name = readOnlyBox(part, QStringLiteral("TxtName"));
    m_father = readOnlyBox(part, QStringLiteral("TxtFather"));
    m_class = readOnlyBox(part, QStringLiteral("TxtClass"));

    auto* enrolRow = new QHBoxLayout;
    enrolRow->addWidget(m_enrol, 1);
    enrolRow->addWidget(m_search);
    auto* receiptRow = new QHBoxLayout;
    receiptRow->addWidget(m_receiptNo);
    receiptRow->addWidget(new QLabel(QStringLiteral("Year"), part));
    receiptRow->addWidget(m_year);
    receiptRow->addStretch();

    auto* grid = new QGridLayout(part);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto label = [part](const char* text) {
        return new QLabel(QString::fromLatin1(text), part);
    };
    grid->addWidget(label("Session"), 0, 0);
    grid->addWidget(m_session, 0, 1);
    grid->addWidget(label("Receipt No."), 0, 2);
    grid->addLayout(receiptRow, 0, 3);
    grid->addWidget(label("Enrolment No."), 1, 0);
    grid->addLayout(enrolRow, 1, 1);
    grid->addWidget(label("Installment"), 1, 2);
    grid->addWidget(m_installment, 1, 3);
    grid->addWidget(label("Receipt Date"), 2, 0);
    grid->addWidget(m_receiptDate, 2, 1);
    grid->addWidget(label("Due Date"), 2, 2);
    grid->addWidget(m_dueDate, 2, 3);
    grid->addWidget(label("Name"), 3, 0);
    grid->addWidget(m_name, 3, 1, 1, 3);
    grid->addWidget(label("Father's Name"), 4, 0);
    grid->addWidget(m_father, 4, 1);
    grid->addWidget(label("Class"), 4, 2);
    grid->addWidget(m_class, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return part;
}

QWidget* FrmFeeDeposit::buildPaymentPart(QWidget* tab)
{
    auto* part = new QWidget(tab);
    m_payMode = named<QComboBox>(part, QStringLiteral("cmbPayMode"));
    for (PayMode::Mode m : PayMode::all())
        m_payMode->addItem(PayMode::name(m), int(m));
    m_chequePart = new QWidget(part);
    m_chequeNo = named<QLineEdit>(m_chequePart, QStringLiteral("txtchqDD"));
    m_bank = named<QLineEdit>(m_chequePart, QStringLiteral("txtBankName"));
    // A cheque or draft number and a bank's short name show whole.
    for (QLineEdit* box : {m_chequeNo, m_bank})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u'0') * 10 + 16);
    m_chequeDate = FeeWidgets::dateBox(m_chequePart, QStringLiteral("DtChqDD"));
    auto* cheque = new QHBoxLayout(m_chequePart);
    cheque->setContentsMargins(0, 0, 0, 0);
    cheque->addWidget(new QLabel(QStringLiteral("Chq/DD No."), m_chequePart));
    cheque->addWidget(m_chequeNo, 1);
    cheque->addWidget(new QLabel(QStringLiteral("Bank  "), m_chequePart));
    cheque->addWidget(m_bank, 2);
    cheque->addWidget(new QLabel(QStringLiteral("Chq/DD Date"), m_chequePart));
    cheque->addWidget(m_chequeDate);
    m_refLabel = named<QLabel>(part, QStringLiteral("lblPayRef"));
    m_reference = named<QLineEdit>(part, QStringLiteral("txtPayRef"));
    // A UPI id of 12 digits shows whole; the box takes what a transfer's reference may need.
    m_reference->setMinimumWidth(m_reference->fontMetrics().horizontalAdvance(u'0') * 14 + 16);
    m_reference->setMaxLength(40);
    auto* bank = new QHBoxLayout;
    bank->addWidget(new QLabel(QStringLiteral("Paid By"), part));
    bank->addWidget(m_payMode);
    bank->addWidget(m_chequePart, 1);
    bank->addWidget(m_refLabel);
    bank->addWidget(m_reference, 1);
    bank->addStretch();

    auto* transport = named<QGroupBox>(part, QStringLiteral("FrameTransport"));
    transport->setTitle(QStringLiteral(" Transport Detail"));
    m_route = readOnlyBox(transport, QStringLiteral("TxtRoute"));
    m_pickup = readOnlyBox(transport, QStringLiteral("txtPickup"));
    m_drop = readOnlyBox(transport, QStringLiteral("txtDrop"));
    auto* t = new QHBoxLayout(transport);
    t->addWidget(new QLabel(QStringLiteral("Route No."), transport));
    t->addWidget(m_route, 1);
    t->addWidget(new QLabel(QStringLiteral("Pickup Point"), transport));
    t->addWidget(m_pickup, 2);
    t->addWidget(new QLabel(QStringLiteral("Drop Point "), transport));
    t->addWidget(m_drop, 2);

    auto* fees = named<QGroupBox>(part, QStringLiteral("FrameFees"));
    fees->setTitle(QStringLiteral("Fees"));
    auto* scroll = new QScrollArea(fees);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headArea = new QWidget(scroll);
    m_headGrid = new QGridLayout(m_headArea);
    m_headGrid->setContentsMargins(0, 0, 0, 0);
    m_headGrid->setColumnStretch(0, 1);
    scroll->setWidget(m_headArea);
    m_lateLabel = new QLabel(QStringLiteral("Late Fee"), fees);
    m_lateWhy = named<QLabel>(fees, QStringLiteral("lblLateWhy"));
    m_late = named<QLineEdit>(fees, QStringLiteral("txtLate"));
    MakeAmountBox(m_late);
    m_late->setMaximumWidth(120);
    m_total = readOnlyBox(fees, QStringLiteral("TxtTotal"));
    m_total->setAlignment(Qt::AlignRight);
    m_total->setMaximumWidth(120);
    m_inWords = named<QLabel>(fees, QStringLiteral("lblInWords"));
    m_inWords->setWordWrap(true);
    auto* sums = new QGridLayout;
    sums->setColumnStretch(0, 1);
    auto* lateCaption = new QHBoxLayout;
    lateCaption->addStretch();
    lateCaption->addWidget(m_lateWhy);
    lateCaption->addWidget(m_lateLabel);
    sums->addLayout(lateCaption, 0, 0);
    sums->addWidget(m_late, 0, 1);
    auto* totalLabel = new QLabel(QStringLiteral("TOTAL FEE"), fees);
    totalLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    sums->addWidget(totalLabel, 1, 0, Qt::AlignRight);
    sums->addWidget(m_total, 1, 1);
    sums->addWidget(m_inWords, 2, 0, 1, 2);
    auto* f = new QVBoxLayout(fees);
    f->addWidget(scroll, 1);
    f->addLayout(sums);

    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bank);
    layout->addWidget(transport);
    layout->addWidget(fees, 1);
    return part;
}

QWidget* FrmFeeDeposit::buildSearchPanel(QWidget* tab)
{
    m_searchPanel = named<QFrame>(tab, QStringLiteral("Frame5"));
    m_searchPanel->setFrameShape(QFrame::StyledPanel);
    m_finder = named<UserControl2>(m_searchPanel, QStringLiteral("Enrol"));
    auto* ok = NamedButton(m_searchPanel, QStringLiteral("CmdOk"), QStringLiteral("&Ok"));
    auto* cancel =
        NamedButton(m_searchPanel, QStringLiteral("CmdCance"), QStringLiteral("Ca&ncel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(m_searchPanel);
    layout->addWidget(m_finder, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &FrmFeeDeposit::searchChosen);
    connect(cancel, &QPushButton::clicked, m_searchPanel, &QWidget::hide);
    connect(m_finder, &UserControl2::enrolNoChosen, this, &FrmFeeDeposit::searchChosen);
    return m_searchPanel;
}

QWidget* FrmFeeDeposit::buildDepositsTab()
{
    auto* tab = new QWidget(this);
    m_enrols = named<QComboBox>(tab, QStringLiteral("cmbEnrols"));
    m_enrols->setEditable(true);
    m_enrols->setInsertPolicy(QComboBox::NoInsert);
    m_enrols->setMinimumContentsLength(16);
    m_all = named<QRadioButton>(tab, QStringLiteral("optAll"));
    m_all->setText(QStringLiteral("All"));
    m_all->setChecked(true);
    m_period = named<QRadioButton>(tab, QStringLiteral("optPeriod"));
    m_period->setText(QStringLiteral("During a Period"));
    m_periodFrame = named<QGroupBox>(tab, QStringLiteral("FramePeriod"));
    m_from = FeeWidgets::dateBox(m_periodFrame, QStringLiteral("FromDate"));
    m_to = FeeWidgets::dateBox(m_periodFrame, QStringLiteral("ToDate"));
    auto* details = NamedButton(m_periodFrame, QStringLiteral("cmdshowDetails"),
                                QStringLiteral("Show Details"));
    auto* period = new QHBoxLayout(m_periodFrame);
    period->addWidget(new QLabel(QStringLiteral("From Date :"), m_periodFrame));
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("To Date :"), m_periodFrame));
    period->addWidget(m_to);
    period->addWidget(details);
    period->addStretch();
    m_periodFrame->hide();
    m_receipts = FeeWidgets::listView(
        tab, QStringLiteral("lvwdetail"),
        {QStringLiteral("Receipt Date"), QStringLiteral("Receipt No"), QStringLiteral("Year"),
         QStringLiteral("Installment"), QStringLiteral("Amount"), QStringLiteral("Session"),
         QStringLiteral("Cheque No."), QStringLiteral("Bank Name"), QStringLiteral("Cheque Date"),
         QStringLiteral("Paid By"), QStringLiteral("Reference")});
    auto* swatch = new QLabel(tab);
    SetTag(swatch, QStringLiteral("*"));
    swatch->setFixedSize(18, 14);
    swatch->setAutoFillBackground(true);
    swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(CancelledSwatch.name()));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Enrolment no."), tab));
    top->addWidget(m_enrols);
    top->addWidget(m_all);
    top->addWidget(m_period);
    top->addStretch();
    top->addWidget(swatch);
    top->addWidget(new QLabel(QStringLiteral("Cancelled Receipts"), tab));
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(m_periodFrame);
    layout->addWidget(m_receipts, 1);

    connect(m_all, &QRadioButton::toggled, this, [this](bool on) {
        m_periodFrame->setVisible(!on);
        if (on)
            fillReceipts();
    });
    connect(details, &QPushButton::clicked, this, &FrmFeeDeposit::fillReceipts);
    connect(m_enrols, &QComboBox::activated, this, [this] {
        if (m_tabs->currentIndex() != 1)
            return;
        m_enrol->setCurrentText(m_enrols->currentText());
        studentChosen();
    });
    connect(m_receipts, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A receipt of the list opens in show mode on the main tab.
        const QVariant no = item->data(1, Qt::UserRole);
        if (!no.isValid())
            return;
        enterShowMode();
        m_receiptNo->setText(no.toString());
        m_year->setCurrentText(item->text(2));
        m_tabs->setCurrentIndex(0);
        lookUpReceipt();
    });
    return tab;
}

QLayout* FrmFeeDeposit::buildCommands()
{
    m_print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    m_show = NamedButton(this, QStringLiteral("CmdShow"), QStringLiteral("Show &Receipt"));
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save Receipt"));
    m_cancel = NamedButton(this, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel Receipt"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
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
    connect(m_session, &QComboBox::activated, this, &FrmFeeDeposit::loadSession);
    connect(m_installment, &QComboBox::activated, this, &FrmFeeDeposit::installmentChosen);
    connect(m_enrol, &QComboBox::activated, this, &FrmFeeDeposit::studentChosen);
    connect(m_enrol->lineEdit(), &QLineEdit::editingFinished, this, &FrmFeeDeposit::enrolTyped);
    connect(m_search, &QPushButton::clicked, this, [this] {
        m_searchPanel->show();
        m_finder->searchBox()->setFocus();
    });
    connect(m_dues, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The row's session and installment, for the same student.
        const QString enrol = m_enrol->currentText();
        m_session->setCurrentText(item->text(0));
        loadSession();
        m_enrol->setCurrentText(enrol);
        m_installment->setCurrentIndex(m_installment->findData(item->data(1, Qt::UserRole)));
        installmentChosen();
        studentChosen();
    });
    connect(m_late, &QLineEdit::textChanged, this, &FrmFeeDeposit::updateTotal);
    connect(m_receiptDate, &QDateEdit::dateChanged, this, &FrmFeeDeposit::workOutLateFee);
    connect(m_dueDate, &QDateEdit::dateChanged, this, &FrmFeeDeposit::workOutLateFee);
    connect(m_payMode, &QComboBox::currentIndexChanged, this, &FrmFeeDeposit::showPayMode);
    connect(m_save, &QPushButton::clicked, this, &FrmFeeDeposit::save);
    connect(m_show, &QPushButton::clicked, this, &FrmFeeDeposit::enterShowMode);
    connect(m_cancel, &QPushButton::clicked, this, &FrmFeeDeposit::cancelReceipt);
    connect(m_print, &QPushButton::clicked, this, &FrmFeeDeposit::print);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        if (m_inShow)
            done();
        else
            CloseScreen(this);
    });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (m_inShow || m_loading)
            return;
        if (t.contains(QStringLiteral("feeheads")) || t.contains(QStringLiteral("feebreakup")))
            loadSession();
        else if (t.contains(QStringLiteral("feemast")))
            fillYears();
    });
    showPayMode();
}

PayMode::Mode FrmFeeDeposit::payMode() const
{
    return PayMode::Mode(m_payMode->currentData().toInt());
}

void FrmFeeDeposit::showPayMode()
{
    // Only the boxes the way of paying needs are shown: a cheque's three, or one reference.
    const PayMode::Mode mode = payMode();
    const QString caption = PayMode::referenceCaption(mode);
    m_chequePart->setVisible(mode == PayMode::Mode::Cheque);
    m_refLabel->setText(caption);
    m_refLabel->setVisible(!caption.isEmpty());
    m_reference->setVisible(!caption.isEmpty());
    m_reference->setPlaceholderText(mode == PayMode::Mode::Upi    ? QStringLiteral("12 digits")
                                    : mode == PayMode::Mode::Card ? QStringLiteral("4 digits")
                                                                  : QString());
}

bool FrmFeeDeposit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (watched == m_receiptNo && m_inShow) {
        lookUpReceipt();
        return true;
    }
    // Enter after the enrolment number loads the student and goes to his first amount.
    if (watched == m_enrol->lineEdit() || watched == m_enrol) {
        enrolTyped();
        for (const HeadRow& row : std::as_const(m_heads))
            if (row.box->isEnabled()) {
                row.box->setFocus(Qt::TabFocusReason);
                row.box->selectAll();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFeeDeposit::enrolTyped()
{
    const QString typed = NormalizeEnrolNo(m_enrol->currentText().trimmed());
    if (typed != m_enrol->currentText())
        m_enrol->setCurrentText(typed);
    if (!m_inShow && typed != m_loadedEnrol)
        studentChosen();
}

// ---- entry mode ----

void FrmFeeDeposit::loadSession()
{
    const QString session = m_session->currentText();
    const auto students = FeeDeposit::enrolNumbers(session);
    const auto heads = FeeDeposit::heads(session);
    const auto installments = FeeDeposit::installments(session);
    for (const Check& failed : {students.check(), heads.check(), installments.check()})
        if (failed) {
            showRefusal(this, *failed);
            return;
        }
    m_loading = true;
    {
        const QString enrol = m_enrol->currentText();
        const QSignalBlocker quiet(m_enrol);
        const QSignalBlocker quietTab(m_enrols);
        const QSignalBlocker quietInstallments(m_installment);
        m_enrol->clear();
        m_enrol->addItems(*students);
        m_enrol->setCurrentText(enrol);
        m_enrols->clear();
        m_enrols->addItems(*students);
        m_installment->clear();
        for (const FeeDeposit::Item& i : *installments)
            m_installment->addItem(i.text, i.id);
        const int last = m_installment->findData(m_breakupId);
        m_installment->setCurrentIndex(last >= 0 ? last : 0);
    }
    rebuildHeads(*heads);
    m_loading = false;
    m_show->setEnabled(true);
    installmentChosen();
    if (!m_inShow)
        m_enrol->setFocus();
}

void FrmFeeDeposit::rebuildHeads(const QList<FeeDeposit::Item>& heads)
{
    for (const HeadRow& row : std::as_const(m_heads)) {
        delete row.label;
        delete row.box;
    }
    m_heads.clear();
    QWidget* previous = m_receiptDate;
    for (int i = 0; i < heads.size(); ++i) {
        HeadRow row{heads[i].id, heads[i].text, new QLabel(heads[i].text, m_headArea),
                    named<QLineEdit>(m_headArea, headBoxName(i))};
        row.label->setObjectName(QStringLiteral("LblFeeHead_%1").arg(i));
        MakeAmountBox(row.box);
        row.box->setMaximumWidth(120);
        row.box->setProperty("feeheadid", row.headId);
        row.box->setEnabled(false);
        m_headGrid->addWidget(row.label, i, 0, Qt::AlignRight);
        m_headGrid->addWidget(row.box, i, 1);
        connect(row.box, &QLineEdit::textChanged, this, &FrmFeeDeposit::updateTotal);
        setTabOrder(previous, row.box);
        previous = row.box;
        m_heads.append(row);
    }
    // The rows stay together at the top; a long list of heads scrolls.
    for (int r = 0; r < m_headGrid->rowCount(); ++r)
        m_headGrid->setRowStretch(r, 0);
    m_headGrid->setRowStretch(int(heads.size()), 1);
    setTabOrder(previous, m_late);
    setTabOrder(m_late, m_payMode);
    setTabOrder(m_payMode, m_chequeNo);
    setTabOrder(m_chequeNo, m_bank);
    setTabOrder(m_bank, m_chequeDate);
    setTabOrder(m_chequeDate, m_reference);
    setTabOrder(m_reference, m_save);
    PaintForm(m_headArea);
}

void FrmFeeDeposit::installmentChosen()
{
    if (m_loading)
        return;
    m_breakupId = m_installment->currentData().toInt();
    loadAmounts();
    const auto logged = FeeDeposit::dueDate(m_session->currentText(), m_breakupId,
                                            m_enrol->currentText().trimmed());
    if (!passed(this, logged.check()))
        return;
    if (logged->has_value()) {
        const QSignalBlocker quiet(m_dueDate);
        m_dueDate->setDate(**logged);
    }
    workOutLateFee();
}

void FrmFeeDeposit::studentChosen()
{
    if (m_loading)
        return;
    const QString enrol = m_enrol->currentText().trimmed();
    loadAmounts();
    const auto logged = FeeDeposit::dueDate(m_session->currentText(), m_breakupId, enrol);
    if (!passed(this, logged.check()))
        return;
    if (logged->has_value()) {
        const QSignalBlocker quiet(m_dueDate);
        m_dueDate->setDate(**logged);
    }
    workOutLateFee();
    if (!enrol.isEmpty())
        m_enrols->setCurrentText(enrol);
    fillReceipts();
    fillDues();
}

void FrmFeeDeposit::loadAmounts()
{
    m_loadedEnrol = m_enrol->currentText().trimmed();
    showStudent();
    m_due.reset();
    for (const HeadRow& row : std::as_const(m_heads)) {
        row.box->clear();
        row.box->setEnabled(false);
    }
    m_seen.reset();
    const auto due = FeeDeposit::due(m_session->currentText(), m_loadedEnrol, m_breakupId);
    const auto last = FeeDeposit::lastReceipt(m_session->currentText(), m_breakupId, m_loadedEnrol);
    if (!passed(this, due.check()) || !passed(this, last.check()))
        return;
    m_due = *due;
    m_seen = FeeDeposit::Payment::Seen{*last};
    if (m_due) {
        for (const HeadRow& row : std::as_const(m_heads)) {
            const qint64 amount = m_due->amountOf(row.headId);
            row.box->setText(amountText(amount));
            row.box->setEnabled(amount > 0);
        }
    }
    // Without a due there is nothing to be late with.
    if (!m_due) {
        m_late->clear();
        m_lateWhy->clear();
        showLateFee(false);
    }
    updateTotal();
    proposeReceiptNo();
}

void FrmFeeDeposit::showStudent()
{
    const auto found = FeeDeposit::student(m_loadedEnrol);
    if (!passed(this, found.check()))
        return;
    const FeeDeposit::Student s = found->value_or(FeeDeposit::Student{});
    m_name->setText(s.name);
    m_father->setText(s.fatherName);
    m_class->setText(s.classSection);
    m_route->setText(s.route);
    m_pickup->setText(s.pickup);
    m_drop->setText(s.drop);
}

void FrmFeeDeposit::fillDues()
{
    m_dues->clear();
    if (m_loadedEnrol.isEmpty())
        return;
    const auto rows = FeeDeposit::outstanding(m_loadedEnrol);
    if (!passed(this, rows.check()))
        return;
    for (const FeeDeposit::Outstanding& d : *rows) {
        auto* item =
            new QTreeWidgetItem(m_dues, {d.session, d.installment, FeeWidgets::rupees(d.total)});
        item->setData(1, Qt::UserRole, d.breakupId);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void FrmFeeDeposit::proposeReceiptNo()
{
    const auto next = FeeDeposit::proposedReceiptNo();
    if (!passed(this, next.check()))
        return;
    m_receiptNo->setText(QString::number(*next));
    m_year->setCurrentText(QString::number(globals().FinancialYear));
}

void FrmFeeDeposit::workOutLateFee()
{
    if (m_inShow)
        return;
    FeeDeposit::LateFee late;
    if (m_due) {
        const auto reckoned =
            FeeDeposit::lateFee(m_session->currentText(), m_breakupId, m_loadedEnrol,
                                m_dueDate->date(), m_receiptDate->date());
        if (!passed(this, reckoned.check()))
            return;
        late = *reckoned;
    }
    m_late->setText(amountText(late.amount()));
    m_lateWhy->setText(late.why());
    showLateFee(late.amount() > 0);
    updateTotal();
}

void FrmFeeDeposit::showLateFee(bool shown)
{
    m_late->setEnabled(shown);
    m_late->setVisible(shown);
    m_lateLabel->setVisible(shown);
    m_lateWhy->setVisible(shown);
}

void FrmFeeDeposit::updateTotal()
{
    // A box that holds no amount leaves the total empty until it does.
    const auto total = FeeDeposit::typedTotal(payment());
    m_total->setText(total ? QString::number(*total) : QString());
    m_inWords->setText(total && *total > 0 ? AmountInWords(*total) + QStringLiteral("Only")
                                           : QString());
    if (!m_inShow)
        m_save->setEnabled(true);
}

FeeDeposit::Payment FrmFeeDeposit::payment() const
{
    FeeDeposit::Payment p;
    p.session = m_session->currentText();
    p.breakupId = m_breakupId;
    p.enrolNo = m_enrol->currentText().trimmed();
    for (const HeadRow& row : m_heads)
        p.amounts.append({row.headId, row.name, row.box->text(), row.box->objectName()});
    p.lateFee = m_late->text();
    p.mode = payMode();
    p.reference = m_reference->text();
    p.chequeNo = m_chequeNo->text();
    p.bank = m_bank->text();
    p.chequeDate = m_chequeDate->date();
    p.receiptDate = m_receiptDate->date();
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
    if (FeeDeposit::typedTotal(p) == 0) {
        Msg::box(QStringLiteral("Enter Details"), QStringLiteral("Incomplete Data"),
                 Msg::Icon::Information);
        clearForNext();
        return;
    }
    const auto stored = FeeDeposit::deposit(p);
    if (!stored) {
        showRefusal(this, stored.refusal());
        if (stored.refusal().title == QLatin1String(FeeDeposit::PaidMeanwhile))
            studentChosen(); // what is due now, after the other PC's receipt
        else
            showDueAgain(stored.refusal().field);
        return;
    }
    Msg::box(QStringLiteral("Fee Deposited"), QStringLiteral("Confirmed"));
    clearForNext();
    m_lastStored = Receipts::Key{stored->receiptNo, stored->year};
    m_receiptNo->setText(QString::number(stored->receiptNo));
    fillYears();
    m_year->setCurrentText(QString::number(stored->year));
    m_enrol->setFocus();
}

void FrmFeeDeposit::showDueAgain(const QString& field)
{
    // What is due now, which another PC may have lowered since it was shown.
    const auto due = FeeDeposit::due(m_session->currentText(), m_loadedEnrol, m_breakupId);
    if (!due)
        return;
    m_due = *due;
    for (const HeadRow& row : std::as_const(m_heads))
        if (row.box->objectName() == field)
            row.box->setText(amountText(m_due ? m_due->amountOf(row.headId) : 0));
}

void FrmFeeDeposit::emptyBankAndTransport()
{
    m_payMode->setCurrentIndex(0);
    m_reference->clear();
    m_chequeNo->clear();
    m_bank->clear();
    m_chequeDate->setDate(QDate::currentDate());
    m_route->clear();
    m_pickup->clear();
    m_drop->clear();
    m_late->clear();
    m_lateWhy->clear();
    showLateFee(false);
}

void FrmFeeDeposit::clearForNext()
{
    const QSignalBlocker quiet(m_enrol);
    m_enrol->setCurrentText(QString());
    m_loadedEnrol.clear();
    m_due.reset();
    emptyBankAndTransport();
    m_name->clear();
    m_father->clear();
    m_class->clear();
    m_exit->setText(QStringLiteral("E&xit"));
    m_cancel->setEnabled(false);
    m_receiptNo->clear();
    for (const HeadRow& row : std::as_const(m_heads)) {
        row.box->clear();
        row.box->setEnabled(false);
    }
    m_dues->clear();
    m_save->setEnabled(false);
}

void FrmFeeDeposit::searchChosen()
{
    const QString chosen = m_finder->enrolNo();
    m_searchPanel->hide();
    if (chosen.isEmpty())
        return;
    m_enrol->setCurrentText(chosen);
    studentChosen();
    m_enrol->setFocus();
}

// ---- show mode ----

void FrmFeeDeposit::enterShowMode()
{
    m_inShow = false;
    done();
    m_searchPanel->hide();
    m_receiptNo->setEnabled(true);
    m_receiptNo->clear();
    m_year->setEnabled(true);
    m_year->setCurrentText(QString::number(globals().FinancialYear));
    m_save->setEnabled(false);
    m_exit->setText(QStringLiteral("&Done"));
    m_cancel->setEnabled(true);
    m_inShow = true;
    m_tabs->setCurrentIndex(0);
    m_receiptNo->setFocus();
}

std::optional<int> FrmFeeDeposit::chosenYear() const
{
    bool ok = false;
    const int year = m_year->currentText().trimmed().toInt(&ok);
    return ok && year > 0 ? std::optional<int>(year) : std::nullopt;
}

void FrmFeeDeposit::lookUpReceipt()
{
    const QString typed = m_receiptNo->text().trimmed();
    if (typed.isEmpty())
        return;
    const qint64 no = Amount::leading(typed);
    const auto year = chosenYear();
    const auto found = Receipts::find({no, year.value_or(0)});
    if (!passed(this, found.check()))
        return;
    if (!found->has_value()) {
        showRefusal(this, Receipts::noSuchReceipt({}));
        leaveShowMode();
        return;
    }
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
    if (m_session->currentText() != r.session) {
        m_session->setCurrentText(r.session);
        loadSession();
    }
    m_shown = r;
    {
        const QSignalBlocker quiet(m_enrol);
        m_enrol->setCurrentText(r.enrolNo);
    }
    const QSignalBlocker quietInstallment(m_installment);
    m_installment->setCurrentIndex(m_installment->findData(r.breakupId));
    m_receiptDate->blockSignals(true);
    m_receiptDate->setDate(r.date);
    m_receiptDate->blockSignals(false);
    m_name->setText(r.name);
    m_father->setText(r.fatherName);
    m_class->setText(r.classSection);
    m_route->setText(r.route);
    m_pickup->setText(r.route.isEmpty() ? QString() : r.pickup);
    m_drop->setText(r.route.isEmpty() ? QString() : r.drop);
    const bool cheque = r.mode == PayMode::Mode::Cheque;
    m_payMode->setCurrentIndex(m_payMode->findData(int(r.mode)));
    m_reference->setText(PayMode::referenceCaption(r.mode).isEmpty() ? QString() : r.reference);
    m_chequeNo->setText(cheque ? r.chequeNo : QString());
    m_bank->setText(cheque ? r.bank : QString());
    m_chequeDate->setDate(cheque && r.chequeDate.isValid() ? r.chequeDate : QDate::currentDate());
    for (const HeadRow& row : std::as_const(m_heads)) {
        qint64 amount = 0;
        for (const Receipts::Paid& p : r.heads)
            if (p.headId == row.headId)
                amount += p.amount;
        row.box->setText(amountText(amount));
        row.box->setEnabled(false);
    }
    m_late->setText(amountText(r.lateFee));
    m_lateWhy->clear();
    showLateFee(r.lateFee > 0);
    updateTotal();
    LockFields(this);
    m_receiptNo->setEnabled(true);
    m_year->setEnabled(true);
    m_save->setEnabled(false);
    m_exit->setText(QStringLiteral("&Done"));
    m_cancel->setEnabled(true);
    m_exit->setFocus();
}

void FrmFeeDeposit::leaveShowMode()
{
    m_receiptNo->clear();
    m_shown.reset();
    m_inShow = false;
    m_exit->setText(QStringLiteral("E&xit"));
    m_show->setEnabled(true);
    m_cancel->setEnabled(false);
    done();
}

void FrmFeeDeposit::done()
{
    m_inShow = false;
    m_shown.reset();
    UnlockFields(this);
    m_session->setEnabled(true);
    m_enrol->setEnabled(true);
    clearForNext();
    m_receiptNo->setEnabled(false);
    m_year->setEnabled(false);
    loadSession();
}

void FrmFeeDeposit::cancelReceipt()
{
    if (!m_shown) {
        Msg::box(QStringLiteral("Show a receipt first, then cancel it"),
                 QStringLiteral("Incomplete Data"), Msg::Icon::Information);
        m_receiptNo->setFocus();
        return;
    }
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
        if (!reason)
            return;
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
    m_exit->setText(QStringLiteral("&Done"));
    m_show->setEnabled(true);
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    loadSession();
    m_receiptNo->setEnabled(true);
    m_year->setEnabled(true);
    m_receiptNo->setFocus();
}

void FrmFeeDeposit::print()
{
    QString proposed;
    int proposedYear = globals().FinancialYear;
    if (m_shown) {
        proposed = QString::number(m_shown->key.receiptNo);
        proposedYear = m_shown->key.year;
    } else if (m_lastStored) {
        proposed = QString::number(m_lastStored->receiptNo);
        proposedYear = m_lastStored->year;
    }
    const auto number = Msg::input(QStringLiteral("enter the ReceiptNo"), {}, proposed);
    if (!number || Amount::leading(*number) <= 0)
        return;
    const auto year =
        Msg::input(QStringLiteral("enter the Financial Year"), {}, QString::number(proposedYear));
    if (!year || Amount::leading(*year) <= 0)
        return;
    if (const Check refused = ReceiptsReport::print(
            {Amount::leading(*number), int(Amount::leading(*year))}))
        showRefusal(this, *refused);
}

void FrmFeeDeposit::fillYears()
{
    const auto years = Receipts::years(globals().FinancialYear);
    if (!passed(this, years.check()))
        return;
    const QString current = m_year->currentText();
    const QSignalBlocker quiet(m_year);
    m_year->clear();
    for (int y : *years)
        m_year->addItem(QString::number(y));
    m_year->setCurrentText(current.isEmpty() ? QString::number(globals().FinancialYear) : current);
    m_year->setEnabled(m_inShow);
}

// ---- deposits tab ----

void FrmFeeDeposit::fillReceipts()
{
    m_receipts->clear();
    const QString enrol = m_enrols->currentText().trimmed();
    if (enrol.isEmpty()) {
        if (m_tabs->currentIndex() == 1)
            Msg::box(QStringLiteral("Select an Enrolment Number"),
                     QStringLiteral("Incomplete Data"), Msg::Icon::Information);
        return;
    }
    std::optional<Receipts::Period> period;
    if (m_period->isChecked())
        period = Receipts::Period{m_from->date(), m_to->date()};
    const auto rows = Receipts::list(enrol, m_session->currentText(), period);
    if (!passed(this, rows.check()))
        return;
    for (const Receipts::Row& r : *rows) {
        const bool cheque = r.mode == PayMode::Mode::Cheque;
        auto* item = new QTreeWidgetItem(
            m_receipts,
            {DateText::toScreen(r.date), QString::number(r.key.receiptNo),
             QString::number(r.key.year), r.installment, FeeWidgets::rupees(r.total), r.session,
             cheque ? r.chequeNo : QString(), cheque ? r.bank : QString(),
             cheque ? DateText::toScreen(r.chequeDate) : QString(), PayMode::name(r.mode),
             PayMode::referenceCaption(r.mode).isEmpty() ? QString() : r.reference});
        item->setData(1, Qt::UserRole, r.key.receiptNo);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        if (r.cancelled)
            for (int c = 0; c < item->columnCount(); ++c)
                item->setForeground(c, CancelledRow);
    }
    const qint64 total = Receipts::validTotal(*rows);
    if (total == 0)
        return;
    auto* sum = new QTreeWidgetItem(
        m_receipts, {QStringLiteral("Total "), {}, {}, {}, FeeWidgets::rupees(total)});
    sum->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = sum->font(0);
    bold.setBold(true);
    for (int c : {0, 4}) {
        sum->setFont(c, bold);
        sum->setForeground(c, Qt::red);
    }
}
