/*
 * Drives due generation for a session. The user picks an installment, optionally an enrol number,
 * and a due date; DueGeneration then generates the dues or changes the logged due date, and the
 * screen lists each class with its student count and fee. loadSession refills the installment and
 * enrol combos and then runs installmentChosen, which sets the shown due date and either fills the
 * summary or clears it, depending on whether that installment was ever generated. scope() reads
 * the combos at each call, so every action uses what is currently shown.
 */
#include "fees/screens/FrmGenDues.h"

#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ProgressBox.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/DueGeneration.h"
#include "fees/FeeAllotment.h"
#include "fees/screens/FeeWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmGenDues::FrmGenDues(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmGenDues"));
    setWindowTitle(QStringLiteral("Generate Dues"));

    m_session = FeeWidgets::sessionList(this, QStringLiteral("CmbSession"));
    m_installment = new QComboBox(this);
    m_installment->setObjectName(QStringLiteral("CmbBreakup"));
    m_enrolNo = new QComboBox(this);
    m_enrolNo->setObjectName(QStringLiteral("CmbEnrolNo"));
    m_dueDate = FeeWidgets::dateBox(this, QStringLiteral("DtDue"));
    m_dues = FeeWidgets::listView(
        this, QStringLiteral("lvwDues"),
        {QStringLiteral("Class"), QStringLiteral("Student Count"), QStringLiteral("Fee")});
    auto* generateButton =
        NamedButton(this, QStringLiteral("CmdGenDue"), QStringLiteral("&Generate Due"));
    auto* change =
        NamedButton(this, QStringLiteral("cmdChangeDate"), QStringLiteral("&Change Due Date"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FieldGrid(this,
                                {{QStringLiteral("Session"), m_session},
                                 {QStringLiteral("Installment"), m_installment},
                                 {QStringLiteral("Enrol no"), m_enrolNo},
                                 {QStringLiteral("Due Date"), m_dueDate}},
                                1));
    layout->addWidget(m_dues, 1);
    layout->addLayout(ButtonRow({exit}, {generateButton, change}));

    connect(m_session, &QComboBox::activated, this, &FrmGenDues::loadSession);
    connect(m_installment, &QComboBox::activated, this, &FrmGenDues::installmentChosen);
    connect(m_enrolNo, &QComboBox::activated, this, &FrmGenDues::showDueDate);
    connect(generateButton, &QPushButton::clicked, this, &FrmGenDues::generate);
    connect(change, &QPushButton::clicked, this, &FrmGenDues::changeDate);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // A change to fee breakups or students reloads the whole session. A change to dues only
    // refreshes the summary.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("feebreakup")) || t.contains(QStringLiteral("studentmaster")))
            loadSession();
        else if (t.contains(QStringLiteral("duemast")))
            fillDueDetail();
    });
    ScreenHabits::install(this, ScreenHabits::EnterAsTab);

    PaintForm(this);
    loadSession();
    resize(560, 480);
}

// breakupId comes from the installment item's data. When the combo is empty, the invalid data
// gives 0, which showDueDate and fillDueDetail treat as nothing chosen. The enrol text is blank
// while the first, empty entry is chosen.
DuesScope FrmGenDues::scope() const
{
    return {m_session->currentText(), m_installment->currentData().toInt(),
            m_enrolNo->currentText()};
}

// Both loads must succeed before either combo is touched, so a refusal leaves the previous
// contents in place. The installment last used is chosen again when it still exists: for example,
// id 4 present at index 2 gives index 2, while a missing id gives index 0.
void FrmGenDues::loadSession()
{
    const QString session = m_session->currentText();
    const auto installments = FeeAllotment::load(session);
    if (!installments) {
        showRefusal(this, installments.refusal());
        return;
    }
    const auto students = DueGeneration::enrolNumbers(session);
    if (!students) {
        showRefusal(this, students.refusal());
        return;
    }
    {
        // The blockers live only in this block, so they are released before installmentChosen runs
        // once for the final choice.
        const QSignalBlocker quietInstallments(m_installment);
        const QSignalBlocker quietStudents(m_enrolNo);
        m_installment->clear();
        for (const FeeAllotment::Item& i : installments->installments)
            m_installment->addItem(i.text, i.id);
        const int last = m_installment->findData(m_lastInstallment);
        m_installment->setCurrentIndex(last >= 0 ? last : 0);
        m_enrolNo->clear();
        // The empty first entry means no single student is chosen after a reload.
        m_enrolNo->addItem(QString());
        m_enrolNo->addItems(*students);
    }
    installmentChosen();
}

