/*
 * Takes a checked copy of the database on demand and keeps the settings of the automatic backup.
 * startBackup checks the path, disables the buttons and calls AutomaticBackup::copyCounted, which
 * returns only when the copy is over. done then turns the buttons back on and sorts the outcome
 * into stopped, failed or written; only a written copy has its time recorded through
 * BackupPlan::noteBackup. The settings are read from BackupPlan when the screen opens and written
 * back only by Save Settings. The last-backup line is refreshed whenever a change names the
 * backupplan table. finished(bool) tells listeners how each backup ended.
 */
#include "tools/screens/FrmBackup.h"

#include "core/BackupPlan.h"
#include "core/DataEvents.h"
#include "core/DatabaseBackup.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "tools/screens/AutomaticBackup.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

namespace
{

// The window title, also used as the title of every dialog and message box here.
const QString Title = QStringLiteral("Backup Database");

// The lowest value is 1, so the interval in days and the number of backups kept can never be zero;
// most is the highest value allowed.
QSpinBox* spinBox(QWidget* parent, const QString& name, int most)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, most);
    return box;
}

} // namespace

FrmBackup::FrmBackup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(Title);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("TxtFile"));
    // The proposed file sits in the backups folder of the data folder, named from the time the
    // screen opens.
    m_file->setText(QDir(DatabaseBackup::folder(globals().DataFolder))
                        .filePath(DatabaseBackup::defaultName(QDateTime::currentDateTime())));
    m_file->setMinimumWidth(420);
    m_browse = NamedButton(this, QStringLiteral("CmdBrowse"), QStringLiteral("B&rowse..."));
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
    grid->addWidget(makeAutomatic(), 2, 0, 1, 3);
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
    // Only changes naming backupplan matter here, and they refresh only the last-backup line, not
    // the settings being edited.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("backupplan")))
            showLastBackup();
    });
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);
    PaintForm(this);
    resize(640, 360);
    // makeAutomatic has already run inside the layout calls above; the widgets it creates stay
    // null until then, and loadSettings fills them.
    loadSettings();
}

