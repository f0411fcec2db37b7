/*
 * Builds the student fields shared by the admission and student master screens as children of the
 * host screen, and moves a student between those widgets and an Admissions::Form: show() fills
 * them, read() and form() take them back. The constructor creates and wires every widget. layout()
 * then groups them into boxes for the host to place, and fillLists() loads the class, route and
 * house choices. The Variant decides what differs: Admission adds the current address, the SELF
 * choice and a wider permanent address box. Two frames float over the host outside any layout: a
 * guardian panel opened from Lives With, and a Hindi names panel kept hidden.
 */
#include "students/screens/StudentFields.h"

#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Houses.h"
#include "masters/Transport.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QStringList Religions = {"HINDU", "MUSLIM", "SIKH", "CHRISTIAN", "OTHER"};
// Offered in an editable box, so a class outside this list can still be typed for a previous
// school.
const QStringList ClassesCompleted = {"PG", "NURS", "LKG", "HKG",  "PREP", "I", "II", "III", "IV",
                                      "V",  "VI",   "VII", "VIII", "IX",   "X", "XI", "XII"};
const QStringList Occupations = {"ADMINISTRATOR",
                                 "BUSINESSMAN",
                                 "CLERK",
                                 "DOCTOR",
                                 "EDUCATOR",
                                 "ENGINEER",
                                 "EXECUTIVE",
                                 "MANAGER ",
                                 "MARKETING EXECUTIVE",
                                 "MEDICAL REPRESENTATIVE ",
                                 "RETIRED",
                                 "SALES EXECUTIVE",
                                 "SELF EMPLOYED",
                                 "SERVICEMAN",
                                 "TEACHER",
                                 "UNEMPLOYED"};
const QStringList States = {"Andaman and Nicobar Islands",
                            "Andhra Pradesh",
                            "Arunachal Pradesh",
                            "Assam",
                            "Bihar",
                            "Chandigarh",
                            "Dadra and Nagar Haveli",
                            "Daman and Diu",
                            "Delhi",
                            "Goa",
                            "Gujarat",
                            "Haryana",
                            "Himachal Pradesh",
                            "Jammu and Kashmir",
                            "Karnataka",
                            "Kerala",
                            "Lakshadweep",
                            "Madhya Pradesh",
                            "Maharashtra",
                            "Manipur",
                            "Meghalaya",
                            "Mizoram",
                            "Nagaland",
                            "Orissa",
                            "Pondicherry",
                            "Punjab",
                            "Rajasthan",
                            "Sikkim",
                            "Tamil Nadu",
                            "Tripura",
                            "Uttar Pradesh",
                            "West Bengal"};
// Each 9 requires a digit and _ marks a place not yet filled; displayText keeps those underscores,
// and that is what read() stores.
const QString DateMask = QStringLiteral("99/99/9999;_");
const QString YearMask = QStringLiteral("9999;_");

// The box is fixed to the given width in pixels, so a stretching grid column never widens it.
QLineEdit* maskedBox(QWidget* parent, const char* name, const QString& mask, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setInputMask(mask);
    box->setFixedWidth(width);
    return box;
}

// Editable boxes accept text outside the list, but with NoInsert they never add it to the list;
// read() takes the typed text through currentText.
QComboBox* listBox(QWidget* parent, const char* name, const QStringList& items = {},
                   bool editable = false)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    box->addItems(items);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Captioned boxes two to a row, set closer than a screen's own grid.
QGridLayout* fieldRows(QWidget* screen, const QList<Field>& fields)
{
    QGridLayout* grid = FieldGrid(screen, fields, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    return grid;
}

QGroupBox* group(QWidget* parent, const char* name, const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    box->setLayout(content);
    return box;
}

} // namespace

StudentFields::StudentFields(QWidget* screen, Variant variant)
    : QObject(screen), m_screen(screen), m_variant(variant)
{
    buildControls();
    buildPanels();
    wire();
}

// Builds group boxes around the widgets made in the constructor. The left column holds personal,
// family and address, the right column holds the photo and transport, and the schools box runs
// below. The left column gets three parts of the width to the right column's one.
QLayout* StudentFields::layout()
{
    auto* left = new QVBoxLayout;
    left->addWidget(buildPersonal());
    left->addWidget(buildFamily());
    left->addWidget(buildAddress());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(buildPhoto(), 0, Qt::AlignHCenter);
    right->addWidget(buildTransport());
    right->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 3);
    middle->addLayout(right, 1);
    auto* all = new QVBoxLayout;
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(middle);
    all->addWidget(buildSchools());
    return all;
}

