/*
 * Lists the rooms of one floor, 0 to 6, with each capacity and the floor's total, and adds,
 * changes or deletes rooms through Rooms. Clicking a row copies it into the boxes, locks the room
 * number and turns Add into Save; a save, a delete or a change of floor returns to adding. Add is
 * enabled only while both boxes hold text, and any change to a box disables Delete. The list
 * refills after each save or delete and when DataEvents reports the rooms table.
 */
#include "masters/screens/frmRooms.h"

#include "core/DataEvents.h"
#include "core/screens/KeyActions.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Rooms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

namespace
{

const QString AddCaption = QStringLiteral("&Add");
const QString SaveCaption = QStringLiteral("&Save");

} // namespace

frmRooms::frmRooms(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRooms"));
    setWindowTitle(QStringLiteral("Room Details"));

    m_floor = new QComboBox(this);
    m_floor->setObjectName(QStringLiteral("cmbFloor"));
    m_roomNo = new QLineEdit(this);
    m_roomNo->setObjectName(QStringLiteral("txtRoomNo"));
    m_strength = new QLineEdit(this);
    m_strength->setObjectName(QStringLiteral("txtStrength"));
    // Only digits are accepted, so the strength never carries a sign or a decimal point.
    m_strength->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_strength));
    m_strength->setMaxLength(5); // a seating capacity, kept far from any overflow
    m_floorLabel = new QLabel(this);
    m_floorLabel->setObjectName(QStringLiteral("lblFloor"));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    m_rooms = new QTreeWidget(this);
    m_rooms->setObjectName(QStringLiteral("lvwRooms"));
    m_rooms->setRootIsDecorated(false);
    m_rooms->setHeaderLabels({QStringLiteral("Room Number"), QStringLiteral("Capacity")});
    m_rooms->header()->setSectionResizeMode(QHeaderView::Stretch); // half the width each
    m_delete = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    m_add = NamedButton(this, QStringLiteral("cmdAdd"), AddCaption);
    auto* close = NamedButton(this, QStringLiteral("cmdClose"), QStringLiteral("E&xit"));
    // Both start disabled: Add waits for both boxes to hold text, Delete for a clicked room.
    m_delete->setEnabled(false);
    m_add->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Select Floor"), this), 0, 0);
    grid->addWidget(m_floor, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Room No."), this), 1, 0);
    grid->addWidget(m_roomNo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Strength"), this), 2, 0);
    grid->addWidget(m_strength, 2, 1);
    grid->addWidget(m_floorLabel, 3, 0, 1, 2);
    grid->addWidget(m_rooms, 4, 0, 1, 2);
    grid->addWidget(m_total, 5, 0, 1, 2);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_delete);
    commands->addWidget(m_add);
    commands->addWidget(close);
    grid->addLayout(commands, 6, 0, 1, 2);

    connect(m_roomNo, &QLineEdit::textChanged, this, &frmRooms::boxesChanged);
    connect(m_strength, &QLineEdit::textChanged, this, &frmRooms::boxesChanged);
    connect(m_rooms, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { roomClicked(item); });
    // Activation is handled like a click, so a room can be picked from the keyboard.
    connect(m_rooms, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { roomClicked(item); });
    connect(m_add, &QPushButton::clicked, this, &frmRooms::addOrSave);
    connect(m_delete, &QPushButton::clicked, this, &frmRooms::deleteRoom);
    connect(close, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // Enter in the strength box calls addOrSave directly, without waiting for Add to be enabled.
    OnEnterKey(m_strength, [this] { addOrSave(); });

    // Seven floors, 0 to 6; floor() reads the chosen text back as a number.
    for (int f = 0; f <= 6; ++f)
        m_floor->addItem(QString::number(f));
    PaintForm(this);
    // Connected after the items were added, and index 0 is already current, so setCurrentIndex(0)
    // below emits nothing; that is why fillRooms is called once more by hand.
    connect(m_floor, &QComboBox::currentIndexChanged, this, [this] {
        // A room being changed belongs to the floor it was chosen on.
        if (m_mode == EditMode::Editing) {
            backToAdding();
            m_delete->setEnabled(false);
        }
        fillRooms();
    });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &frmRooms::dataChanged);
    m_floor->setCurrentIndex(0);
    fillRooms();
    resize(380, 460);
}