// The backup taken by itself when the program closes.
QWidget* FrmBackup::makeAutomatic()
{
    // The group holds the interval, the number kept, the folder, the last-backup line and its own
    // Save button, all apart from the manual backup.
    auto* box = new QGroupBox(QStringLiteral("Automatic backup when Orvanta closes"), this);
    m_automatic =
        new QCheckBox(QStringLiteral("&Take one when the last backup is older than"), box);
    m_automatic->setObjectName(QStringLiteral("ChkAutomatic"));
    m_everyDays = spinBox(box, QStringLiteral("TxtEveryDays"), 365);
    m_everyDays->setSuffix(QStringLiteral(" day(s)"));
    m_keep = spinBox(box, QStringLiteral("TxtKeep"), 999);
    m_folder = new QLineEdit(box);
    m_folder->setObjectName(QStringLiteral("TxtFolder"));
    m_folder->setPlaceholderText(
        QDir::toNativeSeparators(DatabaseBackup::folder(globals().DataFolder)));
    auto* chooseFolder =
        NamedButton(box, QStringLiteral("CmdFolder"), QStringLiteral("Fo&lder..."));
    m_last = new QLabel(box);
    m_last->setObjectName(QStringLiteral("LblLastBackup"));
    auto* save = NamedButton(box, QStringLiteral("CmdSave"), QStringLiteral("&Save Settings"));

    auto* grid = new QGridLayout(box);
    grid->addWidget(m_automatic, 0, 0, 1, 2);
    grid->addWidget(m_everyDays, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Automatic backups kept (the newest)"), box), 1, 0, 1,
                    2);
    grid->addWidget(m_keep, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Folder (a USB disk)"), box), 2, 0);
    grid->addWidget(m_folder, 2, 1);
    grid->addWidget(chooseFolder, 2, 2);
    grid->addWidget(m_last, 3, 0, 1, 2);
    grid->addWidget(save, 3, 2);
    grid->setColumnStretch(1, 1);
    // Only the interval depends on the check box; the number kept and the folder stay editable
    // either way.
    connect(m_automatic, &QCheckBox::toggled, m_everyDays, &QWidget::setEnabled);
    connect(chooseFolder, &QPushButton::clicked, this, &FrmBackup::browseFolder);
    connect(save, &QPushButton::clicked, this, &FrmBackup::saveSettings);
    return box;
}

void FrmBackup::loadSettings()
{
    const auto settings = BackupPlan::settings();
    if (!settings) {
        showRefusal(this, settings.refusal());
        return;
    }
    m_automatic->setChecked(settings->automatic);
    // Set by hand because a box that starts unchecked and is set to unchecked emits no toggled
    // signal, which would leave the interval enabled.
    m_everyDays->setEnabled(settings->automatic);
    m_everyDays->setValue(settings->everyDays);
    m_keep->setValue(settings->keep);
    m_folder->setText(QDir::toNativeSeparators(settings->folder));
    showLastBackup();
}

void FrmBackup::showLastBackup()
{
    // Three cases: a refusal shows its message, an empty value means no backup was ever recorded,
    // otherwise the time of the last one.
    const auto last = BackupPlan::lastBackup(globals().DataFolder);
    if (!last)
        m_last->setText(last.refusal().message);
    else if (!*last)
        m_last->setText(QStringLiteral("No backup has been taken yet."));
    else
        m_last->setText(QStringLiteral("Last backup: %1")
                            .arg((*last)->toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
}

void FrmBackup::browseFolder()
{
    // The dialog opens at the typed folder or, when the box is empty, at the default folder shown
    // as the placeholder.
    const QString start =
        m_folder->text().isEmpty() ? m_folder->placeholderText() : m_folder->text();
    const QString path = QFileDialog::getExistingDirectory(this, Title, start);
    if (!path.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(path));
}

void FrmBackup::saveSettings()
{
    BackupPlan::Settings settings;
    settings.automatic = m_automatic->isChecked();
    settings.everyDays = m_everyDays->value();
    settings.keep = m_keep->value();
    // The placeholder is never saved: an empty box is stored as an empty folder.
    settings.folder = QDir::fromNativeSeparators(m_folder->text().trimmed());
    // The confirmation is shown only when the save passed.
    if (!passed(this, BackupPlan::save(settings)))
        return;
    Msg::box(QStringLiteral("The settings of the automatic backup are saved."), Title,
             Msg::Icon::Information);
}

void FrmBackup::browse()
{
    // The file type follows the source: a server database is offered .dump files, a file database
    // .db files.
    const bool server = DatabaseBackup::source().server;
    const QString path =
        QFileDialog::getSaveFileName(this, Title, m_file->text(),
                                     server ? QStringLiteral("Server backups (*.dump)")
                                            : QStringLiteral("School databases (*.db)"));
    if (!path.isEmpty())
        m_file->setText(QDir::toNativeSeparators(path));
}

void FrmBackup::startBackup()
{
    // Separators are turned back to '/', so the copy and done get one form of the path whatever
    // the box shows.
    const QString path = QDir::fromNativeSeparators(m_file->text().trimmed());
    if (path.isEmpty()) {
        Msg::box(QStringLiteral("Give the file the backup is written to."), Title,
                 Msg::Icon::Warning);
        m_file->setFocus();
        return;
    }
    const DatabaseBackup::Source source = DatabaseBackup::source();
    // Backup and Browse stay disabled for the whole copy; done turns them back on in every case.
    m_backup->setEnabled(false);
    m_browse->setEnabled(false);
    m_state->setText(QStringLiteral("Copying the database to %1 ...").arg(path));
    // The copy shows its own progress and Cancel; the result is a reason when no backup was made,
    // or nothing when it was written and checked.
    const auto why = AutomaticBackup::copyCounted(this, path, source);
    done(why, path);
}

void FrmBackup::done(const std::optional<QString>& why, const QString& path)
{
    m_backup->setEnabled(true);
    m_browse->setEnabled(true);
    // A stop is told apart from a failure by comparing the reason with the message of
    // Progress::cancelled(); it gets no error box.
    if (why && *why == Progress::cancelled().message) {
        m_state->setText(QStringLiteral("The backup was stopped; no file was written."));
        emit finished(false);
        return;
    }
    if (why) {
        m_state->setText(*why);
        Msg::box(*why, Title, Msg::Icon::Critical);
        emit finished(false);
        return;
    }
    if (const Check failed = BackupPlan::noteBackup(QDateTime::currentDateTime()))
        showRefusal(this, *failed); // the copy is good; only its date is not kept
    // The size is read from the written file and formatted in the user's locale.
    const QString size = QLocale().formattedDataSize(QFileInfo(path).size());
    m_state->setText(QStringLiteral("Backup complete: %1 (%2), checked.")
                         .arg(QDir::toNativeSeparators(path), size));
    Msg::box(QStringLiteral("Backup complete.\n%1 (%2) was written and checked.")
                 .arg(QDir::toNativeSeparators(path), size),
             Title, Msg::Icon::Information);
    // finished(true) comes only after the success has been shown.
    emit finished(true);
}
