#pragma once

#include <QList>

class QString;
class QWidget;

// The key under a grid: a patch of a cell colour ("#E0E0E0") and what the colour means. The
// patch comes first; PaintForm leaves it its colour.
QList<QWidget*> ColourKey(QWidget* parent, const QString& colour, const QString& meaning);
