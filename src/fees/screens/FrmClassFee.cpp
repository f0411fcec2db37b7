/*
 * Allots fee amounts for one session to combinations of installment, class and fee head. The Allot
 * Fees tab edits a working copy of the rows, m_rows, which Add, Remove and header sorting change
 * and which Save writes back. The View Allotment tab filters, sorts and totals the rows as last
 * loaded, m_structure.rows. When Add reports clashes, an overwrite panel replaces the tabs until
 * the user chooses which clashes to apply. Changes to fee heads, breakups or classes made
 * elsewhere reload the session, keeping unsaved rows whose installment, class and head still
 * exist.
 */
#include "fees/screens/FrmClassFee.h"

#include "core/DataEvents.h"
#include "core/screens/AmountBox.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/KeyActions.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// Column indexes of the clash grid; ClashCols, the last entry, is their count.
enum ClashCol { Installment, Class, Head, OldFee, NewFee, OverWrite, ClashCols };

// Caption of each filter's first entry, which carries id 0 and so lets every row through.
const QString All = QStringLiteral("ALL");

QListWidget* multiList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // MultiSelection toggles each clicked item without clearing the others, so several
    // installments, classes or heads can be chosen together.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    return list;
}

void fillList(QListWidget* list, const QList<FeeAllotment::Item>& items)
{
    list->clear();
    for (const FeeAllotment::Item& i : items) {
        auto* item = new QListWidgetItem(i.text, list);
        // The id is stored under UserRole, and chosen() reads it back.
        item->setData(Qt::UserRole, i.id);
    }
}

// Returns the ids of the selected items in list order, or an empty list when nothing is selected.
QList<int> chosen(const QListWidget* list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            ids << list->item(i)->data(Qt::UserRole).toInt();
    }
    return ids;
}

void fillFilter(QComboBox* box, const QList<FeeAllotment::Item>& items)
{
    // Blocking signals keeps the refill from redrawing the view once per change; after the refill
    // the box stands on ALL.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(All, 0);
    for (const FeeAllotment::Item& i : items)
        box->addItem(i.text, i.id);
}

// Gives an id's place in the structure's order as a sort key. An unknown id gets the list's size,
// so it sorts after every known one: with three items, a missing id returns 3.
int position(const QList<FeeAllotment::Item>& items, int id)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].id == id)
            return i;
    }
    return int(items.size());
}

QTreeWidgetItem* feeItem(QTreeWidget* view, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(view, texts);
    // Column 3 holds the amount, so it is right-aligned.
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

FrmClassFee::FrmClassFee(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmClassFee"));
    setWindowTitle(QStringLiteral("Fee Allotment"));

    m_session = FeeWidgets::sessionList(this, QStringLiteral("CmbYear"));
    auto* same =
        NamedButton(this, QStringLiteral("CmdSame"), QStringLiteral("Same as Previous Session"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* editor = new QWidget(m_tabs);
    auto* view = new QWidget(m_tabs);
    m_tabs->addTab(editor, QStringLiteral("Allot Fees"));
    m_tabs->addTab(view, QStringLiteral("View Allotment"));
    buildEditor(editor);
    buildView(view);
    buildOverwritePanel();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Session "), this));
    top->addWidget(m_session);
    top->addWidget(same);
    top->addStretch();
    top->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    // The panel sits below the tabs, but showClashes and closeOverwrite keep only one of the two
    // visible at a time.
    layout->addWidget(m_panel, 1);

    // activated fires only on the user's choice, so setting the list in code reloads nothing.
    connect(m_session, &QComboBox::activated, this, &FrmClassFee::loadSession);
    connect(same, &QPushButton::clicked, this, &FrmClassFee::copyPrevious);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // A change to any of the three tables rebuilds the screen; the return stops after the first
    // match, so the reload runs once.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        for (const char* table : {"feeheads", "feebreakup", "classsection"}) {
            if (t.contains(QLatin1String(table))) {
                structureChanged();
                return;
            }
        }
    });
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);

    PaintForm(this);
    // The first load fills the choice lists, the filters and both views.
    loadSession();
    resize(900, 600);
}

