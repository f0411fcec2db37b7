/*
 * Builds a route editor: an editable route combo, a starting-stoppage combo, a checkable stoppage
 * list and a read-only box showing the route's detail text. The form is in Adding or Editing mode,
 * and m_routeId is set only while a stored route is shown; typing a name switches back to Adding.
 * m_loading, set through Guard, makes the signal handlers ignore changes the code makes itself.
 * m_routeEdited and m_popupShown decide whether an activated signal was a real pick. Save sends
 * the fields and m_detailText, with the id only when editing, then clears the form. Changes
 * reported by DataEvents refill the lists.
 */
#include "masters/screens/FrmRoute.h"

#include "core/DataEvents.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Transport.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Sets a flag for the life of a block.
class Guard
{
public:
    // The old value is saved and restored, so nested guards, such as showRoute calling checkStops,
    // keep the flag set until the outermost one ends.
    explicit Guard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Guard() { m_flag = m_old; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

FrmRoute::FrmRoute(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmRoute"));
    setWindowTitle(QStringLiteral("Route Details"));

    makeRouteFields();
    makeDetail();
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    m_save = NamedButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    // Save stays disabled until setDetail gets a non-blank detail.
    m_save->setEnabled(false);
    layOut({del, m_save, exit});
    wire(del, exit);

    fillRoutes();
    // The start combo is enabled once a route name is typed or a route is shown.
    m_start->setEnabled(false);
    PaintForm(this);
    fillStoppages();
    resize(620, 440);
}

void FrmRoute::makeRouteFields()
{
    m_route = new QComboBox(this);
    m_route->setObjectName(QStringLiteral("cmbRoute"));
    m_route->setEditable(true);
    // NoInsert keeps Enter from adding a typed name to the list.
    m_route->setInsertPolicy(QComboBox::NoInsert);
    // No completer, so typing is never auto-filled with an existing route name.
    m_route->setCompleter(nullptr);
    m_start = new QComboBox(this);
    m_start->setObjectName(QStringLiteral("cmbStops"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("CmbTransType"));
    m_type->setEditable(true);
    m_type->addItems({QStringLiteral("AUTO"), QStringLiteral("BUS"), QStringLiteral("MINI BUS")});
    // -1 means no transport type is chosen yet.
    m_type->setCurrentIndex(-1);
    m_vehicle = new QLineEdit(this);
    m_vehicle->setObjectName(QStringLiteral("TxtVehicleNo"));
    m_driver = new QLineEdit(this);
    m_driver->setObjectName(QStringLiteral("TxtDriver"));
    m_conductor = new QLineEdit(this);
    m_conductor->setObjectName(QStringLiteral("TxtConductor"));
    m_stops = new QTreeWidget(this);
    m_stops->setObjectName(QStringLiteral("lstStops"));
    m_stops->setRootIsDecorated(false);
    m_stops->setHeaderLabels({QStringLiteral("Stoppage")});
}

void FrmRoute::makeDetail()
{
    // The whole route over as many lines as it needs, in the colours of text that cannot be
    // typed into.
    m_detail = new QPlainTextEdit(this);
    m_detail->setObjectName(QStringLiteral("txtRouteDetail"));
    m_detail->setReadOnly(true);
    m_detail->setFocusPolicy(Qt::NoFocus);
    m_detail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_detail->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Five text lines plus both frame edges plus 8. For example, a line spacing of 16 and a frame
    // of 1 give 90.
    m_detail->setFixedHeight(m_detail->fontMetrics().lineSpacing() * 5 +
                             2 * m_detail->frameWidth() + 8);
    SetTag(m_detail, QStringLiteral("*"));
    QPalette look = m_detail->palette();
    // The editing background takes the window colour.
    look.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_detail->setPalette(look);
}

void FrmRoute::layOut(const QList<QPushButton*>& buttons)
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Route No."), m_route);
    form->addRow(QStringLiteral("Starting Point"), m_start);
    form->addRow(QStringLiteral("Transport Type"), m_type);
    form->addRow(QStringLiteral("Vehicle No."), m_vehicle);
    form->addRow(QStringLiteral("Driver"), m_driver);
    form->addRow(QStringLiteral("Conductor"), m_conductor);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(m_stops, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : buttons)
        commands->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_detail);
    layout->addLayout(commands);
}

void FrmRoute::wire(QPushButton* del, QPushButton* exit)
{
    connect(m_route->lineEdit(), &QLineEdit::textEdited, this, &FrmRoute::routeTyped);
    // Only a route picked from the list is shown: a typed name that matches one is a
    // duplicate to refuse, not a choice.
    connect(m_route, &QComboBox::activated, this, &FrmRoute::routeChosen);
    // currentIndexChanged also fires when the code sets the index, which is why startChosen checks
    // m_loading.
    connect(m_start, &QComboBox::currentIndexChanged, this, &FrmRoute::startChosen);
    // itemChanged also fires on setCheckState from code, which is why stopChecked checks
    // m_loading.
    connect(m_stops, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { stopChecked(item); });
    connect(m_save, &QPushButton::clicked, this, &FrmRoute::save);
    connect(del, &QPushButton::clicked, this, &FrmRoute::deleteRoute);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmRoute::dataChanged);
    // Watching the popup view lets eventFilter notice when the list really opens.
    m_route->view()->installEventFilter(this);
}