QList<QWidget*> StudentFields::tabOrder() const
{
    QList<QWidget*> order = {
        m_firstName,    m_lastName,         m_dob,         m_sex,        m_class,
        m_languages,    m_religion,         m_nationality, m_caste,      m_livesWith,
        m_guardianName, m_guardianAddress,  m_health,      m_sports,     m_house,
        m_fatherName,   m_fatherOccupation, m_fatherPhone, m_motherName, m_motherOccupation,
        m_motherPhone,  m_parentEmail};
    // The current address fields join the order only for Admission; in Master they are hidden.
    if (m_variant == Variant::Admission)
        order << m_currAddress << m_currCity << m_currState;
    order << m_permAddress << m_permCity << m_permState << m_route << m_pickup << m_drop;
    // Each previous school adds its name, years and class in row order.
    for (int i = 0; i < 2; ++i)
        order << m_school[i] << m_yearFrom[i] << m_yearTo[i] << m_classLeft[i];
    return order;
}

void StudentFields::wire()
{
    // activated fires only on the user's choice, so show() setting Lives With does not open the
    // guardian panel.
    connect(m_livesWith, &QComboBox::activated, this, &StudentFields::livesWithChanged);
    // currentTextChanged also fires when code changes the route, which is why refills and restores
    // of the route run under a QSignalBlocker.
    connect(m_route, &QComboBox::currentTextChanged, this, &StudentFields::routeChanged);
    connect(m_pickup, &QComboBox::activated, this, [this] { stopChosen(m_pickup, m_drop); });
    connect(m_drop, &QComboBox::activated, this, [this] { stopChosen(m_drop, m_pickup); });
    // Focus leaving the guardian address closes the panel through eventFilter.
    m_guardianAddress->installEventFilter(this);
}

void StudentFields::fillLists()
{
    // What the boxes show stays chosen (nothing, when nothing was).
    const QVariant classId = m_class->currentData();
    const QString route = m_route->currentText();
    const QString house = m_house->currentText();
    FillClassCombo(m_class);
    // Class is restored by its id in the item data, so a renamed class stays chosen; with no id,
    // nothing is chosen.
    m_class->setCurrentIndex(classId.isValid() ? m_class->findData(classId) : -1);
    fillRoutes();
    {
        const QSignalBlocker quiet(m_route);
        // Blocked so that restoring the route does not run routeChanged and empty the chosen
        // stops.
        m_route->setCurrentIndex(m_route->findText(route));
    }
    fillHouses();
    // findText gives -1 for a house no longer listed, which leaves nothing chosen.
    m_house->setCurrentIndex(m_house->findText(house));
}

