#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The guide in a window of its own beside the main window: the contents on the left (only the
// pages that hold the words searched for, while a search is typed), the page on the right.
class FrmGuide : public QWidget
{
    Q_OBJECT
public:
    explicit FrmGuide(QWidget* parent = nullptr);

    // The page that explains that screen (objectName), or the first page.
    void showScreenPage(const QString& screenName);
    void showPage(const QString& file);
    // The file name of the page shown.
    QString currentPage() const;

    QLineEdit* searchBox() const { return m_search; }
    QListWidget* contents() const { return m_contents; }
    QTextBrowser* browser() const { return m_browser; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listPages();
    void fitPictures();
    void markCurrentInContents();

    QLineEdit* m_search = nullptr;
    QListWidget* m_contents = nullptr;
    QTextBrowser* m_browser = nullptr;
};
