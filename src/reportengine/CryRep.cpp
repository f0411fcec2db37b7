#include "CryRep.h"

#include "PagePainter.h"
#include "ReportPreview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace
{

void setAt(QStringList* list, int index, const QString& text)
{
    if (index < 0)
        return;
    while (list->size() <= index)
        list->append(QString());
    (*list)[index] = text;
}

} // namespace

CryRep::CryRep(QObject* parent) : QObject(parent), m_db(QSqlDatabase::database())
{
    m_sink = [](const QString& title, const QString& text) {
        QMessageBox::critical(nullptr, title, text);
    };
}

void CryRep::setFormulas(int index, const QString& text)
{
    setAt(&m_formulas, index, text);
}

void CryRep::setSortFields(int index, const QString& text)
{
    setAt(&m_sortFields, index, text);
}

void CryRep::setAction(int action)
{
    m_action = action;
    if (action == 1)
        run();
}

void CryRep::prepare(const QString& schoolName)
{
    setFormulas(0, QStringLiteral("School = '") + schoolName + QStringLiteral("'"));
    for (int i = 1; i <= 4; ++i)
        setFormulas(i, QString());
    m_selection.clear();
    m_connect = QStringLiteral("dsn=school;uid=admin");
    setSortFields(0, QString());
    setSortFields(1, QString());
    m_destination = 0;
    m_second = 0;
}

ReportRequest CryRep::request() const
{
    ReportRequest r;
    r.layoutFile = m_fileName;
    r.title = m_title;
    r.selection = m_selection;
    r.formulas = m_formulas;
    r.sortFields = m_sortFields;
    return r;
}

ReportOutcome CryRep::pageModel() const
{
    return ReportEngine::render(request(), m_db);
}

void CryRep::showFault(const QString& text)
{
    if (m_sink)
        m_sink(QStringLiteral("Error"), text);
}

bool CryRep::renderToPdf(const QString& path)
{
    const QString error = ReportEngine::renderPdf(request(), m_db, path);
    if (!error.isEmpty())
        showFault(error);
    return error.isEmpty();
}

bool CryRep::run()
{
    ReportOutcome outcome = pageModel();
    if (!outcome.ok()) {
        showFault(outcome.error);
        return false;
    }
    if (m_destination == 1)
        return printDirect(*outcome.model);
    return showPreview(std::move(*outcome.model));
}

bool CryRep::showPreview(PageModel model)
{
    auto* preview = new ReportPreview(std::move(model), nullptr);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_title.isEmpty())
        preview->setWindowTitle(m_title);
    m_preview = preview;
    QWidget* window = preview;
    if (m_mdiArea) {
        QMdiSubWindow* sub = m_mdiArea->addSubWindow(preview);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(preview->windowTitle());
        window = sub;
    }
    if (m_windowState == 2)
        window->showMaximized();
    else if (m_windowState == 1)
        window->showMinimized();
    else
        window->show();
    return true;
}

bool CryRep::printDirect(const PageModel& model)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title);
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, int(model.pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QList<int> pages = PagePainter::pagesToPrint(printer, int(model.pages.size()), 0);
    if (pages.isEmpty())
        return false;
    if (PagePainter::print(model, printer, pages))
        return true;
    showFault(QStringLiteral("The report could not be printed."));
    return false;
}