void StudentFields::buildControls()
{
    m_firstName = TextBox(m_screen, "txtfname", 20);
    m_lastName = TextBox(m_screen, "txtlname", 20);
    m_dob = maskedBox(m_screen, "MskDOB", DateMask, 100);
    m_class = listBox(m_screen, "cmbclass");
    m_sex = listBox(m_screen, "CmbSex", {"FEMALE", "MALE"});
    m_languages = TextBox(m_screen, "txtflang", 20);
    m_religion = listBox(m_screen, "CmbReligion", Religions);
    m_nationality = TextBox(m_screen, "txtnation", 20);
    // Nationality accepts only letters, spaces and @.
    m_nationality->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[@A-Za-z ]*")), m_screen));
    m_fatherName = TextBox(m_screen, "TxtFatherName", 50);
    m_fatherOccupation = listBox(m_screen, "TxtOccupation", Occupations, true);
    m_fatherPhone = TextBox(m_screen, "TxtPhone", 20);
    m_motherName = TextBox(m_screen, "TxtMotherName", 50);
    m_motherOccupation = listBox(m_screen, "TxtMOccu", Occupations, true);
    m_motherPhone = TextBox(m_screen, "TxtMPhone", 20);
    m_parentEmail = TextBox(m_screen, "TxtEmail", 80);
    m_currAddress = TextBox(m_screen, "TxtCAddress", 100);
    m_currCity = TextBox(m_screen, "TxtCCity", 30);
    m_currState = listBox(m_screen, "CmbState", States, true);
    m_caste = TextBox(m_screen, "txtcaste", 30);
    // The permanent address box is given 60 on the Master variant and 100 on Admission.
    m_permAddress = TextBox(m_screen, "TxtAddress1", m_variant == Variant::Master ? 60 : 100);
    m_permCity = TextBox(m_screen, "TxtCity", 30);
    m_permState = listBox(m_screen, "TxtState", States, true);
    // Index 0 is blank, 1 is PARENTS, 2 is GUARDIANS and, only on Admission, 3 is SELF;
    // livesWithChanged relies on this order.
    QStringList livesWith = {"", "PARENTS", "GUARDIANS"};
    if (m_variant == Variant::Admission)
        livesWith << QStringLiteral("SELF");
    m_livesWith = listBox(m_screen, "CmbWhom", livesWith);
    m_health = TextBox(m_screen, "TxtHealth", 50);
    m_sports = TextBox(m_screen, "TxtSports", 50);
    // Status offers one value and cannot be changed here.
    m_status = listBox(m_screen, "CmbStatus", {"Enrolled"});
    m_status->setEnabled(false);
    m_house = listBox(m_screen, "CmbHome");
    m_route = listBox(m_screen, "TxtRoute");
    m_pickup = listBox(m_screen, "CmbPickup");
    m_drop = listBox(m_screen, "CmbDrop");
    // The two previous-school rows get object names ending in 1 and 2, such as TxtPrevSch1 and
    // MskYTo2.
    for (int i = 0; i < 2; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        m_school[i] = TextBox(m_screen, QByteArray("TxtPrevSch" + n).constData(), 60);
        m_yearFrom[i] = maskedBox(m_screen, QByteArray("MskYfrom" + n).constData(), YearMask, 60);
        m_yearTo[i] = maskedBox(m_screen, QByteArray("MskYTo" + n).constData(), YearMask, 60);
        m_classLeft[i] =
            listBox(m_screen, QByteArray("CmbClass" + n).constData(), ClassesCompleted, true);
        m_classLeft[i]->setFixedWidth(90);
    }
}

QGroupBox* StudentFields::buildPersonal()
{
    QGridLayout* grid = fieldRows(m_screen, {{QStringLiteral("First Name"), m_firstName},
                                             {QStringLiteral("Last Name"), m_lastName},
                                             {QStringLiteral("Date of Birth"), m_dob},
                                             {QStringLiteral("Gender"), m_sex},
                                             {QStringLiteral("Class"), m_class},
                                             {QStringLiteral("Languages"), m_languages},
                                             {QStringLiteral("Religion"), m_religion},
                                             {QStringLiteral("Nationality"), m_nationality},
                                             {QStringLiteral("Caste"), m_caste},
                                             {QStringLiteral("Lives With"), m_livesWith},
                                             {QStringLiteral("Health Status"), m_health},
                                             {QStringLiteral("Sports Status"), m_sports},
                                             {QStringLiteral("Status"), m_status},
                                             {QStringLiteral("House"), m_house}});
    return group(m_screen, "FraPersonal", QStringLiteral("Student"), grid);
}

QGroupBox* StudentFields::buildFamily()
{
    QGridLayout* grid = fieldRows(m_screen, {{QStringLiteral("Father's Name"), m_fatherName, 3},
                                             {QStringLiteral("Occupation"), m_fatherOccupation},
                                             {QStringLiteral("Phone"), m_fatherPhone},
                                             {QStringLiteral("Mother's Name"), m_motherName, 3},
                                             {QStringLiteral("Occupation"), m_motherOccupation},
                                             {QStringLiteral("Phone"), m_motherPhone},
                                             {QStringLiteral("E-mail"), m_parentEmail, 3}});
    return group(m_screen, "FraParents", QStringLiteral("Parents"), grid);
}

