#pragma once

#include <QStringList>
#include <QWidget>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The transfer certificate: the chosen student's history, issuing and printing his
// certificate, and cancelling a certificate in force.
class FrmTc : public QWidget
{
    Q_OBJECT
public:
    explicit FrmTc(QWidget* parent = nullptr);

    // The history grid of the student (the header row alone when he has none).
    void fillGrid(const QString& enrolno);
    // Clears the history grid to its headers and widths.
    void msfset();
    // The certificates in force, latest first.
    void FillList();

private:
    void buildControls();
    void buildLayout();
    void fillEnrolList();
    void enrolChosen();
    void issue();
    void cancelSelected();
    void print(const QString& enrolno, bool duplicate);
    // Prints again the certificate chosen in the list, as it was issued.
    void printSelected();
    void clearStudent();
    void dataChanged(const QStringList& tables);

    QDateEdit* m_date = nullptr;
    QComboBox* m_enrol = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_class = nullptr;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_remarks = nullptr;
    FlexGrid* m_grid = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_issue = nullptr;
    QString m_shown; // enrolment number whose history is shown
};
