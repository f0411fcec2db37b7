#include "reports/screens/ReportScreenParts.h"

#include "core/Globals.h"
#include "core/screens/ScreenHelpers.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportAccess.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>

namespace ReportScreenParts
{

QLayout* printAndExit(QWidget* screen, const std::function<void()>& print)
{
    auto* printButton = NamedButton(screen, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    printButton->setToolTip(QStringLiteral("Print Report"));
    auto* exit = NamedButton(screen, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    exit->setToolTip(QStringLiteral("Back to Main"));
    QObject::connect(printButton, &QPushButton::clicked, screen, print);
    QObject::connect(exit, &QPushButton::clicked, screen, [screen] { CloseScreen(screen); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(printButton);
    row->addWidget(exit);
    return row;
}

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

CryRep& prepare(const ReportPrintout& printout)
{
    CryRep& rep = PrepareReport();
    if (!printout.selection.isEmpty())
        rep.setSelectionFormula(printout.selection);
    for (const ReportFormula& f : printout.formulas)
        rep.setFormula(f.index, f.name, f.value);
    for (qsizetype i = 0; i < printout.sortFields.size(); ++i)
        rep.setSortFields(int(i), printout.sortFields.at(i));
    rep.setReportFileName(globals().AppFolder + printout.file);
    rep.setWindowTitle(printout.title);
    rep.setWindowState(CryRep::WindowState::Maximised);
    return rep;
}

void run(const ReportPrintout& printout)
{
    prepare(printout).setAction(CryRep::Action::Run);
}

} // namespace ReportScreenParts