QGroupBox* StudentFields::buildAddress()
{
    QList<Field> fields;
    if (m_variant == Variant::Admission) {
        fields = {{QStringLiteral("Current Address"), m_currAddress, 3},
                  {QStringLiteral("City"), m_currCity},
                  {QStringLiteral("State"), m_currState},
                  {QStringLiteral("Permanent Address"), m_permAddress, 3}};
    } else {
        fields = {{QStringLiteral("Address"), m_permAddress, 3}};
        // A child widget left out of every layout would still show at the host's corner, so the
        // unused current address boxes are hidden.
        for (QWidget* unused :
             {static_cast<QWidget*>(m_currAddress), static_cast<QWidget*>(m_currCity),
              static_cast<QWidget*>(m_currState)})
            unused->hide();
    }
    fields << Field{QStringLiteral("City"), m_permCity}
           << Field{QStringLiteral("State"), m_permState};
    return group(m_screen, "FraAddress", QStringLiteral("Address"), fieldRows(m_screen, fields));
}

QGroupBox* StudentFields::buildTransport()
{
    QGridLayout* form = FieldGrid(m_screen,
                                  {{QStringLiteral("Route"), m_route},
                                   {QStringLiteral("Pickup Point"), m_pickup},
                                   {QStringLiteral("Drop Point "), m_drop}},
                                  1);
    return group(m_screen, "FraTransport", QStringLiteral("Transport"), form);
}

QGroupBox* StudentFields::buildSchools()
{
    auto* grid = new QGridLayout;
    // Headings fill columns 1 to 4 because column 0 carries the row captions; the blank heading
    // sits over the school name column.
    const char* headings[] = {"", "Year From", "Year Upto", "Class Completed"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QLatin1String(headings[c]), m_screen), 0, c + 1);
    const char* names[] = {"A) Name of school", "B) Name of school"};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(QLatin1String(names[i]), m_screen), i + 1, 0);
        grid->addWidget(m_school[i], i + 1, 1);
        grid->addWidget(m_yearFrom[i], i + 1, 2);
        grid->addWidget(m_yearTo[i], i + 1, 3);
        grid->addWidget(m_classLeft[i], i + 1, 4);
    }
    // Only the school name column grows with the box.
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(5);
    return group(m_screen, "FraSchools",
                 QStringLiteral("Details of last two schools attended (Recent First)"), grid);
}

QWidget* StudentFields::buildPhoto()
{
    m_photo = new QLabel(m_screen);
    m_photo->setObjectName(QStringLiteral("Image1"));
    // Pictures are scaled to exactly 130 by 150 pixels, ignoring their proportions.
    m_photo->setFixedSize(130, 150);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setCursor(Qt::PointingHandCursor);
    m_photo->setToolTip(QStringLiteral("Click to choose the photograph"));
    // Clicks reach askPhoto through eventFilter.
    m_photo->installEventFilter(this);
    return m_photo;
}

void StudentFields::buildPanels()
{
    // A child of the host that is in no layout, so it floats; livesWithChanged centres and raises
    // it. Filling its background keeps the fields beneath from showing through.
    m_guardianPanel = new QFrame(m_screen);
    m_guardianPanel->setObjectName(QStringLiteral("FraGuardian"));
    m_guardianPanel->setFrameShape(QFrame::Panel);
    m_guardianPanel->setFrameShadow(QFrame::Raised);
    m_guardianPanel->setAutoFillBackground(true);
    m_guardianName = TextBox(m_guardianPanel, "TxtGar", 50);
    m_guardianAddress = TextBox(m_guardianPanel, "TxtGarAdd", 100);
    auto* panel = new QGridLayout(m_guardianPanel);
    panel->addWidget(new QLabel(QStringLiteral("Guardians Name"), m_guardianPanel), 0, 0);
    panel->addWidget(m_guardianName, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Guardians Address"), m_guardianPanel), 1, 0);
    panel->addWidget(m_guardianAddress, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("***Press Esc To Cancel"), m_guardianPanel), 2, 1);
    m_guardianPanel->resize(420, 110);

    // Never opened: new students keep both names empty.
    m_hindiPanel = new QFrame(m_screen);
    m_hindiPanel->setObjectName(QStringLiteral("FraHindi"));
    m_nameHindi = TextBox(m_hindiPanel, "TxtShName", 50);
    m_fatherNameHindi = TextBox(m_hindiPanel, "TxtFhName", 50);
    m_hindiPanel->hide();
}