void FrmClassFee::buildEditor(QWidget* tab)
{
    m_overwrite = new QCheckBox(QStringLiteral("Over Write Class Fee"), tab);
    m_overwrite->setObjectName(QStringLiteral("ChkOverWrite"));
    m_installments = multiList(tab, QStringLiteral("LstBreakup"));
    m_classes = multiList(tab, QStringLiteral("LstClass"));
    m_heads = multiList(tab, QStringLiteral("LstFeeHead"));
    m_amount = new QLineEdit(tab);
    m_amount->setObjectName(QStringLiteral("TxtFee"));
    MakeAmountBox(m_amount);
    auto* add = NamedButton(tab, QStringLiteral("CmdAdd"), QStringLiteral("&Add>>"));
    auto* remove = NamedButton(tab, QStringLiteral("CmdRem"), QStringLiteral("<<&Remove"));
    auto* saveButton = NamedButton(tab, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    m_list = FeeWidgets::listView(tab, QStringLiteral("Lvw"),
                                  {QStringLiteral("Installment"), QStringLiteral("Class"),
                                   QStringLiteral("Fee Head"), QStringLiteral("Fee")});
    // Extended selection lets removeSelected drop several rows at once.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Header clicks reorder m_rows through sortBy instead of using the view's own sorting.
    m_list->header()->setSectionsClickable(true);

    auto* choices = new QGridLayout;
    choices->addWidget(m_overwrite, 0, 0, 1, 3);
    choices->addWidget(new QLabel(QStringLiteral("Installments"), tab), 1, 0);
    choices->addWidget(new QLabel(QStringLiteral("Classes"), tab), 1, 1);
    choices->addWidget(new QLabel(QStringLiteral("Fee Heads"), tab), 1, 2);
    choices->addWidget(m_installments, 2, 0);
    choices->addWidget(m_classes, 2, 1);
    choices->addWidget(m_heads, 2, 2);
    auto* amountCaption = new QLabel(QStringLiteral("Amount"), tab);
    choices->addLayout(ButtonRow({add, remove}, {amountCaption, m_amount}), 3, 0, 1, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Class Fee"), tab));
    right->addWidget(m_list, 1);
    right->addLayout(ButtonRow({saveButton}));
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(choices, 1);
    layout->addLayout(right, 1);

    connect(add, &QPushButton::clicked, this, &FrmClassFee::addCombinations);
    connect(remove, &QPushButton::clicked, this, &FrmClassFee::removeSelected);
    connect(saveButton, &QPushButton::clicked, this, &FrmClassFee::save);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &FrmClassFee::sortBy);
    // Enter in the amount box adds, as the Add button does; Delete in the list removes the
    // selected rows.
    OnEnterKey(m_amount, [this] { addCombinations(); });
    OnDeleteKey(m_list, [this] { removeSelected(); });
}

void FrmClassFee::buildView(QWidget* tab)
{
    m_filterInstallment = new QComboBox(tab);
    m_filterInstallment->setObjectName(QStringLiteral("CmbBreakup"));
    m_filterClass = new QComboBox(tab);
    m_filterClass->setObjectName(QStringLiteral("CmbClass"));
    m_filterHead = new QComboBox(tab);
    m_filterHead->setObjectName(QStringLiteral("CmbFeeHead"));
    m_selected = FeeWidgets::listView(tab, QStringLiteral("LvwSelected"),
                                      {QStringLiteral("Installment"), QStringLiteral("Class"),
                                       QStringLiteral("Fee Head"), QStringLiteral("Amount")});
    m_selected->header()->setSectionsClickable(true);
    // The clicked column becomes the view's sort key and stays in force when the filters change
    // later.
    connect(m_selected->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_selectedSort = column;
        fillLvwSelected();
    });
    auto* filters = new QHBoxLayout;
    for (const auto& [label, box] :
         {std::pair{"Installment", m_filterInstallment}, std::pair{"Class", m_filterClass},
          std::pair{"Fee Head", m_filterHead}}) {
        filters->addWidget(new QLabel(QString::fromLatin1(label), tab));
        filters->addWidget(box, 1);
        // Any filter change redraws the view; loadSession's refill does not trigger this, because
        // fillFilter blocks signals.
        connect(box, &QComboBox::currentIndexChanged, this, &FrmClassFee::fillLvwSelected);
    }
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(filters);
    layout->addWidget(m_selected, 1);
}

