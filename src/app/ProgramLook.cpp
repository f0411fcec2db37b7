/*
 * Sets the application name and a window icon from the resource file.
 */
#include "app/ProgramLook.h"

#include <QApplication>
#include <QIcon>

void ApplyProgramLook()
{
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
}
