/*
 * Edits the fee heads of a session as rows of name, sort order, transport flag and admission flag,
 * then saves them all at once through FeeHeads and reloads. Loading a session rebuilds the rows
 * and puts the screen into editing, which locks the session list until Done returns to browsing.
 * The sort order boxes are watched through the event filter: focusing an empty one proposes the
 * next number, and leaving one lets FeeHeads shift the other orders to make room. Only one row may
 * be the transport fee, since checking one unchecks the rest.
 */
#include "fees/screens/FrmFeeHeads.h"

#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

FrmFeeHeads::FrmFeeHeads(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFeeHeads"));
    setWindowTitle(QStringLiteral("Fee Heads"));

    m_session = FeeWidgets::sessionList(this, QStringLiteral("CmbYear"));
    m_add = NamedButton(this, QStringLiteral("CmdAdd"), QStringLiteral("&Add Head"));
    auto* remove = NamedButton(this, QStringLiteral("CmdRem"), QStringLiteral("&Remove Head"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save Heads"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Session"), this));
    top->addWidget(m_session);
    top->addStretch();

    const FeeWidgets::RowsArea heads =
        FeeWidgets::rowsArea(this, QStringLiteral("FrameHeads"),
                             {QStringLiteral("Fee Head"), QStringLiteral("Sort Order"),
                              QStringLiteral("Transport Fee"), QStringLiteral("Admission Fee")});
    m_rowsLayout = heads.rows;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(heads.area, 1);
    layout->addLayout(ButtonRow({saveButton, m_exit}, {m_add, remove}));

    connect(m_session, &QComboBox::activated, this, &FrmFeeHeads::loadSession);
    connect(m_add, &QPushButton::clicked, this, &FrmFeeHeads::addClicked);
    connect(remove, &QPushButton::clicked, this, &FrmFeeHeads::removeClicked);
    connect(saveButton, &QPushButton::clicked, this, &FrmFeeHeads::save);
    connect(m_exit, &QPushButton::clicked, this, &FrmFeeHeads::exitClicked);
    // Only reloads in Browse mode, so rows being edited are never replaced.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        // Another screen (the copy of the previous session) changed the heads: show them,
        // unless this screen is editing.
        if (t.contains(QStringLiteral("feeheads")) && m_mode == EditMode::Browse)
            loadSession();
    });
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                    ScreenHabits::SelectOnEntry);

    PaintForm(this);
    loadSession();
    resize(640, 480);
}

void FrmFeeHeads::setMode(EditMode mode)
{
    m_mode = mode;
    const bool editing = mode != EditMode::Browse;
    m_session->setEnabled(!editing);
    m_exit->setText(editing ? QStringLiteral("&Done") : QStringLiteral("E&xit"));
}

void FrmFeeHeads::loadSession()
{
    // A failed load leaves the rows shown before.
    const auto heads = FeeHeads::load(m_session->currentText());
    if (!heads) {
        showRefusal(this, heads.refusal());
        return;
    }
    clearRows();
    for (const FeeHeads::Head& h : *heads) {
        Row& r = addRow();
        r.id = h.id;
        r.name->setText(h.name);
        r.order->setText(h.sortOrder);
        r.transport->setChecked(h.transport);
        r.admission->setChecked(h.admission);
    }
    // An empty session still gets one row, numbered 1, to type the first head into.
    if (m_rows.isEmpty())
        addRow().order->setText(QStringLiteral("1"));
    // Each load, including the one after saving, opens editing and locks the session list until
    // Done.
    setMode(EditMode::Editing);
    m_add->setFocus();
}

FrmFeeHeads::Row& FrmFeeHeads::addRow()
{
    // The new row's index gives its widget names; row i sits at grid row i+1, so grid row 0 is
    // never used by a head.
    const int i = int(m_rows.size());
    QWidget* area = m_rowsLayout->parentWidget();
    Row r;
    r.name = new QLineEdit(area);
    r.name->setObjectName(QStringLiteral("TxtHead%1").arg(i));
    r.name->setMaxLength(50);
    r.order = new QLineEdit(area);
    r.order->setObjectName(QStringLiteral("TxtSortOrder%1").arg(i));
    r.order->setMaximumWidth(90);
    r.order->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), r.order));
    // Focus in and out of this box drive proposeSortOrder and makeRoom through eventFilter.
    r.order->installEventFilter(this);
    r.transport = new QCheckBox(area);
    r.transport->setObjectName(QStringLiteral("optTrans%1").arg(i));
    r.admission = new QCheckBox(area);
    r.admission->setObjectName(QStringLiteral("ChkAdm%1").arg(i));
    m_rowsLayout->addWidget(r.name, i + 1, 0);
    m_rowsLayout->addWidget(r.order, i + 1, 1);
    m_rowsLayout->addWidget(r.transport, i + 1, 2, Qt::AlignCenter);
    m_rowsLayout->addWidget(r.admission, i + 1, 3, Qt::AlignCenter);
    connect(r.transport, &QCheckBox::toggled, this, [this, box = r.transport](bool on) {
        if (on)
            transportChecked(box);
    });
    PaintForm(this);
    // Stored after the widgets exist, so the returned reference is the list's own row.
    m_rows.append(r);
    return m_rows.last();
}