// Remembers the installment id so that the next loadSession can choose it again.
void FrmGenDues::installmentChosen()
{
    m_lastInstallment = m_installment->currentData().toInt();
    showDueDate();
    // The summary belongs to a generation: an installment never generated shows none.
    const auto logged = DueGeneration::generated(m_session->currentText(), m_lastInstallment);
    if (!logged) {
        showRefusal(this, logged.refusal());
        return;
    }
    if (*logged)
        fillDueDetail();
    else
        m_dues->clear();
}

// With no session or installment the due date box keeps its current value. Today's date is passed
// to DueGeneration::dueDateShown.
void FrmGenDues::showDueDate()
{
    const DuesScope s = scope();
    if (s.session.isEmpty() || s.breakupId == 0)
        return;
    const auto date = DueGeneration::dueDateShown(s, QDate::currentDate());
    if (!date) {
        showRefusal(this, date.refusal());
        return;
    }
    m_dueDate->setDate(*date);
}

// Lists one row per class and adds a bold total row only when at least one class is returned. For
// example, fees of 1500 and 2500 give a total row of 4000. The total is summed in qint64.
void FrmGenDues::fillDueDetail()
{
    m_dues->clear();
    const DuesScope s = scope();
    if (s.session.isEmpty() || s.breakupId == 0)
        return;
    const auto rows = DueGeneration::summary(s.session, s.breakupId);
    if (!rows) {
        showRefusal(this, rows.refusal());
        return;
    }
    qint64 total = 0;
    for (const DueGeneration::ClassDues& c : *rows) {
        auto* item = new QTreeWidgetItem(
            m_dues, {c.classSection, QString::number(c.students), FeeWidgets::rupees(c.fee)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        total += c.fee;
    }
    if (rows->isEmpty())
        return;
    auto* sum =
        new QTreeWidgetItem(m_dues, {QStringLiteral("Total Dues"), {}, FeeWidgets::rupees(total)});
    sum->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = sum->font(0);
    bold.setBold(true);
    sum->setFont(0, bold);
    sum->setFont(2, bold);
}

// The progress box lives in its own block, so it is closed before any message appears. A cancel
// shows nothing. Any other refusal is shown. A success shows a message and then refreshes the
// summary.
void FrmGenDues::generate()
{
    Check refused;
    {
        ProgressBox box(this, QStringLiteral("Generating Dues"),
                        QStringLiteral("Dues of %1 of %2 students"));
        refused = DueGeneration::generate(scope(), m_dueDate->date(), QDate::currentDate(),
                                          box.progress());
    }
    if (Progress::isCancelled(refused))
        return; // the user stopped it: nothing to tell
    if (refused) {
        showRefusal(this, *refused);
        return;
    }
    Msg::box(QStringLiteral("Dues Generated"), QStringLiteral("Process Over"));
    fillDueDetail();
}

// On success the message shows the new date in screen format. The summary is not refilled here.
void FrmGenDues::changeDate()
{
    if (const Check refused =
            DueGeneration::changeDueDate(scope(), m_dueDate->date(), QDate::currentDate())) {
        showRefusal(this, *refused);
        return;
    }
    Msg::box(QStringLiteral("Due Date Changed to ") + DateText::toScreen(m_dueDate->date()),
             QStringLiteral("Confirmation"), Msg::Icon::Information);
}
