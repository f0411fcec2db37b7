/*
 * Declares a widget with three tree lists: classes, sections and the class-sections made from
 * them. It has public methods to refill the first two and to test a text against the
 * class-sections.
 */
#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

// Classes and sections ticked into class-sections.
class FrmClassSection : public QWidget
{
    Q_OBJECT
public:
    explicit FrmClassSection(QWidget* parent = nullptr);

    void FillSec();
    void FillClass();
    bool FindClassSec(const QString& text) const;

private:
    QTreeWidget* makeList(const QString& name, const QString& header);
    void setAllChecked(QTreeWidget* list, bool checked);
    void assign();
    void deleteSelected();

    QTreeWidget* m_classes = nullptr;
    QTreeWidget* m_sections = nullptr;
    QTreeWidget* m_classSections = nullptr;
};
