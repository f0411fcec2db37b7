#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The guide for the office, built into the program from docs/guide: one Markdown page per
// task, in the order of their file names. A page names the screens it explains in a line
// "<!-- screens: FrmName FrmOther -->", which is how F1 finds the page of a screen.
namespace Guide
{

struct Page {
    QString file;        // its file name, e.g. "07-collect-fees.md"
    QString title;       // its first heading
    QStringList screens; // objectNames of the screens it explains
    QString text;        // the Markdown
};

// Where the pages are read from (the program's resources).
QString folder();
// Every page, in order; the first is the welcome page.
const QList<Page>& pages();
// The page that explains that screen; the first page for a screen no page names.
const Page& pageForScreen(const QString& screenName);
// The pages that hold every word of the query (any letter case), in order.
QList<const Page*> search(const QString& query);

} // namespace Guide
