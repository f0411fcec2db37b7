#pragma once

#include "reports/ReportPrintout.h"

#include <QList>
#include <QString>
#include <functional>

class CryRep;
class QComboBox;
class QDateEdit;
class QLayout;
class QWidget;

// Pieces every report selection screen shares.
namespace ReportScreenParts
{

// "&Print" and "E&xit" with their tooltips, right-aligned; Exit closes the screen.
QLayout* printAndExit(QWidget* screen, const std::function<void()>& print);

// The screen's layout: its fields (when it has a grid of them), the frames under them, and
// Print and Exit at the foot.
void layOut(QWidget* screen, QLayout* fields, const QList<QWidget*>& frames,
            const std::function<void()>& print);

// A drop-down list wide enough for `characters` characters.
QComboBox* dropDown(QWidget* parent, const QString& name, int characters);

// A date picker showing today, typed and shown as dd/mm/yyyy.
QDateEdit* datePicker(QWidget* parent, const QString& name);

// Hands the printout to the report component in the usual order, ready to run.
CryRep& prepare(const ReportPrintout& printout);
// The same, then runs it.
void run(const ReportPrintout& printout);

} // namespace ReportScreenParts
