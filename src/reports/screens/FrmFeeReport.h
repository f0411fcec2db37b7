#pragma once

#include "app/ScreenRegistry.h"

#include <QWidget>

class QComboBox;
class QLabel;

// Dues, waivers or cancelled receipts of a session, an installment and a class-section.
class FrmFeeReport : public QWidget, public RetargetableScreen
{
    Q_OBJECT
public:
    explicit FrmFeeReport(const QString& reportKind, QWidget* parent = nullptr);

    void retarget(const ScreenOpening& opening) override;
    QString reportKind() const { return m_kind; }

private:
    void load();
    void fillClasses();
    void sessionChosen();
    void print();

    QString m_kind;
    QComboBox* m_session = nullptr;
    QComboBox* m_installment = nullptr;
    QComboBox* m_class = nullptr;
    QLabel* m_classLabel = nullptr;
};
