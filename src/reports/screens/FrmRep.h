#pragma once

#include "reports/screens/ReportKindScreen.h"

class QDateEdit;

// The receipts of a period: the deposit summary or detail, as the menu item says.
class FrmRep : public ReportKindScreen
{
    Q_OBJECT
public:
    explicit FrmRep(const QString& reportKind, QWidget* parent = nullptr);

private:
    void load() override;
    void print();

    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};
