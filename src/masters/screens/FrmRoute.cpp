#include "masters/screens/FrmRoute.h"

#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Transport.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Sets a flag for the life of a block.
class Guard
{
public:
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

    m_route = new QComboBox(this);
    m_route->setObjectName(QStringLiteral("cmbRoute"));
    m_route->setEditable(true);
    m_route->setInsertPolicy(QComboBox::NoInsert);
    m_route->setCompleter(nullptr);
    m_start = new QComboBox(this);
    m_start->setObjectName(QStringLiteral("cmbStops"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("CmbTransType"));
    m_type->setEditable(true);
    m_type->addItems({QStringLiteral("AUTO"), QStringLiteral("BUS"), QStringLiteral("MINI BUS")});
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
    m_detail = new QLineEdit(this);
    m_detail->setObjectName(QStringLiteral("txtRouteDetail"));
    m_detail->setReadOnly(true);

    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    m_save = NamedButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    m_save->setEnabled(false);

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
    for (QPushButton* b : {del, m_save, exit})
        commands->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_detail);
    layout->addLayout(commands);

    connect(m_route->lineEdit(), &QLineEdit::textEdited, this, &FrmRoute::routeTyped);
    connect(m_route, &QComboBox::currentIndexChanged, this, &FrmRoute::routeChosen);
    connect(m_start, &QComboBox::currentIndexChanged, this, &FrmRoute::startChosen);
    connect(m_stops, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { stopChecked(item); });
    connect(m_detail, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_save->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_save, &QPushButton::clicked, this, &FrmRoute::save);
    connect(del, &QPushButton::clicked, this, &FrmRoute::deleteRoute);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    m_route->lineEdit()->installEventFilter(this);

    fillRoutes();
    PaintForm(this);
    fillStoppages();
    resize(620, 440);
}

void FrmRoute::fillRoutes()
{
    const Guard loading(m_loading);
    m_route->clear();
    m_route->addItem(QString(), 0);
    Recordset rs = GetRecords(QStringLiteral("select * from route order by routeid"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        m_route->addItem(rs.text("route"), rs.value("routeid").toInt());
    m_route->setCurrentIndex(0);
    m_start->setEnabled(false);
}

void FrmRoute::fillStoppages()
{
    const Guard loading(m_loading);
    m_start->clear();
    m_start->addItem(QString(), 0);
    m_stops->clear();
    Recordset rs = GetRecords(QStringLiteral("select * from stoppagemaster order by stoppageno"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text("location");
        if (name.isEmpty())
            continue;
        m_start->addItem(name, rs.value("stoppageno").toInt());
        auto* item = new QTreeWidgetItem(m_stops, {name});
        item->setCheckState(0, Qt::Unchecked);
    }
    m_start->setCurrentIndex(0);
}

void FrmRoute::uncheckAll()
{
    const Guard loading(m_loading);
    for (int i = 0; i < m_stops->topLevelItemCount(); ++i)
        m_stops->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void FrmRoute::routeTyped(const QString& text)
{
    const QString upper = text.toUpper();
    if (upper != text) {
        const int cursor = m_route->lineEdit()->cursorPosition();
        m_route->lineEdit()->setText(upper);
        m_route->lineEdit()->setCursorPosition(cursor);
    }
    m_start->setEnabled(!upper.isEmpty());
    m_routeEdited = true;
}

void FrmRoute::routeChosen(int index)
{
    if (m_loading || index < 0)
        return;
    const Guard loading(m_loading);
    m_detail->clear();
    uncheckAll();
    m_routeEdited = false;
    const int routeId = m_route->itemData(index).toInt();
    if (index == 0 || routeId == 0)
        return;
    Recordset rs = GetRecords(QStringLiteral("select * from route where routeid = ?"), {routeId});
    if (rs.isEmpty())
        return;
    const QString detail = rs.text("routedetail");
    const QString start = detail.section(u',', 0, 0); // a one-stop route starts there too
    m_start->setCurrentIndex(qMax(0, m_start->findText(start)));
    m_start->setEnabled(true);
    m_detail->setText(detail);
    for (int i = 0; i < m_stops->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_stops->topLevelItem(i);
        if (Transport::passes(detail, item->text(0)))
            item->setCheckState(0, Qt::Checked);
    }
    m_type->setCurrentText(rs.text("type"));
    m_vehicle->setText(rs.text("vehicleno"));
    m_driver->setText(rs.text("driver"));
    m_conductor->setText(rs.text("conductor"));
}

void FrmRoute::startChosen(int index)
{
    if (m_loading)
        return;
    m_detail->clear();
    uncheckAll();
    if (index > 0) {
        m_stops->setEnabled(true);
        m_detail->setText(m_start->itemText(index));
    }
}

void FrmRoute::stopChecked(QTreeWidgetItem* item)
{
    if (m_loading)
        return;
    const Guard loading(m_loading);
    const bool checked = item->checkState(0) == Qt::Checked;
    if (m_route->currentText().isEmpty()) {
        item->setCheckState(0, checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    if (item->text(0) == m_start->currentText())
        return;
    const QString detail = m_detail->text();
    m_detail->setText(checked ? Transport::appendStop(detail, item->text(0))
                              : Transport::removeStop(detail, item->text(0)));
}

std::optional<int> FrmRoute::chosenRouteId() const
{
    const int index = m_route->currentIndex();
    if (index <= 0 || m_route->itemText(index) != m_route->currentText())
        return std::nullopt;
    return m_route->itemData(index).toInt();
}

void FrmRoute::save()
{
    const Transport::Route route{m_route->currentText(), m_start->currentText(), m_detail->text(),
                                 m_type->currentText(),  m_vehicle->text(),      m_driver->text(),
                                 m_conductor->text()};
    const auto routeId = chosenRouteId();
    switch (Transport::saveRoute(route, routeId)) {
    case Transport::Field::None:
        break;
    case Transport::Field::Route:
        if (!routeId)
            m_route->setEditText(QString());
        m_route->setFocus();
        return;
    case Transport::Field::StartingPoint:
        m_start->setFocus();
        return;
    default:
        m_type->setFocus();
        return;
    }
    if (routeId) {
        m_route->setCurrentIndex(0);
        routeChosen(0);
    } else {
        fillRoutes();
        routeChosen(0);
    }
    {
        const Guard loading(m_loading);
        m_start->setCurrentIndex(0);
    }
    m_detail->clear();
    m_save->setEnabled(false);
}

void FrmRoute::deleteRoute()
{
    if (Transport::removeRoute(m_route->currentText())) {
        fillRoutes();
        routeChosen(0);
    }
}

bool FrmRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_route->lineEdit() && event->type() == QEvent::FocusOut && m_routeEdited) {
        m_routeEdited = false;
        uncheckAll();
    }
    return QWidget::eventFilter(watched, event);
}
