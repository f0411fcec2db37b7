/*
 * Edits teacher records: a list of teachers on the left, and on the right form fields, a photo and
 * command buttons. Choosing a list item, whether by click, Previous/Next or a moving key, goes
 * through showItem to Fill_Boxes, which loads the stored record, sets m_teacherId and switches
 * m_mode to Editing. enterNew clears the form back to Adding. save validates and stores the
 * fields, then reloads the list and shows the teacher at the same position. m_mode decides whether
 * saving adds or updates, whether Delete acts, and whether the cancel button clears the form or
 * closes the screen, whose caption follows. One event filter handles name typing, the next unique
 * id on leaving the name box, photo clicks, the marriage calendar's page and list navigation keys.
 */
#include "masters/screens/frmTeacher.h"

#include "core/DataEvents.h"
#include "core/screens/KeyActions.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Teachers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// The cancel button reads Exit while a new teacher is being entered and Cancel while a stored one
// is shown.
const QString ExitCaption = QStringLiteral("E&xit");
const QString CancelCaption = QStringLiteral("&Cancel");
const QString NoPhotoText = QStringLiteral("Photograph\nis not\navailable");
// Every date box has this as its minimum. save and eventFilter also compare against it to mean "no
// date of marriage".
const QDate NoDate(1900, 1, 1); // an empty date box shows this as blank

} // namespace

frmTeacher::frmTeacher(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTeacher"));
    setWindowTitle(QStringLiteral("Teachers' Details"));

    makeList();
    auto* fields = new QWidget(this);
    buildFields(fields);

    // Delete stays disabled until showItem shows a stored teacher.
    m_delete = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* previous = NamedButton(this, QStringLiteral("cmbPrevious"), QStringLiteral("&Previous"));
    auto* next = NamedButton(this, QStringLiteral("cmdNext"), QStringLiteral("&Next"));
    auto* saveButton = NamedButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    // The button starts as Exit; showItem switches it to Cancel.
    m_cancel = NamedButton(this, QStringLiteral("cmdCancel"), ExitCaption);
    m_delete->setEnabled(false);
    layOut(fields, {m_delete, previous, next, saveButton, m_cancel});

    // Both wire functions need the widgets that buildFields created, such as m_marital, m_name and
    // m_photo.
    wireList(previous, next);
    wireFields(saveButton);
    // Sets the entry defaults, and through maritalChanged the enabled state of the marriage
    // fields.
    ClearFields();
    PaintForm(this);
    SetTag(m_photo, QStringLiteral("*"));
    Fill_Teacher_List();
    // With no teachers, the form stays blank for a new entry.
    if (m_list->topLevelItemCount() > 0)
        showItem(0);
    resize(1100, 600);
}

void frmTeacher::makeList()
{
    m_listFrame = new QGroupBox(QStringLiteral("Teacher List"), this);
    m_list = new QTreeWidget(m_listFrame);
    m_list->setObjectName(QStringLiteral("lvTeacherList"));
    m_list->setRootIsDecorated(false);
    // The second column holds the teacherId that showItem reads back to load the record.
    m_list->setHeaderLabels({QStringLiteral("Teacher Name"), QStringLiteral("TeacherID")});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_listFrame->setMinimumWidth(310);
    auto* listLayout = new QVBoxLayout(m_listFrame);
    listLayout->addWidget(m_list);
}

void frmTeacher::layOut(QWidget* fields, const QList<QPushButton*>& buttons)
{
    auto* top = new QHBoxLayout;
    top->addWidget(m_listFrame, 1);
    top->addWidget(fields, 3);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : buttons)
        commands->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(commands);
}

