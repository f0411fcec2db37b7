#pragma once

#include "messages/MessageSetup.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "Messages Setup": the school's mail server and SMS gateway, when a receipt goes to the
// parent, and the SMS texts. The password and the key are typed here and kept on this PC,
// readable by its user alone; the boxes never show one kept, they only say whether one is.
class FrmMessageSetup : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMessageSetup(QWidget* parent = nullptr);

    void load();
    void save();

private:
    void showKept();
    void countText(QLineEdit* box, QLabel* count);
    MessageSetup::Setup typed() const;

    QLineEdit* m_host;
    QSpinBox* m_port;
    QCheckBox* m_tls;
    QLineEdit* m_user;
    QLineEdit* m_from;
    QLineEdit* m_password;
    QLabel* m_passwordKept;
    QLineEdit* m_smsUrl;
    QLineEdit* m_key;
    QLabel* m_keyKept;
    QComboBox* m_receipts;
    QLineEdit* m_receiptText;
    QLineEdit* m_absenceText;
    QLineEdit* m_dueText;
};
