#pragma once

#include "ReportEngine.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

// The program's report component: a printout's settings and the action that runs them.
class CryRep : public QObject
{
    Q_OBJECT

public:
    using MessageSink = std::function<void(const QString& title, const QString& text)>;
    // Shows or prints a finished report; the window that owns the component sets it.
    using Presenter = std::function<bool(PageModel model)>;

    enum class WindowState { Normal, Minimised, Maximised };
    // Printer asks which printer and pages; DefaultPrinter prints every page at once on the
    // computer's default printer, asking nothing.
    enum class Destination { Preview, Printer, DefaultPrinter };
    enum class Action { None, Run };

    explicit CryRep(QObject* parent = nullptr);

    void setReportFileName(const QString& path) { m_fileName = path; }
    QString reportFileName() const { return m_fileName; }
    void setWindowTitle(const QString& title) { m_title = title; }
    QString windowTitle() const { return m_title; }
    // Values inside a selection go in through FormulaText, never pasted between quotes.
    void setSelectionFormula(const QString& text) { m_selection = text; }
    QString selectionFormula() const { return m_selection; }
    // Formula values, indexed from 0: the layout's formula field and the text it shows.
    void setFormula(int index, const QString& name, const QString& value);
    void clearFormula(int index) { setFormula(index, QString(), QString()); }
    FormulaAssignment formula(int index) const { return m_formulas.value(index); }
    void setSortFields(int index, const QString& text);
    QString sortFields(int index) const { return m_sortFields.value(index); }
    void setConnectText(const QString& text)
    {
        m_connect = text;
    } // kept; the engine needs no login
    QString connectText() const { return m_connect; }
    void setWindowState(WindowState state) { m_windowState = state; }
    WindowState windowState() const { return m_windowState; }
    void setDestination(Destination destination) { m_destination = destination; }
    Destination destination() const { return m_destination; }
    void setSecondSetting(int value) { m_second = value; }
    int secondSetting() const { return m_second; }
    void setAction(Action action); // Run runs the report at once
    Action action() const { return m_action; }

    // Resets the settings before a printout; formula 0 carries the school's name.
    void prepare(const QString& schoolName);

    // Copies counted for the printout being prepared (receipts); prepare() drops them.
    void setCopies(ReportCopies copies) { m_copies = std::move(copies); }
    const ReportCopies& copies() const { return m_copies; }

    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    void setDatabase(QSqlDatabase db) { m_db = db; }
    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    void reportFault(const QString& text); // to the message sink, titled "Error"

    ReportRequest request() const;
    ReportOutcome pageModel() const;
    bool renderToPdf(const QString& path); // a fault goes to the message sink
    bool run();                            // what Action::Run does
    // Shows or prints pages the program laid out itself, as run() does a layout's.
    bool present(PageModel model);

private:
    QString m_fileName;
    QString m_title;
    QString m_selection;
    QList<FormulaAssignment> m_formulas;
    QStringList m_sortFields;
    QString m_connect;
    WindowState m_windowState = WindowState::Normal;
    Destination m_destination = Destination::Preview;
    int m_second = 0;
    Action m_action = Action::None;
    ReportCopies m_copies;
    Presenter m_presenter;
    QSqlDatabase m_db;
    MessageSink m_sink;
};
