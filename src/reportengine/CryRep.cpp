/*
 * Holds a printout's settings and turns them into a ReportRequest that ReportEngine renders
 * against the component's database. run() renders a page model and hands it to the presenter,
 * while renderToPdf() writes a file instead. A fault on either path goes to the message sink,
 * which writes to the log until a window sets its own.
 */
#include "CryRep.h"

#include <QDebug>

namespace
{

// Grows the list with default values until the index exists, so setting index 3 on an empty list
// leaves entries 0 to 2 empty; a negative index is ignored.
template <typename T> void setAt(QList<T>* list, int index, const T& value)
{
    if (index < 0)
        return;
    while (list->size() <= index)
        list->append(T());
    (*list)[index] = value;
}

} // namespace

// Starts on the default connection; SetReportComponent and PrepareReport set the connection again.
CryRep::CryRep(QObject* parent) : QObject(parent), m_db(QSqlDatabase::database())
{
    // Without a window the fault still reaches someone: the log.
    m_sink = [](const QString& title, const QString& text) {
        qWarning().noquote() << title + QStringLiteral(": ") + text;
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
    // Choosing Run renders at once, and the action stays stored as Run afterwards.
    if (action == Action::Run)
        run();
}

void CryRep::prepare(const QString& schoolName)
{
    // The file name, title, window state and presenter are left as they are, so they carry over
    // from the last printout until set again.
    setFormula(0, QStringLiteral("School"), schoolName);
    for (int i = 1; i <= 4; ++i)
        clearFormula(i);
    m_selection.clear();
    m_connect = QStringLiteral("dsn=school;uid=admin");
    setSortFields(0, QString());
    setSortFields(1, QString());
    m_destination = Destination::Preview;
    m_second = 0;
    m_copies = {};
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

void CryRep::reportFault(const QString& text)
{
    if (m_sink)
        m_sink(QStringLiteral("Error"), text);
}

bool CryRep::renderToPdf(const QString& path)
{
    const QString error = ReportEngine::renderPdf(request(), m_db, path);
    if (!error.isEmpty())
        reportFault(error);
    return error.isEmpty();
}

bool CryRep::run()
{
    ReportOutcome outcome = pageModel();
    // A failed render never reaches the presenter; only the error text goes to the sink.
    if (!outcome.ok()) {
        reportFault(outcome.error);
        return false;
    }
    return present(std::move(*outcome.model));
}

bool CryRep::present(PageModel model)
{
    // With no presenter set, nothing can be shown: the fault names the report's title and false is
    // returned.
    if (!m_presenter) {
        reportFault(QStringLiteral("There is no window to show the report %1 in.").arg(m_title));
        return false;
    }
    return m_presenter(std::move(model));
}
