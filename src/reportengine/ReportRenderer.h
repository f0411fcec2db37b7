#pragma once

#include "FormulaEvaluator.h"
#include "PageModel.h"
#include "ReportGroups.h"
#include "ReportLayout.h"
#include "TextMeasure.h"

#include <QDate>
#include <QHash>
#include <QImage>

#include <array>
#include <optional>

// Lays a report's sorted rows out into pages. The first pass places every band; the second
// fills the texts that need the number of pages.
class ReportRenderer
{
public:
    ReportRenderer(const ReportLayout& layout, const ReportSymbols& symbols, const ReportRows& rows,
                   QDate printDate);

    PageModel render(const QString& title);

private:
    struct Placed {
        double height = 0;
        QList<PageItem> items;
        QList<const LayoutItem*> deferred; // per item: its source when it waits for the page count
    };
    struct Deferred {
        int page;
        int item;
        const LayoutItem* source;
        EvalScope scope;
    };

    void computeGroups();
    QList<const LayoutBand*> bands(LayoutBand::Kind kind, const QString& group = QString()) const;
    EvalScope scopeFor(int row, int first, int last) const;
    Placed layoutBand(const LayoutBand& band, const EvalScope& scope);
    Placed layOut(const LayoutBand& band, const EvalScope& scope);
    void append(const Placed& placed, double left, double top, const EvalScope& scope);
    QString itemText(const LayoutItem& item, const EvalScope& scope) const;
    EvalScope itemScope(const LayoutItem& item, const EvalScope& scope) const;
    bool usesPageCount(const FormulaNode& node);
    QString picturePath(const QString& path) const;
    void spanEmptyCells(Placed* placed, QList<const LayoutItem*>* sources) const;
    void appendCells(const LayoutItem& item, const EvalScope& scope, const PageItem& model,
                     Placed* placed, QList<const LayoutItem*>* sources) const;
    void fitText(PageItem* item, const LayoutItem& source);
    void growText(PageItem* item, double room);
    Placed splitAt(Placed* placed, double room);
    void placeBand(Placed placed, const LayoutBand& band, EvalScope scope);

    void emitBands(LayoutBand::Kind kind, const QString& group, EvalScope scope,
                   bool breakable = true);
    void emitInColumns(const LayoutBand& band, EvalScope scope);
    void newPage();
    void startPage();
    void repeatOpenHeaders();
    void finishPage();
    double bodyBottom() const;
    double bandsHeight(LayoutBand::Kind kind, const QString& group, const EvalScope& scope);
    double leadHeight(int level, int row);
    double measureGroup(int level, int first, int last);
    void emitGroup(int level, int first, int last);
    void emitRow(int row);

    const ReportLayout& m_layout;
    const ReportSymbols& m_symbols;
    const ReportRows& m_rows;
    FormulaEvaluator m_eval;
    QDate m_printDate;

    struct OpenGroup {
        int level;
        int first;
        int last;
    };

    ReportGroups m_groups;
    PageModel m_model;
    QList<Deferred> m_deferred;
    double m_footerHeight = 0;
    double m_cursor = 0;
    bool m_bodyEmpty = true;
    int m_lastRow = 0;
    int m_nextRow = 0;
    QList<OpenGroup> m_open; // groups whose header is printed and footer not yet, outermost first
    int m_column = 0;        // next column of a detail band with columns; 0: a new row
    double m_rowTop = 0;
    QHash<const FormulaNode*, bool> m_pageCountUse;
    TextMeasure m_measure;
    double m_bodyTop = 0;         // where the body starts on the current page, below its headers
    qsizetype m_itemsPerPage = 0; // the most items a page took so far
    mutable QHash<QString, QImage> m_pictures;
    // The bands laid out last: a group's header and first row are measured before they are
    // placed, with the same scope.
    struct Recent {
        const LayoutBand* band = nullptr;
        EvalScope scope;
        Placed placed;
    };
    std::array<Recent, 4> m_recent;
    size_t m_nextRecent = 0;
};
