#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The first window: checks the user name and password and hands the rights the user lacks to
// whoever opens the main window.
class FrmLogin : public QWidget
{
    Q_OBJECT
public:
    // Failed tries in a row after which each further try waits.
    static constexpr int TriesBeforeWait = 5;

    explicit FrmLogin(QWidget* parent = nullptr);

    // Start-up: opens the database. Shows the reason and returns false when the program cannot
    // go on.
    bool load(const QStringList& arguments);

    void login();
    void setRetryDelay(int milliseconds) { m_retryDelayMs = milliseconds; }

signals:
    // The permission ids of the menu items to hide before the main window shows.
    void loggedIn(const QList<int>& hiddenMenuIds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void refuse(QLineEdit* field, const QString& reason);
    void endProgram();
    void showWaiting();

    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_title = nullptr; // the school's name once the database is open
    QGroupBox* m_frame = nullptr;
    int m_failures = 0;
    int m_retryDelayMs = 5000;
    bool m_waiting = false;
    QString m_reason;          // why the last try was refused
    QDeadlineTimer m_waitEnds; // while waiting
    QTimer* m_tick = nullptr;  // counts the wait down on screen
};
