/*
 * Maintains transport stoppages and their fees, with name and fee boxes on top, a list of every
 * stoppage and its stop number below, and a read-only box of the routes through a chosen stoppage.
 * Typing a name scrolls the list to the first match. Edit copies the selected row into the boxes,
 * remembers its number in m_editingNo and becomes Cancel. Save passes that number only while
 * editing, otherwise a new stoppage is added. Save and delete do not refill the list themselves;
 * fillList runs at construction and when DataEvents reports the stoppagemaster or route table
 * changed.
 */
#include "masters/screens/FrmTransportMaster.h"

#include "core/DataEvents.h"
#include "core/screens/AmountBox.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Transport.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Edit and Cancel share one button, and its caption tells which way editOrCancel will go next.
const QString EditCaption = QStringLiteral("&Edit");
const QString CancelCaption = QStringLiteral("&Cancel");

} // namespace

FrmTransportMaster::FrmTransportMaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTransportMaster"));
    setWindowTitle(QStringLiteral("Stoppage Details"));

    auto* entry = new QGroupBox(this);
    m_name = new QLineEdit(entry);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_fee = new QLineEdit(entry);
    m_fee->setObjectName(QStringLiteral("Text2"));
    MakeAmountBox(m_fee);
    m_number = new QLineEdit(entry);
    m_number->setObjectName(QStringLiteral("Text3"));
    // Hidden; it only carries the stop number of the row being edited.
    m_number->hide();
    auto* form = new QFormLayout(entry);
    form->addRow(QStringLiteral("Stoppage"), m_name);
    form->addRow(QStringLiteral("Fee"), m_fee);

    auto* listFrame = new QGroupBox(this);
    m_list = new QTreeWidget(listFrame);
    m_list->setObjectName(QStringLiteral("lvwSimilar"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Stoppage"), QStringLiteral("Fee"), QStringLiteral("StopNo")});
    // The name column takes the remaining width, while fee and stop number keep fixed widths of 70
    // and 60.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->setColumnWidth(1, 70);
    m_list->setColumnWidth(2, 60);
    auto* listLayout = new QVBoxLayout(listFrame);
    listLayout->addWidget(m_list);

    m_routes = new QPlainTextEdit(this);
    m_routes->setObjectName(QStringLiteral("TxtRoute"));
    m_routes->setReadOnly(true);
    m_routes->setFixedHeight(60);
    // Hidden until a stoppage is clicked or reached by keys in the list.
    m_routes->hide();

    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    m_edit = NamedButton(this, QStringLiteral("CmdEdit"), EditCaption);
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : {del, m_edit, saveButton, exit})
        commands->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(listFrame, 1);
    layout->addWidget(m_routes);
    layout->addLayout(commands);

    connect(m_name, &QLineEdit::textEdited, this, &FrmTransportMaster::findTyped);
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showRoutes(item); });
    // The list reports key releases so routes follow the row moved to; the two group boxes report
    // mouse entry so the routes box hides.
    m_list->installEventFilter(this);
    entry->installEventFilter(this);
    listFrame->installEventFilter(this);
    connect(m_edit, &QPushButton::clicked, this, &FrmTransportMaster::editOrCancel);
    connect(saveButton, &QPushButton::clicked, this, &FrmTransportMaster::save);
    connect(del, &QPushButton::clicked, this, &FrmTransportMaster::deleteStoppage);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmTransportMaster::dataChanged);
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab);

    fillList();
    PaintForm(this);
    resize(440, 520);
}

void FrmTransportMaster::fillList()
{
    const auto stoppages = Transport::stoppages();
    // On a refusal the old rows stay, since clear comes after the check.
    if (!stoppages) {
        showRefusal(this, stoppages.refusal());
        return;
    }
    m_list->clear();
    for (const Transport::Stoppage& s : *stoppages)
        new QTreeWidgetItem(m_list, {s.name, QString::number(s.fee), QString::number(s.number)});
}

