/*
 * Restores the database from a backup chosen on screen, showing what the backup holds before
 * allowing the restore. showBackup inspects the file whenever the path changes and enables Restore
 * only when the inspection passes. restoreChosen inspects the file again, asks for confirmation
 * and runs restoreCounted. restoreCounted shows a progress box and calls DatabaseBackup::restore
 * with a Progress that also clears the busy pointer at its first step. On success the safety
 * copy's path is shown and m_restart runs; by default that is restartProgram, and setRestart can
 * replace it.
 */
#include "tools/screens/FrmRestore.h"

#include "core/DatabaseBackup.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ProgressBox.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <utility>

namespace
{

// The window title, also used as the title of every dialog and message box here.
const QString Title = QStringLiteral("Restore Database");

// A new program in place of this one, with the same data folder or server.
void restartProgram()
{
    // Every argument but the program path is passed on, so options such as the data folder carry
    // over to the new program.
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            QCoreApplication::arguments().mid(1));
    QCoreApplication::quit();
}

} // namespace

// The restart defaults to a real restart; setRestart can put any other action in its place.
FrmRestore::FrmRestore(QWidget* parent) : QWidget(parent), m_restart(restartProgram)
{
    setObjectName(QStringLiteral("FrmRestore"));
    setWindowTitle(Title);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("TxtFile"));
    m_file->setMinimumWidth(420);
    // The newest backup is proposed; with none the box stays empty and showBackup disables
    // Restore.
    if (const auto newest = DatabaseBackup::newest(globals().DataFolder))
        m_file->setText(QDir::toNativeSeparators(*newest));
    auto* browse = NamedButton(this, QStringLiteral("CmdBrowse"), QStringLiteral("&Browse..."));
    m_about = new QLabel(this);
    m_about->setObjectName(QStringLiteral("LblBackup"));
    m_about->setWordWrap(true);
    m_about->setMinimumHeight(60);
    m_about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_restore = NamedButton(this, QStringLiteral("CmdRestore"), QStringLiteral("&Restore"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Backup file"), this), 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(m_about, 1, 0, 1, 3);
    auto* warning = new QLabel(QStringLiteral("Restoring replaces all the school's data by the "
                                              "backup's. The data as it is now is kept in a "
                                              "safety copy in the backups folder."),
                               this);
    warning->setWordWrap(true);
    grid->addWidget(warning, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_restore);
    commands->addWidget(exit);
    grid->addLayout(commands, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(browse, &QPushButton::clicked, this, &FrmRestore::browse);
    // A typed path is inspected when editing ends, by Enter or by leaving the box.
    connect(m_file, &QLineEdit::editingFinished, this, &FrmRestore::showBackup);
    connect(m_restore, &QPushButton::clicked, this, &FrmRestore::restoreChosen);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);
    PaintForm(this);
    resize(600, 220);
    showBackup();
}

void FrmRestore::browse()
{
    // With an empty box the dialog opens in the backups folder of the data folder.
    const QString start = m_file->text().isEmpty() ? DatabaseBackup::folder(globals().DataFolder)
                                                   : QDir::fromNativeSeparators(m_file->text());
    const QString path = QFileDialog::getOpenFileName(
        this, Title, start, QStringLiteral("Backups (*.db *.dump);;All files (*)"));
    if (path.isEmpty())
        return;
    m_file->setText(QDir::toNativeSeparators(path));
    showBackup();
}

// What the chosen backup holds, read from the file itself.
void FrmRestore::showBackup()
{
    const QString path = QDir::fromNativeSeparators(m_file->text().trimmed());
    if (path.isEmpty()) {
        m_about->setText(QStringLiteral("Choose a backup to restore."));
        m_restore->setEnabled(false);
        return;
    }
    const auto info = DatabaseBackup::inspect(path);
    // Restore is enabled only for a file that passes inspection.
    m_restore->setEnabled(info.ok());
    if (!info) {
        m_about->setText(info.refusal().message);
        return;
    }
    // A backup without a school name shows "(no name)" instead of an empty line.
    m_about->setText(QStringLiteral("School: %1\nTaken: %2\nData version: %3")
                         .arg(info->school.isEmpty() ? QStringLiteral("(no name)") : info->school,
                              info->taken.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
                         .arg(info->version));
}

// The restore with its count and Cancel; the busy pointer only while the backup is checked,
// before the count begins.
Result<QString> FrmRestore::restoreCounted(const QString& path)
{
    ProgressBox box(this, Title, DatabaseBackup::restoreCountText());
    const Progress shown = box.progress();
    // The wait cursor covers the check that comes before the first count.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool busy = true;
    // std::exchange returns the old flag and clears it, so the cursor is restored at the first
    // count only. Later steps only pass the count to the box, and its result goes back to restore.
    const auto counting = [&](qint64 done, qint64 total) {
        if (std::exchange(busy, false))
            QApplication::restoreOverrideCursor();
        return shown.step(done, total);
    };
    auto restored = DatabaseBackup::restore(path, globals().DataFolder, Progress(counting));
    // When restore ends before any count, the cursor is restored here instead; either way it is
    // restored once.
    if (busy)
        QApplication::restoreOverrideCursor();
    return restored;
}

void FrmRestore::restoreChosen()
{
    const QString path = QDir::fromNativeSeparators(m_file->text().trimmed());
    // The file is inspected again because restoreChosen is public and may run without the button
    // having been enabled by showBackup.
    const auto info = DatabaseBackup::inspect(path);
    if (!info) {
        showRefusal(this, info.refusal());
        return;
    }
    const QString question =
        QStringLiteral("Replace all the data in use by the backup of %1 taken on %2?\n\nThe data "
                       "as it is now is kept in a safety copy.")
            .arg(info->school.isEmpty() ? QStringLiteral("the school") : info->school,
                 info->taken.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    // Any answer but Yes leaves the data untouched.
    if (Msg::box(question, Title, Msg::Icon::Question, Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    const auto restored = restoreCounted(path);
    if (!restored) {
        // A cancel is told by Progress::isCancelled and reported as information, since nothing was
        // changed.
        if (Progress::isCancelled(restored.refusal()))
            Msg::box(QStringLiteral("The restore was stopped. Nothing was changed."), Title,
                     Msg::Icon::Information);
        else
            showRefusal(this, restored.refusal());
        return;
    }
    // On success the result holds the path of the safety copy.
    Msg::box(QStringLiteral("The backup is restored. The data as it was is kept in\n%1\n\n"
                            "Orvanta now starts again at the login.")
                 .arg(QDir::toNativeSeparators(*restored)),
             Title, Msg::Icon::Information);
    // The restart comes last, after the user has closed the message.
    m_restart();
}
