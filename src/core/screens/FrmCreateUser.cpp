/*
 * The Software Users screen: a name box with two password boxes, a menu tree and a two-column grid
 * of rights. Each tree node holds its menu's tag ("Y" or "N") in TagRole, and m_nodes finds the
 * nodes by upper-cased name. Picking a node lists rights in the grid; turning a grid row writes
 * the tag back to its node, so the tree holds the screen's state. Create hands tags() and m_menus,
 * both filled by FillTree, to buildRights and saveUser; Change Password and Delete work on the
 * name alone.
 */
#include "core/screens/FrmCreateUser.h"

#include "core/DataEvents.h"

#include "core/Globals.h"
#include "core/UserAccounts.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace
{

// Caption of the tree's root node; showRights compares node texts with it in upper case.
const QString RootText = QStringLiteral("Kavro Orvanta");
constexpr int TagRole = Qt::UserRole;
// The rights grid always has at least this many rows, header row included.
constexpr int GridRows = 30;

} // namespace

FrmCreateUser::FrmCreateUser(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCreateUser"));
    setWindowTitle(QStringLiteral("Software Users"));
    const WaitCursor wait;
    buildLayout();
    PaintForm(this);
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);
    // FillTree runs before fillUsers, while the name box is still empty, so the first tree takes
    // its tags for the empty name and defaults wherever none is stored.
    FillTree();
    // The signals are connected only further down, so showRights is called here by hand.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    showRights(m_tree->topLevelItem(0));
    m_tree->topLevelItem(0)->setExpanded(true);
    fillUsers();

    connect(m_user->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Spaces typed or pasted into the name are taken out at once, so a name entered here holds
        // no inner spaces.
        if (text.contains(u' '))
            m_user->lineEdit()->setText(QString(text).remove(u' '));
    });
    connect(m_user, &QComboBox::activated, this, &FrmCreateUser::chooseUser);
    for (QLineEdit* field : {m_password, m_confirm}) {
        connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
            // Passwords are kept in upper case as typed, with the cursor left where it was, so the
            // hash is made from upper-case text.
            if (text != text.toUpper()) {
                const int at = field->cursorPosition();
                field->setText(text.toUpper());
                field->setCursorPosition(at);
            }
        });
    }
    // Change Password is enabled only once the password box is edited; emptyFields disables it
    // again.
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_change->setEnabled(true); });
    // The arrow keys walk the tree as clicks do; Space or Enter turns the grid's current right.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showRights(item); });
    // Only the row is used; a click in either column turns that right.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { toggleRight(row); });
    m_grid->installEventFilter(this);
    connect(m_create, &QPushButton::clicked, this, &FrmCreateUser::create);
    connect(m_change, &QPushButton::clicked, this, &FrmCreateUser::changePassword);
    connect(m_delete, &QPushButton::clicked, this, &FrmCreateUser::deleteUser);
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // A change announced for the users table refreshes the name list.
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmCreateUser::dataChanged);
}

void FrmCreateUser::dataChanged(const QStringList& tables)
{
    if (!tables.contains(QStringLiteral("users")))
        return;
    // The name being typed or chosen stays in the box.
    const QString typed = m_user->currentText();
    fillUsers();
    m_user->setEditText(typed);
}

void FrmCreateUser::buildLayout()
{
    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("CmbUser"));
    m_user->setEditable(true);
    // A typed name is not added to the list on Enter; the list comes only from the users table.
    m_user->setInsertPolicy(QComboBox::NoInsert);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("TxtPassword"));
    m_confirm = new QLineEdit(this);
    m_confirm->setObjectName(QStringLiteral("TxtConfirm"));
    for (QLineEdit* field : {m_password, m_confirm}) {
        field->setEchoMode(QLineEdit::Password);
        field->setMaxLength(25);
    }

    auto* fields = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> rows{{QStringLiteral("User Name"), m_user},
                                                   {QStringLiteral("Password"), m_password},
                                                   {QStringLiteral("Confirm Password"), m_confirm}};
    for (int i = 0; i < rows.size(); ++i) {
        fields->addWidget(new QLabel(rows[i].first, this), i, 0);
        fields->addWidget(rows[i].second, i, 1);
        fields->addWidget(RequiredMark(this), i, 2);
    }
    fields->setColumnStretch(1, 1);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(240);
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSF1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setMinimumWidth(520);

    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_delete->setObjectName(QStringLiteral("CmdDelete"));
    m_create = new QPushButton(QStringLiteral("&Create"), this);
    m_create->setObjectName(QStringLiteral("CmdOk"));
    m_change = new QPushButton(QStringLiteral("Change &Password"), this);
    m_change->setObjectName(QStringLiteral("CmdChange"));
    m_change->setEnabled(false);
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("CmdExit"));

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(m_tree, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_create, m_change, m_delete, m_exit})
        buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(buttons);
    resize(840, 560);
}