void FrmRoute::fillRoutes()
{
    const Guard loading(m_loading);
    // The typed text is kept and restored, so a refill does not wipe a name being typed.
    const QString typed = m_route->currentText();
    m_route->clear();
    // A blank entry with id 0 at index 0 stands for no route; routeChosen clears the form for it.
    m_route->addItem(QString(), 0);
    const auto routes = Transport::routes();
    if (!routes)
        showRefusal(this, routes.refusal());
    else
        for (const Transport::RouteName& route : *routes)
            m_route->addItem(route.name, route.id);
    m_route->setCurrentIndex(0);
    m_route->setEditText(typed);
}

void FrmRoute::fillStoppages()
{
    const Guard loading(m_loading);
    // The start is kept by name; if it is gone, index 0 is chosen.
    const QString start = m_start->currentText();
    m_start->clear();
    m_start->addItem(QString(), 0);
    // The list is rebuilt with every item unchecked; dataChanged ticks it again from the detail.
    m_stops->clear();
    const auto stoppages = Transport::stoppages(Transport::StoppageOrder::ByNumber);
    if (!stoppages)
        showRefusal(this, stoppages.refusal());
    else
        for (const Transport::Stoppage& stop : *stoppages) {
            // Stoppages come ordered by number, and the start combo carries each number as item
            // data.
            m_start->addItem(stop.name, stop.number);
            auto* item = new QTreeWidgetItem(m_stops, {stop.name});
            item->setCheckState(0, Qt::Unchecked);
        }
    m_start->setCurrentIndex(qMax(0, m_start->findText(start)));
}

