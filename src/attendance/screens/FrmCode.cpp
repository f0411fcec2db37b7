/*
 * Edits the absent codes: a name, a one-letter alias and a charge, with the stored codes listed in
 * a grid. Three modes drive the buttons: Browse with only Exit live, Adding once a name is typed,
 * and Editing after a grid row is picked, which loads the code through AttendanceCodes::byName and
 * keeps its codeid. Save hands the boxes to AttendanceCodes::save with that codeid only while
 * editing; Delete removes the picked code by name after a confirmation. The grid is filled again
 * whenever DataEvents reports a change to codelist.
 */
#include "attendance/screens/FrmCode.h"

#include "attendance/AttendanceCodes.h"
#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/KeyActions.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

FrmCode::FrmCode(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCode"));
    setWindowTitle(QStringLiteral("Absent Code"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TxtCode"));
    m_alias = new QLineEdit(this);
    m_alias->setObjectName(QStringLiteral("TxtAlias"));
    m_alias->setMaxLength(1);
    m_charge = new QLineEdit(this);
    m_charge->setObjectName(QStringLiteral("TxtCharge"));
    // The charge box accepts only digits and dots, empty included; how many dots it holds is not
    // checked here.
    m_charge->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_charge));
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("MSFlex"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Code Name"), QStringLiteral("Alias"), QStringLiteral("Charge")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setColumnWidth(0, 180);
    m_grid->setColumnWidth(1, 70);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_delete = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    const std::pair<QString, QLineEdit*> fields[] = {{QStringLiteral("Code Name"), m_name},
                                                     {QStringLiteral("Alias"), m_alias},
                                                     {QStringLiteral("Charge"), m_charge}};
    int row = 0;
    // Each field gets its caption, its box and a required mark on a row of its own, with the grid
    // and buttons below.
    for (const auto& [caption, box] : fields) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(RequiredMark(this), row, 2);
        ++row;
    }
    grid->addWidget(m_grid, row++, 0, 1, 3);
    grid->addLayout(ButtonRow({m_delete, m_save, m_exit}), row, 0, 1, 3);

    connect(m_grid, &QTableWidget::cellClicked, this, [this](int r, int) { pick(r); });
    connect(m_grid, &QTableWidget::cellActivated, this, [this](int r, int) { pick(r); });
    connect(m_save, &QPushButton::clicked, this, &FrmCode::save);
    connect(m_delete, &QPushButton::clicked, this, &FrmCode::deletePicked);
    connect(m_exit, &QPushButton::clicked, this, &FrmCode::exitOrCancel);
    // The Delete key acts only while the Delete button is enabled, so it follows the same rules as
    // the button.
    OnDeleteKey(m_grid, [this] {
        if (m_delete->isEnabled())
            deletePicked();
    });
    // Typing a name while browsing starts an addition; edits during Adding or Editing leave the
    // mode alone.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        if (m_mode == EditMode::Browse)
            setMode(EditMode::Adding);
    });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("codelist")))
            fillGrid();
    });
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                    ScreenHabits::SelectOnEntry);
    PaintForm(this);
    fillGrid();
    setMode(EditMode::Browse);
    resize(460, 470);
}

// Browse and Adding drop the kept codeid and disable Delete, with Save enabled only for Adding;
// Editing leaves both buttons for pick to set.
void FrmCode::setMode(EditMode mode)
{
    m_mode = mode;
    m_exit->setText(mode == EditMode::Browse ? QStringLiteral("E&xit") : QStringLiteral("&Cancel"));
    if (mode != EditMode::Editing) {
        m_codeid.reset();
        m_save->setEnabled(mode == EditMode::Adding);
        m_delete->setEnabled(false);
    }
}

void FrmCode::fillGrid()
{
    const auto codes = AttendanceCodes::all();
    if (!codes) {
        showRefusal(this, codes.refusal());
        return;
    }
    // Clearing first drops the old items; the grid then keeps at least 15 rows, so with 4 codes
    // rows 4 to 14 stay blank.
    m_grid->setRowCount(0);
    m_grid->setRowCount(std::max<int>(15, int(codes->size())));
    for (int r = 0; r < codes->size(); ++r) {
        const auto& c = codes->at(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(c.name));
        m_grid->setItem(r, 1, new QTableWidgetItem(c.alias));
        m_grid->setItem(r, 2, new QTableWidgetItem(c.charge));
    }
}

void FrmCode::pick(int row)
{
    const auto* item = m_grid->item(row, 0);
    // Blank rows have no item, so clicking them does nothing.
    if (!item)
        return;
    const auto code = AttendanceCodes::byName(item->text());
    if (!code) {
        showRefusal(this, code.refusal());
        return;
    }
    // A name with no stored code leaves the screen as it is.
    if (!code->has_value())
        return;
    const auto& c = **code;
    setMode(EditMode::Editing);
    m_name->setText(c.name);
    m_alias->setText(c.alias);
    m_charge->setText(c.charge);
    m_picked = c.name;
    m_codeid = c.codeid;
    // A code marked delivered can be looked at but neither saved nor deleted.
    m_save->setEnabled(!c.delivered);
    m_delete->setEnabled(!c.delivered);
}

void FrmCode::save()
{
    // Only Editing passes the kept codeid, so a save while Adding stores a new code.
    const auto codeid = m_mode == EditMode::Editing ? m_codeid : std::nullopt;
    if (const auto why =
            AttendanceCodes::save(codeid, m_name->text(), m_alias->text(), m_charge->text())) {
        showRefusal(this, *why);
        return;
    }
    // The boxes are cleared only after a save that went through; a refused save keeps them for
    // correction.
    m_name->clear();
    m_alias->clear();
    m_charge->clear();
    setMode(EditMode::Browse);
}

void FrmCode::deletePicked()
{
    // Nothing happens until a code has been picked.
    if (m_picked.isEmpty())
        return;
    if (!askAndDelete(this, QStringLiteral("Do you want to delete code %1?").arg(m_picked),
                      QStringLiteral("Delete confirmation"),
                      [&] { return AttendanceCodes::remove(m_picked); }))
        return;
    // When askAndDelete returns true, both buttons stay off until another row is picked.
    m_save->setEnabled(false);
    m_delete->setEnabled(false);
}

void FrmCode::exitOrCancel()
{
    // Exit closes the screen while browsing; in the other modes the same button cancels, clearing
    // the boxes and going back to Browse.
    if (m_mode == EditMode::Browse) {
        CloseScreen(this);
        return;
    }
    m_name->clear();
    m_alias->clear();
    m_charge->clear();
    setMode(EditMode::Browse);
}
