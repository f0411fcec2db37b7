/*
 * Reads the guide's Markdown pages from the resource folder once, on the first call to pages, and
 * keeps them for the rest of the run. Each page records its file name, its first "# " heading as
 * title (the file name if there is none), the screen names from its screens comment, and its text.
 * pageForScreen and search look through that list in file-name order. search matches against the
 * text after comments, pictures and Markdown marks are removed.
 */
#include "app/Guide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace
{

Guide::Page readPage(const QString& path)
{
    Guide::Page page;
    page.file = QFileInfo(path).fileName();
    QFile file(path);
    // A page that cannot be opened keeps empty text, so its title falls back to the file name.
    if (file.open(QIODevice::ReadOnly))
        page.text = QString::fromUtf8(file.readAll());
    static const QRegularExpression heading(QStringLiteral("^# (.+)$"),
                                            QRegularExpression::MultilineOption);
    // Only the first screens comment counts, and its names are split on spaces, e.g. "<!--
    // screens: FrmA FrmB -->" gives FrmA and FrmB.
    static const QRegularExpression screens(QStringLiteral("<!--\\s*screens:([^>]*)-->"));
    const auto title = heading.match(page.text);
    page.title = title.hasMatch() ? title.captured(1).trimmed() : page.file;
    const auto named = screens.match(page.text);
    if (named.hasMatch())
        page.screens = named.captured(1).split(u' ', Qt::SkipEmptyParts);
    return page;
}

QList<Guide::Page> readPages()
{
    QList<Guide::Page> pages;
    const QDir dir(Guide::folder());
    for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        pages << readPage(dir.filePath(name));
    if (pages.isEmpty()) // never an empty window, even in a build without the guide
        pages << Guide::Page{QString(),
                             QStringLiteral("Guide"),
                             {},
                             QStringLiteral("# Guide\n\nThe guide is not in this build.\n")};
    return pages;
}

// The words a reader searches for, without the Markdown around them.
QString plainText(const QString& markdown)
{
    static const QRegularExpression marks(
        QStringLiteral("<!--[^>]*-->|!\\[[^\\]]*\\]\\([^)]*\\)|[#*_`>|]"));
    return QString(markdown).remove(marks);
}

} // namespace

namespace Guide
{

QString folder()
{
    return QStringLiteral(":/guide");
}

const QList<Page>& pages()
{
    static const QList<Page> all = readPages();
    return all;
}

const Page& pageForScreen(const QString& screenName)
{
    for (const Page& page : pages()) {
        // An empty screen name, such as a window with no screen gives, never matches and falls
        // through to the first page.
        if (!screenName.isEmpty() && page.screens.contains(screenName, Qt::CaseInsensitive))
            return page;
    }
    return pages().constFirst();
}

QList<const Page*> search(const QString& query)
{
    const QStringList words = query.split(u' ', Qt::SkipEmptyParts);
    QList<const Page*> found;
    if (words.isEmpty())
        return found;
    for (const Page& page : pages()) {
        const QString text = plainText(page.text);
        // A page is kept only if every word appears somewhere in its plain text, in any letter
        // case.
        if (std::all_of(words.begin(), words.end(), [&text](const QString& word) {
                return text.contains(word, Qt::CaseInsensitive);
            }))
            found << &page;
    }
    return found;
}

} // namespace Guide