void frmTeacher::wireList(QPushButton* previous, QPushButton* next)
{
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showItem(m_list->indexOfTopLevelItem(item)); });
    // The filter reacts to key releases in the list.
    m_list->installEventFilter(this);
    connect(previous, &QPushButton::clicked, this, [this] {
        // With no current item the index is -1, so Previous does nothing; it also does nothing on
        // the first item.
        const int i = m_list->indexOfTopLevelItem(m_list->currentItem());
        if (i > 0)
            showItem(i - 1);
    });
    connect(next, &QPushButton::clicked, this, [this] {
        const int i = m_list->indexOfTopLevelItem(m_list->currentItem());
        // Next does nothing without a current item and stops at the last item.
        if (i >= 0 && i + 1 < m_list->topLevelItemCount())
            showItem(i + 1);
    });
}

void frmTeacher::wireFields(QPushButton* saveButton)
{
    connect(saveButton, &QPushButton::clicked, this, &frmTeacher::save);
    connect(m_delete, &QPushButton::clicked, this, &frmTeacher::deleteTeacher);
    connect(m_cancel, &QPushButton::clicked, this, &frmTeacher::cancelOrExit);
    connect(m_marital, &QComboBox::currentTextChanged, this, &frmTeacher::maritalChanged);
    // Gender also decides whether the husband's name can be typed.
    connect(m_gender, &QComboBox::currentTextChanged, this, &frmTeacher::maritalChanged);
    // textEdited fires only on user typing, not on setText, so this uppercases the first letter
    // without looping: typing "r" into the empty box leaves "R".
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.size() == 1)
            m_name->setText(text.toUpper());
    });
    m_name->installEventFilter(this);
    // QLabel has no click signal, so photo clicks arrive through the event filter.
    m_photo->installEventFilter(this);
    // Esc acts exactly as the Cancel/Exit button does at that moment.
    OnEscKey(this, [this] { m_cancel->click(); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &frmTeacher::dataChanged);
}

QLineEdit* frmTeacher::lineEdit(const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
}

QPlainTextEdit* frmTeacher::textBox(const QString& name)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setFixedHeight(54);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab moves to the next field instead of inserting a tab character.
    box->setTabChangesFocus(true);
    return box;
}

QComboBox* frmTeacher::combo(const QString& name, const QStringList& items)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QDateEdit* frmTeacher::dateEdit(const QString& name)
{
    auto* date = new QDateEdit(this);
    date->setObjectName(name);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    // Dates before NoDate cannot be entered, which makes NoDate the lowest value the box can hold.
    date->setMinimumDate(NoDate);
    return date;
}

void frmTeacher::buildFields(QWidget* area)
{
    makeWorkFields();
    makePersonalFields();
    makePhoto();
    layOutFields(area);
}

void frmTeacher::makeWorkFields()
{
    m_uniqueId = lineEdit(QStringLiteral("txtUniqueID"));
    m_uniqueId->setEnabled(false);
    m_name = lineEdit(QStringLiteral("txtTeacherName"));
    m_shortName = lineEdit(QStringLiteral("txtShortName"));
    m_designation = lineEdit(QStringLiteral("TxtDesig"));
    m_gender =
        combo(QStringLiteral("cmbGender"), {QStringLiteral("Female"), QStringLiteral("Male")});
    m_address = textBox(QStringLiteral("txtAdd"));
    m_city = lineEdit(QStringLiteral("TxtCity"));
    m_state = combo(QStringLiteral("CmbState"), Teachers::states());
    // The longest state's name would otherwise set the width of the whole column.
    m_state->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box is sized for 14 characters, whatever the longest entry.
    m_state->setMinimumContentsLength(14);
    m_phone = lineEdit(QStringLiteral("TxtPhone"));
    m_email = lineEdit(QStringLiteral("txtEmail"));
    m_doj = dateEdit(QStringLiteral("dtpDOJ"));
    m_payScale = lineEdit(QStringLiteral("txtPayscale"));
    m_monthInc = lineEdit(QStringLiteral("txtmonthincrement"));
    m_yearRetire = lineEdit(QStringLiteral("txtyearreirement"));
}