void FrmRoute::uncheckAll()
{
    const Guard loading(m_loading);
    for (int i = 0; i < m_stops->topLevelItemCount(); ++i)
        m_stops->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void FrmRoute::checkStops(const QString& detail)
{
    const Guard loading(m_loading);
    for (int i = 0; i < m_stops->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_stops->topLevelItem(i);
        item->setCheckState(0,
                            Transport::passes(detail, item->text(0)) ? Qt::Checked : Qt::Unchecked);
    }
}

void FrmRoute::setDetail(const QString& detail)
{
    // m_detailText holds the raw detail that save sends; the box shows only the stops joined with
    // ", ".
    m_detailText = detail;
    m_detail->setPlainText(Transport::stops(detail).join(QStringLiteral(", ")));
    m_save->setEnabled(!detail.trimmed().isEmpty());
}

void FrmRoute::routeTyped(const QString& text)
{
    const QString upper = text.toUpper();
    if (upper != text) {
        const int cursor = m_route->lineEdit()->cursorPosition();
        // setText does not emit textEdited, so forcing capitals does not call this again. The
        // cursor is put back where it was, so "r12" becomes "R12" with the cursor still after the
        // 2.
        m_route->lineEdit()->setText(upper);
        m_route->lineEdit()->setCursorPosition(cursor);
    }
    // A starting point can be chosen only while a name is present.
    m_start->setEnabled(!upper.isEmpty());
    m_routeEdited = true;
    // A typed name is a new route: the one shown before leaves the form.
    if (m_mode == EditMode::Editing) {
        // The guard keeps startChosen and stopChecked from treating these resets as edits.
        const Guard loading(m_loading);
        m_mode = EditMode::Adding;
        m_routeId.reset();
        m_start->setCurrentIndex(0);
        setDetail(QString());
        uncheckAll();
    }
}

void FrmRoute::routeChosen(int index)
{
    // The combo box also "activates" an item whose name was typed when the box loses the
    // focus (a click on Save): that is a duplicate name for the save to refuse, not a choice.
    const bool picked = m_popupShown || !m_routeEdited;
    // Reset on every activation, so the next one must open the popup again.
    m_popupShown = false;
    if (m_loading || index < 0 || !picked)
        return;
    m_routeEdited = false;
    const int routeId = m_route->itemData(index).toInt();
    // The blank entry, or any item without an id, clears the form.
    if (index == 0 || routeId == 0) {
        clearForm();
        return;
    }
    showRoute(routeId);
}

void FrmRoute::showRoute(int routeId)
{
    const auto r = Transport::route(routeId);
    if (!r) {
        showRefusal(this, r.refusal());
        return;
    }
    if (r->route.isEmpty()) { // deleted meanwhile
        clearForm();
        return;
    }
    const Guard loading(m_loading);
    m_mode = EditMode::Editing;
    m_routeId = routeId;
    // A freshly shown route has no tick changes, so dataChanged may reload it.
    m_stopsEdited = false;
    m_route->setEditText(r->route);
    // The starting point is matched by name; if it is missing, index 0 is chosen.
    m_start->setCurrentIndex(qMax(0, m_start->findText(r->startingPoint)));
    m_start->setEnabled(true);
    setDetail(r->detail);
    checkStops(r->detail);
    // An editable combo takes the stored type even when it is not one of the three listed.
    m_type->setCurrentText(r->type);
    m_vehicle->setText(r->vehicleNo);
    m_driver->setText(r->driver);
    m_conductor->setText(r->conductor);
}

void FrmRoute::clearForm()
{
    const Guard loading(m_loading);
    m_mode = EditMode::Adding;
    m_routeId.reset();
    m_stopsEdited = false;
    m_routeEdited = false;
    m_route->setCurrentIndex(0);
    m_route->setEditText(QString());
    m_start->setCurrentIndex(0);
    m_start->setEnabled(false);
    setDetail(QString());
    uncheckAll();
    m_type->setCurrentIndex(-1);
    for (QLineEdit* box : {m_vehicle, m_driver, m_conductor})
        box->clear();
}

void FrmRoute::startChosen(int index)
{
    if (m_loading)
        return;
    // Choosing a start restarts the detail as just that stop, with every tick cleared; picking
    // Market, for example, makes the detail Market alone.
    uncheckAll();
    m_stopsEdited = true;
    setDetail(index > 0 ? m_start->itemText(index) : QString());
    if (index > 0)
        m_stops->setEnabled(true);
}

void FrmRoute::stopChecked(QTreeWidgetItem* item)
{
    if (m_loading)
        return;
    const Guard loading(m_loading);
    const bool checked = item->checkState(0) == Qt::Checked;
    // With no route name, the tick is undone at once, under the guard so the undo does not
    // re-enter here.
    if (m_route->currentText().isEmpty()) {
        item->setCheckState(0, checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    // Ticking the starting stoppage leaves the detail unchanged; the tick itself stays.
    if (item->text(0) == m_start->currentText())
        return;
    m_stopsEdited = true;
    // The stop is appended to or removed from the raw detail, and the shown text and the Save
    // button follow.
    setDetail(checked ? Transport::appendStop(m_detailText, item->text(0))
                      : Transport::removeStop(m_detailText, item->text(0)));
}

void FrmRoute::save()
{
    // Aggregate order must match Transport::Route.
    const Transport::Route route{m_route->currentText(), m_start->currentText(), m_detailText,
                                 m_type->currentText(),  m_vehicle->text(),      m_driver->text(),
                                 m_conductor->text()};
    // A stored id is passed only in Editing mode; in Adding mode the id is std::nullopt.
    const auto saved =
        Transport::saveRoute(route, m_mode == EditMode::Editing ? m_routeId : std::nullopt);
    if (!saved) {
        showRefusal(this, saved.refusal()); // the form keeps what was typed and ticked
        return;
    }
    // The form is cleared only after a successful save.
    clearForm();
}

void FrmRoute::deleteRoute()
{
    const QString name = m_route->currentText().trimmed();
    if (name.isEmpty()) {
        // For a blank name the message comes from removeRoute itself, which this line expects to
        // refuse.
        showRefusal(this, *Transport::removeRoute(name));
        return;
    }
    // Deletion goes by the name in the box, not by m_routeId; a false return stops here with the
    // form untouched.
    if (!askAndDelete(this, QStringLiteral("Delete Route ") + name + u'?',
                      QStringLiteral("Delete Confirmation"),
                      [&] { return Transport::removeRoute(name); }))
        return;
    clearForm();
    Msg::box(QStringLiteral("Route Deleted"), QStringLiteral("Confirmed"), Msg::Icon::Information);
}

// Routes or stoppages changed (here or on another screen): the lists follow. A route shown
// and not changed here is shown again as stored; ticks made here stay.
void FrmRoute::dataChanged(const QStringList& tables)
{
    const bool stoppagesChanged = tables.contains(QStringLiteral("stoppagemaster"));
    if (!stoppagesChanged && !tables.contains(QStringLiteral("route")))
        return;
    fillRoutes();
    if (stoppagesChanged)
        fillStoppages();
    // Only a stored route with no tick changes made here is refreshed from storage.
    if (m_mode == EditMode::Editing && m_routeId && !m_stopsEdited) {
        const auto r = Transport::route(*m_routeId);
        if (!r) {
            showRefusal(this, r.refusal());
            return;
        }
        if (r->route.isEmpty()) { // deleted
            clearForm();
            return;
        }
        const Guard loading(m_loading);
        m_start->setCurrentIndex(qMax(0, m_start->findText(r->startingPoint)));
        setDetail(r->detail);
    }
    // Ticks are always redrawn from the current detail, which is needed after fillStoppages
    // rebuilt the list unchecked.
    checkStops(m_detailText);
}

bool FrmRoute::eventFilter(QObject* watched, QEvent* event)
{
    // The popup's Show event sets the flag that routeChosen consumes.
    if (watched == m_route->view() && event->type() == QEvent::Show)
        m_popupShown = true;
    return QWidget::eventFilter(watched, event);
}
