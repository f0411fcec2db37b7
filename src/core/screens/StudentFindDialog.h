#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QDialogButtonBox;
class QPushButton;
class StudentFindBox;

// The find box in a window of its own, with one button for each place the student found can be
// opened in; the first is the default (Enter). A screen that takes a student opens it with
// Ctrl+F or its "Find" button.
class StudentFindDialog : public QDialog
{
    Q_OBJECT
public:
    struct Choice {
        QString name;    // objectName of its button
        QString caption; // with its Alt letter
    };
    explicit StudentFindDialog(const QList<Choice>& choices, QWidget* parent = nullptr);

    StudentFindBox* findBox() const { return m_box; }
    // After exec(): the student chosen and the name of the choice it was chosen for.
    QString enrolNo() const { return m_enrolNo; }
    QString choice() const { return m_choice; }

    // The usual case: find a student for this screen; empty when the user gave up.
    static QString askStudent(QWidget* screen);
    // Ctrl+F anywhere on the screen runs find (before the main window's own Ctrl+F).
    static void onFindKey(QWidget* screen, std::function<void()> find);
    // The screen's student box with a "Find..." button beside it: the button or Ctrl+F asks
    // for a student and hands his enrolment number to chosen. Lay out the widget returned.
    static QWidget* withFindButton(QWidget* screen, QWidget* box,
                                   std::function<void(const QString&)> chosen);

private:
    void choose(const QString& choice, const QString& enrolNo);

    StudentFindBox* m_box = nullptr;
    QString m_enrolNo;
    QString m_choice;
};
