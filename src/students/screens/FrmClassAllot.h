#pragma once

#include "students/Promotion.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// Class promotion: the students of a class-section of a session ("From") are moved, all or
// some, each to the class-section chosen when he was moved ("To"), then saved.
class FrmClassAllot : public QWidget
{
    Q_OBJECT
public:
    explicit FrmClassAllot(QWidget* parent = nullptr);

    // The students waiting in the To list, in order.
    QList<Promotion::Move> pending() const;

private:
    void buildControls();
    void buildLayout();
    void fromClassChosen();
    void fromSessionChosen();
    void fillFrom();
    void moveToTarget(bool all);
    void moveBack(bool all);
    void save();
    void dataChanged(const QStringList& tables);
    void showStrength();
    bool inToList(const QString& enrolno) const;
    bool inFromList(const QString& enrolno) const;

    QComboBox* m_fromSession = nullptr;
    QComboBox* m_fromClass = nullptr;
    QTreeWidget* m_from = nullptr;
    QComboBox* m_toSession = nullptr;
    QComboBox* m_toClass = nullptr;
    QTreeWidget* m_to = nullptr;
    QLabel* m_strength = nullptr;
};
