/*
 * Lets a user pick a class, tick some of its subjects and print the syllabus report for them.
 * fillClasses reads the classes and always ends in classChosen, which refills the subject list
 * with every subject ticked. allTicked and ticks made in the list both end in showChoiceCaption,
 * which keeps the checkbox's text and state in step with the ticks. A data change naming the
 * syllabus refills from the top, keeping the chosen class when it is still listed.
 */
#include "calendar/screens/FrmSyllabusRep.h"

#include "calendar/SyllabusReport.h"
#include "calendar/screens/CalendarPrint.h"
#include "calendar/screens/ListFill.h"
#include "core/DataEvents.h"
#include "core/screens/ScreenHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

FrmSyllabusRep::FrmSyllabusRep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSyllabusRep"));
    setWindowTitle(QStringLiteral("Syllabus Report"));

    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("CmbClass"));
    m_all = new QCheckBox(QStringLiteral("All Subjects"), this);
    m_all->setObjectName(QStringLiteral("ChkAll"));
    m_subjects = new QListWidget(this);
    m_subjects->setObjectName(QStringLiteral("lstsub"));
    auto* commands = CalendarPrint::buttons(this, [this] { print(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Class"), this), 0, 0);
    grid->addWidget(m_class, 0, 1);
    grid->addWidget(m_all, 0, 2);
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Subjects"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(m_subjects, 1, 1, 1, 2);
    grid->addLayout(commands, 2, 0, 1, 3);

    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmSyllabusRep::classChosen);
    connect(m_all, &QCheckBox::clicked, this, &FrmSyllabusRep::allTicked);
    connect(m_subjects, &QListWidget::itemChanged, this, &FrmSyllabusRep::showChoiceCaption);
    // Changes that do not name the syllabus are ignored, so editing unrelated data does not reset
    // the ticks.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("syllabus")))
            fillClasses();
    });

    PaintForm(this);
    fillClasses();
    resize(460, 420);
}

void FrmSyllabusRep::fillClasses()
{
    // Taken before the refill clears the box, so the same class can be chosen again afterwards.
    const QString chosen = m_class->currentText();
    {
        // Held so neither the refill nor the reselection fires classChosen, which is called just
        // once below.
        const QSignalBlocker quiet(m_class);
        // On a failed read the refusal has been shown, and the class box and the subjects stay as
        // they were.
        if (!ListFill::combo(this, m_class, SyllabusReport::classes()))
            return;
        const int at = m_class->findText(chosen);
        // A class that is no longer listed falls back to the first entry.
        m_class->setCurrentIndex(at >= 0 ? at : 0);
    }
    classChosen();
}

void FrmSyllabusRep::classChosen()
{
    // On a failed read the refusal is shown and the list is emptied, so no subjects of the former
    // class remain to be printed.
    if (!ListFill::checkList(this, m_subjects, SyllabusReport::subjects(m_class->currentText()),
                             true))
        m_subjects->clear();
    // setChecked does not emit clicked, so allTicked does not run. The caption step below then
    // sets the box from the real ticks, e.g. unticked with "None" when the class has no subjects.
    m_all->setChecked(true);
    showChoiceCaption();
}

void FrmSyllabusRep::allTicked(bool ticked)
{
    ListFill::tickAll(m_subjects, ticked);
    showChoiceCaption();
}

void FrmSyllabusRep::showChoiceCaption()
{
    const qsizetype ticked = ListFill::ticked(m_subjects).size();
    // With 5 subjects, 5 ticked gives "All Subjects" and a ticked box, 3 ticked gives "Selected
    // Subjects" with the box unticked, and 0 ticked gives "None".
    const bool every = ticked > 0 && ticked == m_subjects->count();
    m_all->setText(ticked == 0 ? QStringLiteral("None")
                   : every     ? QStringLiteral("All Subjects")
                               : QStringLiteral("Selected Subjects"));
    const QSignalBlocker quiet(m_all);
    m_all->setChecked(every);
}

void FrmSyllabusRep::print()
{
    // Passes the whole subject list together with the ticked ones, both in list order.
    CalendarPrint::run(this,
                       SyllabusReport::printout(m_class->currentText(), ListFill::all(m_subjects),
                                                ListFill::ticked(m_subjects)));
}
