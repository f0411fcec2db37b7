/*
 * Builds the audit log screen with its filter widgets and an eight-column read-only grid, then
 * fills the user list and the rows at once. filter() turns the widgets' state into one
 * AuditLog::Filter. showRows and print both use that filter, so the grid and the printed report
 * follow the same choices. fillUsers keeps the chosen user across a refill. dataChanged refills
 * both the users and the rows when a change names one of the tables it watches. When AuditLog
 * refuses, the reason is shown and the grid or the user list is left as it was.
 */
#include "tools/screens/FrmAuditLog.h"

#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "tools/AuditLogReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace
{

// The pickers read day first, the same order in which showRows writes the When column, and open a
// calendar on demand.
QDateEdit* dateBox(QWidget* parent, const QString& name, const QDate& date)
{
    auto* box = new QDateEdit(date, parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

// Grid cells are plain read-only text; number cells are aligned right so the digits of receipts
// and amounts line up.
QTableWidgetItem* cell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

FrmAuditLog::FrmAuditLog(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAuditLog"));
    setWindowTitle(QStringLiteral("Audit Log"));

    const QDate today = QDate::currentDate();
    m_useDates = new QCheckBox(QStringLiteral("&Dates"), this);
    m_useDates->setObjectName(QStringLiteral("ChkDates"));
    m_useDates->setChecked(true);
    // The period starts on the first day of the current month and ends today.
    m_from = dateBox(this, QStringLiteral("DTPicker1"), QDate(today.year(), today.month(), 1));
    m_to = dateBox(this, QStringLiteral("DTPicker2"), today);
    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("CmbUser"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("CmbKind"));
    // The empty first entry is the one selected at start, so the kind's text in filter() is empty
    // until the user picks a kind.
    m_kind->addItem(QString());
    m_kind->addItems(AuditLog::kinds());
    // Eight columns, matching the eight setItem calls in showRows; adding or removing one means
    // changing both.
    m_grid = new QTableWidget(0, 8, this);
    m_grid->setObjectName(QStringLiteral("GrdLog"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("When"), QStringLiteral("User"),
                                       QStringLiteral("Computer"), QStringLiteral("What"),
                                       QStringLiteral("Receipt"), QStringLiteral("Enrolment No."),
                                       QStringLiteral("Amount"), QStringLiteral("Details")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the grid for the next widget instead of walking its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LblCount"));
    auto* show = NamedButton(this, QStringLiteral("CmdShow"), QStringLiteral("&Show"));
    auto* print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    print->setToolTip(QStringLiteral("Print Report"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(m_useDates);
    filters->addWidget(new QLabel(QStringLiteral("From"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("To"), this));
    filters->addWidget(m_to);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("User"), this));
    filters->addWidget(m_user, 1);
    filters->addWidget(new QLabel(QStringLiteral("What"), this));
    filters->addWidget(m_kind, 1);
    filters->addWidget(show);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_count);
    commands->addStretch();
    commands->addWidget(print);
    commands->addWidget(exit);
    auto* grid = new QGridLayout(this);
    grid->addLayout(filters, 0, 0);
    grid->addWidget(m_grid, 1, 0);
    grid->addLayout(commands, 2, 0);

    // Unchecking Dates only disables the pickers and keeps their dates; filter() is what leaves
    // the period out.
    connect(m_useDates, &QCheckBox::toggled, this, [this](bool on) {
        m_from->setEnabled(on);
        m_to->setEnabled(on);
    });
    connect(show, &QPushButton::clicked, this, &FrmAuditLog::showRows);
    connect(print, &QPushButton::clicked, this, &FrmAuditLog::print);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // Changes from every screen arrive here; dataChanged decides whether this one refreshes.
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmAuditLog::dataChanged);
    ScreenHabits::install(this, ScreenHabits::EnterAsTab);

    PaintForm(this);
    resize(1000, 560);
    // The users are filled first because showRows reads the user box through filter().
    fillUsers();
    showRows();
}

AuditLog::Filter FrmAuditLog::filter() const
{
    AuditLog::Filter f;
    // With Dates unchecked, from and to keep Filter's own defaults.
    if (m_useDates->isChecked()) {
        f.from = m_from->date();
        f.to = m_to->date();
    }
    // The empty entry of either box gives an empty text here.
    f.user = m_user->currentText();
    f.kind = m_kind->currentText();
    return f;
}

void FrmAuditLog::fillUsers()
{
    const auto users = AuditLog::users();
    if (!users) {
        showRefusal(this, users.refusal());
        return;
    }
    // The choice is kept by its text, because clear() drops it. findText gives -1 when that user
    // is no longer listed, and max(0, -1) falls back to the empty first entry.
    const QString chosen = m_user->currentText();
    m_user->clear();
    m_user->addItem(QString());
    m_user->addItems(*users);
    m_user->setCurrentIndex(std::max(0, m_user->findText(chosen)));
}

void FrmAuditLog::showRows()
{
    const auto rows = AuditLog::rows(filter());
    if (!rows) {
        showRefusal(this, rows.refusal());
        return;
    }
    // Going to zero first drops every old row, so the new rows start empty whatever the previous
    // filter listed.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows->size()));
    for (int i = 0; i < rows->size(); ++i) {
        const AuditLog::Row& r = rows->at(i);
        // The stored time is read year first and shown day first; a text not in the stored form
        // gives an invalid QDateTime and so an empty cell.
        const QDateTime when = QDateTime::fromString(r.when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        m_grid->setItem(i, 0, cell(when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
        m_grid->setItem(i, 1, cell(r.user));
        m_grid->setItem(i, 2, cell(r.host));
        m_grid->setItem(i, 3, cell(r.entry.kind));
        // A receipt number of zero leaves the cell empty; any other number is joined to its year,
        // e.g. 15 and 2003 give "15/2003".
        m_grid->setItem(i, 4,
                        cell(r.entry.receiptNo
                                 ? QStringLiteral("%1/%2").arg(r.entry.receiptNo).arg(r.entry.year)
                                 : QString(),
                             true));
        m_grid->setItem(i, 5, cell(r.entry.enrolNo));
        m_grid->setItem(i, 6, cell(QString::number(r.entry.amount), true));
        m_grid->setItem(i, 7, cell(r.entry.details));
    }
    m_grid->resizeColumnsToContents();
    // The count is of the rows now in the grid, e.g. "0 operation(s)" when nothing matches.
    m_count->setText(QStringLiteral("%1 operation(s)").arg(rows->size()));
}

void FrmAuditLog::print()
{
    // The report gets the filter as the widgets stand now. It prints what Show would list, even
    // when the filters were changed without pressing Show.
    CryRep& rep = PrepareReport();
    AuditLogReport::prepare(rep, globals().AppFolder, filter());
    rep.setAction(CryRep::Action::Run);
}

// Operations stored on any screen show here at once.
void FrmAuditLog::dataChanged(const QStringList& tables)
{
    // Table names are compared without regard to case. A change that names none of these tables
    // leaves the screen as it is.
    static const QStringList logged{QStringLiteral("auditlog"),      QStringLiteral("feemast"),
                                    QStringLiteral("duemast"),       QStringLiteral("classfee"),
                                    QStringLiteral("exemptschmast"), QStringLiteral("exemptfee"),
                                    QStringLiteral("studentmaster")};
    if (std::none_of(tables.begin(), tables.end(),
                     [](const QString& t) { return logged.contains(t, Qt::CaseInsensitive); }))
        return;
    // The users are refilled too, so a user whose first operation has just been stored can be
    // chosen.
    fillUsers();
    showRows();
}
