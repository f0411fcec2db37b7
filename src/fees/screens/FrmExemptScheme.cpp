/*
 * Keeps a session's exemption schemes, each a name and a percentage per fee head, in three modes
 * switched by setMode(). Browse resets to the current session, empties the lines grid and shows
 * every scheme in the overview. Adding fills the lines with every head from
 * ExemptSchemes::newLines. Editing lists the session's schemes, and choosing one loads its lines.
 * save() collects the typed lines, hands them to saveNew or saveEdit, and returns to Browse only
 * on success. Enter inside the grid walks from one percentage to the next, through the closeEditor
 * handler and eventFilter().
 */
#include "fees/screens/FrmExemptScheme.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Both grids are padded to at least this many rows of blank, read-only cells.
constexpr int MinRows = 10;
// Shades the heading row of each scheme in the overview.
const QColor SchemeColour(0xC0, 0xC0, 0xFF);

QTableWidget* grid(QWidget* parent, const QString& name)
{
    // Two columns: the head name stretches, and the percentage keeps 100 pixels. One cell is
    // selected at a time.
    auto* g = new QTableWidget(0, 2, parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({QStringLiteral("Fee Head"), QStringLiteral("Exempt (%)")});
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    g->setColumnWidth(1, 100);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(24);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QTableWidgetItem* cell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    // Cells are read-only unless editable is asked for; only the percentages of m_lines are made
    // editable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

void pad(QTableWidget* g)
{
    // Padding rows have an empty head. typedLines() skips them, and nextPercent() treats them as
    // the end of the heads.
    while (g->rowCount() < MinRows) {
        const int row = g->rowCount();
        g->insertRow(row);
        g->setItem(row, 0, cell({}, false));
        g->setItem(row, 1, cell({}, false));
    }
}

} // namespace

FrmExemptScheme::FrmExemptScheme(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmExemptScheme"));
    setWindowTitle(QStringLiteral("Exempt Schemes"));

    m_session = FeeWidgets::sessionList(this, QStringLiteral("CmbSession"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TxtScheme"));
    m_name->setMaxLength(50);
    m_schemes = new QListWidget(this);
    m_schemes->setObjectName(QStringLiteral("List1"));
    m_schemes->setMaximumHeight(110);
    m_lines = grid(this, QStringLiteral("Msf1"));
    m_overview = grid(this, QStringLiteral("MSF2"));
    // The overview is never edited, whatever the mode.
    m_overview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_new = NamedButton(this, QStringLiteral("cmdadds"), QStringLiteral("&New "));
    m_edit = NamedButton(this, QStringLiteral("CmdEdit"), QStringLiteral("&Edit"));
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save "));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* left = new QVBoxLayout;
    left->addLayout(FieldGrid(
        this, {{QStringLiteral("Session"), m_session}, {QStringLiteral("Scheme"), m_name}}, 1));
    left->addWidget(m_schemes);
    left->addWidget(m_lines, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Schemes of the session"), this));
    right->addWidget(m_overview, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({m_new, m_edit, m_save, m_exit}));

    connect(m_session, &QComboBox::activated, this, &FrmExemptScheme::sessionChosen);
    connect(m_new, &QPushButton::clicked, this, &FrmExemptScheme::startNew);
    connect(m_edit, &QPushButton::clicked, this, &FrmExemptScheme::startEdit);
    connect(m_save, &QPushButton::clicked, this, &FrmExemptScheme::save);
    connect(m_exit, &QPushButton::clicked, this, &FrmExemptScheme::exitClicked);
    connect(m_schemes, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The list sends a null item when it is cleared, so that case is skipped.
        if (item)
            loadScheme(item->data(Qt::UserRole).toInt());
    });
    connect(m_schemes, &QListWidget::itemActivated, this, [this] {
        // Activating a scheme hides the list and puts the cursor on the first head's percentage.
        m_schemes->hide();
        m_lines->setFocus();
        m_lines->setCurrentCell(0, 1);
    });
    // Enter after a percentage goes to the next head's percentage, after the last to "&Save ".
    connect(m_lines->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Enter commits the editor with this hint. The move is queued so that it runs
                // after the view has finished closing the editor.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    QMetaObject::invokeMethod(this, &FrmExemptScheme::nextPercent,
                                              Qt::QueuedConnection);
            });
    // With no editor open, Enter and Escape reach eventFilter() through the grid itself.
    m_lines->installEventFilter(this);
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        // Only Browse reloads on outside changes, so a scheme being typed is not overwritten.
        if (m_mode == EditMode::Browse &&
            (t.contains(QStringLiteral("feeheads")) || t.contains(QStringLiteral("exemptschmast"))))
            sessionChosen();
    });
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::SelectOnEntry);

    PaintForm(this);
    setMode(EditMode::Browse);
    resize(820, 520);
}

