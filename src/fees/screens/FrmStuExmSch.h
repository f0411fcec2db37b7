#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTreeWidget;

// Which exemption scheme each student holds in a session: check students, assign the chosen
// scheme, remove checked assignments, save the session's assignments as a whole.
class FrmStuExmSch : public QWidget
{
    Q_OBJECT
public:
    explicit FrmStuExmSch(QWidget* parent = nullptr);

private:
    void loadSession();
    void fillSchemes();
    void showPercentages();
    void findTyped(const QString& text);
    void assign();
    void removeChecked();
    void save();
    // Whether the dues of the students whose scheme changed are rebuilt with the save.
    bool askToRebuild(const QStringList& changed);

    QComboBox* m_session = nullptr;
    QLineEdit* m_enrolNo = nullptr;
    QTreeWidget* m_students = nullptr;
    QComboBox* m_scheme = nullptr;
    QTreeWidget* m_percentages = nullptr;
    QTreeWidget* m_assigned = nullptr;
};
