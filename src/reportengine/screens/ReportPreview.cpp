/*
 * Shows a report's pages one at a time in a scrolled ReportPageView, with a bar for paging, zoom,
 * printing, PDF and spreadsheet export, each also on a key. The preview owns its PageModel and
 * hands the view a pointer to it, so a replaced m_model shows once showPage() runs again. Counted
 * copies take two steps around each printout or PDF: takeCopy() swaps in the next copy's pages
 * before it, and copyMade() counts it after success. Zoom text drives the view through
 * setZoomText(), as a percentage or the fit-width entry at index 0.
 */
#include "reportengine/screens/ReportPreview.h"

#include "reportengine/PagePainter.h"
#include "reportengine/screens/PagesToPrint.h"
#include "reportengine/screens/ReportPageView.h"
#include "sheets/SheetFile.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace
{

QPushButton* button(const QString& text, const QString& name, const QString& keys, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter in the preview clicks no button; the tooltip shows the key that does the same.
    b->setAutoDefault(false);
    b->setToolTip(keys);
    return b;
}

const QStringList& zoomSteps()
{
    // Each step is a number and a trailing '%', which stepZoom() and setZoomText() read by
    // chopping the last character.
    static const QStringList steps = {QStringLiteral("50%"),  QStringLiteral("75%"),
                                      QStringLiteral("100%"), QStringLiteral("125%"),
                                      QStringLiteral("150%"), QStringLiteral("200%")};
    return steps;
}

} // namespace

ReportPreview::ReportPreview(PageModel model, QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_view(new ReportPageView),
      m_scroll(new QScrollArea(this)), m_pageLabel(new QLabel(this)), m_zoom(new QComboBox(this)),
      m_first(
          button(tr("|< First"), QStringLiteral("firstPage"), tr("First page (Ctrl+Home)"), this)),
      m_previous(button(tr("< Previous"), QStringLiteral("previousPage"),
                        tr("Previous page (Page Up)"), this)),
      m_next(button(tr("Next >"), QStringLiteral("nextPage"), tr("Next page (Page Down)"), this)),
      m_last(button(tr("Last >|"), QStringLiteral("lastPage"), tr("Last page (Ctrl+End)"), this))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_model.title);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_zoom->setObjectName(QStringLiteral("zoom"));
    // Fit width must stay at index 0: resizeEvent() tells it by that index and setZoomText() by
    // the missing '%'.
    m_zoom->addItem(QStringLiteral("Fit width"));
    m_zoom->addItems(zoomSteps());
    m_zoom->setToolTip(tr("Zoom (Ctrl++, Ctrl+-, Ctrl+0)"));
    auto* printButton = button(tr("Print..."), QStringLiteral("print"), tr("Print (Ctrl+P)"), this);
    auto* pdfButton =
        button(tr("Export PDF"), QStringLiteral("exportPdf"), tr("Export PDF (Ctrl+E)"), this);
    auto* sheetButton = button(tr("Export XLSX/CSV"), QStringLiteral("exportSheet"),
                               tr("Export as a spreadsheet (Ctrl+Shift+E)"), this);
    // Only a model with a table can be exported as a spreadsheet; the shortcut checks the same.
    sheetButton->setEnabled(bool(m_model.table));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
                       static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_last), static_cast<QWidget*>(m_zoom)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(sheetButton);

    // The scroll area takes ownership of m_view, which was created without a parent.
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this,
            [this] { showPage(int(m_model.pages.size()) - 1); });
    // Connected before the setCurrentText() below, so the switch from Fit width to 100% reaches
    // setZoomText().
    connect(m_zoom, &QComboBox::currentTextChanged, this, &ReportPreview::setZoomText);
    connect(printButton, &QPushButton::clicked, this, &ReportPreview::print);
    connect(pdfButton, &QPushButton::clicked, this, &ReportPreview::exportPdf);
    connect(sheetButton, &QPushButton::clicked, this, &ReportPreview::askExportSheet);

    addShortcuts();
    setFocusProxy(m_scroll);
    m_zoom->setCurrentText(QStringLiteral("100%"));
    // The view gets its model only here; setPage() then sizes it at the zoom already set.
    showPage(0);
}

