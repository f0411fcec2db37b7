/*
 * Declares the application-form sale screen. Its fields only point at child widgets that the
 * constructor creates, so they stay null until the constructor has run. Buttons and the
 * data-change signal drive its private handlers.
 */
#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;

// Issue Application Form: the sale of an application form with its numbered receipt.
class frmApplication : public QWidget
{
    Q_OBJECT
public:
    explicit frmApplication(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void proposeReceiptNo();
    void showFee();
    void dataChanged(const QStringList& tables);
    void save();
    void printAsked();
    void deleteAsked();

    QLineEdit* m_receiptNo = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_fatherName = nullptr;
    QLineEdit* m_amount = nullptr;
    QComboBox* m_session = nullptr;
    QComboBox* m_class = nullptr;
};
