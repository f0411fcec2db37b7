#pragma once

#include <QWidget>

class QComboBox;
class QRadioButton;

// Academic Calendar printout: the events, the holidays or both of a session or of one month.
class FrmHolidayRep : public QWidget
{
    Q_OBJECT
public:
    explicit FrmHolidayRep(QWidget* parent = nullptr);
    void print();

private:
    QComboBox* m_session = nullptr;
    QRadioButton* m_whole = nullptr;
    QComboBox* m_month = nullptr;
    QRadioButton* m_events = nullptr;
    QRadioButton* m_holidays = nullptr;
};
