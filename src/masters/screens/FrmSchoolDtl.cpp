/*
 * Shows and edits the school's one record: name, address, contact and logo, read and written
 * through SchoolSettings. The constructor builds seven line edits in a fixed row order, loads the
 * stored details into them and disables them, so the screen opens read-only. The Edit button
 * unlocks the fields and becomes Save. A passed save locks them again and copies the name into
 * globals(). While editing, releasing a mouse button on the logo area opens a file dialog, and a
 * picture that loads becomes the logo path that the next save stores.
 */
#include "masters/screens/FrmSchoolDtl.h"

#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/SchoolSettings.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace
{

const QString EditCaption = QStringLiteral("&Edit");
const QString SaveCaption = QStringLiteral("&Save");

// Indexes into m_fields, so the order must match the rows in buildLayout, which appends the edits
// in that order; for example Contact is 6, the seventh row "TxtContactPerson".
enum Field { Name, Add1, Add2, City, State, Phone, Contact };

} // namespace

FrmSchoolDtl::FrmSchoolDtl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSchoolDtl"));
    setWindowTitle(QStringLiteral("School Details"));
    buildLayout();
    PaintForm(this);
    load();
    connect(m_edit, &QPushButton::clicked, this, &FrmSchoolDtl::editOrSave);
    connect(m_exit, &QPushButton::clicked, this, &FrmSchoolDtl::exitScreen);
}

void FrmSchoolDtl::buildLayout()
{
    struct Row {
        const char* name;
        const char* label;
        bool required;
    };
    // The row order fixes each field's index in m_fields, the order load() assigns values and the
    // order save() builds SchoolDetails, so moving or adding a row means changing Field, load and
    // save together.
    const Row rows[] = {{"TxtName", "School Name", true},
                        {"TxtAdd1", "Address Line 1", true},
                        {"TxtAdd2", "Address Line 2", false},
                        {"TxtCity", "City", true},
                        {"TxtState", "State", true},
                        {"TxtPhone", "Phone No.", false},
                        {"TxtContactPerson", "Contact Person", false}};
    auto* grid = new QGridLayout;
    int r = 0;
    for (const Row& row : rows) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(row.name));
        edit->setMinimumWidth(280);
        auto* label = new QLabel(QString::fromLatin1(row.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        if (row.required)
            grid->addWidget(RequiredMark(this), r, 2);
        m_fields << edit;
        ++r;
    }

    // The picture lies over a label that tells there is none.
    auto* logoBox = new QWidget(this);
    logoBox->setFixedSize(150, 150);
    auto* stack = new QStackedLayout(logoBox);
    // StackAll lays both labels over each other in the same 150x150 box, so showLogo picks the
    // visible one with show and hide rather than by setting a current widget.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_logo = new QLabel(logoBox);
    m_logo->setObjectName(QStringLiteral("SchLogo"));
    m_logo->setScaledContents(true);
    m_logo->setFrameShape(QFrame::Box);
    m_noLogo = new QLabel(QStringLiteral("Logo\nis not\navailable"), logoBox);
    m_noLogo->setObjectName(QStringLiteral("Label8"));
    m_noLogo->setAlignment(Qt::AlignCenter);
    m_noLogo->setFrameShape(QFrame::Box); // the place to click for a logo shows while empty
    stack->addWidget(m_logo);
    stack->addWidget(m_noLogo);
    // Both labels are filtered, so a click reaches eventFilter whichever of them is showing.
    m_logo->installEventFilter(this);
    m_noLogo->installEventFilter(this);

    m_edit = new QPushButton(EditCaption, this);
    m_edit->setObjectName(QStringLiteral("Command1"));
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("Command2"));

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->addWidget(logoBox);
    logoColumn->addStretch();
    top->addSpacing(12);
    top->addLayout(logoColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_edit);
    buttons->addWidget(m_exit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addStretch();
    outer->addLayout(buttons);
}

