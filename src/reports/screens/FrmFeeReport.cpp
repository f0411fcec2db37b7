/*
 * Runs the screen for one of the fee reports, picked by its report kind: the session, installment
 * and class lists come from FeeReport, and Print hands the three chosen texts to
 * FeeReport::printout. Choosing a session refills the installment list for that session. load sets
 * the caption, shows or hides the class list as the kind allows, refills classes and sessions, and
 * then calls sessionChosen itself, because the session list is filled with its signals blocked.
 * Data change events refill the classes or the installments when their tables change, keeping the
 * entry shown where it is still listed.
 */
#include "reports/screens/FrmFeeReport.h"

#include "core/DataEvents.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "reports/FeeReport.h"
#include "reports/screens/ReportScreenParts.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace
{

// Window caption for the three kinds it knows; any other kind gives an empty string, and load then
// leaves the window title as it is.
QString captionOf(const QString& kind)
{
    if (kind == QLatin1String(FeeReport::Dues))
        return QStringLiteral("Due Fee Report");
    if (kind == QLatin1String(FeeReport::Exempted))
        return QStringLiteral("Exempted Fee Report");
    if (kind == QLatin1String(FeeReport::Cancelled))
        return QStringLiteral("Cancelled Receipts");
    return {};
}

// Fills the list, keeping the entry shown when it is still there; false when the read failed.
bool refill(QWidget* screen, QComboBox* combo, const Result<QStringList>& list)
{
    // On a failed read the refusal is shown and the list is not touched here; both callers clear
    // it themselves.
    if (!list) {
        showRefusal(screen, list.refusal());
        return false;
    }
    const QString shown = combo->currentText();
    // Blocked so that clear and addItems emit no index-change signals while the list is rebuilt.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(*list);
    // findText gives -1 when the old entry is gone, so max falls back to the first entry: a shown
    // "VI" that is no longer listed gives index 0.
    combo->setCurrentIndex(std::max(0, int(combo->findText(shown))));
    return true;
}

} // namespace

FrmFeeReport::FrmFeeReport(const QString& reportKind, QWidget* parent)
    : ReportKindScreen(reportKind, parent)
{
    setObjectName(QStringLiteral("frmFeeReport"));
    m_session = ReportScreenParts::dropDown(this, QStringLiteral("CmbYear"), 16);
    m_installment = ReportScreenParts::dropDown(this, QStringLiteral("cmbBreakup"), 16);
    m_class = ReportScreenParts::dropDown(this, QStringLiteral("cmbclass"), 16);
    auto* fields = FieldGrid(this,
                             {{QStringLiteral("Session"), m_session},
                              {QStringLiteral("Installment"), m_installment},
                              {QStringLiteral("Class"), m_class}},
                             1);
    // The caption label FieldGrid made for the class list, kept so load can hide it together with
    // the list.
    m_classLabel = CaptionOf(fields, m_class);
    ReportScreenParts::layOut(this, fields, {}, [this] { print(); });

    // Only the session list drives another list; installment and class are read only when
    // printing.
    connect(m_session, &QComboBox::currentIndexChanged, this, &FrmFeeReport::sessionChosen);
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        // The table names in the event decide which list is refreshed; one event may refresh both.
        if (t.contains(QStringLiteral("classsection")))
            fillClasses();
        if (t.contains(QStringLiteral("feebreakup")))
            sessionChosen();
    });
    PaintForm(this);
    load();
}

void FrmFeeReport::load()
{
    if (const QString caption = captionOf(reportKind()); !caption.isEmpty())
        setWindowTitle(caption);
    // Kinds that do not offer a class hide both the list and its caption, but the list is still
    // filled and its text still goes to printout.
    const bool withClass = FeeReport::offersClass(reportKind());
    m_class->setVisible(withClass);
    m_classLabel->setVisible(withClass);
    fillClasses();
    // The class list starts at its first entry on every load, whatever refill kept.
    m_class->setCurrentIndex(0);
    {
        // Blocked so that the clear and fill do not run sessionChosen on a half-built list; it
        // runs once, below.
        const QSignalBlocker quiet(m_session);
        m_session->clear();
        m_session->addItems(FeeReport::sessions());
        // Shows the session FeeReport gives for today's date when the list holds it, otherwise the
        // first session.
        m_session->setCurrentIndex(std::max(
            0, int(m_session->findText(FeeReport::startingSession(QDate::currentDate())))));
    }
    sessionChosen();
}

void FrmFeeReport::fillClasses()
{
    if (!refill(this, m_class, FeeReport::classes()))
        m_class->clear();
}

void FrmFeeReport::sessionChosen()
{
    const QString session = m_session->currentText();
    // An empty session (an empty session list) disables and empties the installment list.
    m_installment->setEnabled(!session.isEmpty());
    if (session.isEmpty()) {
        m_installment->clear();
        return;
    }
    if (!refill(this, m_installment, FeeReport::installments(session)))
        m_installment->clear();
    // Overrides the entry refill kept: each session change starts at the first installment.
    m_installment->setCurrentIndex(0);
}

void FrmFeeReport::print()
{
    const FeeReport::Choice choice{m_session->currentText(), m_installment->currentText(),
                                   m_class->currentText()};
    // printout may give nothing, and then nothing runs.
    if (const auto p = FeeReport::printout(reportKind(), choice))
        ReportScreenParts::run(*p);
}
