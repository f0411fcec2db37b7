#pragma once

#include "reportengine/PageModel.h"
#include "reportengine/PagePainter.h"
#include "reportengine/ReportEngine.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class ReportPageView;

// The preview window of a printout: page navigation, zoom, print, export to PDF and to a
// spreadsheet (XLSX or CSV).
class ReportPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPreview(PageModel model, QWidget* parent = nullptr);

    int currentPage() const { return m_page; }
    const PageModel& model() const { return m_model; }
    void showPage(int page);
    double zoom() const;
    // Counts the copies printed or saved as PDF, each with the pages `copies` gives for it.
    void setCopies(ReportCopies copies) { m_copies = std::move(copies); }
    // The count a long printout shows while it is printed or saved.
    void setCountShown(PagePainter::CountShown shown) { m_countShown = std::move(shown); }
    // Writes the printout as a spreadsheet, CSV for a name ending in .csv, else XLSX; a fault is
    // shown. The export asks for the name first.
    bool exportSheet(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addShortcuts();
    void stepZoom(int step);
    void setZoomText(const QString& text);
    void print();
    void exportPdf();
    void askExportSheet();
    QString suggestedName() const;
    bool takeCopy();
    void copyMade();

    PageModel m_model;
    ReportCopies m_copies;
    PagePainter::CountShown m_countShown;
    int m_page = 0;
    ReportPageView* m_view;
    QScrollArea* m_scroll;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
};
