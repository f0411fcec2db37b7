#pragma once

#include <QWidget>

class QComboBox;

// The transport fee of the enrolled students of one route or of every route.
class FrmRouteRep : public QWidget
{
    Q_OBJECT
public:
    explicit FrmRouteRep(QWidget* parent = nullptr);

private:
    void fillRoutes();
    void print();

    QComboBox* m_route = nullptr;
};
