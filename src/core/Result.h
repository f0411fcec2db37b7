#pragma once

#include "core/MessageKinds.h"

#include <QString>
#include <optional>
#include <utility>
#include <variant>

// Why the logic would not (or could not) do what was asked. The logic never shows it: the
// screen shows the message under its title and puts the cursor in the named field.
struct Refusal {
    QString field; // objectName of the control to focus; empty when none
    QString message;
    QString title;
    Msg::Icon icon = Msg::Icon::Critical;
    // The cell to put the cursor in when the field is a grid.
    int row = -1;
    int column = 0;
};

// The outcome of a step that gives nothing back: no value means it went through.
using Check = std::optional<Refusal>;

// A value, or the refusal that stopped it.
template <typename T> class Result
{
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Refusal refusal) : m_state(std::move(refusal)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T& value() const { return std::get<T>(m_state); }
    T& value() { return std::get<T>(m_state); }
    const T& operator*() const { return value(); }
    T& operator*() { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Refusal& refusal() const { return std::get<Refusal>(m_state); }
    // The refusal as a Check, for a caller that passes it on.
    Check check() const { return ok() ? Check{} : Check{refusal()}; }

private:
    std::variant<T, Refusal> m_state;
};
