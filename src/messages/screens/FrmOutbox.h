#pragma once

#include "messages/Outbox.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// "Outbox": every mail and SMS to parents with its state, filtered by state, channel and the
// days it was queued; sends what is queued and sends the chosen messages again. The sending
// runs in the background: the window stays free and shows its progress.
class FrmOutbox : public QWidget
{
    Q_OBJECT

public:
    explicit FrmOutbox(QWidget* parent = nullptr);

    Outbox::Filter filter() const;
    void showRows();
    void sendNow();
    void resend();

private:
    void progress(int done, int total);
    void finished(int sent, int failed, const QString& fault);
    void dataChanged(const QStringList& tables);
    QList<qint64> chosenIds() const;

    QComboBox* m_state;
    QComboBox* m_channel;
    QCheckBox* m_useDates;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QTableWidget* m_grid;
    QLabel* m_count;
    QProgressBar* m_progress;
    QPushButton* m_send;
    QList<qint64> m_ids; // of the rows shown, in order
};
