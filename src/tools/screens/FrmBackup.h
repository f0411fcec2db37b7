#pragma once

#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Backup Database": a checked copy of the whole database while everyone goes on working, and
// the automatic backups taken when the program closes.
class FrmBackup : public QWidget
{
    Q_OBJECT

public:
    explicit FrmBackup(QWidget* parent = nullptr);

    // Runs the backup to the file in the box; returns when it is finished and reported.
    void startBackup();
    // Stores the automatic backup's settings as shown.
    void saveSettings();

signals:
    void finished(bool ok);

private:
    QWidget* makeAutomatic();
    void loadSettings();
    void showLastBackup();
    void browse();
    void browseFolder();
    void done(const std::optional<QString>& why, const QString& path);

    QLineEdit* m_file;
    QLabel* m_state;
    QPushButton* m_backup;
    QPushButton* m_browse;
    QCheckBox* m_automatic = nullptr;
    QSpinBox* m_everyDays = nullptr;
    QSpinBox* m_keep = nullptr;
    QLineEdit* m_folder = nullptr;
    QLabel* m_last = nullptr;
};
