#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;
class QTreeWidget;

// The fee counter's second tab: a student's receipts of the session, all or of a period, the
// cancelled ones in orange, and the total of the valid ones.
class FeeReceiptsTab : public QWidget
{
    Q_OBJECT
public:
    explicit FeeReceiptsTab(QWidget* parent = nullptr);

    // The session's students to choose from.
    void setStudents(const QString& session, const QStringList& enrolNos);
    // Lists the receipts of the student; with none chosen, asks for one when askIfNone.
    void showStudent(const QString& enrolNo, bool askIfNone);

signals:
    // A student chosen from this tab's list.
    void studentChosen(const QString& enrolNo);
    // A receipt of the list double-clicked, to be shown on the counter.
    void receiptOpened(qint64 receiptNo, const QString& year);

private:
    void fill(bool asked);

    QString m_session;
    QComboBox* m_enrols = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_period = nullptr;
    QGroupBox* m_periodFrame = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTreeWidget* m_receipts = nullptr;
};
