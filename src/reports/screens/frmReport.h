#pragma once

#include "app/ScreenRegistry.h"

#include <QWidget>

class ClassSectionChoice;
class QComboBox;
class QLabel;

// Class reports: the transport fee by class, the class strength of a session, the students'
// list and the parents' details, of every class, a class or a section.
class frmReport : public QWidget, public RetargetableScreen
{
    Q_OBJECT
public:
    explicit frmReport(const QString& reportKind, QWidget* parent = nullptr);

    void retarget(const ScreenOpening& opening) override;
    QString reportKind() const { return m_kind; }

private:
    void load();
    void print();

    QString m_kind;
    QComboBox* m_session = nullptr;
    QLabel* m_sessionLabel = nullptr;
    ClassSectionChoice* m_classes = nullptr;
};
