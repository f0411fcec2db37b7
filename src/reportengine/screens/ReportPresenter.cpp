/*
 * Routes each report run to a preview window, the print dialog or the default printer, chosen by
 * the component's destination. The constructor registers present() with the component, so every
 * run arrives there with its PageModel. Both printing paths end in printCopy(), which swaps in the
 * next counted copy, prints with a stoppable progress and reports faults through the component.
 */
#include "reportengine/screens/ReportPresenter.h"

#include "reportengine/CryRep.h"
#include "reportengine/PagePainter.h"
#include "reportengine/screens/PagesToPrint.h"
#include "reportengine/screens/ReportPreview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

ReportPresenter::ReportPresenter(CryRep* component, QMdiArea* area)
    : QObject(component), m_component(component), m_area(area)
{
    // The presenter is a QObject child of the component, which is how of() finds it again.
    component->setPresenter([this](PageModel model) { return present(std::move(model)); });
}

ReportPreview* ReportPresenter::lastPreview() const
{
    return m_preview;
}

ReportPresenter* ReportPresenter::of(const CryRep& component)
{
    // Only direct children are searched; the first ReportPresenter found is returned.
    return component.findChild<ReportPresenter*>(QString(), Qt::FindDirectChildrenOnly);
}

ReportPreview* ReportPresenter::lastPreviewOf(const CryRep& component)
{
    const auto* presenter = of(component);
    return presenter ? presenter->lastPreview() : nullptr;
}

bool ReportPresenter::systemDefaultPrinter(QPrinter& printer)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    // False also when the named printer is invalid or its output format is not native.
    return printer.isValid() && printer.outputFormat() == QPrinter::NativeFormat;
}

bool ReportPresenter::present(PageModel model)
{
    switch (m_component->destination()) {
    case CryRep::Destination::Printer:
        return printWithDialog(std::move(model));
    case CryRep::Destination::DefaultPrinter:
        return printDirect(std::move(model));
    case CryRep::Destination::Preview:
        break;
    }
    // Preview, and any destination the switch does not name, ends here.
    return showPreview(std::move(model));
}

bool ReportPresenter::showPreview(PageModel model)
{
    // Created without a parent and deleted on close; m_preview is a QPointer, so lastPreview()
    // turns null once the window closes.
    auto* preview = new ReportPreview(std::move(model), nullptr);
    preview->setCopies(m_component->copies());
    preview->setCountShown(m_countShown);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The component's title, when set, replaces the model's title the preview took.
    if (!m_component->windowTitle().isEmpty())
        preview->setWindowTitle(m_component->windowTitle());
    m_preview = preview;
    QWidget* window = preview;
    if (m_area) {
        QMdiSubWindow* sub = m_area->addSubWindow(preview);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(preview->windowTitle());
        window = sub;
    }
    switch (m_component->windowState()) {
    case CryRep::WindowState::Maximised:
        window->showMaximized();
        break;
    case CryRep::WindowState::Minimised:
        window->showMinimized();
        break;
    case CryRep::WindowState::Normal:
        window->show();
        break;
    }
    return true;
}

bool ReportPresenter::printWithDialog(PageModel model)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_component->windowTitle());
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, int(model.pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // This dialog offers no current page, so 0 is passed; Cancel or an empty range prints nothing
    // and returns false.
    const QList<int> pages = pagesToPrint(printer, int(model.pages.size()), 0);
    if (pages.isEmpty())
        return false;
    return printCopy(std::move(model), printer, pages);
}

bool ReportPresenter::printDirect(PageModel model)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_component->windowTitle());
    // An empty DefaultPrinter counts as no printer.
    if (!m_defaultPrinter || !m_defaultPrinter(printer)) {
        m_component->reportFault(
            QStringLiteral("No printer is set up on this computer: nothing was printed."));
        return false;
    }
    // An empty page list means every page of the model.
    return printCopy(std::move(model), printer, {});
}

// A counted printout takes the pages of its next copy, and counts it once it is printed.
bool ReportPresenter::printCopy(PageModel model, QPrinter& printer, const QList<int>& pages)
{
    const ReportCopies copies = m_component->copies();
    if (copies.counted()) {
        auto copy = copies.next();
        // With no next copy nothing is printed and no fault is reported.
        if (!copy)
            return false;
        model = std::move(*copy);
    }
    bool stopped = false;
    const int sheets = pages.isEmpty() ? int(model.pages.size()) : int(pages.size());
    const auto progress = PagePainter::counted(m_countShown, sheets,
                                               QStringLiteral("Printing page %1 of %2"), stopped);
    // stopped, handed to PagePainter::counted, tells a stopped printout from a failed one below;
    // the copy counts only after printing succeeded.
    if (PagePainter::print(model, printer, pages, abandonsWhenStopped(printer, progress))) {
        if (copies.counted())
            copies.made();
        return true;
    }
    if (stopped) {
        removeStoppedPdf(printer);
        m_component->reportFault(QStringLiteral("Printing was stopped: nothing was printed."));
        return false;
    }
    m_component->reportFault(QStringLiteral("The report could not be printed."));
    return false;
}