// Stoppages or routes changed here or on another screen: the list follows, the boxes keep
// what is typed unless the stoppage being edited is gone.
void FrmTransportMaster::dataChanged(const QStringList& tables)
{
    if (!tables.contains(QStringLiteral("stoppagemaster")) &&
        !tables.contains(QStringLiteral("route")))
        return;
    fillList();
    // The edited number is looked for as exact text in the stop number column; if it is gone, the
    // boxes empty and the screen returns to adding so a save cannot target a removed stoppage.
    if (m_editingNo &&
        m_list->findItems(QString::number(*m_editingNo), Qt::MatchExactly, 2).isEmpty()) {
        emptyBoxes();
        m_mode = EditMode::Adding;
        m_editingNo.reset();
        m_edit->setText(EditCaption);
    }
    // An open routes box is refreshed for the current row, since a route change can alter it;
    // showRoutes ignores a null current item.
    if (m_routes->isVisible())
        showRoutes(m_list->currentItem());
}

void FrmTransportMaster::findTyped(const QString& text)
{
    // Emptying the name leaves the scroll position as it is.
    if (text.isEmpty())
        return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        // The first row whose name starts with the text, ignoring case, is scrolled to the top
        // without being selected; with rows "MAIN GATE" then "MARKET", typing "MA" scrolls to MAIN
        // GATE.
        if (item->text(0).startsWith(text, Qt::CaseInsensitive)) {
            m_list->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void FrmTransportMaster::showRoutes(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const auto routes = Transport::routesThrough(item->text(0));
    if (!routes) {
        showRefusal(this, routes.refusal());
        return;
    }
    // The routes follow a fixed heading, joined by " , "; with no routes only the heading shows.
    m_routes->setPlainText(QStringLiteral("Route Information                ") +
                           routes->join(QStringLiteral(" , ")));
    m_routes->show();
}

void FrmTransportMaster::emptyBoxes()
{
    m_name->clear();
    m_fee->clear();
    m_number->clear();
}

void FrmTransportMaster::editOrCancel()
{
    if (m_mode == EditMode::Editing) {
        emptyBoxes();
        m_mode = EditMode::Adding;
        m_editingNo.reset();
        m_edit->setText(EditCaption);
        return;
    }
    const QTreeWidgetItem* item = m_list->currentItem();
    // currentItem can remain after the selection is cleared, so a visibly selected row is
    // required.
    if (!item || !item->isSelected())
        return;
    m_name->setText(item->text(0));
    m_fee->setText(item->text(1));
    m_number->setText(item->text(2));
    m_mode = EditMode::Editing;
    // The number comes from the stop number column's text; toInt gives 0 for text that is not a
    // number.
    m_editingNo = item->text(2).toInt();
    m_edit->setText(CancelCaption);
}

void FrmTransportMaster::save()
{
    // The fee goes as raw text, and any refusal from Transport::saveStoppage is shown as it comes.
    const auto saved = Transport::saveStoppage(
        m_name->text(), m_fee->text(), m_mode == EditMode::Editing ? m_editingNo : std::nullopt);
    if (!saved) {
        showRefusal(this, saved.refusal()); // what was typed stays
        return;
    }
    // A passed save always returns to adding with empty boxes.
    m_mode = EditMode::Adding;
    m_editingNo.reset();
    m_edit->setText(EditCaption);
    emptyBoxes();
    m_name->setFocus();
}

void FrmTransportMaster::deleteStoppage()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text(0);
    // Read before the dialog opens; the lambda captures these locals by reference and runs inside
    // askAndDelete while they are still alive.
    const int number = item->text(2).toInt();
    if (!askAndDelete(this, QStringLiteral("Delete Stoppage ") + name + u'?',
                      QStringLiteral("Delete Confirmation"),
                      [&] { return Transport::removeStoppage(number, name); }))
        return;
    // Shown only when askAndDelete returned true.
    Msg::box(QStringLiteral("Stoppage Deleted"), QStringLiteral("Confirmed"));
}

bool FrmTransportMaster::eventFilter(QObject* watched, QEvent* event)
{
    // Events pass on to the base filter after either action, so nothing is consumed here.
    if (watched == m_list && event->type() == QEvent::KeyRelease)
        showRoutes(m_list->currentItem());
    else if (watched != m_list && event->type() == QEvent::Enter)
        m_routes->hide();
    return QWidget::eventFilter(watched, event);
}