void FrmFeeHeads::removeLastRow()
{
    // Taken from the list first, so no other code reaches widgets about to be deleted.
    const Row r = m_rows.takeLast();
    for (QWidget* w : std::initializer_list<QWidget*>{r.name, r.order, r.transport, r.admission})
        delete w;
}

void FrmFeeHeads::clearRows()
{
    while (!m_rows.isEmpty())
        removeLastRow();
}

void FrmFeeHeads::addClicked()
{
    const Row& last = m_rows.last();
    // A new row is refused only when the last row has both name and order empty.
    if (last.name->text().trimmed().isEmpty() && last.order->text().trimmed().isEmpty()) {
        Msg::box(QStringLiteral("Don't Leave Blank any Box"));
        return;
    }
    Row& r = addRow();
    // Focusing the order box first lets the event filter propose its number, then makeRoom on
    // leaving, before the name gets focus.
    r.order->setFocus();
    r.name->setFocus();
}

void FrmFeeHeads::removeClicked()
{
    if (m_rows.size() > 1) {
        removeLastRow();
        return;
    }
    // The last row is never removed; it is emptied instead and its id reset to 0, while its sort
    // order stays.
    m_rows[0].id = 0;
    m_rows[0].name->clear();
    m_rows[0].transport->setChecked(false);
    m_rows[0].admission->setChecked(false);
}

void FrmFeeHeads::exitClicked()
{
    if (m_mode == EditMode::Browse) {
        CloseScreen(this);
        return;
    }
    setMode(EditMode::Browse);
    m_session->setFocus();
}

void FrmFeeHeads::transportChecked(const QCheckBox* checked)
{
    for (const Row& r : m_rows) {
        // Unchecking the others emits toggled(false), which calls nothing, so this does not
        // recurse.
        if (r.transport != checked)
            r.transport->setChecked(false);
    }
}

void FrmFeeHeads::proposeSortOrder(int row)
{
    QLineEdit* box = m_rows[row].order;
    if (!box->text().trimmed().isEmpty())
        return;
    // The first row proposes 1; any other row the previous row's order plus one, or nothing when
    // that is not a number. Example: previous 3 gives 4.
    if (row == 0) {
        box->setText(QStringLiteral("1"));
        return;
    }
    bool number = false;
    const int previous = m_rows[row - 1].order->text().toInt(&number);
    if (number)
        box->setText(QString::number(previous + 1));
}

void FrmFeeHeads::makeRoom(int row)
{
    QStringList orders;
    for (const Row& r : m_rows)
        orders << r.order->text();
    // The returned list is read by row index, so it must hold one order per row.
    const QStringList moved = FeeHeads::makeRoom(orders, row);
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].order->setText(moved[i]);
}

bool FrmFeeHeads::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Only order boxes carry this filter; a box found among the rows gets a proposal on focus
        // in and room made on focus out.
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].order != watched)
                continue;
            if (event->type() == QEvent::FocusIn)
                proposeSortOrder(i);
            else
                makeRoom(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<FeeHeads::Head> FrmFeeHeads::typed() const
{
    QList<FeeHeads::Head> heads;
    for (const Row& r : m_rows)
        heads.append({r.id, r.name->text(), r.order->text(), r.transport->isChecked(),
                      r.admission->isChecked()});
    return heads;
}

void FrmFeeHeads::save()
{
    // All rows are sent together; a refusal keeps the typed rows for correction, and a success
    // reloads them from storage.
    if (const Check refused = FeeHeads::save(m_session->currentText(), typed())) {
        showRefusal(this, *refused);
        return;
    }
    loadSession();
}
