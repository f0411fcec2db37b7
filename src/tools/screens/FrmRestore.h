#pragma once

#include "core/Result.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Restore Database": puts a checked backup in the place of the data in use, keeping a safety
// copy, then starts the program again at the login.
class FrmRestore : public QWidget
{
    Q_OBJECT

public:
    explicit FrmRestore(QWidget* parent = nullptr);

    // What happens after a restore; by default the program starts again at the login.
    void setRestart(std::function<void()> restart) { m_restart = std::move(restart); }

    void restoreChosen();

private:
    void browse();
    void showBackup();
    Result<QString> restoreCounted(const QString& path);

    QLineEdit* m_file;
    QLabel* m_about;
    QPushButton* m_restore;
    std::function<void()> m_restart;
};
