#include "printing/screens/ReportAccess.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ProgressBox.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace
{

QPointer<CryRep>& component()
{
    static QPointer<CryRep> c;
    return c;
}

} // namespace

void SetReportComponent(CryRep* c)
{
    component() = c;
    if (c) {
        c->setDatabase(Database::connection());
        c->setMessageSink(
            [](const QString& title, const QString& text) { Msg::error(text, title); });
    }
}

CryRep* ReportComponent()
{
    return component();
}

CryRep& PrepareReport()
{
    if (!component()) {
        // Printing without a main window (tests, scripts) still gets a component.
        auto* c = new CryRep(qApp); // owned by the application
        (new ReportPresenter(c, nullptr))->setCountShown(PrintoutCount());
        SetReportComponent(c);
    }
    CryRep& rep = *component();
    rep.setDatabase(Database::connection()); // the connection open now, should it be reopened
    rep.prepare(globals().SchoolName);
    return rep;
}

PagePainter::CountShown PrintoutCount()
{
    return [](const QString& text) -> PagePainter::Progress {
        // The box lives as long as the work holds the count.
        auto box = std::make_shared<ProgressBox>(nullptr, QStringLiteral("Printout"), text);
        return [box, progress = box->progress()](int done, int total) {
            return progress.step(done, total);
        };
    };
}
