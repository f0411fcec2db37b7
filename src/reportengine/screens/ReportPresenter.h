#pragma once

#include "reportengine/PageModel.h"

#include <QObject>
#include <QPointer>

class CryRep;
class QMdiArea;
class ReportPreview;

// Shows what a report component runs: a preview window (in the work area when there is one)
// or the print dialog. It is the component's child and lives as long as the component.
class ReportPresenter : public QObject
{
    Q_OBJECT

public:
    ReportPresenter(CryRep* component, QMdiArea* area);

    ReportPreview* lastPreview() const;
    // The preview the component opened last, if it has a presenter and the preview is open.
    static ReportPreview* lastPreviewOf(const CryRep& component);

private:
    bool present(PageModel model);
    bool showPreview(PageModel model);
    bool printDirect(PageModel model);

    CryRep* m_component;
    QPointer<QMdiArea> m_area;
    QPointer<ReportPreview> m_preview;
};