void StudentFields::fillRoutes()
{
    // Blocked so emptying and refilling does not fire routeChanged; once the blank first item is
    // added it becomes current.
    const QSignalBlocker quiet(m_route);
    m_route->clear();
    m_route->addItem(QString());
    // On refusal only the blank entry remains.
    if (const auto routes = Transport::routeNames(); routes)
        m_route->addItems(*routes);
    else
        showRefusal(m_screen, routes.refusal());
}

void StudentFields::fillHouses()
{
    m_house->clear();
    auto houses = Houses::list();
    if (!houses) {
        showRefusal(m_screen, houses.refusal());
        return;
    }
    // Sorted by name, with no blank entry added, so setDefaults can pick the first house.
    houses->sort();
    m_house->addItems(*houses);
}

void StudentFields::livesWithChanged()
{
    const int chosen = m_livesWith->currentIndex();
    // Blank and PARENTS (indices 0 and 1) hide the panel, while GUARDIANS or SELF opens it. For
    // example, a host 800 wide and a panel 420 wide puts the panel's left edge at 190.
    if (chosen < 2) {
        m_guardianPanel->hide();
        return;
    }
    m_guardianPanel->move((m_screen->width() - m_guardianPanel->width()) / 2,
                          (m_screen->height() - m_guardianPanel->height()) / 2);
    // raise() lifts the panel over the sibling fields it overlaps.
    m_guardianPanel->raise();
    m_guardianPanel->show();
    m_guardianName->setFocus();
}

void StudentFields::routeChanged()
{
    m_pickup->clear();
    m_drop->clear();
    // Both stop lists are emptied first, so a refusal leaves them empty.
    const auto stops = Admissions::routeStops(m_route->currentText());
    if (!stops) {
        showRefusal(m_screen, stops.refusal());
        return;
    }
    for (QComboBox* box : {m_pickup, m_drop}) {
        // Each list starts with a blank entry whose stoppage number is 0, which read() stores when
        // no stop is chosen. Both lists get the same items in the same order.
        box->addItem(QString(), 0);
        for (const Admissions::Stop& s : *stops)
            box->addItem(s.name, s.stoppageNo);
        box->setCurrentIndex(0);
    }
}

void StudentFields::stopChosen(QComboBox* chosen, QComboBox* other)
{
    // The tooltip repeats the choice, which may not fit inside the box.
    chosen->setToolTip(chosen->currentText());
    // An empty other box takes the same index, which matches because routeChanged fills both lists
    // alike: picking pickup at index 3 with drop blank sets drop to index 3 too.
    if (other->currentText().isEmpty()) {
        other->setCurrentIndex(chosen->currentIndex());
        other->setToolTip(other->currentText());
    }
}

