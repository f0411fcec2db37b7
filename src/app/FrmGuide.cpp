/*
 * Shows the built-in guide in a window of its own, with a search box and a contents list on the
 * left and a text browser on the right. Typing in the search box rebuilds the list from
 * Guide::pages or Guide::search. Choosing a row, or following a link, loads that page's Markdown
 * from the resources into the browser. After each load, pictures are narrowed to the browser's
 * width, the page's row is selected and the first search word is found in the page. Rows, pages
 * and the browser's source are matched through the file name each row holds under FileRole.
 */
#include "app/FrmGuide.h"

#include "app/Guide.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// Item data role that holds a row's page file name; the "(nothing found)" row has none, so it
// yields an empty name.
constexpr int FileRole = Qt::UserRole;

// Builds a resource URL from the guide folder, e.g. ":/guide" and "07-collect-fees.md" give
// "qrc:/guide/07-collect-fees.md", which the browser loads from the program's resources.
QUrl pageUrl(const QString& file)
{
    return QUrl(QStringLiteral("qrc") + Guide::folder() + u'/' + file);
}

} // namespace

FrmGuide::FrmGuide(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmGuide"));
    setWindowTitle(QStringLiteral("Orvanta Guide"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("TxtSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search the guide"));
    m_search->setClearButtonEnabled(true);
    m_contents = new QListWidget(this);
    m_contents->setObjectName(QStringLiteral("LstContents"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("Browser"));
    m_browser->setOpenExternalLinks(true);
    // The viewport is watched so pictures are refitted whenever its width changes or it first
    // shows.
    m_browser->viewport()->installEventFilter(this);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(QStringLiteral("&Search"), left);
    searchLabel->setBuddy(m_search);
    leftLayout->addWidget(searchLabel);
    leftLayout->addWidget(m_search);
    auto* contentsLabel = new QLabel(QStringLiteral("&Contents"), left);
    contentsLabel->setBuddy(m_contents);
    leftLayout->addWidget(contentsLabel);
    leftLayout->addWidget(m_contents);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(m_browser);
    // Only the page side grows when the window is widened; the starting width is split 230 to 670.
    split->setStretchFactor(1, 1);
    split->setSizes({230, 670});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(split);
    resize(960, 660);

    connect(m_search, &QLineEdit::textChanged, this, &FrmGuide::listPages);
    // A single click and keyboard activation both open the row's page; the "(nothing found)" row
    // gives showPage an empty name.
    connect(m_contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(FileRole).toString()); });
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(item->data(FileRole).toString()); });
    // A link to another page keeps the contents in step.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &FrmGuide::markCurrentInContents);
    // The list is built before the first page is shown so that showPage can select its row;
    // Guide::pages is never empty, so constFirst is always valid.
    listPages();
    showPage(Guide::pages().constFirst().file);
}

void FrmGuide::listPages()
{
    // Surrounding blanks are ignored, so a query of only spaces lists every page.
    const QString query = m_search->text().trimmed();
    QList<const Guide::Page*> shown;
    if (query.isEmpty()) {
        for (const Guide::Page& page : Guide::pages())
            shown << &page;
    } else {
        shown = Guide::search(query);
    }
    m_contents->clear();
    for (const Guide::Page* page : shown) {
        auto* item = new QListWidgetItem(page->title, m_contents);
        item->setData(FileRole, page->file);
    }
    // A row of its own tells the reader that a search matched nothing, rather than leaving the
    // list blank.
    if (!query.isEmpty() && shown.isEmpty())
        new QListWidgetItem(QStringLiteral("(nothing found)"), m_contents);
    // Reselects the shown page's row, which clear dropped; nothing is selected if that page is not
    // in the filtered list.
    markCurrentInContents();
}

void FrmGuide::showScreenPage(const QString& screenName)
{
    showPage(Guide::pageForScreen(screenName).file);
}

void FrmGuide::showPage(const QString& file)
{
    // An empty name comes from the "(nothing found)" row or from the placeholder page of a build
    // without the guide; only the placeholder is shown, straight from its text, since it has no
    // file to load.
    if (file.isEmpty()) {
        if (Guide::pages().constFirst().file.isEmpty())
            m_browser->setMarkdown(Guide::pages().constFirst().text);
        return;
    }
    // Loading by URL sets the browser's source, which currentPage and the contents selection rely
    // on, and lets relative links between pages resolve.
    m_browser->setSource(pageUrl(file), QTextDocument::MarkdownResource);
    // Each new document carries its pictures at their natural widths, so they are refitted after
    // every load.
    fitPictures();
    markCurrentInContents();
    // While a search is typed, the first place it is found is shown.
    const QString first = m_search->text().trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (!first.isEmpty())
        m_browser->find(first);
}

bool FrmGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_browser->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitPictures();
    return QWidget::eventFilter(watched, event);
}

// A picture wider than the page is shown narrower, never cut off.
void FrmGuide::fitPictures()
{
    if (!m_browser->viewport()->isVisible())
        return; // its width is known once it is shown
    QTextDocument* page = m_browser->document();
    // Room is the viewport width less the document margin on both sides and 8 more pixels, e.g. a
    // 700-pixel viewport with a 4-pixel margin leaves 700 - 8 - 8 = 684.
    const int room = m_browser->viewport()->width() - 2 * int(page->documentMargin()) - 8;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (!part.charFormat().isImageFormat())
                continue;
            QTextImageFormat picture = part.charFormat().toImageFormat();
            // The image may be held as raw bytes or as a decoded QImage; either way only its
            // natural width is needed.
            const QVariant image = page->resource(QTextDocument::ImageResource, picture.name());
            const int natural = image.userType() == QMetaType::QByteArray
                                    ? QImage::fromData(image.toByteArray()).width()
                                    : image.value<QImage>().width();
            // An image that could not be read has no width and is left as it is.
            if (natural <= 0)
                continue;
            // The natural width is capped by the room, but the cap is never below 100: a
            // 1200-pixel picture in 684 of room becomes 684, a 300-pixel one stays 300, and a
            // 60-pixel room counts as 100.
            picture.setWidth(std::min(natural, std::max(room, 100)));
            picture.clearProperty(QTextFormat::ImageHeight); // keeps its proportions
            // The new format is applied by selecting exactly the picture's fragment and setting
            // its character format.
            QTextCursor at(page);
            at.setPosition(part.position());
            at.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
            at.setCharFormat(picture);
        }
    }
}

QString FrmGuide::currentPage() const
{
    // Only the file name is kept, e.g. "qrc:/guide/07-collect-fees.md" gives "07-collect-fees.md",
    // the same form that is stored under FileRole.
    return m_browser->source().fileName();
}

void FrmGuide::markCurrentInContents()
{
    const QString current = currentPage();
    // The first row with that file is selected; if none matches, the selection is left as it is.
    for (int i = 0; i < m_contents->count(); ++i) {
        if (m_contents->item(i)->data(FileRole).toString() == current) {
            m_contents->setCurrentRow(i);
            return;
        }
    }
}
