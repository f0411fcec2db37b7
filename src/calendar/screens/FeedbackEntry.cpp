/*
 * One feedback entry screen serves either kind: the student screen lists a student's remarks and
 * the teacher screen a teacher's, with that key field beside the date. Typing the key reloads the
 * list. Clicking a remark loads it and switches to editing, with the date locked and the id in a
 * hidden box. Save, Delete and Cancel empty the entry and return to adding, and Save and Delete
 * also reload. m_remarks runs parallel to the list rows, which is how a click finds its remark.
 */
#include "calendar/screens/FeedbackEntry.h"

#include "calendar/screens/ListFill.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "core/screens/StudentFindDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

using Feedback::Kind;

namespace
{

QComboBox* editableCombo(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed text out of the drop-down, while the typed text is still what save
    // reads.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(18);
    return box;
}

QString oneLine(QString text)
{
    // Newlines become spaces so a remark shows on one list row; m_remarks keeps the original text.
    return text.replace(u'\n', u' ');
}

} // namespace

FeedbackEntry::FeedbackEntry(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("dtpDt"));
    m_date->setDisplayFormat(QLatin1String(DateText::ScreenFormat));
    m_date->setCalendarPopup(true);
    m_enrol = editableCombo(this, QStringLiteral("CmbEnrol"));
    m_name = ReadOnlyBox(this, QStringLiteral("TxtName"));
    m_class = ReadOnlyBox(this, QStringLiteral("TxtClass"));
    m_subject = editableCombo(this, QStringLiteral("TxtSubject"));
    m_teacher = editableCombo(this, QStringLiteral("CmbTeacher"));
    m_feedback = new QPlainTextEdit(this);
    m_feedback->setObjectName(QStringLiteral("TxtFeedBack"));
    m_feedback->setTabChangesFocus(true);
    // Holds the id of the remark being edited; empty means the entry adds a new one.
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("TxtId"));
    m_id->hide();
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwfeedback"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    // The teacher screen shows enrol number and class in place of teacher, since every row there
    // has the same teacher.
    m_list->setHeaderLabels(kind == Kind::Student
                                ? QStringList{QStringLiteral("Date"), QStringLiteral("Subject"),
                                              QStringLiteral("Teacher"), QStringLiteral("Feedback")}
                                : QStringList{QStringLiteral("Date"), QStringLiteral("Enrol No"),
                                              QStringLiteral("Class"), QStringLiteral("Subject"),
                                              QStringLiteral("Feedback")});
    m_list->header()->setStretchLastSection(true);
    m_delete = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    m_cancel = NamedButton(this, QStringLiteral("CmdClear"), QStringLiteral("&Cancel"));
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));

    buildLayout();
    // wire runs before fillLists, but fillLists blocks the enrol and teacher signals, so filling
    // the combos neither empties the entry nor loads remarks.
    wire();
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);
    PaintForm(this);
    fillLists();
    setMode(EditMode::Adding);
    resize(720, 560);
}

void FeedbackEntry::buildLayout()
{
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    auto* grid = new QGridLayout(this);
    const auto label = [this, grid](const QString& text, int row, int column) {
        grid->addWidget(new QLabel(text, this), row, column);
    };
    const auto required = [this, grid](QWidget* field, int row, int column) {
        grid->addWidget(field, row, column);
        grid->addWidget(RequiredMark(this), row, column + 1);
    };
    const bool byTeacher = m_kind == Kind::Teacher;
    label(QStringLiteral("Date"), 0, 0);
    required(m_date, 0, 1);
    // Row and column of each field: the key of the list comes first.
    struct Place {
        int row;
        int column;
    };
    // Student screen: enrol beside the date, then name and class, then subject and teacher.
    // Teacher screen: teacher beside the date, enrol and subject next, then name and class.
    const Place enrol = byTeacher ? Place{1, 0} : Place{0, 3};
    const Place name = byTeacher ? Place{2, 0} : Place{1, 0};
    const Place cls = byTeacher ? Place{2, 3} : Place{1, 3};
    const Place subject = byTeacher ? Place{1, 3} : Place{2, 0};
    const Place teacher = byTeacher ? Place{0, 3} : Place{2, 3};
    label(QStringLiteral("Enrol No."), enrol.row, enrol.column);
    // A student picked in the find dialog goes into the enrol box and is normalised as if the box
    // had been left.
    required(StudentFindDialog::withFindButton(this, m_enrol,
                                               [this](const QString& enrolno) {
                                                   m_enrol->setEditText(enrolno);
                                                   enrolLeft();
                                               }),
             enrol.row, enrol.column + 1);
    label(QStringLiteral("Name"), name.row, name.column);
    grid->addWidget(m_name, name.row, name.column + 1);
    label(QStringLiteral("Class"), cls.row, cls.column);
    grid->addWidget(m_class, cls.row, cls.column + 1);
    label(QStringLiteral("Subject"), subject.row, subject.column);
    required(m_subject, subject.row, subject.column + 1);
    label(QStringLiteral("Teacher"), teacher.row, teacher.column);
    required(m_teacher, teacher.row, teacher.column + 1);
    grid->addWidget(new QLabel(QStringLiteral("Feedback"), this), 3, 0, Qt::AlignTop);
    // Feedback spans columns 1 to 4 with its mark in column 5, the same six columns the button row
    // and list span.
    grid->addWidget(m_feedback, 3, 1, 1, 4);
    grid->addWidget(RequiredMark(this), 3, 5, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 16);
    grid->addLayout(ButtonRow({m_save, m_cancel, m_delete, exit}), 4, 0, 1, 6);
    grid->addWidget(m_list, 5, 0, 1, 6);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 2);
    if (byTeacher) {
        setTabOrder(m_date, m_teacher);
        setTabOrder(m_teacher, m_enrol);
        setTabOrder(m_enrol, m_subject);
    } else {
        setTabOrder(m_date, m_enrol);
        setTabOrder(m_enrol, m_subject);
        setTabOrder(m_subject, m_teacher);
    }
}

