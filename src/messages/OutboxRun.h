#pragma once

#include "core/Result.h"
#include "messages/Delivery.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <optional>

// Sends the queued messages in a thread of its own, so the window never waits on the network.
// The thread only talks to the mail server and the gateway; the outbox rows are taken and
// written here, on the thread that made the run, through the program's one connection.
class OutboxRun : public QObject
{
    Q_OBJECT

public:
    explicit OutboxRun(QObject* parent = nullptr);
    ~OutboxRun() override; // stops a run under way and waits for it

    // The program's one run, which the main window lets start by itself whenever messages
    // are queued (setAutomatic).
    static OutboxRun& program();
    void setAutomatic(bool on);

    // Sends what is queued now. Nothing happens while a run is under way (what is queued meanwhile
    // follows when it ends). A refusal when the setup, a key or the queue cannot be read.
    Check start();
    bool running() const { return m_thread != nullptr; }
    // Ends a run under way: the results in are written, what was not tried is queued again.
    void stop();

signals:
    void progress(int done, int total);
    // A run ended: how many went and how many failed; `fault` is why a result could not be
    // written (empty when all were).
    void finished(int sent, int failed, const QString& fault);

private:
    void record(qint64 id, const std::optional<QString>& reason);
    void ended();
    void dataChanged(const QStringList& tables);

    QPointer<QThread> m_thread;
    QString m_run; // the mark on the messages this run took
    std::atomic_bool m_stop = false;
    bool m_automatic = false;
    int m_total = 0;
    int m_done = 0;
    int m_sent = 0;
    int m_waiting = 0; // results put off until a save under way has ended
    std::optional<Refusal> m_fault;
};
