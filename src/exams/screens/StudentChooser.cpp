/*
 * Builds the session and class combos and a read-only, row-selecting student grid, all owned by
 * the given screen. It lays them out with their labels in a grid layout that the screen installs
 * itself.
 */
#include "exams/screens/StudentChooser.h"

#include "core/screens/FlexGrid.h"
#include "exams/screens/ExamChoices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

StudentChooser::StudentChooser(QWidget* screen)
{
    session = ExamChoices::combo(screen, QStringLiteral("cmbsession"));
    cls = ExamChoices::combo(screen, QStringLiteral("cmbclass"));
    students = new FlexGrid(screen);
    students->setObjectName(QStringLiteral("MSF1"));
    students->setEditTriggers(QAbstractItemView::NoEditTriggers);
    students->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The layout is made without a parent, so it takes effect only once the screen adds it to its
    // own layout; row 3 stretches so the student grid gets the spare height.
    layout = new QGridLayout;
    layout->addWidget(new QLabel(QStringLiteral("Session"), screen), 0, 0);
    layout->addWidget(session, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral(" Select Class"), screen), 1, 0);
    layout->addWidget(cls, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Select Student"), screen), 2, 0, 1, 2);
    layout->addWidget(students, 3, 0, 1, 2);
    layout->setRowStretch(3, 1);
}