void FrmSchoolDtl::load()
{
    const auto loaded = SchoolSettings::loadSchoolDetails();
    // A refusal is reported but the form still opens, with empty fields and the no-logo label.
    if (!loaded)
        showRefusal(this, loaded.refusal());
    // A load that succeeds with nothing stored yields nullopt here and takes the else branch, the
    // same as a refusal.
    if (const auto d = loaded ? *loaded : std::nullopt) {
        const QString values[] = {d->name,  d->add1,  d->add2,         d->city,
                                  d->state, d->phone, d->contactPerson};
        // values holds seven entries, one per Field, and the loop depends on m_fields holding the
        // same seven.
        for (int i = 0; i < m_fields.size(); ++i)
            m_fields[i]->setText(values[i]);
        m_logoPath = d->logoPath;
        // A stored logo that no longer loads shows as no logo; its path is kept.
        showLogo(m_logoPath);
    } else {
        showLogo(QString());
    }
    // The fields start disabled whatever the load gave; only editOrSave unlocks them.
    for (QLineEdit* field : m_fields)
        field->setEnabled(false);
}

// Returns whether a picture is shown. An empty path or a file that does not load clears the pixmap
// and shows the no-logo label instead.
bool FrmSchoolDtl::showLogo(const QString& path)
{
    const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    if (picture.isNull()) {
        m_logo->clear();
        m_logo->hide();
        m_noLogo->show();
        return false;
    }
    m_logo->setPixmap(picture);
    m_logo->show();
    m_noLogo->hide();
    return true;
}

bool FrmSchoolDtl::chooseLogo(const QString& path)
{
    // The path is checked before anything changes, so a cancelled dialog (empty path) or a file
    // that is no picture leaves both the shown logo and m_logoPath as they were.
    if (path.isEmpty() || QPixmap(path).isNull())
        return false;
    showLogo(path);
    m_logoPath = path;
    return true;
}

bool FrmSchoolDtl::editing() const
{
    return m_mode == EditMode::Editing;
}

bool FrmSchoolDtl::eventFilter(QObject* watched, QEvent* event)
{
    // Only a button release while editing is taken, and it is consumed whether or not a file was
    // picked; in browse mode clicks pass to the base filter.
    if (event->type() == QEvent::MouseButtonRelease && editing()) {
        const QString path = QFileDialog::getOpenFileName(
            this, QString(), QString(),
            tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
        chooseLogo(path);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSchoolDtl::editOrSave()
{
    // In browse mode the first press only unlocks the fields and relabels the button; the next
    // press of the same button reaches save.
    if (!editing()) {
        for (QLineEdit* field : m_fields)
            field->setEnabled(true);
        m_mode = EditMode::Editing;
        m_edit->setText(SaveCaption);
        m_fields[Name]->setFocus();
        return;
    }
    save();
}

void FrmSchoolDtl::save()
{
    // Built in Field order with the current logo path, which may be a stored path whose picture
    // failed to load.
    const SchoolSettings::SchoolDetails d{m_fields[Name]->text(),    m_fields[Add1]->text(),
                                          m_fields[Add2]->text(),    m_fields[City]->text(),
                                          m_fields[State]->text(),   m_fields[Phone]->text(),
                                          m_fields[Contact]->text(), m_logoPath};
    // A refused or failed save keeps the form in editing with what was typed.
    if (!passed(this, SchoolSettings::saveSchoolDetails(d)))
        return;
    // Only a passed save locks the fields and sets the caption back to Edit.
    for (QLineEdit* field : m_fields)
        field->setEnabled(false);
    m_mode = EditMode::Browse;
    m_edit->setText(EditCaption);
    // Keeps the global school name in step with the name just saved.
    globals().SchoolName = d.name;
}

void FrmSchoolDtl::exitScreen()
{
    // Without a school name the program cannot go on.
    const bool noSchool = m_fields[Name]->text().isEmpty();
    CloseScreen(this);
    // The name is read from the box as it stands, saved or not, so an unsaved name typed while
    // editing still counts; with an empty one, exit(0) makes the event loop return 0.
    if (noSchool)
        QCoreApplication::exit(0);
}