void frmTeacher::makePersonalFields()
{
    m_religion = lineEdit(QStringLiteral("txtReligion"));
    m_bloodGroup = combo(QStringLiteral("cmbBloodgroup"), Teachers::bloodGroups());
    m_dob = dateEdit(QStringLiteral("dtpDOB"));
    m_marital = combo(QStringLiteral("cmbMaritalStatus"),
                      {QStringLiteral("Married"), QStringLiteral("Single")});
    m_father = lineEdit(QStringLiteral("TxtFatherName"));
    m_mother = lineEdit(QStringLiteral("TxtMotherName"));
    m_husband = lineEdit(QStringLiteral("TxtHusband"));
    m_dom = dateEdit(QStringLiteral("DtpMarDt"));
    // A QDateEdit shows its special value text when at its minimum, so NoDate shows as blank here.
    m_dom->setSpecialValueText(QStringLiteral(" "));
    // A blank date opens its calendar at this month, not at the blank's 1900.
    m_dom->calendarWidget()->installEventFilter(this);
    m_motherTongue = lineEdit(QStringLiteral("txtMotherT"));
    m_qualification = textBox(QStringLiteral("txtRemarks"));
}

void frmTeacher::makePhoto()
{
    m_photo = new QLabel(NoPhotoText, this);
    m_photo->setObjectName(QStringLiteral("ImgPhoto"));
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFixedSize(130, 150);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setCursor(Qt::PointingHandCursor);
    m_photo->setToolTip(QStringLiteral("Click Here to specify the picture file of person"));
}