void StudentFields::askPhoto()
{
    const QString path = QFileDialog::getOpenFileName(
        m_screen, QStringLiteral("Photograph"), QString(),
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    // A cancelled dialog returns an empty path and changes nothing.
    if (!path.isEmpty())
        choosePhoto(path);
}

void StudentFields::choosePhoto(const QString& path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    // An unreadable file clears the stored path, so read() does not carry it.
    if (picture.isNull()) {
        m_photoPath.clear();
        Msg::box(QStringLiteral("Open valid image file"), QStringLiteral("Invalid File Format"),
                 Msg::Icon::Critical);
        return;
    }
    m_photoPath = path;
    m_photo->setPixmap(QPixmap::fromImage(picture).scaled(m_photo->size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
}

void StudentFields::setDefaults()
{
    clearPhoto();
    m_languages->setText(QStringLiteral("HINDI"));
    m_religion->setCurrentIndex(0);
    m_nationality->setText(QStringLiteral("INDIAN"));
    m_permCity->setText(QStringLiteral("JAIPUR"));
    m_permState->setEditText(QStringLiteral("RAJASTHAN"));
    m_livesWith->setCurrentText(QStringLiteral("PARENTS"));
    m_status->setCurrentIndex(0);
    // With no houses loaded, the box is left with nothing chosen.
    m_house->setCurrentIndex(m_house->count() > 0 ? 0 : -1);
    // Index 0 is the blank route.
    m_route->setCurrentIndex(0);
    for (int i = 0; i < 2; ++i)
        m_classLeft[i]->setEditText(QString());
}

void StudentFields::clearPhoto()
{
    m_photo->clear();
    // The label shows this text until a picture is set, and the empty path makes read() report no
    // photograph.
    m_photo->setText(QStringLiteral("Photograph\nis not\navailable"));
    m_photoPath.clear();
}

void StudentFields::showStoredPhoto(const QString& path)
{
    // The path is kept even when the file cannot be read, so read() returns it unchanged; a null
    // picture leaves the label as it was.
    m_photoPath = path;
    if (path.isEmpty())
        return;
    const QImage picture = QImageReader(path).read();
    if (!picture.isNull())
        m_photo->setPixmap(QPixmap::fromImage(picture).scaled(
            m_photo->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void StudentFields::show(const Admissions::Form& f)
{
    // MatchFixedString matches without regard to case; text not in the list leaves the box with
    // nothing chosen.
    const auto choose = [](QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
    };
    m_firstName->setText(f.firstName);
    m_lastName->setText(f.lastName);
    m_dob->setText(f.dob);
    // Class is found by its id in the item data, not by its text.
    m_class->setCurrentIndex(m_class->findData(f.classId));
    choose(m_sex, f.sex);
    m_languages->setText(f.languages);
    choose(m_religion, f.religion);
    m_nationality->setText(f.nationality);
    m_caste->setText(f.caste);
    choose(m_livesWith, f.livesWith);
    m_guardianName->setText(f.guardianName);
    m_guardianAddress->setText(f.guardianAddress);
    m_health->setText(f.health);
    m_sports->setText(f.sports);
    choose(m_house, f.house);
    m_fatherName->setText(f.fatherName);
    // Occupations and states go in as edit text, so values outside the list still show.
    m_fatherOccupation->setEditText(f.fatherOccupation);
    m_fatherPhone->setText(f.fatherPhone);
    m_motherName->setText(f.motherName);
    m_motherOccupation->setEditText(f.motherOccupation);
    m_motherPhone->setText(f.motherPhone);
    m_parentEmail->setText(f.parentEmail);
    m_currAddress->setText(f.currAddress);
    m_currCity->setText(f.currCity);
    m_currState->setEditText(f.currState);
    m_permAddress->setText(f.permAddress);
    m_permCity->setText(f.permCity);
    m_permState->setEditText(f.permState);
    {
        // The route is set quietly and routeChanged is then called once, so the stop lists are
        // rebuilt even when the route text did not change.
        const QSignalBlocker quiet(m_route);
        choose(m_route, f.route);
    }
    routeChanged();
    // A stop is found by its stoppage number when that is above 0, otherwise by name: number 0
    // with text GATE looks up GATE.
    const auto stop = [](QComboBox* box, int number, const QString& name) {
        const int byNumber = number > 0 ? box->findData(number) : -1;
        box->setCurrentIndex(byNumber >= 0 ? byNumber : box->findText(name));
        box->setToolTip(box->currentText());
    };
    stop(m_pickup, f.pickupPoint, f.pickupText);
    stop(m_drop, f.dropPoint, f.dropText);
    const QString schools[2][4] = {{f.school1, f.yearFrom1, f.yearTo1, f.classLeft1},
                                   {f.school2, f.yearFrom2, f.yearTo2, f.classLeft2}};
    for (int i = 0; i < 2; ++i) {
        m_school[i]->setText(schools[i][0]);
        m_yearFrom[i]->setText(schools[i][1]);
        m_yearTo[i]->setText(schools[i][2]);
        m_classLeft[i]->setEditText(schools[i][3]);
    }
    m_nameHindi->setText(f.nameHindi);
    m_fatherNameHindi->setText(f.fatherNameHindi);
    // show() always leaves the guardian panel closed, even for a student who lives with guardians.
    m_guardianPanel->hide();
}

// Registration, session and joining date come from the host's own boxes; read() fills the rest.
Admissions::Form StudentFields::form(const QString& registrationNo, const QString& session,
                                     const QString& joinDate) const
{
    Admissions::Form f;
    f.registrationNo = registrationNo;
    f.session = session;
    f.joinDate = joinDate;
    read(f);
    return f;
}

void StudentFields::read(Admissions::Form& f) const
{
    f.firstName = m_firstName->text();
    f.lastName = m_lastName->text();
    // displayText keeps the mask's slashes and any underscores left unfilled.
    f.dob = m_dob->displayText();
    f.classText = m_class->currentText();
    // With no class chosen the data is invalid and reads as 0.
    f.classId = m_class->currentData().toInt();
    f.sex = m_sex->currentText();
    f.languages = m_languages->text();
    f.religion = m_religion->currentText();
    f.nationality = m_nationality->text();
    f.fatherName = m_fatherName->text();
    f.fatherOccupation = m_fatherOccupation->currentText();
    f.fatherPhone = m_fatherPhone->text();
    f.motherName = m_motherName->text();
    f.motherOccupation = m_motherOccupation->currentText();
    f.motherPhone = m_motherPhone->text();
    f.parentEmail = m_parentEmail->text();
    // On Master the current address fields of f keep whatever they held.
    if (m_variant == Variant::Admission) {
        f.currAddress = m_currAddress->text();
        f.currCity = m_currCity->text();
        f.currState = m_currState->currentText();
    }
    f.caste = m_caste->text();
    f.permAddress = m_permAddress->text();
    f.permCity = m_permCity->text();
    f.permState = m_permState->currentText();
    f.livesWith = m_livesWith->currentText();
    f.guardianName = m_guardianName->text();
    f.guardianAddress = m_guardianAddress->text();
    f.health = m_health->text();
    f.sports = m_sports->text();
    f.house = m_house->currentText();
    f.route = m_route->currentText();
    f.pickupText = m_pickup->currentText();
    // The blank stop entry carries 0, so a missing stop reads as 0.
    f.pickupPoint = m_pickup->currentData().toInt();
    f.dropText = m_drop->currentText();
    f.dropPoint = m_drop->currentData().toInt();
    f.school1 = m_school[0]->text();
    f.yearFrom1 = m_yearFrom[0]->displayText();
    f.yearTo1 = m_yearTo[0]->displayText();
    f.classLeft1 = m_classLeft[0]->currentText();
    f.school2 = m_school[1]->text();
    f.yearFrom2 = m_yearFrom[1]->displayText();
    f.yearTo2 = m_yearTo[1]->displayText();
    f.classLeft2 = m_classLeft[1]->currentText();
    f.photoPath = m_photoPath;
    f.nameHindi = m_nameHindi->text();
    f.fatherNameHindi = m_fatherNameHindi->text();
}

// text() stays empty until a digit is typed, so calling this before read() stores 0000 instead of
// underscores for years left blank.
void StudentFields::fillEmptyYears()
{
    for (QLineEdit* year : {m_yearFrom[0], m_yearTo[0], m_yearFrom[1], m_yearTo[1]}) {
        if (year->text().isEmpty())
            year->setText(QStringLiteral("0000"));
    }
}

bool StudentFields::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the photo opens the file dialog and is consumed.
    if (watched == m_photo && event->type() == QEvent::MouseButtonRelease) {
        askPhoto();
        return true;
    }
    // Leaving the guardian address, the panel's last field, closes the panel; the event still
    // passes on.
    if (watched == m_guardianAddress && event->type() == QEvent::FocusOut)
        m_guardianPanel->hide();
    return QObject::eventFilter(watched, event);
}

void StudentFields::tablesChanged(const QStringList& tables)
{
    const auto touches = [&](const char* table) { return tables.contains(QLatin1String(table)); };
    // Class is restored by its text here, so a renamed class loses the choice.
    if (touches("classsection")) {
        const QString chosen = m_class->currentText();
        FillClassCombo(m_class);
        m_class->setCurrentIndex(m_class->findText(chosen));
    }
    if (touches("house")) {
        const QString chosen = m_house->currentText();
        fillHouses();
        // A house no longer listed falls back to the first one.
        m_house->setCurrentIndex(std::max(0, m_house->findText(chosen)));
    }
    if (touches("route") || touches("stoppagemaster")) {
        const QString chosen = m_route->currentText();
        fillRoutes();
        // Reselecting runs unblocked, so a non-blank route fires routeChanged and the stop lists
        // reload with the blank entry chosen; a route no longer listed falls back to blank.
        m_route->setCurrentIndex(std::max(0, m_route->findText(chosen)));
    }
}
