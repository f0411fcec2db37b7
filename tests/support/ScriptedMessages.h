#pragma once

#include "core/screens/Messages.h"

#include <QList>
#include <QStringList>
#include <optional>

// Replaces the message and input boxes while alive: records every box shown and answers from
// the queues a test fills (Yes for a question and OK otherwise when the queue is empty), and
// counts the beeps.
class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void answer(Msg::Answer next) { m_answers << next; }
    void input(std::optional<QString> next) { m_inputs << next; }

    const QList<Msg::Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    // The last box shown, or an empty one.
    Msg::Shown last() const { return m_shown.isEmpty() ? Msg::Shown{} : m_shown.last(); }
    bool contains(const QString& text) const { return texts().contains(text); }
    int beeps() const { return m_beeps; }
    void clear()
    {
        m_shown.clear();
        m_beeps = 0;
    }

private:
    QList<Msg::Shown> m_shown;
    QList<Msg::Answer> m_answers;
    QList<std::optional<QString>> m_inputs;
    int m_beeps = 0;
};
