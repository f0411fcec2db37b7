/*
 * Shows a student's transport route, pickup point and drop point in read-only boxes on one row
 * inside a titled group. show fills the three boxes and clear empties them.
 */
#include "fees/screens/TransportPart.h"

#include "core/screens/ScreenHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TransportPart::TransportPart(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("FrameTransport"));
    setTitle(QStringLiteral(" Transport Detail"));
    m_route = ReadOnlyBox(this, QStringLiteral("TxtRoute"));
    m_pickup = ReadOnlyBox(this, QStringLiteral("txtPickup"));
    m_drop = ReadOnlyBox(this, QStringLiteral("txtDrop"));
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("Route No."), this));
    // Stretch factors 1, 2 and 2 give the pickup and drop boxes twice the route box's share of
    // spare width.
    row->addWidget(m_route, 1);
    row->addWidget(new QLabel(QStringLiteral("Pickup Point"), this));
    row->addWidget(m_pickup, 2);
    row->addWidget(new QLabel(QStringLiteral("Drop Point "), this));
    row->addWidget(m_drop, 2);
}

void TransportPart::show(const QString& route, const QString& pickup, const QString& drop)
{
    m_route->setText(route);
    m_pickup->setText(pickup);
    m_drop->setText(drop);
}

void TransportPart::clear()
{
    m_route->clear();
    m_pickup->clear();
    m_drop->clear();
}
