#pragma once

#include "core/EditMode.h"

#include <QWidget>

class FlexGrid;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;

// Subject groups and their subjects, with the panels that rename them.
class frmSubject : public QWidget
{
    Q_OBJECT
public:
    explicit frmSubject(QWidget* parent = nullptr);

    void fillGrid();
    void FillGridselect();

private:
    // The boxes, buttons and grid of the groups, and of the subjects.
    QGroupBox* makeGroupFrame();
    QGroupBox* makeSubjectFrame();
    QHBoxLayout* makeCommands();
    void wire();
    FlexGrid* makeGrid(const QString& name, int cols);
    QFrame* makeGroupPanel();
    QFrame* makeSubjectPanel();
    void growTo20(FlexGrid* grid);
    void fillGroups();
    void addSubjectsOf(int subId);
    void showSubjects();
    void dataChanged(const QStringList& tables);
    void groupClicked(int row);
    void addGroup();
    void deleteGroup();
    void addSubject();
    void deleteSubject();
    void editGroup();
    void saveGroup();
    void editSubject();
    void saveSubject();
    // Editing while one of the rename panels is open (the other one closed), Browse without.
    void showPanel(QFrame* panel);

    FlexGrid* m_groups = nullptr;
    FlexGrid* m_subjects = nullptr;
    QLineEdit* m_group = nullptr;
    QLineEdit* m_subject = nullptr;
    QFrame* m_groupPanel = nullptr;
    QLineEdit* m_groupEdit = nullptr;
    QFrame* m_subjectPanel = nullptr;
    QLineEdit* m_subjectGroup = nullptr;
    QLineEdit* m_subjectEdit = nullptr;
    int m_subId = 0;
    QString m_subIdGroup;     // the name of the group m_subId was chosen as
    bool m_showingAll = true; // the subject grid lists every group's subjects, not m_subId's
    EditMode m_mode = EditMode::Browse;
    int m_editSubId = 0;    // the group being renamed
    int m_editUniqueId = 0; // the subject being renamed
};