void frmTeacher::layOutFields(QWidget* area)
{
    QFormLayout* left = workForm();
    QFormLayout* right = personalForm();
    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(m_photo);
    photoColumn->addStretch();

    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // AlignTop keeps both forms at the top when the photo column is taller.
    grid->addLayout(left, 0, 0, Qt::AlignTop);
    grid->addLayout(right, 0, 1, Qt::AlignTop);
    grid->addLayout(photoColumn, 0, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

QWidget* frmTeacher::nameWithMark()
{
    // The required mark sits beside the name box in one row of the form.
    auto* required = RequiredMark(this);
    auto* nameBox = new QWidget(this);
    nameBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->addWidget(m_name);
    nameRow->addWidget(required);
    return nameBox;
}

QFormLayout* frmTeacher::workForm()
{
    auto* nameBox = nameWithMark();
    auto* left = new QFormLayout;
    left->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    left->addRow(QStringLiteral("Unique Identification"), m_uniqueId);
    left->addRow(QStringLiteral("Teacher Name"), nameBox);
    left->addRow(QStringLiteral("Short Name"), m_shortName);
    left->addRow(QStringLiteral("Designation"), m_designation);
    left->addRow(QStringLiteral("Gender"), m_gender);
    left->addRow(QStringLiteral("Address"), m_address);
    left->addRow(QStringLiteral("City"), m_city);
    left->addRow(QStringLiteral("State"), m_state);
    left->addRow(QStringLiteral("Phone No"), m_phone);
    left->addRow(QStringLiteral("E-Mail"), m_email);
    left->addRow(QStringLiteral("Date of Join"), m_doj);
    left->addRow(QStringLiteral("Pay Scale"), m_payScale);
    left->addRow(QStringLiteral("Month of Increment"), m_monthInc);
    left->addRow(QStringLiteral("Year of Retirement"), m_yearRetire);
    return left;
}

QFormLayout* frmTeacher::personalForm()
{
    auto* right = new QFormLayout;
    right->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    right->addRow(QStringLiteral("Religion"), m_religion);
    right->addRow(QStringLiteral("Blood Group"), m_bloodGroup);
    right->addRow(QStringLiteral("Date of Birth"), m_dob);
    right->addRow(QStringLiteral("Marital Status"), m_marital);
    right->addRow(QStringLiteral("Father's Name"), m_father);
    right->addRow(QStringLiteral("Mother's Name"), m_mother);
    right->addRow(QStringLiteral("Husband's Name"), m_husband);
    right->addRow(QStringLiteral("Date of Marriage"), m_dom);
    right->addRow(QStringLiteral("Mother Tongue"), m_motherTongue);
    right->addRow(QStringLiteral("Qualification"), m_qualification);
    return right;
}

void frmTeacher::ClearFields()
{
    for (QLineEdit* e :
         {m_name, m_shortName, m_designation, m_phone, m_email, m_father, m_mother, m_husband,
          m_motherTongue, m_payScale, m_monthInc, m_yearRetire, m_uniqueId})
        e->clear();
    m_address->clear();
    m_qualification->clear();
    // These are the defaults for a new teacher.
    m_gender->setCurrentText(QStringLiteral("Female"));
    m_city->setText(QStringLiteral("Jaipur"));
    m_state->setCurrentText(QStringLiteral("Rajasthan"));
    m_religion->setText(QStringLiteral("Hindu"));
    m_bloodGroup->setCurrentIndex(0);
    // Index 0 is Married, so maritalChanged below enables the date of marriage and, with Female,
    // the husband's name.
    m_marital->setCurrentIndex(0);
    m_dob->setDate(QDate::currentDate());
    m_doj->setDate(QDate::currentDate());
    // NoDate is set before maritalChanged; since Married is chosen, it stays blank rather than
    // being reset there.
    m_dom->setDate(NoDate);
    maritalChanged();
    // An empty path shows the no-photo text; m_photoPath itself is cleared by enterNew.
    showPhoto({});
}

void frmTeacher::Fill_Teacher_List()
{
    // Clearing also drops the current item.
    m_list->clear();
    const auto teachers = Teachers::list();
    if (!teachers)
        showRefusal(this, teachers.refusal());
    else
        for (const Teachers::Listed& t : *teachers)
            new QTreeWidgetItem(m_list, {QStringLiteral("%1(%2)").arg(t.name, t.uniqueId),
                                         QString::number(t.teacherId)});
    // The frame title carries the count of listed teachers.
    m_listFrame->setTitle(QStringLiteral("Teachers (%1)").arg(m_list->topLevelItemCount()));
}

void frmTeacher::Fill_Boxes(int teacherId)
{
    auto stored = Teachers::record(teacherId);
    if (!stored) {
        showRefusal(this, stored.refusal());
        return;
    }
    Recordset& rs = *stored;
    // An empty result leaves the fields, m_teacherId and m_mode as they were.
    if (rs.isEmpty())
        return;
    // Gender and marital status first: choosing them empties or locks the marriage fields,
    // which must not undo the stored date of marriage shown after them.
    ShowRecord(rs, {{QStringLiteral("gender"), m_gender},
                    {QStringLiteral("maritalstatus"), m_marital},
                    {QStringLiteral("payscale"), m_payScale},
                    {QStringLiteral("monthinc"), m_monthInc},
                    {QStringLiteral("yearretire"), m_yearRetire},
                    {QStringLiteral("uniqueid"), m_uniqueId},
                    {QStringLiteral("teachername"), m_name},
                    {QStringLiteral("shortname"), m_shortName},
                    {QStringLiteral("designation"), m_designation},
                    {QStringLiteral("dom"), m_dom},
                    {QStringLiteral("address"), m_address},
                    {QStringLiteral("city"), m_city},
                    {QStringLiteral("state"), m_state},
                    {QStringLiteral("phone"), m_phone},
                    {QStringLiteral("email"), m_email},
                    {QStringLiteral("doj"), m_doj},
                    {QStringLiteral("bloodgroup"), m_bloodGroup},
                    {QStringLiteral("dob"), m_dob},
                    {QStringLiteral("fathername"), m_father},
                    {QStringLiteral("mothername"), m_mother},
                    {QStringLiteral("qualification"), m_qualification},
                    {QStringLiteral("religion"), m_religion},
                    {QStringLiteral("mothertongue"), m_motherTongue},
                    {QStringLiteral("husbandname"), m_husband}});
    // A stored record without a date of marriage shows a blank date.
    if (rs.text("dom").isEmpty())
        m_dom->setDate(NoDate);
    // The stored path is kept, so saving without choosing a new photo writes it back.
    m_photoPath = rs.text("photopath");
    showPhoto(m_photoPath);
    m_teacherId = teacherId;
    // Editing makes save update instead of add, enables deleteTeacher and turns cancel into
    // clearing the form.
    m_mode = EditMode::Editing;
}

void frmTeacher::showItem(int index)
{
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    // An index out of range, including -1 from a missing current item, yields no item and does
    // nothing.
    if (!item)
        return;
    m_list->setCurrentItem(item);
    Fill_Boxes(item->text(1).toInt());
    m_cancel->setText(CancelCaption);
    m_delete->setEnabled(true);
}

void frmTeacher::showPhoto(const QString& path)
{
    const QPixmap picture(path);
    // A missing or unreadable file falls back to the no-photo text; an empty pixmap removes any
    // earlier picture.
    if (path.isEmpty() || picture.isNull()) {
        m_photo->setPixmap({});
        m_photo->setText(NoPhotoText);
        return;
    }
    // Scaled into the label's fixed 130x150 size, keeping the picture's proportions.
    m_photo->setPixmap(
        picture.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmTeacher::photoClicked()
{
    // A refused check shows no file dialog at all.
    if (!passed(this, Teachers::checkPhotoAllowed(m_name->text())))
        return;
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("Pictures (*.jpg *.bmp);;All files (*)"));
    if (!path.isEmpty())
        choosePhoto(path);
}

void frmTeacher::choosePhoto(const QString& path)
{
    const Check refused = Teachers::checkPicture(path);
    // A Check that tests true is a refusal; a refused picture clears the path and shows the
    // no-photo text, and passed reports it afterwards.
    m_photoPath = refused ? QString() : path;
    showPhoto(m_photoPath);
    passed(this, refused);
}

void frmTeacher::maritalChanged()
{
    const bool married = m_marital->currentText() == u"Married";
    m_dom->setEnabled(married);
    // The husband's name is open only to a married female teacher.
    m_husband->setEnabled(married && m_gender->currentText() == u"Female");
    if (!married)
        m_dom->setDate(NoDate);
}

void frmTeacher::enterNew()
{
    // ClearFields does not touch the mode, id or path, so they are reset here.
    ClearFields();
    m_mode = EditMode::Adding;
    m_teacherId = 0;
    m_photoPath.clear();
    m_cancel->setText(ExitCaption);
    m_delete->setEnabled(false);
}

void frmTeacher::save()
{
    const bool married = m_marital->currentText() == u"Married";
    // A blank box (NoDate) becomes no date at all.
    const std::optional<QDate> dom =
        m_dom->date() == NoDate ? std::nullopt : std::optional<QDate>(m_dom->date());
    // The position is taken before the list is reloaded; without a current item the -1 becomes 0.
    // The teacher is shown again by position, not by id.
    const int position = qMax(0, m_list->indexOfTopLevelItem(m_list->currentItem()));
    const Teachers::Teacher teacher{m_uniqueId->text(),
                                    m_name->text(),
                                    m_shortName->text(),
                                    m_designation->text(),
                                    married ? dom : std::nullopt,
                                    m_gender->currentText(),
                                    m_address->toPlainText(),
                                    m_city->text(),
                                    m_state->currentText(),
                                    m_phone->text(),
                                    m_email->text(),
                                    m_doj->date(),
                                    m_bloodGroup->currentText(),
                                    m_dob->date(),
                                    m_marital->currentText(),
                                    m_father->text(),
                                    m_mother->text(),
                                    m_motherTongue->text(),
                                    m_qualification->toPlainText(),
                                    m_religion->text(),
                                    m_photoPath,
                                    m_husband->text(),
                                    m_payScale->text(),
                                    m_monthInc->text(),
                                    m_yearRetire->text()};
    // Validation is judged against today's date; a refusal leaves the form as typed.
    if (!passed(this, Teachers::validate(teacher, QDate::currentDate())))
        return;
    // The add-or-update choice comes from the mode: Adding inserts, Editing updates.
    const auto saved = Teachers::save(teacher, m_mode == EditMode::Adding);
    if (!saved) {
        showRefusal(this, saved.refusal()); // the form keeps what was typed
        return;
    }
    // The form is cleared to Adding first; showItem then returns it to Editing if the position
    // still exists in the reloaded list.
    enterNew();
    Fill_Teacher_List();
    if (position < m_list->topLevelItemCount())
        showItem(position);
}

void frmTeacher::deleteTeacher()
{
    // Only a teacher loaded from the list can be deleted.
    if (m_mode != EditMode::Editing)
        return;
    const QString uniqueId = m_uniqueId->text();
    // The lambda captures uniqueId by reference; askAndDelete calls it before this function
    // returns. When it returns false, the form is left as it is.
    if (!askAndDelete(
            this, QStringLiteral("Do you want to delete information of ") + m_name->text(),
            QStringLiteral("Delete Confirmation"), [&] { return Teachers::remove(uniqueId); }))
        return;
    enterNew();
    Fill_Teacher_List();
}

void frmTeacher::cancelOrExit()
{
    // Cancel drops the shown teacher for a blank entry; in Adding the same button closes the
    // screen.
    if (m_mode == EditMode::Editing)
        enterNew();
    else
        CloseScreen(this);
}

// The identification a new teacher will get, shown once the name is typed.
void frmTeacher::showUniqueId()
{
    // Runs when the name box loses focus; a stored teacher's id is never replaced.
    if (m_mode != EditMode::Adding || m_name->text().trimmed().isEmpty())
        return;
    const auto next = Teachers::nextUniqueId(m_name->text().trimmed());
    if (next)
        m_uniqueId->setText(*next);
    else
        showRefusal(this, next.refusal());
}

// Teachers stored elsewhere: the list follows; the form keeps what it shows or what is typed.
void frmTeacher::dataChanged(const QStringList& tables)
{
    if (!tables.contains(QStringLiteral("teachers")))
        return;
    // The current teacher is remembered by teacherId, since reloading recreates every item.
    const QString current = m_list->currentItem() ? m_list->currentItem()->text(1) : QString();
    // List signals are held back while refilling and reselecting, so the form keeps what it shows
    // or what is being typed.
    const QSignalBlocker quiet(m_list);
    Fill_Teacher_List();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        // If the teacher is gone, the list is left without a current item.
        if (m_list->topLevelItem(i)->text(1) == current)
            m_list->setCurrentItem(m_list->topLevelItem(i));
    }
}

bool frmTeacher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A typed letter is replaced by the text Teachers::nameKeyText gives for the current name.
        // The new key event is sent in its place and the original is swallowed.
        if (text.size() == 1 && text.at(0).isLetter()) {
            const QString wanted = Teachers::nameKeyText(m_name->text(), text);
            if (wanted != text) {
                QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), wanted);
                QApplication::sendEvent(m_name, &changed);
                return true;
            }
        }
    } else if (watched == m_name && event->type() == QEvent::FocusOut) {
        // Leaving the name box fills the next unique id; the event still reaches the box.
        showUniqueId();
    } else if (watched == m_photo && event->type() == QEvent::MouseButtonPress) {
        photoClicked();
        // Returning true keeps the press from reaching the label.
        return true;
    } else if (watched == m_dom->calendarWidget() && event->type() == QEvent::Show) {
        // Opens the calendar at today's month only when no date of marriage is set; a stored date
        // keeps its own page.
        if (m_dom->date() == NoDate)
            m_dom->calendarWidget()->setCurrentPage(QDate::currentDate().year(),
                                                    QDate::currentDate().month());
    } else if (watched == m_list && event->type() == QEvent::KeyRelease) {
        // Only a key that moves in the list shows its teacher: the Tab (or Shift+Tab) that
        // brought the focus here must not load one over the teacher being typed.
        static const QList<int> moves{Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                      Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        if (moves.contains(static_cast<QKeyEvent*>(event)->key()))
            showItem(m_list->indexOfTopLevelItem(m_list->currentItem()));
    }
    // All other events, including key presses that were not replaced, go to the default handling.
    return QWidget::eventFilter(watched, event);
}