void FeedbackEntry::wire()
{
    // editTextChanged fires on every keystroke, so the student is looked up as the number is
    // typed, and on the student screen the list reloads too.
    connect(m_enrol, &QComboBox::editTextChanged, this, &FeedbackEntry::enrolChanged);
    connect(m_enrol->lineEdit(), &QLineEdit::editingFinished, this, &FeedbackEntry::enrolLeft);
    // Only the teacher screen reacts to picking from the enrol drop-down and to teacher changes;
    // on the student screen the teacher is just a field of the remark.
    if (m_kind == Kind::Teacher) {
        connect(m_enrol, &QComboBox::activated, this, &FeedbackEntry::enrolLeft);
        connect(m_teacher, &QComboBox::editTextChanged, this, &FeedbackEntry::teacherChanged);
    }
    connect(m_list, &QTreeWidget::itemClicked, this, &FeedbackEntry::remarkClicked);
    connect(m_list, &QTreeWidget::itemActivated, this, &FeedbackEntry::remarkClicked);
    connect(m_cancel, &QPushButton::clicked, this, &FeedbackEntry::cancel);
    connect(m_delete, &QPushButton::clicked, this, &FeedbackEntry::deleteRemark);
    connect(m_save, &QPushButton::clicked, this, &FeedbackEntry::save);
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("studentmaster")) || t.contains(QStringLiteral("teachers")) ||
            t.contains(QStringLiteral("subjects")) || t.contains(QStringLiteral("subjtype")))
            fillLists();
        // While a remark is being edited, changes to the remark table leave the list as it is
        // until a later save, delete or key change reloads it.
        if (t.contains(Feedback::table(m_kind)) && m_mode != EditMode::Editing)
            fillRemarks();
    });
}

void FeedbackEntry::fillLists()
{
    // Blocking keeps the refill's text changes from running enrolChanged or teacherChanged, which
    // would empty the entry and reload remarks.
    const QSignalBlocker quietEnrol(m_enrol);
    const QSignalBlocker quietTeacher(m_teacher);
    ListFill::combo(this, m_enrol, Feedback::enrolledStudents());
    ListFill::combo(this, m_subject, Feedback::subjects());
    ListFill::combo(this, m_teacher, Feedback::teachers());
}

void FeedbackEntry::setMode(EditMode mode)
{
    m_mode = mode;
    const bool editing = mode == EditMode::Editing;
    m_cancel->setEnabled(editing);
    m_delete->setEnabled(editing);
    // A remark keeps the date it was made on.
    m_date->setEnabled(!editing);
    // Leaving edit mode puts the date back on today, so a new remark does not take an edited
    // remark's date.
    if (!editing)
        m_date->setDate(QDate::currentDate());
}

// Shows the student's name and class; false when there is no such student.
bool FeedbackEntry::showStudent()
{
    // A failed query shows its refusal and returns false. No such student clears name and class
    // and returns false. A found student fills both and returns true.
    const auto found = Feedback::student(m_enrol->currentText().trimmed());
    if (!found) {
        showRefusal(this, found.refusal());
        return false;
    }
    m_name->setText(*found ? (*found)->name : QString());
    m_class->setText(*found ? (*found)->cls : QString());
    return found->has_value();
}

void FeedbackEntry::enrolChanged()
{
    // The teacher screen's list is keyed by teacher, so a new enrol number only refreshes name and
    // class.
    if (m_kind == Kind::Teacher) {
        showStudent();
        return;
    }
    m_list->clear();
    m_remarks.clear();
    // The remark being edited belongs to the student shown before.
    const bool known = showStudent();
    // On the student screen emptyEntry keeps the enrol text being typed and clears only the remark
    // fields.
    if (!known || m_mode == EditMode::Editing) {
        emptyEntry();
        setMode(EditMode::Adding);
    }
    if (known)
        fillRemarks();
}

