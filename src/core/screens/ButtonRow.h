#pragma once

#include <QList>

class QHBoxLayout;
class QWidget;

// The row under a screen: what `before` holds at the left, then the buttons (and whatever
// stands among them) at the right.
QHBoxLayout* ButtonRow(const QList<QWidget*>& buttons, const QList<QWidget*>& before = {});
