/*
 * Sends the queued outbox messages on a worker thread and writes each result back on this object's
 * own thread. start() reads the setup and both secrets, claims the queued messages under a fresh
 * run mark, and hands copies of them to the thread. The thread calls Delivery::send for each
 * message and posts record() back through a queued call. record() writes sent or failed, holding
 * off while a transaction is open. ended() waits for those writes, emits finished, and in
 * automatic mode starts again; stop() sets the shared atomic flag, joins the thread and releases
 * what was not tried.
 */
#include "messages/OutboxRun.h"

#include "core/DataEvents.h"
#include "core/Database.h"
#include "messages/Secrets.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUuid>

OutboxRun::OutboxRun(QObject* parent) : QObject(parent)
{
    // Any data change can start a run, but dataChanged only does so in automatic mode and only for
    // the outbox table.
    connect(&DataEvents::instance(), &DataEvents::changed, this, &OutboxRun::dataChanged);
}

OutboxRun::~OutboxRun()
{
    stop();
}

void OutboxRun::stop()
{
    // Cleared first, so an ended() delivered by the posted events below cannot start another run.
    m_automatic = false;
    if (m_thread) {
        // The worker checks this flag before each message, and Delivery::send is also given its
        // address.
        m_stop = true;
        m_thread->wait();
        // The results already in are written; what was not tried goes back to the queue.
        QCoreApplication::sendPostedEvents(this);
        // Uses m_run, which stays set even after ended() has cleared m_thread.
        Outbox::release(m_run);
    }
}

namespace
{
// A long save elsewhere (one with a progress box) lets events in while it is open; a result
// written then would go with that save, and be lost if it is stopped.
constexpr int RetryMs = 200;

// True while the program's shared connection has a transaction open; record() and ended() then
// retry every RetryMs.
bool saveUnderWay()
{
    return Database::inTransaction(Database::connection());
}
} // namespace

OutboxRun& OutboxRun::program()
{
    // Made once, on first use, and parented to the application, so its destructor (which calls
    // stop) runs when the application goes.
    static auto* run = new OutboxRun(QCoreApplication::instance());
    return *run;
}

void OutboxRun::setAutomatic(bool on)
{
    m_automatic = on;
}

// Whatever queues a message starts a run at once.
void OutboxRun::dataChanged(const QStringList& tables)
{
    // Skipped while a run is going; ended() starts again afterwards and picks up what was queued
    // meanwhile.
    if (m_automatic && !running() && tables.contains(QStringLiteral("outbox")))
        start();
}

Check OutboxRun::start()
{
    if (running())
        return std::nullopt;
    // All three are read before anything is claimed, so a refusal here leaves the queue untouched.
    // A secret that is not kept reads as empty, not as a refusal.
    const auto setup = MessageSetup::read();
    if (!setup)
        return setup.refusal();
    const auto password = Secrets::read(Secrets::Kind::MailPassword);
    if (!password)
        return password.refusal();
    const auto key = Secrets::read(Secrets::Kind::SmsKey);
    if (!key)
        return key.refusal();
    // A new mark for each run, so claim() and release() touch only this run's messages.
    m_run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto messages = Outbox::claim(m_run, QDateTime::currentDateTime());
    if (!messages)
        return messages.refusal();
    // Nothing claimed: no thread is made, so running() stays false and the caller gets no refusal.
    if (messages->isEmpty())
        return std::nullopt;
    m_total = int(messages->size());
    m_done = 0;
    m_sent = 0;
    m_fault.reset();
    m_stop = false;
    const Delivery::Keys keys{*password, *key};
    // The lambda captures the messages, setup and keys by value, so the thread shares only this
    // object and m_stop.
    m_thread = QThread::create([this, all = *messages, s = *setup, keys] {
        for (const Outbox::Message& m : all) {
            if (m_stop)
                return;
            const auto reason = Delivery::send(m, s, keys, &m_stop);
            // Queued onto this object's thread, so each database write happens there, one at a
            // time, in send order.
            QMetaObject::invokeMethod(
                this, [this, id = m.id, reason] { record(id, reason); }, Qt::QueuedConnection);
        }
    });
    // Also queued, so ended() comes after every record() the loop has already posted.
    connect(m_thread, &QThread::finished, this, &OutboxRun::ended, Qt::QueuedConnection);
    emit progress(0, m_total);
    m_thread->start();
    return std::nullopt;
}

void OutboxRun::record(qint64 id, const std::optional<QString>& reason)
{
    // m_waiting counts the results put off here, so that ended() holds back until all of them are
    // written.
    if (saveUnderWay()) {
        ++m_waiting;
        QTimer::singleShot(RetryMs, this, [this, id, reason] {
            --m_waiting;
            record(id, reason);
        });
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const Check written =
        reason ? Outbox::recordFailed(id, *reason, now) : Outbox::recordSent(id, now);
    // A Check that holds a value is a refusal; only the first one is kept, and later results still
    // count as done.
    if (written && !m_fault)
        m_fault = *written;
    ++m_done;
    // The failed count is m_done minus m_sent; for example, 5 done with 3 sent reports 2 failed.
    if (!reason)
        ++m_sent;
    emit progress(m_done, m_total);
}

void OutboxRun::ended()
{
    if (saveUnderWay() || m_waiting > 0) {
        QTimer::singleShot(RetryMs, this, &OutboxRun::ended);
        return;
    }
    QThread* thread = m_thread;
    m_thread = nullptr;
    if (thread) {
        // The thread has already finished; wait() makes that certain before deleteLater frees it.
        thread->wait();
        thread->deleteLater();
    }
    emit finished(m_sent, m_done - m_sent, m_fault ? m_fault->message : QString());
    // What was queued while this run went is sent next.
    if (m_automatic && !m_stop)
        start();
}
