#pragma once

#include <QGroupBox>

class QLineEdit;

// The student's transport as the fee counter shows it: route, pickup and drop point.
class TransportPart : public QGroupBox
{
    Q_OBJECT
public:
    explicit TransportPart(QWidget* parent = nullptr);

    void show(const QString& route, const QString& pickup, const QString& drop);
    void clear();

private:
    QLineEdit* m_route = nullptr;
    QLineEdit* m_pickup = nullptr;
    QLineEdit* m_drop = nullptr;
};
