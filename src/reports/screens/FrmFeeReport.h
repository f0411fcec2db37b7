#pragma once

#include "reports/screens/ReportKindScreen.h"

class QComboBox;
class QLabel;

// Dues, waivers or cancelled receipts of a session, an installment and a class-section.
class FrmFeeReport : public ReportKindScreen
{
    Q_OBJECT
public:
    explicit FrmFeeReport(const QString& reportKind, QWidget* parent = nullptr);

private:
    void load() override;
    void fillClasses();
    void sessionChosen();
    void print();

    QComboBox* m_session = nullptr;
    QComboBox* m_installment = nullptr;
    QComboBox* m_class = nullptr;
    QLabel* m_classLabel = nullptr;
};
