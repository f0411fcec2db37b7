/*
 * Shared helpers for the examination screens' drop-downs: building combos of a fixed minimum
 * width, filling sessions, checking before subjects are listed, refilling lists from read results
 * while keeping the current choice, and reloading a screen when DataEvents reports a change in
 * tables it reads. Signal blockers keep refills from running the screens' change handlers, so
 * callers refresh dependent parts themselves.
 */
#include "exams/screens/ExamChoices.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ExamChoices
{

QComboBox* combo(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Together with the size policy, this keeps the box at least twelve characters wide whatever
    // its items.
    box->setMinimumContentsLength(12);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

void sessions(QComboBox* box)
{
    const QSignalBlocker quiet(box);
    FillSessions(box);
    // The session comes from globals and is chosen under the blocker, so no handler runs.
    // FrmExamMaster calls fillGrid itself afterwards.
    box->setCurrentText(globals().CurrentSession);
}

bool subjectsWanted(const QComboBox* cls, const QComboBox* term, QComboBox* subjects)
{
    // With no class chosen, the subjects are emptied without a message.
    if (cls->currentIndex() < 0) {
        subjects->clear();
        return false;
    }
    if (term->currentText().isEmpty()) {
        Msg::box(QStringLiteral("Enter Term!!"));
        return false;
    }
    return true;
}

void fill(QWidget* screen, QComboBox* box, const Result<QList<ExamTests::Choice>>& choices)
{
    if (!choices) {
        showRefusal(screen, choices.refusal());
        return;
    }
    // The current text is read before clearing, because clear drops it.
    const QString chosen = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    for (const ExamTests::Choice& c : *choices)
        box->addItem(c.text, c.id);
    // findText gives -1 when the old text is gone, which leaves nothing chosen.
    box->setCurrentIndex(box->findText(chosen));
}

void fill(QWidget* screen, QComboBox* box, const Result<QStringList>& texts)
{
    if (!texts) {
        showRefusal(screen, texts.refusal());
        return;
    }
    const QString chosen = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(*texts);
    box->setCurrentIndex(box->findText(chosen));
}

const QStringList SheetTables = {QStringLiteral("exammaster"),   QStringLiteral("test"),
                                 QStringLiteral("marks"),        QStringLiteral("subjects"),
                                 QStringLiteral("subjtype"),     QStringLiteral("classsubjects"),
                                 QStringLiteral("classsection"), QStringLiteral("studentmaster"),
                                 QStringLiteral("studentdetail")};

// The connection has screen as its context, so it ends when the screen is destroyed. reload runs
// at most once per notice, however many of the listed tables changed.
void followChanges(QWidget* screen, const QStringList& tables, std::function<void()> reload)
{
    QObject::connect(&DataEvents::instance(), &DataEvents::changed, screen,
                     [tables, reload = std::move(reload)](const QStringList& changed) {
                         for (const QString& t : changed) {
                             if (tables.contains(t)) {
                                 reload();
                                 return;
                             }
                         }
                     });
}

} // namespace ExamChoices
