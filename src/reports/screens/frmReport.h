#pragma once

#include "reports/screens/ReportKindScreen.h"

class ClassSectionChoice;
class QComboBox;
class QLabel;

// Class reports: the transport fee by class, the class strength of a session, the students'
// list and the parents' details, of every class, a class or a section.
class frmReport : public ReportKindScreen
{
    Q_OBJECT
public:
    explicit frmReport(const QString& reportKind, QWidget* parent = nullptr);

private:
    void load() override;
    void print();

    QComboBox* m_session = nullptr;
    QLabel* m_sessionLabel = nullptr;
    ClassSectionChoice* m_classes = nullptr;
};