void FeedbackEntry::enrolLeft()
{
    const QString typed = m_enrol->currentText();
    const QString full = NormalizeEnrolNo(typed.trimmed());
    // Rewriting only when the text differs avoids a further editTextChanged and the reload it
    // brings.
    if (full != typed)
        m_enrol->setEditText(full);
}

void FeedbackEntry::teacherChanged()
{
    // Any change of teacher text, even mid-word, drops the current entry and lists that teacher's
    // remarks.
    emptyEntry();
    setMode(EditMode::Adding);
    fillRemarks();
}

void FeedbackEntry::fillRemarks()
{
    m_list->clear();
    m_remarks.clear();
    const auto remarks = m_kind == Kind::Student
                             ? Feedback::ofStudent(m_enrol->currentText().trimmed())
                             : Feedback::ofTeacher(m_teacher->currentText().trimmed());
    // On a failed query both the list and m_remarks stay empty.
    if (!remarks) {
        showRefusal(this, remarks.refusal());
        return;
    }
    m_remarks = *remarks;
    // Rows are added in m_remarks order, so list row n is m_remarks[n]; the stretched last column
    // is not resized.
    for (const Feedback::Remark& r : m_remarks) {
        const QString date = DateText::toScreen(r.date);
        const QStringList columns =
            m_kind == Kind::Student
                ? QStringList{date, r.subject, r.teacher, oneLine(r.feedback)}
                : QStringList{date, r.enrolno, r.cls, r.subject, oneLine(r.feedback)};
        new QTreeWidgetItem(m_list, columns);
    }
    for (int c = 0; c < m_list->columnCount() - 1; ++c)
        m_list->resizeColumnToContents(c);
}

void FeedbackEntry::remarkClicked(QTreeWidgetItem* item)
{
    const int row = m_list->indexOfTopLevelItem(item);
    if (row < 0 || row >= m_remarks.size())
        return;
    const Feedback::Remark& r = m_remarks.at(row);
    // Editing is set first because setMode disables the date box, and only then does the remark's
    // own date go into it.
    setMode(EditMode::Editing);
    m_date->setDate(r.date);
    if (m_kind == Kind::Teacher) {
        // This fires enrolChanged, which looks up name and class. Class is then overwritten with
        // the class stored in the remark.
        m_enrol->setEditText(r.enrolno);
        m_class->setText(r.cls);
    } else {
        // This starts no reload, as teacherChanged is wired only on the teacher screen.
        m_teacher->setEditText(r.teacher);
    }
    m_subject->setEditText(r.subject);
    m_feedback->setPlainText(r.feedback);
    m_id->setText(QString::number(r.id));
}

void FeedbackEntry::emptyEntry()
{
    // The list's key stays: the student screen keeps enrol, name and class, and the teacher screen
    // keeps the teacher.
    m_subject->setEditText(QString());
    m_feedback->clear();
    m_id->clear();
    if (m_kind == Kind::Student) {
        m_teacher->setEditText(QString());
        return;
    }
    // The blocker stops enrolChanged from looking up an empty enrol number while clearing.
    const QSignalBlocker quiet(m_enrol);
    m_enrol->setEditText(QString());
    m_name->clear();
    m_class->clear();
}

void FeedbackEntry::cancel()
{
    emptyEntry();
    setMode(EditMode::Adding);
}

void FeedbackEntry::deleteRemark()
{
    if (m_mode != EditMode::Editing || m_id->text().isEmpty())
        return;
    // askAndDelete gets the removal as a callback. Only a true result goes on to empty the entry
    // and reload the list.
    if (!askAndDelete(this, QStringLiteral("Do you want to delete the selected feedback?"),
                      QStringLiteral("Delete Confirmation"),
                      [&] { return Feedback::remove(m_kind, m_id->text().toLongLong()); }))
        return;
    emptyEntry();
    setMode(EditMode::Adding);
    fillRemarks();
}

void FeedbackEntry::save()
{
    Feedback::Entry e;
    // An id makes Feedback::save change that remark; without one it adds a new remark.
    if (m_mode == EditMode::Editing && !m_id->text().isEmpty())
        e.id = m_id->text().toLongLong();
    // While editing, the date box is disabled and holds the remark's date, and Feedback::save
    // keeps the stored date.
    e.date = m_date->date();
    e.enrolno = m_enrol->currentText().trimmed();
    e.subject = m_subject->currentText().trimmed();
    e.teacher = m_teacher->currentText().trimmed();
    e.feedback = m_feedback->toPlainText();
    const auto saved = Feedback::save(m_kind, e);
    // A refusal leaves the fields as typed so they can be corrected and saved again.
    if (!saved) {
        showRefusal(this, saved.refusal());
        return;
    }
    emptyEntry();
    setMode(EditMode::Adding);
    fillRemarks();
}
