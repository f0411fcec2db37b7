#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTableWidget;

// Academic Calender: the events and the holidays of a session on two tabs, and any month as a
// calendar marked with them.
class FrmAcadCal : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAcadCal(QWidget* parent = nullptr);

    bool SaveEvent() { return saveTab(false); }
    bool SaveHoliday() { return saveTab(true); }
    void FillCal();

private:
    QTabBar* makeTabs();
    void makeEntryControls(QWidget* page);
    void layOutEntryPage(QWidget* page, QPushButton* saveButton);
    void makeMonthControls(QWidget* page);
    void layOutMonthPage(QWidget* page);
    void wireTabs(QTabBar* tabs, QStackedWidget* stack);
    void wire(QPushButton* saveButton, QPushButton* exitButton);
    void FlexGridSettings();
    void loadTab();
    bool saveTab(bool holiday);
    void tabChanging(int index);
    void cellChanged(int row, int column);
    void calendarClicked(int row, int column);

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_session = nullptr;
    QTableWidget* m_entries = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_year = nullptr;
    QTableWidget* m_calendar = nullptr;
    QLineEdit* m_head = nullptr;
    int m_tab = 0;          // the tab the entry grid belongs to
    bool m_filling = false; // the grid is being filled, not typed into
};