void FrmClassFee::buildOverwritePanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Frame1"));
    m_panel->setFrameShape(QFrame::Box);
    m_clashGrid = new QTableWidget(0, ClashCols, m_panel);
    m_clashGrid->setObjectName(QStringLiteral("Msf1"));
    m_clashGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Installment No"), QStringLiteral("Class"), QStringLiteral("Fee Head"),
         QStringLiteral("Old Fee"), QStringLiteral("New Fee"), QStringLiteral("Over Write")});
    // No cell is edited in place; the Over Write column changes only through clicks and the key
    // filter.
    m_clashGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_clashGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_clashGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_clashGrid->verticalHeader()->hide();
    m_clashGrid->verticalHeader()->setDefaultSectionSize(24);
    // The screen watches the grid's key presses so that Space, Y and N can set the Over Write
    // column.
    m_clashGrid->installEventFilter(this);
    auto* all =
        NamedButton(m_panel, QStringLiteral("CmdOverWrite"), QStringLiteral("&Over Write All"));
    auto* selected =
        NamedButton(m_panel, QStringLiteral("CmdOk"), QStringLiteral("Over  &Write Selected"));
    auto* cancel = NamedButton(m_panel, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"));
    auto* title = new QLabel(QStringLiteral("Over Write"), m_panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* layout = new QVBoxLayout(m_panel);
    layout->addWidget(title);
    layout->addWidget(m_clashGrid, 1);
    layout->addLayout(ButtonRow({all, selected, cancel}));
    m_panel->hide();

    // Over Write All applies every clash, Over Write Selected applies only those marked Yes, and
    // Cancel applies none.
    connect(all, &QPushButton::clicked, this, [this] { closeOverwrite(true, true); });
    connect(selected, &QPushButton::clicked, this, [this] { closeOverwrite(true, false); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeOverwrite(false, false); });
    // Only clicks in the Over Write column toggle a mark.
    connect(m_clashGrid, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == OverWrite)
            toggleOverwrite(row);
    });
}

void FrmClassFee::loadSession()
{
    WaitCursor busy;
    // The result holds either the session's structure or a refusal; on a refusal the screen keeps
    // what it showed before.
    const auto s = FeeAllotment::load(m_session->currentText());
    if (!s) {
        showRefusal(this, s.refusal());
        return;
    }
    m_structure = *s;
    // m_rows starts as a copy of the saved rows. Edits change only this copy until save, while
    // m_structure.rows stays as loaded for the view tab and for structureChanged.
    m_rows = s->rows;
    fillList(m_installments, s->installments);
    fillList(m_classes, s->classes);
    fillList(m_heads, s->heads);
    fillFilter(m_filterInstallment, s->installments);
    fillFilter(m_filterClass, s->classes);
    fillFilter(m_filterHead, s->heads);
    fillLvw();
    fillLvwSelected();
}

void FrmClassFee::structureChanged()
{
    const auto same = [](const FeeAllotment::Row& a, const FeeAllotment::Row& b) {
        return a.sameCombination(b) && a.amount == b.amount;
    };
    // Unsaved work exists when the working rows differ from the loaded ones in count, order,
    // combination or amount; one added row makes the lengths differ, so building is true.
    const bool building = !std::equal(m_rows.cbegin(), m_rows.cend(), m_structure.rows.cbegin(),
                                      m_structure.rows.cend(), same);
    // The working rows are copied before loadSession replaces them with the saved ones.
    const QList<FeeAllotment::Row> built = m_rows;
    loadSession();
    // With nothing unsaved, the fresh load is all that is needed.
    if (!building)
        return;
    // Rows of an installment, class or head deleted meanwhile cannot be saved any more.
    const auto known = [](const QList<FeeAllotment::Item>& items, int id) {
        return std::any_of(items.cbegin(), items.cend(),
                           [id](const auto& i) { return i.id == id; });
    };
    m_rows.clear();
    for (const FeeAllotment::Row& r : built) {
        if (known(m_structure.installments, r.breakupId) && known(m_structure.classes, r.classId) &&
            known(m_structure.heads, r.headId))
            m_rows << r;
    }
    // Only the edit list is redrawn here; loadSession has already redrawn the view tab from the
    // saved rows.
    fillLvw();
}

void FrmClassFee::fillLvw()
{
    // Item i of the list always stands for m_rows[i], which removeSelected relies on.
    m_list->clear();
    for (const FeeAllotment::Row& r : std::as_const(m_rows))
        feeItem(m_list, {m_structure.installmentName(r.breakupId), m_structure.className(r.classId),
                         m_structure.headName(r.headId), QString::number(r.amount)});
}

