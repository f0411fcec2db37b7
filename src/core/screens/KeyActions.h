#pragma once

#include <functional>

class QWidget;

// Single keys that act on a control: the Delete key in a list, Enter in a box.
void OnDeleteKey(QWidget* widget, std::function<void()> action);
void OnEnterKey(QWidget* widget, std::function<void()> action);
// Esc anywhere in the widget or its children.
void OnEscKey(QWidget* widget, std::function<void()> action);
