/*
 * Lists, for the chosen session, installment and class, the students who still owe, and hands that
 * same set of notices to printing, to saving one PDF per student or to queuing messages in the
 * outbox. Every action goes through prepared(), which rebuilds the batch and the school's sender
 * details from the current choice, so no action works from the list as it was last shown.
 * refresh() fills the tree and enables the four action buttons only when the batch has notices.
 * loadSession() refills the installment and class lists and then refreshes. Data-change events
 * call one or the other, depending on which tables changed.
 */
#include "fees/screens/FrmDueNotices.h"

#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/DueNoticePages.h"
#include "fees/FeeDeposit.h"
#include "fees/screens/FeeWidgets.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

const QString Title = QStringLiteral("Due Notices");

} // namespace

FrmDueNotices::FrmDueNotices(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDueNotices"));
    setWindowTitle(Title);

    m_session = FeeWidgets::sessionList(this, QStringLiteral("CmbSession"));
    m_installment = new QComboBox(this);
    m_installment->setObjectName(QStringLiteral("CmbInstalment"));
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("CmbClass"));
    m_asOf = FeeWidgets::dateBox(this, QStringLiteral("DtNotice"));
    m_lastDate = FeeWidgets::dateBox(this, QStringLiteral("DtLastDate"));
    // The last date starts from a default derived from the notice date; after that, the
    // dateChanged handler below keeps the gap between the two dates.
    m_lastDate->setDate(DueNotices::defaultLastDate(m_asOf->date()));
    m_list = FeeWidgets::listView(this, QStringLiteral("LvwNotices"),
                                  {QStringLiteral("Enrolment No."), QStringLiteral("Name"),
                                   QStringLiteral("Class"), QStringLiteral("Due"),
                                   QStringLiteral("Late Fee"), QStringLiteral("Total")});
    m_summary = ValueLabel(this, QStringLiteral("LblSummary"), 200);
    m_upi = ValueLabel(this, QStringLiteral("LblUpi"), 200);
    m_upi->setWordWrap(true);
    m_folder = TextBox(this, QStringLiteral("TxtFolder"));
    // Saving one file per student writes into this folder, which starts as the user's home
    // directory.
    m_folder->setText(QDir::homePath());
    auto* browse = NamedButton(this, QStringLiteral("CmdBrowse"), QStringLiteral("..."));
    // The button is only as wide as its "..." text plus 24 pixels.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(browse->text()) + 24);
    m_print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    m_saveEach =
        NamedButton(this, QStringLiteral("CmdSaveEach"), QStringLiteral("Save &Each as PDF"));
    m_mailEach = NamedButton(this, QStringLiteral("CmdMailEach"), QStringLiteral("Mai&l Each"));
    m_mailEach->setToolTip(
        QStringLiteral("Each notice as a PDF to the parent's e-mail, through the outbox"));
    m_smsEach = NamedButton(this, QStringLiteral("CmdSmsEach"), QStringLiteral("S&MS Each"));
    m_smsEach->setToolTip(
        QStringLiteral("The due reminder to the parent's phone, through the outbox"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto* folder = new QWidget(this);
    folder->setLayout(folderRow);
    // With no margins, the folder box lines up with the other fields of the grid it is placed in.
    folderRow->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FieldGrid(this,
                                {{QStringLiteral("Session"), m_session},
                                 {QStringLiteral("Installment"), m_installment},
                                 {QStringLiteral("Class"), m_class},
                                 {QStringLiteral("Late Fee To"), m_asOf},
                                 {QStringLiteral("Last Date"), m_lastDate}},
                                3));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_summary);
    layout->addWidget(m_upi);
    layout->addLayout(FieldGrid(this, {{QStringLiteral("Folder for Each"), folder}}, 1));
    layout->addLayout(ButtonRow({m_print, m_saveEach, m_mailEach, m_smsEach, exit}));

    // activated fires only when the user picks an item, so the refills in loadSession() never
    // re-enter these handlers.
    connect(m_session, &QComboBox::activated, this, &FrmDueNotices::loadSession);
    for (QComboBox* box : {m_installment, m_class})
        connect(box, &QComboBox::activated, this, &FrmDueNotices::refresh);
    // The last date keeps its distance from the notice's date.
    connect(m_asOf, &QDateEdit::dateChanged, this,
            [this, before = m_asOf->date()](const QDate& date) mutable {
                // before holds the previous notice date, updated on each change. Example: notice
                // date 10 Jan, last date 20 Jan; the notice date moves to 12 Jan, daysTo gives 2,
                // and the last date becomes 22 Jan. Changing only the last date triggers no
                // refresh; prepared() reads it at each action.
                m_lastDate->setDate(m_lastDate->date().addDays(before.daysTo(date)));
                before = date;
                // The late fee runs up to this date, so the list is rebuilt.
                refresh();
            });
    connect(browse, &QPushButton::clicked, this, &FrmDueNotices::browseFolder);
    connect(m_print, &QPushButton::clicked, this, &FrmDueNotices::print);
    connect(m_saveEach, &QPushButton::clicked, this, &FrmDueNotices::saveEach);
    connect(m_mailEach, &QPushButton::clicked, this,
            [this] { sendEach(DueNoticeMessages::Way::Mail); });
    connect(m_smsEach, &QPushButton::clicked, this,
            [this] { sendEach(DueNoticeMessages::Way::Sms); });
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmDueNotices::dataChanged);
    ScreenHabits::install(this, ScreenHabits::EnterAsTab);

    PaintForm(this);
    loadSession();
    resize(720, 520);
}

