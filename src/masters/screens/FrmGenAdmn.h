#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Administrative Details": fees, late fees, last fee date, the current session, the school's
// UPI id and the change of financial year.
class FrmGenAdmn : public QWidget
{
    Q_OBJECT
public:
    explicit FrmGenAdmn(QWidget* parent = nullptr);

    void save();
    void changeFinancialYear();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void load();
    void dataChanged(const QStringList& tables);
    void placeLowerPart();
    void revealLowerPart();

    QLineEdit* m_appFee = nullptr;
    QLineEdit* m_regFee = nullptr;
    QLineEdit* m_lateFee = nullptr;
    QComboBox* m_session = nullptr;
    QLineEdit* m_bounce = nullptr;
    QLineEdit* m_convLateFee = nullptr;
    QLineEdit* m_lastFeeDate = nullptr;
    QLineEdit* m_upiId = nullptr;
    QLineEdit* m_upiName = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_changeYear = nullptr;
    QWidget* m_more = nullptr;
    bool m_edited = false; // typed into since the settings were read or saved
};
