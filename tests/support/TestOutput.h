#pragma once

#include <QString>

class QWidget;

// What a test leaves to be looked at, and what it reads back from a printout.
namespace TestOutput
{

// The folder ORVANTA_SHOTS names (made when missing), or an empty text when it is not set.
QString shotsFolder();
// With ORVANTA_SHOTS set, the widget as a user sees it is kept there as NAME.png.
void keepShot(QWidget& widget, const QString& name);
// With ORVANTA_SHOTS set, a copy of the PDF is kept there as NAME (replacing an earlier one).
void keepPdf(const QString& pdf, const QString& name);
// The PDF's text as pdftotext lays it out; a null text when pdftotext is not installed.
QString pdfText(const QString& pdf);

} // namespace TestOutput
