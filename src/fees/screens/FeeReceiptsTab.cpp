/*
 * Lists a chosen student's receipts of a session, either all of them or those within a chosen
 * period. Cancelled receipts are coloured, and a total row adds up the receipts that stand.
 * setStudents fills the enrolment list and keeps the session that later lists use. showStudent,
 * the radio buttons and Show Details all call fill, which does the lookup. Choosing a number only
 * emits studentChosen, and double-clicking a receipt emits its number and year.
 */
#include "fees/screens/FeeReceiptsTab.h"

#include "core/DateText.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/Receipts.h"
#include "fees/screens/FeeWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Text colour for every column of a cancelled receipt. The lighter swatch in the legend beside the
// list stands for it.
const QColor CancelledRow(0xFF, 0x80, 0x00);
const QColor CancelledSwatch(0xFF, 0xC0, 0x80);

QStringList columnsOf(const Receipts::Row& r)
{
    // Cheque number, bank and cheque date show only for a cheque. The reference shows only for a
    // way of paying that has a reference caption.
    const bool cheque = r.mode == PayMode::Mode::Cheque;
    return {DateText::toScreen(r.date),
            QString::number(r.key.receiptNo),
            QString::number(r.key.year),
            r.installment,
            FeeWidgets::rupees(r.total),
            r.session,
            cheque ? r.chequeNo : QString(),
            cheque ? r.bank : QString(),
            cheque ? DateText::toScreen(r.chequeDate) : QString(),
            PayMode::name(r.mode),
            PayMode::referenceCaption(r.mode).isEmpty() ? QString() : r.reference};
}

void addTotal(QTreeWidget* list, qint64 total)
{
    // The total row stores no receipt number, so double-clicking it opens nothing.
    auto* sum = new QTreeWidgetItem(
        list, {QStringLiteral("Total "), {}, {}, {}, FeeWidgets::rupees(total)});
    sum->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = sum->font(0);
    bold.setBold(true);
    for (int c : {0, 4}) {
        sum->setFont(c, bold);
        sum->setForeground(c, Qt::red);
    }
}

} // namespace

FeeReceiptsTab::FeeReceiptsTab(QWidget* parent) : QWidget(parent)
{
    m_enrols = Named<QComboBox>(this, QStringLiteral("cmbEnrols"));
    // Editable so that a number can be typed. NoInsert keeps typed numbers out of the list.
    m_enrols->setEditable(true);
    m_enrols->setInsertPolicy(QComboBox::NoInsert);
    m_enrols->setMinimumContentsLength(16);
    m_all = Named<QRadioButton>(this, QStringLiteral("optAll"));
    m_all->setText(QStringLiteral("All"));
    m_all->setChecked(true);
    m_period = Named<QRadioButton>(this, QStringLiteral("optPeriod"));
    m_period->setText(QStringLiteral("During a Period"));
    m_periodFrame = Named<QGroupBox>(this, QStringLiteral("FramePeriod"));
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
    // Hidden until During a Period is chosen.
    m_periodFrame->hide();
    m_receipts = FeeWidgets::listView(
        this, QStringLiteral("lvwdetail"),
        {QStringLiteral("Receipt Date"), QStringLiteral("Receipt No"), QStringLiteral("Year"),
         QStringLiteral("Installment"), QStringLiteral("Amount"), QStringLiteral("Session"),
         QStringLiteral("Cheque No."), QStringLiteral("Bank Name"), QStringLiteral("Cheque Date"),
         QStringLiteral("Paid By"), QStringLiteral("Reference")});
    auto* swatch = new QLabel(this);
    SetTag(swatch, QStringLiteral("*"));
    swatch->setFixedSize(18, 14);
    swatch->setAutoFillBackground(true);
    swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(CancelledSwatch.name()));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Enrolment no."), this));
    top->addWidget(m_enrols);
    top->addWidget(m_all);
    top->addWidget(m_period);
    top->addStretch();
    top->addWidget(swatch);
    top->addWidget(new QLabel(QStringLiteral("Cancelled Receipts"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_periodFrame);
    layout->addWidget(m_receipts, 1);

    // Turning on All lists the receipts at once. Turning on During a Period only shows the dates
    // and waits for Show Details.
    connect(m_all, &QRadioButton::toggled, this, [this](bool on) {
        m_periodFrame->setVisible(!on);
        if (on)
            fill(true);
    });
    connect(details, &QPushButton::clicked, this, [this] { fill(true); });
    // The text is sent as it stands, untrimmed, unlike the text fill uses.
    connect(m_enrols, &QComboBox::activated, this,
            [this] { emit studentChosen(m_enrols->currentText()); });
    connect(m_receipts, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Only receipt rows carry a number on column 1. The year is read back from column 2's
        // text.
        const QVariant no = item->data(1, Qt::UserRole);
        if (no.isValid())
            emit receiptOpened(no.toLongLong(), item->text(2));
    });
}

void FeeReceiptsTab::setStudents(const QString& session, const QStringList& enrolNos)
{
    m_session = session;
    // The combo's signals stay quiet while its items are replaced. The receipts list is not
    // refilled here.
    const QSignalBlocker quiet(m_enrols);
    m_enrols->clear();
    m_enrols->addItems(enrolNos);
}

void FeeReceiptsTab::showStudent(const QString& enrolNo, bool askIfNone)
{
    // An empty number keeps whatever text the box already holds.
    if (!enrolNo.isEmpty())
        m_enrols->setCurrentText(enrolNo);
    fill(askIfNone);
}

void FeeReceiptsTab::fill(bool asked)
{
    m_receipts->clear();
    const QString enrol = m_enrols->currentText().trimmed();
    // With no number the list stays empty. The message appears only when the caller asks for it.
    if (enrol.isEmpty()) {
        if (asked)
            Msg::box(QStringLiteral("Select an Enrolment Number"),
                     QStringLiteral("Incomplete Data"), Msg::Icon::Information);
        return;
    }
    std::optional<Receipts::Period> period;
    // A period is passed only when During a Period is checked; otherwise every receipt of the
    // session is listed.
    if (m_period->isChecked())
        period = Receipts::Period{m_from->date(), m_to->date()};
    const auto rows = Receipts::list(enrol, m_session, period);
    if (!passed(this, rows.check()))
        return;
    for (const Receipts::Row& r : *rows) {
        auto* item = new QTreeWidgetItem(m_receipts, columnsOf(r));
        // The receipt number is kept on column 1 for the double-click handler.
        item->setData(1, Qt::UserRole, r.key.receiptNo);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        // Cancelled receipts stay in the list, coloured in every column.
        if (r.cancelled)
            for (int c = 0; c < item->columnCount(); ++c)
                item->setForeground(c, CancelledRow);
    }
    // validTotal leaves cancelled receipts out. When the receipts that stand add up to zero, as
    // with no rows or only cancelled ones, no total row is added.
    if (const qint64 total = Receipts::validTotal(*rows))
        addTotal(m_receipts, total);
}
