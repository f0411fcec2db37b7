#pragma once

#include "fees/DueNoticeMessages.h"
#include "fees/DueNotices.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Due Notices": the students of an installment who still owe, shown before their notices are
// printed two to a sheet, saved one file per student, or sent to the parents by e-mail or SMS.
class FrmDueNotices : public QWidget
{
    Q_OBJECT
public:
    explicit FrmDueNotices(QWidget* parent = nullptr);

    void print();
    void saveEach();
    void sendEach(DueNoticeMessages::Way way);

private:
    void loadSession();
    void refresh();
    void browseFolder();
    void dataChanged(const QStringList& tables);
    DueNotices::Choice choice() const;
    // The notices of the choice and the school's heading; nothing after a refusal shown.
    std::optional<std::pair<DueNotices::Batch, DueNotices::Sender>> prepared();

    QComboBox* m_session = nullptr;
    QComboBox* m_installment = nullptr;
    QComboBox* m_class = nullptr;
    QDateEdit* m_asOf = nullptr;
    QDateEdit* m_lastDate = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_upi = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_saveEach = nullptr;
    QPushButton* m_mailEach = nullptr;
    QPushButton* m_smsEach = nullptr;
};
