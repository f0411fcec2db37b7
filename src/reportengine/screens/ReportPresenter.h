#pragma once

#include "reportengine/PageModel.h"
#include "reportengine/PagePainter.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CryRep;
class QMdiArea;
class QPrinter;
class ReportPreview;

// Shows what a report component runs: a preview window (in the work area when there is one)
// or the print dialog. It is the component's child and lives as long as the component.
class ReportPresenter : public QObject
{
    Q_OBJECT

public:
    ReportPresenter(CryRep* component, QMdiArea* area);

    // Sets a printer up as the default one; false when there is none. The computer's own
    // default printer unless replaced (tests print into a PDF file).
    using DefaultPrinter = std::function<bool(QPrinter& printer)>;
    void setDefaultPrinter(DefaultPrinter setUp) { m_defaultPrinter = std::move(setUp); }
    static bool systemDefaultPrinter(QPrinter& printer);
    // The count long printouts show, in this presenter and its previews; none unless set.
    void setCountShown(PagePainter::CountShown shown) { m_countShown = std::move(shown); }
    // The component's presenter, if it has one.
    static ReportPresenter* of(const CryRep& component);

    ReportPreview* lastPreview() const;
    // The preview the component opened last, if it has a presenter and the preview is open.
    static ReportPreview* lastPreviewOf(const CryRep& component);

private:
    bool present(PageModel model);
    bool showPreview(PageModel model);
    bool printWithDialog(PageModel model);
    bool printDirect(PageModel model);
    bool printCopy(PageModel model, QPrinter& printer, const QList<int>& pages);

    CryRep* m_component;
    QPointer<QMdiArea> m_area;
    QPointer<ReportPreview> m_preview;
    DefaultPrinter m_defaultPrinter = &ReportPresenter::systemDefaultPrinter;
    PagePainter::CountShown m_countShown;
};