void FrmExemptScheme::setMode(EditMode mode)
{
    m_mode = mode;
    const bool browsing = mode == EditMode::Browse;
    m_new->setEnabled(browsing);
    m_edit->setEnabled(browsing);
    m_save->setEnabled(!browsing);
    m_exit->setText(browsing ? QStringLiteral("E&xit") : QStringLiteral("&Cancel"));
    m_name->setEnabled(!browsing);
    // The session is fixed while a scheme is added or edited, because the lines belong to it.
    m_session->setEnabled(!browsing);
    m_schemes->hide();
    m_lines->setEditTriggers(browsing ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::AllEditTriggers);
    if (browsing) {
        m_schemeId = 0;
        m_name->clear();
        {
            const QSignalBlocker quiet(m_session);
            // Leaving an edit sets the session back to the current one, with the combo's signals
            // blocked.
            m_session->setCurrentText(globals().CurrentSession);
        }
        showLines({});
        fillOverview();
        m_new->setFocus();
    }
}

void FrmExemptScheme::startNew()
{
    setMode(EditMode::Adding);
    // setMode() runs first so that sessionChosen() sees Adding and loads a fresh line for each
    // head.
    sessionChosen();
    m_name->setFocus();
}

void FrmExemptScheme::startEdit()
{
    setMode(EditMode::Editing);
    sessionChosen();
}

void FrmExemptScheme::sessionChosen()
{
    // Editing refills only the scheme list and leaves the overview alone. In Adding, a refusal
    // returns before the overview is rebuilt; Browse only rebuilds the overview.
    if (m_mode == EditMode::Editing) {
        fillSchemeList();
        return;
    }
    if (m_mode == EditMode::Adding) {
        const auto lines = ExemptSchemes::newLines(m_session->currentText());
        if (!lines) {
            showRefusal(this, lines.refusal());
            return;
        }
        showLines(*lines);
    }
    fillOverview();
}

void FrmExemptScheme::fillSchemeList()
{
    const auto schemes = ExemptSchemes::schemes(m_session->currentText());
    if (!schemes) {
        showRefusal(this, schemes.refusal());
        return;
    }
    m_schemes->clear();
    // The lines stay empty until a scheme of the new list is chosen.
    showLines({});
    if (schemes->isEmpty()) {
        m_schemes->hide();
        // With no schemes, the list stays hidden and the focus goes back to the session.
        Msg::box(QStringLiteral("Any Scheme Not Available For This Session"));
        m_session->setFocus();
        return;
    }
    for (const ExemptSchemes::Scheme& s : *schemes) {
        auto* item = new QListWidgetItem(s.name, m_schemes);
        item->setData(Qt::UserRole, s.id);
    }
    m_schemes->show();
    // Choosing row 0 emits currentItemChanged, which loads the first scheme into the lines.
    m_schemes->setCurrentRow(0);
    m_schemes->setFocus();
}

