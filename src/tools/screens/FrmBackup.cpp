#include "tools/screens/FrmBackup.h"

#include "core/DatabaseBackup.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

FrmBackup::FrmBackup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(QStringLiteral("Backup Database"));

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("TxtFile"));
    m_file->setText(QDir(DatabaseBackup::folder(globals().DataFolder))
                        .filePath(DatabaseBackup::defaultName(QDateTime::currentDateTime())));
    m_file->setMinimumWidth(420);
    m_browse = NamedButton(this, QStringLiteral("CmdBrowse"), QStringLiteral("B&rowse..."));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 0); // a copy gives no steps: a busy bar while it runs
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("LblState"));
    m_state->setWordWrap(true);
    m_state->setText(QStringLiteral("The copy is taken while the program is in use; saves made "
                                    "during the copy are in it whole or not at all."));
    m_backup = NamedButton(this, QStringLiteral("CmdBackup"), QStringLiteral("&Backup"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Backup file"), this), 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(m_state, 1, 0, 1, 3);
    grid->addWidget(m_progress, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_backup);
    commands->addWidget(exit);
    grid->addLayout(commands, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(m_browse, &QPushButton::clicked, this, &FrmBackup::browse);
    connect(m_backup, &QPushButton::clicked, this, &FrmBackup::startBackup);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);
    PaintForm(this);
    resize(600, 180);
}

void FrmBackup::browse()
{
    const bool server = DatabaseBackup::source().server;
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Backup Database"), m_file->text(),
                                     server ? QStringLiteral("Server backups (*.dump)")
                                            : QStringLiteral("School databases (*.db)"));
    if (!path.isEmpty())
        m_file->setText(QDir::toNativeSeparators(path));
}

void FrmBackup::startBackup()
{
    const QString path = QDir::fromNativeSeparators(m_file->text().trimmed());
    if (path.isEmpty()) {
        Msg::box(QStringLiteral("Give the file the backup is written to."),
                 QStringLiteral("Backup Database"), Msg::Icon::Warning);
        m_file->setFocus();
        return;
    }
    const DatabaseBackup::Source source = DatabaseBackup::source();
    m_backup->setEnabled(false);
    m_browse->setEnabled(false);
    m_progress->show();
    m_state->setText(QStringLiteral("Copying the database to %1 ...").arg(path));
    std::optional<QString> why;
    QThread* worker =
        QThread::create([&why, path, source] { why = DatabaseBackup::backup(path, source); });
    QEventLoop wait;
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    done(why, path);
}

void FrmBackup::done(const std::optional<QString>& why, const QString& path)
{
    m_progress->hide();
    m_backup->setEnabled(true);
    m_browse->setEnabled(true);
    if (why) {
        m_state->setText(*why);
        Msg::box(*why, QStringLiteral("Backup Database"), Msg::Icon::Critical);
        emit finished(false);
        return;
    }
    const QString size = QLocale().formattedDataSize(QFileInfo(path).size());
    m_state->setText(QStringLiteral("Backup complete: %1 (%2), checked.")
                         .arg(QDir::toNativeSeparators(path), size));
    Msg::box(QStringLiteral("Backup complete.\n%1 (%2) was written and checked.")
                 .arg(QDir::toNativeSeparators(path), size),
             QStringLiteral("Backup Database"), Msg::Icon::Information);
    emit finished(true);
}
