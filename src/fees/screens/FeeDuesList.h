#pragma once

#include <QGroupBox>

class QTreeWidget;

// What a student still owes, per session and installment, beside the fee counter; a row clicked
// asks for that installment.
class FeeDuesList : public QGroupBox
{
    Q_OBJECT
public:
    explicit FeeDuesList(QWidget* parent = nullptr);

    // The student's dues of every session (none for an empty number).
    void showStudent(const QString& enrolNo);
    void clear();

signals:
    void installmentClicked(const QString& session, int breakupId);

private:
    QTreeWidget* m_dues = nullptr;
};
