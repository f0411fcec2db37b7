/*
 * Builds the widgets and layout that report selection screens share, and hands a ReportPrintout to
 * the CryRep report component. A screen calls layOut once in its constructor with its print slot.
 * That slot calls run, which fills the component through prepare and then starts it.
 */
#include "reports/screens/ReportScreenParts.h"

#include "core/Globals.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/ScreenHelpers.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ReportScreenParts
{

QLayout* printAndExit(QWidget* screen, const std::function<void()>& print)
{
    auto* printButton = NamedButton(screen, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    printButton->setToolTip(QStringLiteral("Print Report"));
    auto* exit = NamedButton(screen, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    exit->setToolTip(QStringLiteral("Back to Main"));
    QObject::connect(printButton, &QPushButton::clicked, screen, print);
    // Exit closes through CloseScreen with the screen it was built for.
    QObject::connect(exit, &QPushButton::clicked, screen, [screen] { CloseScreen(screen); });
    return ButtonRow({printButton, exit});
}

void layOut(QWidget* screen, QLayout* fields, const QList<QWidget*>& frames,
            const std::function<void()>& print)
{
    auto* box = new QVBoxLayout(screen);
    if (fields)
        box->addLayout(fields);
    for (QWidget* frame : frames)
        box->addWidget(frame);
    // The stretch sits between the frames and the buttons, so extra height goes there and Print
    // and Exit stay at the foot.
    box->addStretch();
    box->addLayout(printAndExit(screen, print));
}

QComboBox* dropDown(QWidget* parent, const QString& name, int characters)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumContentsLength(characters);
    return combo;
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
    // An empty selection leaves the component's selection formula as PrepareReport gave it.
    if (!printout.selection.isEmpty())
        rep.setSelectionFormula(printout.selection);
    for (const ReportFormula& f : printout.formulas)
        rep.setFormula(f.index, f.name, f.value);
    // Sort fields are numbered by their position in the list, starting at 0.
    for (qsizetype i = 0; i < printout.sortFields.size(); ++i)
        rep.setSortFields(int(i), printout.sortFields.at(i));
    // The file name is appended to the application folder as it stands, with no separator added.
    rep.setReportFileName(globals().AppFolder + printout.file);
    rep.setWindowTitle(printout.title);
    rep.setWindowState(CryRep::WindowState::Maximised);
    return rep;
}

void run(const ReportPrintout& printout)
{
    // The action is set last, after every other setting that prepare made.
    prepare(printout).setAction(CryRep::Action::Run);
}

} // namespace ReportScreenParts
