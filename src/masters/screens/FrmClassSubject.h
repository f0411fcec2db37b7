/*
 * Declares the class-subject screen: two selection lists and an assignment grid, plus the grid's
 * chosen sort column and order, which survive refills.
 */
#pragma once

#include <QWidget>

class QListWidget;
class QTreeWidget;

// Subjects assigned to class-sections.
class FrmClassSubject : public QWidget
{
    Q_OBJECT
public:
    explicit FrmClassSubject(QWidget* parent = nullptr);

    void FillClassSubject();
    bool AlreadyExists(const QString& cls, const QString& subject) const;

private:
    void fillClasses();
    void fillSubjects();
    void dataChanged(const QStringList& tables);
    void assign();
    void removeSelected();
    void sortBy(int column);

    QListWidget* m_classes = nullptr;
    QListWidget* m_subjects = nullptr;
    QTreeWidget* m_assigned = nullptr;
    // -1 until a header is clicked; FillClassSubject sorts only when it is 0 or more.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