// Every button has its key; the arrows scroll the page as in any viewer.
void ReportPreview::addShortcuts()
{
    auto add = [this](const QKeySequence& keys, auto slot) {
        auto* shortcut = new QShortcut(keys, this);
        // Keys act only while focus is inside this preview, so several open previews each keep
        // their own.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    add(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    add(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(int(m_model.pages.size()) - 1); });
    add(QKeySequence::ZoomIn, [this] { stepZoom(1); });
    // Ctrl+= zooms in as well as the platform's zoom-in keys.
    add(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { stepZoom(1); });
    add(QKeySequence::ZoomOut, [this] { stepZoom(-1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { m_zoom->setCurrentText(QStringLiteral("100%")); });
    add(QKeySequence::Print, [this] { print(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { exportPdf(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] {
        // The shortcut fires even while the button is disabled, hence this check.
        if (m_model.table)
            askExportSheet();
    });
}

double ReportPreview::zoom() const
{
    return m_view->zoom();
}

void ReportPreview::stepZoom(int step)
{
    const QStringList& steps = zoomSteps();
    // now is in percent; the 0.5 margin keeps the current step from counting as above or below
    // itself.
    const double now = m_view->zoom() * 100.0;
    int at = 0;
    if (step > 0) {
        at = int(steps.size()) - 1;
        // Scanning down, the last match is the smallest step above now, else the largest stays.
        // Example: at a fit-width zoom of 0.9, up gives 100% and down 75%; at 200% up stays at
        // 200%.
        for (int i = int(steps.size()) - 1; i >= 0; --i)
            if (steps.at(i).chopped(1).toDouble() > now + 0.5)
                at = i;
    } else {
        // The largest step below now, or the smallest when none is.
        for (int i = 0; i < steps.size(); ++i)
            if (steps.at(i).chopped(1).toDouble() < now - 0.5)
                at = i;
    }
    m_zoom->setCurrentText(steps.at(at));
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only fit width depends on the window's size.
    if (m_zoom->currentIndex() == 0)
        setZoomText(m_zoom->currentText());
}

void ReportPreview::showPage(int page)
{
    const int count = int(m_model.pages.size());
    // An empty report clamps to page 0 and reads "Page 0 of 0" with every button off.
    m_page = std::clamp(page, 0, std::max(0, count - 1));
    m_view->setPage(&m_model, m_page);
    m_pageLabel->setText(tr("Page %1 of %2").arg(count ? m_page + 1 : 0).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    // Each page change starts at the top of the page.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoomText(const QString& text)
{
    if (text.endsWith(u'%')) {
        m_view->setZoom(text.chopped(1).toDouble() / 100.0);
        return;
    }
    // Page width in pixels at zoom 1 against the viewport less 20 px: 210 mm at 96 dpi is about
    // 794 px, so a 1000 px viewport gives about 1.23. A viewport of 100 px or less, or a page of
    // no width, falls back to 1.0.
    const double pageWidthPx = m_model.pageSize.width() * m_view->logicalDpiX() / 25.4;
    const double available = m_scroll->viewport()->width() - 20;
    m_view->setZoom(pageWidthPx > 0 && available > 100 ? available / pageWidthPx : 1.0);
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_model.title);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, int(m_model.pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // Unlike the presenter's dialog, this one offers the page on view, passed as currentPage.
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<int> pages = pagesToPrint(printer, int(m_model.pages.size()), m_page);
    // The copy is taken only after the dialog is accepted and the range is not empty, so
    // cancelling uses up no copy.
    if (pages.isEmpty() || !takeCopy())
        return;
    bool stopped = false;
    const auto progress = PagePainter::counted(m_countShown, int(pages.size()),
                                               tr("Printing page %1 of %2"), stopped);
    if (!PagePainter::print(m_model, printer, pages, abandonsWhenStopped(printer, progress))) {
        if (stopped) {
            removeStoppedPdf(printer);
            QMessageBox::information(this, tr("Print"),
                                     tr("Printing was stopped: nothing was printed."));
        } else {
            QMessageBox::warning(this, tr("Error"), tr("The report could not be printed."));
        }
        return;
    }
    // Only a printout that finished counts as a copy.
    copyMade();
}

// A counted copy carries the pages given for it (a later copy is marked as one).
bool ReportPreview::takeCopy()
{
    // Uncounted reports use the model as it is.
    if (!m_copies.counted())
        return true;
    auto next = m_copies.next();
    if (!next)
        return false;
    m_model = std::move(*next);
    // Redisplays the page on view, clamped if the new copy has fewer pages.
    showPage(m_page);
    return true;
}

// Counted; the preview then shows what the next copy will carry.
void ReportPreview::copyMade()
{
    if (!m_copies.counted())
        return;
    m_copies.made();
    // Its result is not used: with no next copy m_model stays as printed.
    takeCopy();
}

QString ReportPreview::suggestedName() const
{
    QString name = m_model.title.trimmed();
    // Slashes and backslashes become '-', so "A/B" gives "A-B"; an empty or blank title gives
    // "report".
    name.replace(QRegularExpression(QStringLiteral("[/\\\\]")), QStringLiteral("-"));
    return name.isEmpty() ? QStringLiteral("report") : name;
}

void ReportPreview::exportPdf()
{
    QString path = QFileDialog::getSaveFileName(
        this, tr("Export PDF"), suggestedName() + QStringLiteral(".pdf"), tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // Matched without case, so "Sales.PDF" is kept as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // Taken after the file dialog, so a cancelled dialog uses up no copy.
    if (!takeCopy())
        return;
    bool stopped = false;
    const auto progress = PagePainter::counted(m_countShown, int(m_model.pages.size()),
                                               tr("Saving page %1 of %2"), stopped);
    const QString error = PagePainter::writePdf(m_model, path, progress);
    // The stop is checked before the error, so a stopped export shows only the stop message.
    if (stopped) {
        QMessageBox::information(this, tr("Export PDF"),
                                 tr("Saving was stopped: no PDF file was saved."));
        return;
    }
    if (!error.isEmpty()) {
        QMessageBox::warning(this, tr("Error"), error);
        return;
    }
    copyMade();
}

void ReportPreview::askExportSheet()
{
    const QString xlsx = tr("Excel workbook (*.xlsx)");
    const QString csv = tr("CSV, comma separated (*.csv)");
    QString chosen = xlsx;
    // chosen starts at the workbook filter and comes back with the filter picked.
    QString path = QFileDialog::getSaveFileName(this, tr("Export XLSX/CSV"),
                                                suggestedName() + QStringLiteral(".xlsx"),
                                                xlsx + QStringLiteral(";;") + csv, &chosen);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any other suffix gets the chosen filter's: "sales.txt" with the CSV filter becomes
    // "sales.txt.csv".
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv"))
        path += chosen == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    exportSheet(path);
}

// A spreadsheet is the printout's data, not a copy of it: a counted receipt counts no copy.
bool ReportPreview::exportSheet(const QString& path)
{
    // False with no table, or when SheetFile::write returns an error, which is shown first.
    if (!m_model.table)
        return false;
    // Any suffix but csv, in any case, writes a workbook.
    const auto format =
        QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
            ? SheetFile::Format::Csv
            : SheetFile::Format::Xlsx;
    // m_model.table is called to produce the table written.
    const QString error = SheetFile::write(m_model.table(), format, path);
    if (!error.isEmpty()) {
        QMessageBox::warning(this, tr("Error"), error);
        return false;
    }
    return true;
}