void FrmDueNotices::dataChanged(const QStringList& tables)
{
    // Installments and classes decide what the combos hold, so they are rebuilt, and loadSession()
    // ends in a refresh.
    if (tables.contains(QStringLiteral("feebreakup")) ||
        tables.contains(QStringLiteral("classsection"))) {
        loadSession();
        return;
    }
    // The other tables change only who owes and how much. The first match refreshes once and
    // stops.
    for (const char* table : {"duemast", "duedtl", "feemast", "feeheads", "duegenlog",
                              "studentmaster", "studentdetail", "generaladmn", "libdtl"})
        if (tables.contains(QLatin1String(table))) {
            refresh();
            return;
        }
}

void FrmDueNotices::loadSession()
{
    const auto installments = FeeDeposit::installments(m_session->currentText());
    if (!installments) {
        // On a refusal the combos and the list stay as they were.
        showRefusal(this, installments.refusal());
        return;
    }
    {
        // Both combos stay silent while they are cleared and refilled; a single refresh() runs
        // after the block.
        const QSignalBlocker quietInstallments(m_installment);
        const QSignalBlocker quietClasses(m_class);
        const QString installment = m_installment->currentText();
        m_installment->clear();
        for (const FeeDeposit::Item& i : *installments)
            m_installment->addItem(i.text);
        // The previous installment stays chosen if the new list still holds its text; otherwise
        // findText gives -1 and the first item is chosen.
        m_installment->setCurrentIndex(std::max(0, m_installment->findText(installment)));
        const QString cls = m_class->currentText();
        FillClassCombo(m_class);
        // "All Classes" sits at index 0. choice() turns that index into an empty class.
        m_class->insertItem(0, QStringLiteral("All Classes"));
        m_class->setCurrentIndex(std::max(0, m_class->findText(cls)));
    }
    refresh();
}

DueNotices::Choice FrmDueNotices::choice() const
{
    // A class index of 0 ("All Classes") or -1 (nothing chosen) sends an empty class.
    return {m_session->currentText(), m_installment->currentText(),
            m_class->currentIndex() > 0 ? m_class->currentText() : QString(), m_asOf->date(),
            m_lastDate->date()};
}

void FrmDueNotices::refresh()
{
    // The list is cleared and every action is disabled first, so any early return below leaves
    // nothing to act on.
    m_list->clear();
    m_summary->clear();
    for (QPushButton* b : {m_print, m_saveEach, m_mailEach, m_smsEach})
        b->setEnabled(false);
    // An empty installment text means loadSession() found no installments to fill the combo with.
    if (m_installment->currentText().isEmpty()) {
        m_summary->setText(QStringLiteral("The session has no installments."));
        return;
    }
    const auto ready = prepared();
    if (!ready)
        return;
    const auto& [batch, sender] = *ready;
    qint64 total = 0;
    for (const DueNotices::Notice& n : batch.notices) {
        auto* row = new QTreeWidgetItem(
            m_list, {n.enrolNo, n.name, n.classSection, FeeWidgets::rupees(n.owed()),
                     FeeWidgets::rupees(n.late.amount()), FeeWidgets::rupees(n.total())});
        // Columns 3 to 5 hold the rupee amounts: due, late fee and total.
        for (int column : {3, 4, 5})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        total += n.total();
    }
    // Example: one notice reads "1 notice, Rs. ..."; three read "3 notices, Rs. ...", with the sum
    // of every notice's total.
    m_summary->setText(batch.notices.isEmpty()
                           ? QStringLiteral("Nobody owes anything of this installment.")
                           : QStringLiteral("%1 notice%2, Rs. %3 in all")
                                 .arg(batch.notices.size())
                                 .arg(batch.notices.size() == 1 ? QString() : QStringLiteral("s"))
                                 .arg(FeeWidgets::rupees(total)));
    // Whether notices carry a payment code depends only on sender.upiId being set.
    m_upi->setText(sender.upiId ? QStringLiteral("Each notice carries a UPI code to pay %1 (%2).")
                                      .arg(*sender.upiId, sender.upiName)
                                : QStringLiteral("No UPI code: the school's UPI ID is not set in "
                                                 "Administrative Details."));
    for (QPushButton* b : {m_print, m_saveEach, m_mailEach, m_smsEach})
        b->setEnabled(!batch.notices.isEmpty());
}