void FrmClassFee::fillLvwSelected()
{
    // Each filter's data is an id, and 0, the ALL entry, lets every row through that filter.
    const int installment = m_filterInstallment->currentData().toInt();
    const int cls = m_filterClass->currentData().toInt();
    const int head = m_filterHead->currentData().toInt();
    QList<FeeAllotment::Row> shown;
    for (const FeeAllotment::Row& r : std::as_const(m_structure.rows)) {
        if ((installment == 0 || r.breakupId == installment) && (cls == 0 || r.classId == cls) &&
            (head == 0 || r.headId == head))
            shown << r;
    }
    // Columns 0 to 2 sort by the item's place in the structure's order and column 3 by amount. Any
    // other value sorts by installment, then by class place times 1000 plus head place: class 2
    // with head 5 gives 2005.
    const auto key = [this](const FeeAllotment::Row& r) -> std::pair<int, int> {
        switch (m_selectedSort) {
        case 0:
            return {position(m_structure.installments, r.breakupId), 0};
        case 1:
            return {position(m_structure.classes, r.classId), 0};
        case 2:
            return {position(m_structure.heads, r.headId), 0};
        case 3:
            return {r.amount, 0};
        default:
            return {position(m_structure.installments, r.breakupId),
                    position(m_structure.classes, r.classId) * 1000 +
                        position(m_structure.heads, r.headId)};
        }
    };
    // A stable sort keeps rows with equal keys in their loaded order.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
    m_selected->clear();
    qint64 total = 0;
    for (const FeeAllotment::Row& r : std::as_const(shown)) {
        feeItem(m_selected,
                {m_structure.installmentName(r.breakupId), m_structure.className(r.classId),
                 m_structure.headName(r.headId), QString::number(r.amount)});
        total += r.amount;
    }
    // The total row comes after the sorted rows and adds only the rows the filters let through:
    // 500 and 1200 give 1,700.
    auto* sum =
        feeItem(m_selected, {QStringLiteral("Total Amount"), {}, {}, FeeWidgets::rupees(total)});
    QFont bold = sum->font(0);
    bold.setBold(true);
    // Only the caption and amount cells of the total row are bold and red.
    for (const int c : {0, 3}) {
        sum->setFont(c, bold);
        sum->setForeground(c, Qt::red);
    }
}

void FrmClassFee::addCombinations()
{
    // The amount text is checked first; an unparsable amount stops the add before the selections
    // are looked at.
    const auto amount = FeeAllotment::amount(m_amount->text());
    if (!amount) {
        showRefusal(this, amount.refusal());
        return;
    }
    const QList<int> installments = chosen(m_installments);
    const QList<int> classes = chosen(m_classes);
    const QList<int> heads = chosen(m_heads);
    // passed shows checkChosen's refusal, if any, and returns false in that case.
    if (!passed(this, FeeAllotment::checkChosen(installments, classes, heads)))
        return;
    // add changes m_rows and returns the clashes, and the list is redrawn before any clash panel
    // appears.
    const auto clashes =
        FeeAllotment::add(m_rows, installments, classes, heads, *amount, m_overwrite->isChecked());
    fillLvw();
    if (!clashes.isEmpty())
        showClashes(clashes);
}

void FrmClassFee::removeSelected()
{
    QList<int> gone;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->isSelected())
            gone << i;
    }
    // Rows are removed from the highest index down, so each removal leaves the indexes still to go
    // unchanged; removing 1 before 3 in ascending order would take the old row 4 instead.
    std::sort(gone.rbegin(), gone.rend());
    for (const int i : std::as_const(gone))
        m_rows.removeAt(i);
    fillLvw();
}

void FrmClassFee::sortBy(int column)
{
    // Column 3, the fee, is not sorted here; only the installment, class and head columns are.
    if (column > 2)
        return;
    // Rows sort by each item's place in the structure's order, not by name. The sort is stable, so
    // clicking Head and then Installment gives installment order with heads ordered inside each
    // installment.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
        switch (column) {
        case 0:
            return position(m_structure.installments, a.breakupId) <
                   position(m_structure.installments, b.breakupId);
        case 1:
            return position(m_structure.classes, a.classId) <
                   position(m_structure.classes, b.classId);
        default:
            return position(m_structure.heads, a.headId) < position(m_structure.heads, b.headId);
        }
    });
    fillLvw();
}

void FrmClassFee::save()
{
    WaitCursor busy;
    // A Check that tests true carries the refusal. On success, the reload makes the working rows
    // equal to the saved ones, so structureChanged later finds no unsaved work.
    if (const Check refused = FeeAllotment::save(m_session->currentText(), m_rows)) {
        showRefusal(this, *refused);
        return;
    }
    loadSession();
}

