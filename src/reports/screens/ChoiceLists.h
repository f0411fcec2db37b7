#pragma once

#include "core/Result.h"

#include <QStringList>

class QComboBox;
class QWidget;

// Fills a report's drop-down with "All" first and the names after it, keeping the entry shown
// when it is still there. A failed read is shown over the screen and leaves "All" alone.
void FillWithAll(QComboBox* combo, const Result<QStringList>& names, QWidget* screen);