void FrmCreateUser::fillUsers()
{
    m_user->clear();
    const auto names = UserAccounts::userNames();
    if (names)
        m_user->addItems(*names);
    else
        showRefusal(this, names.refusal());
    // No entry is selected and the edit text is cleared, so the screen starts from an empty name.
    m_user->setCurrentIndex(-1);
    m_user->setEditText(QString());
}

void FrmCreateUser::FillTree()
{
    m_tree->clear();
    m_nodes.clear();
    // Tags are read for the name as it stands in the box; storedTags brings it to its one form.
    const auto stored = UserAccounts::storedTags(m_user->currentText());
    const auto menus = UserAccounts::menus();
    if (!stored || !menus) {
        // Either failed read shows its refusal and leaves the tree and m_nodes empty, with m_menus
        // as it was.
        showRefusal(this, stored ? menus.refusal() : stored.refusal());
        return;
    }
    m_menus = *menus;
    QHash<int, QList<std::pair<int, QString>>> children;
    for (const UserAccounts::Menu& m : m_menus)
        children[m.parent].append({m.id, m.name});

    auto* root = new QTreeWidgetItem(m_tree, {RootText}); // owned by the tree
    root->setData(0, TagRole, QStringLiteral("Y"));
    // Nodes are added three levels deep from parent 0, the same levels buildRights walks.
    const std::function<void(QTreeWidgetItem*, int, int)> add = [&](QTreeWidgetItem* parent,
                                                                    int parentId, int depth) {
        if (depth > 3)
            return;
        for (const auto& [id, name] : children.value(parentId)) {
            auto* node = new QTreeWidgetItem(parent, {name}); // owned by its parent node
            // A menu with no stored tag starts from defaultTag: "N" for a right given on purpose,
            // else "Y".
            node->setData(0, TagRole, stored->value(name, UserAccounts::defaultTag(id)));
            // Two menus whose names differ only in letter case share one key, and the later node
            // wins.
            m_nodes.insert(name.toUpper(), node);
            add(node, id, depth + 1);
        }
    };
    add(root, 0, 1);
    if (m_grid->rows() < GridRows)
        m_grid->setRows(GridRows);
}

QString FrmCreateUser::tagOf(const QString& name) const
{
    const QTreeWidgetItem* node = m_nodes.value(name.toUpper());
    // A name without a node, such as the root's caption, reads as "Y".
    return node ? node->data(0, TagRole).toString() : QStringLiteral("Y");
}

QHash<QString, QString> FrmCreateUser::tags() const
{
    QHash<QString, QString> result;
    // Keyed by each node's own text, the name buildRights looks tags up by.
    for (const QTreeWidgetItem* node : m_nodes)
        result.insert(node->text(0), node->data(0, TagRole).toString());
    return result;
}

