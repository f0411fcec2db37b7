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

template <typename T> void setAt(QList<T>* list, int index, const T& value)
{
    if (index < 0)
        return;
    while (list->size() <= index)
        list->append(T());
    (*list)[index] = value;
}

} // namespace

CryRep::CryRep(QObject* parent) : QObject(parent), m_db(QSqlDatabase::database())
{
    m_sink = [](const QString& title, const QString& text) {
        QMessageBox::critical(nullptr, title, text);
    };
}

void CryRep::setFormula(int index, const QString& name, const QString& value)
{
    setAt(&m_formulas, index, FormulaAssignment{name, value});
}

void CryRep::setSortFields(int index, const QString& text)
{
    setAt(&m_sortFields, index, text);
}

void CryRep::setAction(Action action)
{
    m_action = action;
    if (action == Action::Run)
        run();
}

void CryRep::prepare(const QString& schoolName)
{
    setFormula(0, QStringLiteral("School"), schoolName);
    for (int i = 1; i <= 4; ++i)
        clearFormula(i);
    m_selection.clear();
    m_connect = QStringLiteral("dsn=school;uid=admin");
    setSortFields(0, QString());
    setSortFields(1, QString());
    m_destination = Destination::Preview;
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
    if (m_destination == Destination::Printer)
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
    if (m_windowState == WindowState::Maximised)
        window->showMaximized();
    else if (m_windowState == WindowState::Minimised)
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
