/*
 * A text box, a five-column result table and a note label, stacked. Each user edit restarts a 150
 * ms single-shot timer. When it fires, `findNow` runs `StudentFind::find` on the text, `fill`
 * rebuilds the table, and the note is set afterwards. The key filter on the box and the list moves
 * focus between them and calls `chooseMarked`. `chooseMarked` emits `studentChosen` with the
 * enrolment number of the selected row, which is read back from the EnrolNo cell.
 */
#include "core/screens/StudentFindBox.h"

#include "core/screens/ScreenHelpers.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Table column order; `Columns` counts them (5) and gives the table its width.
enum Column { Name, Class, Father, EnrolNo, Left, Columns };

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Without `ItemIsEditable` a cell can be selected but never edited in place.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

StudentFindBox::StudentFindBox(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("StudentFindBox"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("TxtFind"));
    m_text->setPlaceholderText(QStringLiteral("Name, father, mother, phone or enrolment no."));
    m_text->setClearButtonEnabled(true);
    m_text->setProperty("ownEnter", true);
    m_text->installEventFilter(this);

    m_list = new QTableWidget(0, Columns, this);
    m_list->setObjectName(QStringLiteral("LvwFind"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Class"),
                                       QStringLiteral("Father's Name"),
                                       QStringLiteral("Enrolment No"), QStringLiteral("Left")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setTabKeyNavigation(false);
    m_list->installEventFilter(this);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LblFind"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_note);

    // The list follows the typing once the typist pauses.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    // `textEdited` fires only for user edits, so text the program sets starts no find. Each
    // keystroke restarts the wait, so the find runs 150 ms after the last one.
    m_typing->setInterval(150);
    connect(m_typing, &QTimer::timeout, this, &StudentFindBox::findNow);
    connect(m_text, &QLineEdit::textEdited, m_typing, qOverload<>(&QTimer::start));
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { chooseMarked(); });
    // Focusing the frame (as the dialog does) puts the cursor in the text box.
    setFocusProxy(m_text);
}

void StudentFindBox::findNow()
{
    // A find run from the keyboard cancels the timed one, so the same text is not searched twice.
    m_typing->stop();
    const auto found = StudentFind::find(m_text->text());
    // A failed find empties the list before showing its message, so no stale rows can be chosen.
    if (!found) {
        fill({});
        showRefusal(this, found.refusal());
        return;
    }
    fill(found->students);
    // The note is set only after `fill`, which clears it. With blank text and no rows, the note
    // stays empty rather than saying nothing was found.
    if (found->more)
        m_note->setText(QStringLiteral("The first %1 students are listed: type more of the name.")
                            .arg(StudentFind::MostListed));
    else if (found->students.isEmpty() && !m_text->text().trimmed().isEmpty())
        m_note->setText(QStringLiteral("No student found."));
}

void StudentFindBox::showStudents(const QList<StudentFind::Match>& students)
{
    // Stops a pending timed find, which would otherwise replace the given list with the box's
    // matches.
    m_typing->stop();
    fill(students);
}

void StudentFindBox::fill(const QList<StudentFind::Match>& students)
{
    m_note->clear();
    m_list->clearContents();
    // Every row gets all five cells here, which is why the other methods may read `item(row,
    // EnrolNo)` without a null check.
    m_list->setRowCount(int(students.size()));
    for (int row = 0; row < students.size(); ++row) {
        const StudentFind::Match& m = students.at(row);
        m_list->setItem(row, Name, cell(m.name));
        m_list->setItem(row, Class, cell(m.cls));
        m_list->setItem(row, Father, cell(m.fatherName));
        m_list->setItem(row, EnrolNo, cell(m.enrolNo));
        m_list->setItem(row, Left, cell(m.left ? QStringLiteral("LEFT") : QString()));
    }
    m_list->resizeColumnsToContents();
    // Selecting the first row means Enter in the list, or `markedEnrolNo`, has a student without
    // further clicks.
    if (!students.isEmpty())
        m_list->selectRow(0);
}

void StudentFindBox::markStudent(const QString& enrolNo)
{
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (m_list->item(row, EnrolNo)->text() == enrolNo) {
            m_list->selectRow(row);
            m_list->scrollToItem(m_list->item(row, Name));
            return;
        }
    }
    // A student not listed leaves no row marked, so `markedEnrolNo` then gives empty.
    m_list->clearSelection();
}

QString StudentFindBox::markedEnrolNo() const
{
    const QList<QTableWidgetItem*> marked = m_list->selectedItems();
    // Rows are selected whole and singly, so any selected item gives the row. Its EnrolNo cell
    // holds the number.
    return marked.isEmpty() ? QString() : m_list->item(marked.first()->row(), EnrolNo)->text();
}

QStringList StudentFindBox::listedEnrolNos() const
{
    QStringList listed;
    for (int row = 0; row < m_list->rowCount(); ++row)
        listed << m_list->item(row, EnrolNo)->text();
    return listed;
}

void StudentFindBox::chooseMarked()
{
    const QString enrolNo = markedEnrolNo();
    // Nothing marked means no signal, so Enter on an empty list chooses nothing.
    if (!enrolNo.isEmpty())
        emit studentChosen(enrolNo);
}

bool StudentFindBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_text && (enter || key == Qt::Key_Down)) {
        // Enter or Down while a timed find is pending runs it first, so the list matches the text.
        // Enter on an empty list also finds. Example: "ram" then Enter within 150 ms finds at
        // once; one match is chosen, three matches move the focus into the list.
        if (m_typing->isActive() || (enter && m_list->rowCount() == 0))
            findNow();
        if (enter && m_list->rowCount() == 1)
            chooseMarked();
        else if (m_list->rowCount() > 0)
            m_list->setFocus();
        // Consumed either way, so Down never reaches the line edit.
        return true;
    }
    if (watched == m_list && enter) {
        chooseMarked();
        return true;
    }
    // Up on the top row, or with no current row (-1), returns to the text box.
    if (watched == m_list && key == Qt::Key_Up && m_list->currentRow() <= 0) {
        m_text->setFocus();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
