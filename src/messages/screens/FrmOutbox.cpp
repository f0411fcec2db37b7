/*
 * The outbox screen lists messages from Outbox::rows under a state, channel and queued-date
 * filter. From it the user can start a send or put chosen rows back in the queue. It drives and
 * watches the program's single OutboxRun: the progress and finished signals update a bar, the Send
 * Now button and the count label. m_ids holds the message id of each grid row in order, so a
 * selection maps back to ids. showRows rebuilds the grid and m_ids together, and runs again
 * whenever a data change names the outbox table.
 */
#include "messages/screens/FrmOutbox.h"

#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "messages/OutboxRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace
{

const QString Title = QStringLiteral("Outbox");
// The format for the Queued and Last Try columns.
const QString Shown = QStringLiteral("dd/MM/yyyy HH:mm");

QDateEdit* dateBox(QWidget* parent, const QString& name, const QDate& date)
{
    auto* box = new QDateEdit(date, parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

QTableWidgetItem* cell(const QString& text)
{
    return new QTableWidgetItem(text);
}

// A message that was never tried has an invalid time and shows an empty cell.
QString when(const QDateTime& t)
{
    return t.isValid() ? t.toString(Shown) : QString();
}

} // namespace

FrmOutbox::FrmOutbox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmOutbox"));
    setWindowTitle(Title);

    const QDate today = QDate::currentDate();
    m_state = Named<QComboBox>(this, QStringLiteral("CmbState"));
    // "All" carries no item data; filter() recognises it by index 0.
    m_state->addItem(QStringLiteral("All"));
    for (const auto s : {Outbox::State::Queued, Outbox::State::Sending, Outbox::State::Sent,
                         Outbox::State::Failed})
        m_state->addItem(Outbox::stateText(s), int(s));
    m_channel = Named<QComboBox>(this, QStringLiteral("CmbChannel"));
    m_channel->addItem(QStringLiteral("All"));
    for (const auto c : {Outbox::Channel::Mail, Outbox::Channel::Sms})
        m_channel->addItem(Outbox::channelText(c), int(c));
    m_useDates = new QCheckBox(QStringLiteral("&Queued"), this);
    m_useDates->setObjectName(QStringLiteral("ChkDates"));
    // On by default, with a span of 30 days ending today, so the first list covers the last month.
    m_useDates->setChecked(true);
    m_from = dateBox(this, QStringLiteral("DtFrom"), today.addDays(-30));
    m_to = dateBox(this, QStringLiteral("DtTo"), today);
    auto* show = NamedButton(this, QStringLiteral("CmdShow"), QStringLiteral("&Show"));

    // Nine columns, matching the nine texts in showRows; columns 3, 5, 6 and 8 are styled there by
    // position.
    m_grid = new QTableWidget(0, 9, this);
    m_grid->setObjectName(QStringLiteral("GrdOutbox"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Queued"), QStringLiteral("By"), QStringLiteral("To"),
         QStringLiteral("About"), QStringLiteral("Enrolment No."), QStringLiteral("State"),
         QStringLiteral("Tries"), QStringLiteral("Last Try"), QStringLiteral("Reason")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets Resend take several rows at once.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab moves focus out of the grid rather than from cell to cell.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_count = ValueLabel(this, QStringLiteral("LblCount"), 200);
    m_progress = Named<QProgressBar>(this, QStringLiteral("PrgSending"));
    // Shown only while results of a run are still to come; see progress().
    m_progress->setVisible(false);
    m_send = NamedButton(this, QStringLiteral("CmdSend"), QStringLiteral("Send &Now"));
    m_send->setToolTip(QStringLiteral("Send every queued message"));
    auto* again = NamedButton(this, QStringLiteral("CmdResend"), QStringLiteral("&Resend"));
    again->setToolTip(QStringLiteral("Send the chosen messages again"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("State"), this));
    filters->addWidget(m_state);
    filters->addWidget(new QLabel(QStringLiteral("By"), this));
    filters->addWidget(m_channel);
    filters->addSpacing(12);
    filters->addWidget(m_useDates);
    filters->addWidget(new QLabel(QStringLiteral("From"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("To"), this));
    filters->addWidget(m_to);
    filters->addStretch();
    filters->addWidget(show);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ButtonRow({m_send, again, exit}, {m_count, m_progress}));

    // With the box unchecked, filter() leaves both date bounds invalid, so no date bound applies.
    connect(m_useDates, &QCheckBox::toggled, this, [this](bool on) {
        m_from->setEnabled(on);
        m_to->setEnabled(on);
    });
    // activated fires on a user's pick, so choosing a state or a channel refreshes the list at
    // once; date changes wait for Show.
    for (QComboBox* box : {m_state, m_channel})
        connect(box, &QComboBox::activated, this, &FrmOutbox::showRows);
    connect(show, &QPushButton::clicked, this, &FrmOutbox::showRows);
    connect(m_send, &QPushButton::clicked, this, &FrmOutbox::sendNow);
    connect(again, &QPushButton::clicked, this, &FrmOutbox::resend);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // These signals come from the one program run, whichever screen started it.
    OutboxRun& run = OutboxRun::program();
    connect(&run, &OutboxRun::progress, this, &FrmOutbox::progress);
    connect(&run, &OutboxRun::finished, this, &FrmOutbox::finished);
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmOutbox::dataChanged);
    ScreenHabits::install(this, ScreenHabits::EnterAsTab);

    PaintForm(this);
    resize(1000, 520);
    showRows();
}

Outbox::Filter FrmOutbox::filter() const
{
    Outbox::Filter f;
    // Index 0 is "All", which leaves the optional empty.
    if (m_state->currentIndex() > 0)
        f.state = Outbox::State(m_state->currentData().toInt());
    if (m_channel->currentIndex() > 0)
        f.channel = Outbox::Channel(m_channel->currentData().toInt());
    if (m_useDates->isChecked()) {
        f.from = m_from->date();
        f.to = m_to->date();
    }
    return f;
}

void FrmOutbox::showRows()
{
    const auto rows = Outbox::rows(filter());
    // The grid and m_ids are cleared before the check, so a refusal leaves an empty grid and no
    // stale ids.
    m_grid->setRowCount(0);
    m_ids.clear();
    if (!rows) {
        m_count->clear();
        showRefusal(this, rows.refusal());
        return;
    }
    m_grid->setRowCount(int(rows->size()));
    int failed = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const Outbox::Row& r = rows->at(i);
        m_ids << r.id;
        // For example, about "Receipt 12/2026" with the attachment "r.pdf" shows as "Receipt
        // 12/2026 (r.pdf)".
        const QString about =
            r.attachName.isEmpty() ? r.about : QStringLiteral("%1 (%2)").arg(r.about, r.attachName);
        const QStringList texts{when(r.queuedAt),
                                Outbox::channelText(r.channel),
                                r.recipient,
                                about,
                                r.enrolNo,
                                Outbox::stateText(r.state),
                                QString::number(r.tries),
                                when(r.triedAt),
                                r.reason};
        for (int c = 0; c < texts.size(); ++c)
            m_grid->setItem(i, c, cell(texts.at(c)));
        // The About tooltip shows the body for an SMS and the subject for a mail.
        m_grid->item(i, 3)->setToolTip(r.channel == Outbox::Channel::Sms ? r.body : r.subject);
        m_grid->item(i, 8)->setToolTip(r.reason);
        m_grid->item(i, 6)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (r.state == Outbox::State::Failed) {
            ++failed;
            m_grid->item(i, 5)->setForeground(Qt::darkRed);
        }
    }
    m_grid->resizeColumnsToContents();
    // The failed count covers only the rows that the filter shows.
    m_count->setText(QStringLiteral("%1 message(s), %2 failed").arg(rows->size()).arg(failed));
}

QList<qint64> FrmOutbox::chosenIds() const
{
    // A set, so that each selected row counts once and the ids come in grid order.
    std::set<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.insert(index.row());
    QList<qint64> ids;
    for (const int row : rows)
        if (row < m_ids.size())
            ids << m_ids.at(row);
    return ids;
}

void FrmOutbox::sendNow()
{
    OutboxRun& run = OutboxRun::program();
    if (run.running())
        return;
    if (!passed(this, run.start()))
        return;
    // start() gives no refusal both when it ran and when it claimed nothing; running() tells the
    // two apart.
    if (!run.running())
        Msg::box(QStringLiteral("Nothing is waiting to be sent."), Title, Msg::Icon::Information);
}

void FrmOutbox::resend()
{
    const QList<qint64> ids = chosenIds();
    if (ids.isEmpty()) {
        Msg::box(QStringLiteral("Choose the messages to send again."), Title,
                 Msg::Icon::Information);
        m_grid->setFocus();
        return;
    }
    if (Msg::box(QStringLiteral("Send the %1 chosen message(s) again?").arg(ids.size()), Title,
                 Msg::Icon::Question, Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    // Put back in the queue first. If a run is already going, these wait for the next one, which
    // ended() starts only in automatic mode.
    if (!passed(this, Outbox::resend(ids)))
        return;
    OutboxRun& run = OutboxRun::program();
    if (!run.running())
        passed(this, run.start());
}

void FrmOutbox::progress(int done, int total)
{
    // For example, progress(0, 4) shows "Sending 0 of 4" and disables Send Now, while progress(4,
    // 4) hides the bar and enables the button again.
    m_progress->setVisible(done < total);
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_progress->setFormat(QStringLiteral("Sending %v of %m"));
    m_send->setEnabled(done >= total);
}

void FrmOutbox::finished(int sent, int failed, const QString& fault)
{
    m_progress->setVisible(false);
    m_send->setEnabled(true);
    // The run's tally replaces the row count until the next showRows; fault holds the first
    // refusal met while writing results.
    m_count->setText(QStringLiteral("%1 sent, %2 failed").arg(sent).arg(failed));
    if (!fault.isEmpty())
        Msg::box(fault, Title, Msg::Icon::Critical);
}

void FrmOutbox::dataChanged(const QStringList& tables)
{
    // A rebuild also clears the current selection.
    if (tables.contains(QStringLiteral("outbox")))
        showRows();
}
