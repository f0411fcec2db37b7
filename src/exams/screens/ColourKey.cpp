/*
 * Builds a colour key: a small bordered label filled with the colour and tagged "*", followed by a
 * label giving the meaning.
 */
#include "exams/screens/ColourKey.h"

#include "core/screens/ScreenHelpers.h"

#include <QLabel>

QList<QWidget*> ColourKey(QWidget* parent, const QString& colour, const QString& meaning)
{
    auto* patch = new QLabel(parent);
    patch->setFixedSize(24, 14);
    patch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(colour));
    SetTag(patch, QStringLiteral("*"));
    return {patch, new QLabel(meaning, parent)};
}
