/*
 * Replaces the message boxes with scripted answers for screen tests. At load time a default
 * responder is installed that fails the test on any box. A ScriptedMessages object swaps in its
 * own responder, which records each box and answers from queues, and its destructor puts the
 * failing one back.
 */
#include "ScriptedMessages.h"

#include <QTest>

namespace
{

// A message nobody scripted would wait for a click forever; it fails the test instead.
Msg::Responder unexpected()
{
    Msg::Responder r;
    r.answer = [](const Msg::Shown& shown) {
        qWarning("unexpected message: %s", qPrintable(shown.text));
        // Records the failure, then answers Cancel so the calling code can go on.
        QTest::qFail(qPrintable(QStringLiteral("unexpected message: ") + shown.text), __FILE__,
                     __LINE__);
        return Msg::Answer::Cancel;
    };
    r.input = [](const Msg::Shown& shown, const QString&) {
        qWarning("unexpected input box: %s", qPrintable(shown.text));
        // An unexpected input box gets no text, as if it were dismissed.
        return std::optional<QString>();
    };
    return r;
}

// Linked into every test of screens, so no box is ever left to wait.
[[maybe_unused]] const bool unexpectedFails = (Msg::setResponder(unexpected()), true);

} // namespace

ScriptedMessages::ScriptedMessages()
{
    Msg::Responder r;
    r.answer = [this](const Msg::Shown& shown) {
        m_shown << shown;
        // Queued answers are used first, in order. Once the queue is empty, a Yes/No or
        // Yes/No/Cancel box gets Yes and any other box gets Ok.
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        const bool question =
            shown.buttons == Msg::Buttons::YesNo || shown.buttons == Msg::Buttons::YesNoCancel;
        return question ? Msg::Answer::Yes : Msg::Answer::Ok;
    };
    r.input = [this](const Msg::Shown& shown,
                     const QString& defaultText) -> std::optional<QString> {
        m_shown << shown;
        if (!m_inputs.isEmpty())
            return m_inputs.takeFirst();
        // With no queued input the default text is returned, as if accepted unchanged.
        return defaultText;
    };
    r.beep = [this] { ++m_beeps; };
    Msg::setResponder(r);
}

ScriptedMessages::~ScriptedMessages()
{
    // The failing responder comes back, not whichever responder was active before.
    Msg::setResponder(unexpected());
}

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    for (const auto& s : m_shown)
        list << s.text;
    return list;
}
