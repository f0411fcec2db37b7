#pragma once

#include <QFont>
#include <QFrame>
#include <QString>

class QLineEdit;
class QTableWidget;

// The student search control: the beginning of a first name typed in the box lists the
// matching students; the row last chosen gives the enrolment number. Hosts place it where the
// enrolment number is not known (the fee deposit's search panel) and read enrolNo().
//
// Keyboard: Enter (or leaving the box) searches, Down goes into the list, the arrow keys choose
// a row, Enter or a double click on a row reports it through enrolNoChosen().
class UserControl2 : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString EnrolNo READ enrolNo WRITE setEnrolNo)
    Q_PROPERTY(int ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ storedEnabled WRITE setStoredEnabled)
    Q_PROPERTY(QFont Font READ storedFont WRITE setStoredFont)
    Q_PROPERTY(int BackStyle READ backStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ borderStyle WRITE setBorderStyle)

public:
    explicit UserControl2(QWidget* parent = nullptr);

    // The enrolment number of the row last chosen when it is a student's row with a number,
    // otherwise empty; the value read is kept as the property's value.
    QString enrolNo();
    void setEnrolNo(const QString& value);

    // Text of a cell of the list; row 0 is the heading row, students from row 1.
    QString backColor(int row, int col) const;
    void setBackColor(int row, int col, const QString& text);

    // Values the control keeps for its host without showing them differently.
    int foreColor() const { return m_foreColor; }
    void setForeColor(int value);
    bool storedEnabled() const { return m_enabled; }
    void setStoredEnabled(bool value);
    QFont storedFont() const { return m_font; }
    void setStoredFont(const QFont& value);
    int backStyle() const { return m_backStyle; }
    void setBackStyle(int value);
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);

    // Lists the students whose first name begins with the text in the box.
    void search();
    // Nothing to refresh: the list follows each search.
    void Refresh() {}
    // The row last chosen (0 the heading row, -1 none).
    int chosenRow() const { return m_row; }
    QLineEdit* searchBox() const { return m_text; }

signals:
    // A student's row was confirmed with Enter or a double click.
    void enrolNoChosen(const QString& enrolNo);
    // A property was changed through its write operation.
    void propertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildGrid(int students);
    void enterList();
    bool reportChoice(); // true when a student's row was reported

    QLineEdit* m_text = nullptr;
    QTableWidget* m_grid = nullptr;
    QString m_searched; // text of the last search
    bool m_hasSearched = false;
    int m_row = -1; // row last chosen: 0 the heading row, students from 1
    QString m_enrolNo = QStringLiteral("\"");
    int m_foreColor = 0;
    bool m_enabled = false;
    QFont m_font;
    int m_backStyle = 0;
    int m_borderStyle = 0;
};