void FrmClassFee::copyPrevious()
{
    const QString session = m_session->currentText();
    if (!session.isEmpty()) {
        // The question names the session the copy comes from, as previousSession works it out.
        const QString question =
            QStringLiteral("This process will create ALL FEE HEADS, INSTALMENTS and FEE "
                           "SCHEDULE same as session %1\nDo you want to continue?")
                .arg(FeeAllotment::previousSession(session));
        if (Msg::box(question, QStringLiteral("Process Confirmation"), Msg::Icon::Question,
                     Msg::Buttons::YesNo) != Msg::Answer::Yes) {
            Msg::box(QStringLiteral("select the session"), QStringLiteral("Incomplete Data"),
                     Msg::Icon::Information);
            m_session->setFocus();
            return;
        }
    }
    WaitCursor busy;
    if (const Check refused = FeeAllotment::copyPrevious(session)) {
        showRefusal(this, *refused);
        return;
    }
    // The reload shows what the copy created.
    loadSession();
}

void FrmClassFee::showClashes(const QList<FeeAllotment::Clash>& clashes)
{
    // The clashes are kept in grid row order, so closeOverwrite can pair grid row i with
    // m_clashes[i].
    m_clashes = clashes;
    m_clashGrid->setRowCount(0);
    for (const FeeAllotment::Clash& c : clashes) {
        const int row = m_clashGrid->rowCount();
        m_clashGrid->insertRow(row);
        const QStringList cells{m_structure.installmentName(c.row.breakupId),
                                m_structure.className(c.row.classId),
                                m_structure.headName(c.row.headId),
                                QString::number(c.oldAmount),
                                QString::number(c.row.amount),
                                QStringLiteral("No")};
        for (int col = 0; col < ClashCols; ++col)
            m_clashGrid->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    // The tabs are disabled and hidden while the panel waits, so no other edit can change m_rows
    // between Add and the answer.
    m_tabs->setEnabled(false);
    m_tabs->hide();
    m_panel->show();
    // Focus starts on the first row's Over Write cell, so Space, Y or N act at once.
    m_clashGrid->setCurrentCell(0, OverWrite);
    m_clashGrid->setFocus();
}

void FrmClassFee::toggleOverwrite(int row, const QString& value)
{
    QTableWidgetItem* cell = m_clashGrid->item(row, OverWrite);
    if (!cell)
        return;
    // A value passed in is set as it is, as Y and N do. An empty value flips the mark, as clicks
    // and Space do, and any text other than Yes becomes Yes.
    if (!value.isEmpty())
        cell->setText(value);
    else
        cell->setText(cell->text() == u"Yes" ? QStringLiteral("No") : QStringLiteral("Yes"));
}

void FrmClassFee::closeOverwrite(bool apply, bool all)
{
    if (apply) {
        QList<FeeAllotment::Clash> marked;
        for (int row = 0; row < m_clashes.size(); ++row) {
            // With all set, every clash is applied whatever its mark.
            if (all || m_clashGrid->item(row, OverWrite)->text() == u"Yes")
                marked << m_clashes[row];
        }
        // overwrite applies the marked clashes to m_rows, and the edit list is redrawn to show
        // them.
        FeeAllotment::overwrite(m_rows, marked);
        fillLvw();
    }
    // Whether anything was applied or not, the clashes are dropped and the tabs return with focus
    // in the amount box.
    m_clashes.clear();
    m_panel->hide();
    m_tabs->show();
    m_tabs->setEnabled(true);
    m_amount->setFocus();
}

bool FrmClassFee::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clashGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_clashGrid->currentRow();
        // Keys are caught only while the current cell is in the Over Write column of an existing
        // row; all other keys reach the grid.
        if (m_clashGrid->currentColumn() == OverWrite && row >= 0) {
            if (key->key() == Qt::Key_Space) {
                toggleOverwrite(row);
                // Returning true consumes the key, so the grid does not act on it too.
                return true;
            }
            if (key->key() == Qt::Key_Y || key->key() == Qt::Key_N) {
                toggleOverwrite(row, key->key() == Qt::Key_Y ? QStringLiteral("Yes")
                                                             : QStringLiteral("No"));
                return true;
            }
        }
    }
    // Every other event goes on to the default handling.
    return QWidget::eventFilter(watched, event);
}
