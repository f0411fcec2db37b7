#pragma once

#include "ReportEngine.h"
#include "ReportPreview.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

#include <QMdiArea>

// The program's report component: a printout's settings and the action that runs them.
class CryRep : public QObject
{
    Q_OBJECT

public:
    using MessageSink = std::function<void(const QString& title, const QString& text)>;

    explicit CryRep(QObject* parent = nullptr);

    void setReportFileName(const QString& path) { m_fileName = path; }
    QString reportFileName() const { return m_fileName; }
    void setWindowTitle(const QString& title) { m_title = title; }
    QString windowTitle() const { return m_title; }
    void setSelectionFormula(const QString& text) { m_selection = text; }
    QString selectionFormula() const { return m_selection; }
    void setFormulas(int index, const QString& text);
    QString formulas(int index) const { return m_formulas.value(index); }
    void setSortFields(int index, const QString& text);
    QString sortFields(int index) const { return m_sortFields.value(index); }
    void setConnectText(const QString& text) { m_connect = text; } // kept; SQLite needs no login
    QString connectText() const { return m_connect; }
    void setWindowState(int state) { m_windowState = state; } // 2: maximised
    int windowState() const { return m_windowState; }
    void setDestination(int destination) { m_destination = destination; } // 0: preview, 1: printer
    int destination() const { return m_destination; }
    void setSecondSetting(int value) { m_second = value; }
    int secondSetting() const { return m_second; }
    void setAction(int action); // 1 runs the report at once
    int action() const { return m_action; }

    // Resets the settings before a printout; formula 0 carries the school's name.
    void prepare(const QString& schoolName);

    void setMdiArea(QMdiArea* area) { m_mdiArea = area; }
    void setDatabase(QSqlDatabase db) { m_db = db; }
    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }

    ReportRequest request() const;
    ReportOutcome pageModel() const;
    bool renderToPdf(const QString& path); // a fault goes to the message sink
    bool run();                            // what action 1 does
    ReportPreview* lastPreview() const { return m_preview; }

private:
    void showFault(const QString& text);
    bool showPreview(PageModel model);
    bool printDirect(const PageModel& model);

    QString m_fileName;
    QString m_title;
    QString m_selection;
    QStringList m_formulas;
    QStringList m_sortFields;
    QString m_connect;
    int m_windowState = 0;
    int m_destination = 0;
    int m_second = 0;
    int m_action = 0;
    QPointer<QMdiArea> m_mdiArea;
    QSqlDatabase m_db;
    MessageSink m_sink;
    QPointer<ReportPreview> m_preview;
};
