#pragma once

#include "app/ScreenRegistry.h"

#include <QWidget>

class QDateEdit;

// The receipts of a period: the deposit summary or detail, as the menu item says.
class FrmRep : public QWidget, public RetargetableScreen
{
    Q_OBJECT
public:
    explicit FrmRep(const QString& reportKind, QWidget* parent = nullptr);

    void retarget(const ScreenOpening& opening) override;
    QString reportKind() const { return m_kind; }

private:
    void load();
    void print();

    QString m_kind;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};