int frmRooms::floor() const
{
    // For example, the text "3" gives floor 3.
    return m_floor->currentText().toInt();
}

void frmRooms::fillRooms()
{
    // Cleared before the query, so a refusal leaves an empty list with the old total and floor
    // label.
    m_rooms->clear();
    const auto found = Rooms::ofFloor(floor());
    if (!found) {
        showRefusal(this, found.refusal());
        return;
    }
    const QList<Rooms::Room>& rooms = *found;
    for (const Rooms::Room& room : rooms) {
        auto* item = new QTreeWidgetItem(m_rooms, {room.roomNo, QString::number(room.strength)});
        // Each row keeps its room id prefixed with r, for example id 12 as "r12".
        item->setData(0, Qt::UserRole, QStringLiteral("r%1").arg(room.roomId));
    }
    m_total->setText(QStringLiteral("Total Capacity  %1").arg(Rooms::totalCapacity(rooms)));
    m_floorLabel->setText(QStringLiteral("Room Details of floor  %1").arg(floor()));
    // Only while adding, and only on a floor with no rooms, are the boxes emptied, so an edit in
    // progress keeps its text.
    if (rooms.isEmpty() && m_mode == EditMode::Adding) {
        m_roomNo->clear();
        m_strength->clear();
    }
}

// Rooms stored elsewhere: the list follows, what is typed stays.
void frmRooms::dataChanged(const QStringList& tables)
{
    if (tables.contains(QStringLiteral("rooms")))
        fillRooms();
}

void frmRooms::boxesChanged()
{
    m_add->setEnabled(!m_roomNo->text().isEmpty() && !m_strength->text().isEmpty());
    // Every text change, including setText in roomClicked and clear in backToAdding, passes
    // through here.
    m_delete->setEnabled(false);
}

void frmRooms::roomClicked(QTreeWidgetItem* item)
{
    m_roomNo->setText(item->text(0));
    m_strength->setText(item->text(1));
    m_mode = EditMode::Editing;
    m_add->setText(SaveCaption);
    // While editing, the room number is locked, so the save goes to Rooms::save with changing set
    // for the clicked number.
    m_roomNo->setEnabled(false);
    m_strength->setFocus();
    // Enabled last, because the setText calls above fire boxesChanged, which disables Delete.
    m_delete->setEnabled(true);
}

void frmRooms::backToAdding()
{
    m_roomNo->clear();
    m_strength->clear();
    m_roomNo->setEnabled(true);
    // Enabled before focusing, since a disabled box cannot take focus.
    m_roomNo->setFocus();
    m_mode = EditMode::Adding;
    m_add->setText(AddCaption);
}

void frmRooms::addOrSave()
{
    const bool changing = m_mode == EditMode::Editing;
    // A Check that tests true is a refusal, and its field holds the objectName of the box at
    // fault.
    if (const Check refused =
            Rooms::save(m_roomNo->text(), m_strength->text(), floor(), changing)) {
        showRefusal(this, *refused);
        // A new room's number found on another floor is emptied to be typed again; a refused
        // change keeps what was typed.
        if (!changing && refused->field == m_roomNo->objectName())
            m_roomNo->clear();
        return;
    }
    if (changing)
        backToAdding();
    // After a new room is added the boxes keep the typed number and strength, while Add stays
    // disabled until either box changes.
    m_delete->setEnabled(false);
    m_add->setEnabled(false);
    fillRooms();
}

void frmRooms::deleteRoom()
{
    // The number is trimmed and used both in the question and for the removal; the box is locked
    // while editing, so it holds the clicked room's number.
    const QString roomNo = m_roomNo->text().trimmed();
    if (!askAndDelete(this, QStringLiteral("Delete Room %1 ?").arg(roomNo),
                      QStringLiteral("Delete Confirmation"),
                      [&] { return Rooms::remove(roomNo, floor()); }))
        return;
    // Only a confirmed deletion returns to adding; answering no keeps the room in the boxes.
    backToAdding();
    m_delete->setEnabled(false);
    Msg::box(QStringLiteral("Deleted"), QStringLiteral("Confirmed"), Msg::Icon::Information);
    fillRooms();
}
