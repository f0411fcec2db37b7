/*
 * Gathers the texts of Text items page by page in placing order, and searches those lists for the
 * first page that holds an exact match.
 */
#include "PageModel.h"

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text)
            out.append(item.text);
    return out;
}

QStringList PageModel::texts() const
{
    QStringList out;
    for (const Page& page : pages)
        out += page.texts();
    return out;
}

int PageModel::pageOf(const QString& text) const
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages.at(i).texts().contains(text))
            return i;
    return -1;
}