std::optional<std::pair<DueNotices::Batch, DueNotices::Sender>> FrmDueNotices::prepared()
{
    // The batch is made first. The sender is fetched only if the batch succeeds, and either
    // refusal is shown before nullopt is returned.
    const auto batch = DueNotices::make(choice());
    if (!batch) {
        showRefusal(this, batch.refusal());
        return std::nullopt;
    }
    const auto sender = DueNotices::sender();
    if (!sender) {
        showRefusal(this, sender.refusal());
        return std::nullopt;
    }
    return std::pair(*batch, *sender);
}

void FrmDueNotices::print()
{
    // The batch is built again instead of being read from the list, so printing reflects the data
    // as it is now.
    const auto ready = prepared();
    if (!ready)
        return;
    const auto& [batch, sender] = *ready;
    // print() is public and rebuilds the batch, so it can find nobody owing even though the button
    // was enabled.
    if (batch.notices.isEmpty()) {
        Msg::box(QStringLiteral("Nobody owes anything of this installment."), Title,
                 Msg::Icon::Information);
        return;
    }
    CryRep& rep = PrepareReport();
    rep.setWindowTitle(Title);
    rep.setWindowState(CryRep::WindowState::Maximised);
    PageModel pages;
    {
        const WaitCursor busy; // a whole school's notices take a few seconds
        pages = DueNoticePages::sheets(batch, sender);
    }
    // The pages are built under the wait cursor and then moved into the report window.
    rep.present(std::move(pages));
}

void FrmDueNotices::browseFolder()
{
    // The dialog opens at the folder now typed and returns an empty string on cancel, so a cancel
    // keeps the field as it is.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Folder for the notices"), m_folder->text());
    if (!chosen.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(chosen));
}

void FrmDueNotices::saveEach()
{
    const auto ready = prepared();
    if (!ready)
        return;
    const auto& [batch, sender] = *ready;
    // Unlike print(), an empty batch ends here without a message.
    if (batch.notices.isEmpty())
        return;
    QProgressDialog progress(QStringLiteral("Saving the notices..."), QStringLiteral("Stop"), 0,
                             int(batch.notices.size()), this);
    progress.setWindowTitle(Title);
    // The dialog counts from 0 to the number of notices and appears only when saving takes longer
    // than 500 ms.
    progress.setMinimumDuration(500);
    const auto written =
        DueNoticePages::writeFolder(batch, sender, m_folder->text().trimmed(), [&](int done) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    // The dialog is hidden before any message box appears over it.
    progress.reset();
    if (!written) {
        // The refusal is rebuilt with TxtFolder as its field, keeping its message, title and icon.
        showRefusal(this, Refusal{QStringLiteral("TxtFolder"), written.refusal().message,
                                  written.refusal().title, written.refusal().icon});
        return;
    }
    // After Stop, the count saved can be lower than the number of notices.
    Msg::box(QStringLiteral("%1 of %2 notices were saved in %3.")
                 .arg(written->size())
                 .arg(batch.notices.size())
                 .arg(QDir::toNativeSeparators(m_folder->text().trimmed())),
             Title, Msg::Icon::Information);
}

void FrmDueNotices::sendEach(DueNoticeMessages::Way way)
{
    const auto ready = prepared();
    if (!ready)
        return;
    const auto& [batch, sender] = *ready;
    if (batch.notices.isEmpty())
        return;
    const bool mail = way == DueNoticeMessages::Way::Mail;
    // Queuing reaches parents, so it waits for a Yes.
    if (Msg::box(QStringLiteral("Send the %1 notice(s) to the parents by %2?")
                     .arg(batch.notices.size())
                     .arg(mail ? QStringLiteral("e-mail, each with its notice as a PDF")
                               : QStringLiteral("SMS")),
                 Title, Msg::Icon::Question, Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    // A null cancel text makes QProgressDialog show no cancel button, so queuing cannot be stopped
    // part-way.
    QProgressDialog progress(QStringLiteral("Putting the notices in the outbox..."), QString(), 0,
                             int(batch.notices.size()), this);
    progress.setWindowTitle(Title);
    progress.setMinimumDuration(500);
    // The current date and time go to the queue with the batch.
    const auto queued = DueNoticeMessages::queue(batch, sender, way, QDateTime::currentDateTime(),
                                                 [&](int done) { progress.setValue(done); });
    progress.reset();
    if (!queued) {
        showRefusal(this, queued.refusal());
        return;
    }
    QString text = QStringLiteral("%1 notice(s) are in the outbox.").arg(queued->queued);
    // The line about students with no e-mail address or phone on record is added only when there
    // are some.
    if (queued->unreachable)
        text += QStringLiteral("\n%1 student(s) have no parent's %2 on record.")
                    .arg(queued->unreachable)
                    .arg(mail ? QStringLiteral("e-mail address") : QStringLiteral("phone"));
    Msg::box(text, Title, Msg::Icon::Information);
}