void FrmCreateUser::addGridRow(const QString& name)
{
    // Row 0 is the header; the first row with an empty name is filled, and the grid grows by one
    // row when none is free.
    int row = 1;
    while (row < m_grid->rows() && !m_grid->textMatrix(row, 0).isEmpty())
        ++row;
    if (row >= m_grid->rows())
        m_grid->setRows(row + 1);
    m_grid->setTextMatrix(row, 0, name);
    m_grid->setTextMatrix(row, 1,
                          tagOf(name) == u"Y" ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void FrmCreateUser::showRights(QTreeWidgetItem* node)
{
    // clearRows drops to the fixed rows, so setRows then gives GridRows rows with the ordinary
    // ones empty; the header texts in row 0 are written again each time.
    m_grid->clearRows();
    m_grid->setCols(2);
    m_grid->setFixedCols(1);
    m_grid->setRows(GridRows);
    m_grid->setTextMatrix(0, 0, QStringLiteral("Menu Name"));
    m_grid->setTextMatrix(0, 1, QStringLiteral("Rights(Y/N)"));
    m_grid->setColWidthTwips(0, 3800);
    m_grid->setColWidthTwips(1, 3600);
    if (!node)
        return;
    // The root stands for the whole program: its rows are the top-level menus.
    if (node->text(0).toUpper() == RootText.toUpper()) {
        for (int i = 0; i < node->childCount(); ++i)
            addGridRow(node->child(i)->text(0));
        return;
    }
    // A leaf lists itself so its own right can be turned; a node with children lists only them,
    // and its own right is turned from its parent's view.
    if (node->childCount() == 0)
        addGridRow(node->text(0));
    for (int i = 0; i < node->childCount(); ++i)
        addGridRow(node->child(i)->text(0));
}

void FrmCreateUser::toggleRight(int row)
{
    // The header row and empty rows do nothing.
    if (row < 1 || row >= m_grid->rows() || m_grid->textMatrix(row, 0).isEmpty())
        return;
    const bool yes = m_grid->textMatrix(row, 1) == u"Yes";
    const QString now = yes ? QStringLiteral("No") : QStringLiteral("Yes");
    m_grid->setTextMatrix(row, 1, now);
    // The node gets the first letter, "Y" or "N"; a row whose name has no node changes only in the
    // grid. Children keep their tags; buildRights applies a parent's refusal on saving.
    if (QTreeWidgetItem* node = m_nodes.value(m_grid->textMatrix(row, 0).toUpper()))
        node->setData(0, TagRole, now.left(1));
}

bool FrmCreateUser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Space, Return and Enter turn the current row and are consumed, so the grid does not act
        // on them itself.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggleRight(m_grid->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmCreateUser::chooseUser()
{
    // The chosen user's stored tags replace the tree, dropping any unsaved changes.
    FillTree();
    QTreeWidgetItem* root = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(root);
    showRights(root);
    root->setExpanded(true);
    // A stored password is never shown back.
    m_password->clear();
    m_confirm->clear();
}

bool FrmCreateUser::passwordsDiffer()
{
    return m_password->text() != m_confirm->text();
}

void FrmCreateUser::emptyFields()
{
    // Refilling the list also clears the name box.
    fillUsers();
    m_password->clear();
    m_confirm->clear();
    m_change->setEnabled(false);
    m_exit->setFocus();
}

void FrmCreateUser::create()
{
    if (passwordsDiffer()) {
        Msg::box(QStringLiteral("Please check the password!"), QStringLiteral("Invalid Data"),
                 Msg::Icon::Information);
        m_confirm->setFocus();
        m_confirm->selectAll();
        return;
    }
    // The name is brought to its one form before the checks, so "  bob " is saved as "BOB".
    const QString name = UserAccounts::userName(m_user->currentText());
    if (name.isEmpty()) {
        Msg::box(QStringLiteral("Enter User Name"));
        m_user->setFocus();
        return;
    }
    const auto exists = UserAccounts::userExists(name);
    if (!exists) {
        showRefusal(this, exists.refusal());
        return;
    }
    // After confirmation an existing user gets only his rights rewritten; saveUser uses the typed
    // password only when it inserts a new user.
    const bool isNew = !*exists;
    if (!isNew && !Msg::askYesNo(QStringLiteral("User already exists. Update Details?"),
                                 QStringLiteral("Update")))
        return;
    // Rights come from the tree's current tags over the menus FillTree last read.
    const Check saved = UserAccounts::saveUser(name, m_password->text(), isNew,
                                               UserAccounts::buildRights(m_menus, tags()));
    if (!passed(this, saved))
        return;
    Msg::info(isNew ? QStringLiteral("User Created")
                    : QStringLiteral("Details Updated. Rights will take effect from next login"),
              QStringLiteral("Confirmed"));
    emptyFields();
}

// The user must be stored; a read that fails says so and stops.
bool FrmCreateUser::storedUser(const QString& name)
{
    const auto exists = UserAccounts::userExists(name);
    if (!exists) {
        showRefusal(this, exists.refusal());
        return false;
    }
    if (!*exists) {
        Msg::error(QStringLiteral("User does not exists"), QStringLiteral("Invalid Data"));
        m_user->setFocus();
    }
    return *exists;
}

void FrmCreateUser::changePassword()
{
    if (passwordsDiffer()) {
        Msg::error(QStringLiteral("Please check the password!"), QStringLiteral("Invalid Data"));
        m_confirm->setFocus();
        m_confirm->selectAll();
        return;
    }
    // Passed as typed; userExists and changePassword each bring it to its one form.
    const QString name = m_user->currentText();
    if (!storedUser(name) || !passed(this, UserAccounts::changePassword(name, m_password->text())))
        return;
    Msg::info(QStringLiteral("Password Changed"), QStringLiteral("Confirmed"));
    emptyFields();
}

void FrmCreateUser::deleteUser()
{
    const QString name = UserAccounts::userName(m_user->currentText());
    // Both names are compared in one form, so the user now logged in cannot be deleted by typing
    // his name in another case.
    if (name == UserAccounts::userName(globals().LoginUser)) {
        Msg::error(QStringLiteral("This is the current user. Can't be deleted"),
                   QStringLiteral("Deletion Error"));
        return;
    }
    if (!storedUser(name) || !passed(this, UserAccounts::deleteUser(name)))
        return;
    Msg::info(QStringLiteral("user Deleted"), QStringLiteral("Confirmed"));
    emptyFields();
}
