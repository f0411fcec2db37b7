#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Backup Database": a checked copy of the whole database while everyone goes on working.
class FrmBackup : public QWidget
{
    Q_OBJECT

public:
    explicit FrmBackup(QWidget* parent = nullptr);

    // Runs the backup to the file in the box; returns when it is finished and reported.
    void startBackup();

signals:
    void finished(bool ok);

private:
    void browse();
    void done(const std::optional<QString>& why, const QString& path);

    QLineEdit* m_file;
    QProgressBar* m_progress;
    QLabel* m_state;
    QPushButton* m_backup;
    QPushButton* m_browse;
};
