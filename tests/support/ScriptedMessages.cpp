#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages()
{
    Msg::Responder r;
    r.answer = [this](const Msg::Shown& shown) {
        m_shown << shown;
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
        return defaultText;
    };
    r.beep = [this] { ++m_beeps; };
    Msg::setResponder(r);
}

ScriptedMessages::~ScriptedMessages()
{
    Msg::setResponder({});
}

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    for (const auto& s : m_shown)
        list << s.text;
    return list;
}