void FrmExemptScheme::fillOverview()
{
    // Cleared first, so a refusal leaves it empty and unpadded.
    m_overview->setRowCount(0);
    const auto all = ExemptSchemes::overview(m_session->currentText());
    if (!all) {
        showRefusal(this, all.refusal());
        return;
    }
    for (const ExemptSchemes::Overview& o : *all) {
        // Each scheme adds one shaded heading row followed by one row per line.
        int row = m_overview->rowCount();
        m_overview->insertRow(row);
        m_overview->setItem(row, 0, cell(o.scheme.name, false));
        m_overview->setItem(row, 1, cell({}, false));
        for (int c = 0; c < 2; ++c)
            m_overview->item(row, c)->setBackground(SchemeColour);
        for (const ExemptSchemes::Line& l : o.lines) {
            row = m_overview->rowCount();
            m_overview->insertRow(row);
            m_overview->setItem(row, 0, cell(l.head, false));
            m_overview->setItem(row, 1, cell(l.percent, false));
            m_overview->item(row, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    pad(m_overview);
}

void FrmExemptScheme::showLines(const QList<ExemptSchemes::Line>& lines)
{
    m_lines->setRowCount(0);
    for (const ExemptSchemes::Line& l : lines) {
        const int row = m_lines->rowCount();
        m_lines->insertRow(row);
        auto* head = cell(l.head, false);
        // The head's id rides in UserRole; typedLines() reads it back for saving.
        head->setData(Qt::UserRole, l.headId);
        m_lines->setItem(row, 0, head);
        auto* percent = cell(l.percent, true);
        percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lines->setItem(row, 1, percent);
    }
    pad(m_lines);
}

void FrmExemptScheme::loadScheme(int schemeId)
{
    const auto lines = ExemptSchemes::lines(schemeId);
    if (!lines) {
        showRefusal(this, lines.refusal());
        return;
    }
    m_schemeId = schemeId;
    // The name shown is taken from the list's current item.
    m_name->setText(m_schemes->currentItem() ? m_schemes->currentItem()->text() : QString());
    showLines(*lines);
}

QList<ExemptSchemes::Line> FrmExemptScheme::typedLines() const
{
    QList<ExemptSchemes::Line> lines;
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        const QTableWidgetItem* head = m_lines->item(row, 0);
        // Rows with no head (the padding) are not saved.
        if (!head || head->text().isEmpty())
            continue;
        lines.append(
            {head->data(Qt::UserRole).toInt(), head->text(), m_lines->item(row, 1)->text()});
    }
    return lines;
}

void FrmExemptScheme::save()
{
    // A percentage still being typed counts: its editor commits as it loses the focus.
    m_save->setFocus();
    const QString session = m_session->currentText();
    // refused stays empty on success; otherwise it holds the refusal that is shown.
    Check refused;
    if (m_mode == EditMode::Adding) {
        const auto saved = ExemptSchemes::saveNew(session, m_name->text(), typedLines());
        if (!saved)
            refused = saved.refusal();
    } else if (m_schemeId == 0) {
        refused = Refusal{QStringLiteral("CmbSession"), QStringLiteral("select Scheme"),
                          QStringLiteral("Incomplete Data"), Msg::Icon::Information};
    } else {
        refused = ExemptSchemes::saveEdit(m_schemeId, session, m_name->text(), typedLines());
    }
    if (refused) {
        showRefusal(this, *refused);
        return;
    }
    setMode(EditMode::Browse);
}

void FrmExemptScheme::nextPercent()
{
    // Past the last row item() gives null, which, like a padding row, sends the focus to Save
    // while it is enabled.
    const int row = m_lines->currentRow() + 1;
    const QTableWidgetItem* head = m_lines->item(row, 0);
    if (head && !head->text().isEmpty())
        m_lines->setCurrentCell(row, 1);
    else if (m_save->isEnabled())
        m_save->setFocus();
}

bool FrmExemptScheme::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled here only while adding or editing; in Browse the grid behaves as usual.
    if (watched == m_lines && event->type() == QEvent::KeyPress && m_mode != EditMode::Browse) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on a head name moves to that row's percentage; on a percentage it moves to the
            // next head.
            if (m_lines->currentColumn() == 0)
                m_lines->setCurrentCell(m_lines->currentRow(), 1);
            else
                nextPercent();
            return true;
        }
        // Escape leaves the grid for Save without saving.
        if (key == Qt::Key_Escape) {
            m_save->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmExemptScheme::exitClicked()
{
    // In Browse the button is "E&xit" and closes the screen. Otherwise it is "&Cancel" and drops
    // the changes by going back to Browse.
    if (m_mode == EditMode::Browse)
        CloseScreen(this);
    else
        setMode(EditMode::Browse);
}
