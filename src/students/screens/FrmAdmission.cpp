#include "students/screens/FrmAdmission.h"

#include "core/DataAccess.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QStringList Religions = {"HINDU", "MUSLIM", "SIKH", "CHRISTIAN", "OTHER"};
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
const QString DateMask = QStringLiteral("99/99/9999;_");
const QString YearMask = QStringLiteral("9999;_");

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 50)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

QLineEdit* maskedBox(QWidget* parent, const char* name, const QString& mask, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setInputMask(mask);
    box->setFixedWidth(width);
    return box;
}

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

// Adds "label box" pairs to a grid row by row, two pairs a row.
class FieldGrid
{
public:
    explicit FieldGrid(QWidget* owner) : m_owner(owner), m_grid(new QGridLayout)
    {
        m_grid->setHorizontalSpacing(8);
        m_grid->setVerticalSpacing(5);
        m_grid->setColumnStretch(1, 1);
        m_grid->setColumnStretch(3, 1);
    }
    FieldGrid& add(const char* label, QWidget* box, int span = 1)
    {
        if (m_column + 1 + span > 4)
            newRow();
        m_grid->addWidget(new QLabel(QString::fromUtf8(label), m_owner), m_row, m_column);
        m_grid->addWidget(box, m_row, m_column + 1, 1, span);
        m_column += 1 + span;
        if (m_column >= 4)
            newRow();
        return *this;
    }
    void newRow()
    {
        if (m_column == 0)
            return;
        ++m_row;
        m_column = 0;
    }
    QGridLayout* layout() const { return m_grid; }

private:
    QWidget* m_owner;
    QGridLayout* m_grid;
    int m_row = 0;
    int m_column = 0;
};

QGroupBox* group(QWidget* parent, const char* name, const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    box->setLayout(content);
    return box;
}

} // namespace

FrmAdmission::FrmAdmission(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAdmission"));
    setWindowTitle(QStringLiteral("Admission Form"));
    buildControls();

    auto* left = new QVBoxLayout;
    left->addWidget(buildPersonal());
    left->addWidget(buildFamily());
    left->addWidget(buildAddress());
    auto* right = new QVBoxLayout;
    right->addWidget(buildPhoto(), 0, Qt::AlignHCenter);
    right->addWidget(buildTransport());
    right->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 3);
    middle->addLayout(right, 1);

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_save);
    commands->addWidget(m_exit);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->addWidget(buildTop());
    outer->addLayout(middle);
    outer->addWidget(buildSchools());
    outer->addLayout(commands);
    buildPanels();
    orderTabs();
    wire();

    PaintForm(this);
    fillLists();
    newRecord();
    m_guardianPanel->hide();
    resize(980, 720);
}

void FrmAdmission::buildControls()
{
    m_registration = textBox(this, "TxtRegistration");
    m_registration->setReadOnly(true);
    m_session = listBox(this, "cmbsession");
    m_enrolment = textBox(this, "txtenrollment");
    m_enrolment->setEnabled(false);
    m_joinDate = maskedBox(this, "MskJDate", DateMask, 100);
    m_firstName = textBox(this, "txtfname", 20);
    m_lastName = textBox(this, "txtlname", 20);
    m_dob = maskedBox(this, "MskDOB", DateMask, 100);
    m_class = listBox(this, "cmbclass");
    m_sex = listBox(this, "CmbSex", {"FEMALE", "MALE"});
    m_languages = textBox(this, "txtflang", 20);
    m_religion = listBox(this, "CmbReligion", Religions);
    m_nationality = textBox(this, "txtnation", 20);
    m_nationality->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[@A-Za-z ]*")), this));
    m_fatherName = textBox(this, "TxtFatherName");
    m_fatherOccupation = listBox(this, "TxtOccupation", Occupations, true);
    m_fatherPhone = textBox(this, "TxtPhone", 20);
    m_motherName = textBox(this, "TxtMotherName");
    m_motherOccupation = listBox(this, "TxtMOccu", Occupations, true);
    m_motherPhone = textBox(this, "TxtMPhone", 20);
    m_currAddress = textBox(this, "TxtCAddress", 100);
    m_currCity = textBox(this, "TxtCCity", 30);
    m_currState = listBox(this, "CmbState", States, true);
    m_caste = textBox(this, "txtcaste", 30);
    m_permAddress = textBox(this, "TxtAddress1", 100);
    m_permCity = textBox(this, "TxtCity", 30);
    m_permState = listBox(this, "TxtState", States, true);
    m_livesWith = listBox(this, "CmbWhom", {"", "PARENTS", "GUARDIANS", "SELF"});
    m_health = textBox(this, "TxtHealth");
    m_sports = textBox(this, "TxtSports");
    m_status = listBox(this, "CmbStatus", {"Enrolled"});
    m_status->setEnabled(false);
    m_house = listBox(this, "CmbHome");
    m_route = listBox(this, "TxtRoute");
    m_pickup = listBox(this, "CmbPickup");
    m_drop = listBox(this, "CmbDrop");
    for (int i = 0; i < 2; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        m_school[i] = textBox(this, QByteArray("TxtPrevSch" + n).constData(), 60);
        m_yearFrom[i] = maskedBox(this, QByteArray("MskYfrom" + n).constData(), YearMask, 60);
        m_yearTo[i] = maskedBox(this, QByteArray("MskYTo" + n).constData(), YearMask, 60);
        m_classLeft[i] =
            listBox(this, QByteArray("CmbClass" + n).constData(), ClassesCompleted, true);
        m_classLeft[i]->setFixedWidth(90);
    }
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
}

QWidget* FrmAdmission::buildTop()
{
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const char* label, QWidget* box, int stretch = 0) {
        row->addWidget(new QLabel(QLatin1String(label), top));
        row->addWidget(box, stretch);
        row->addSpacing(10);
    };
    add("Registration No", m_registration, 1);
    add("Session", m_session);
    add("Enrolment No", m_enrolment, 1);
    add("Date", m_joinDate);
    return top;
}

QGroupBox* FrmAdmission::buildPersonal()
{
    FieldGrid g(this);
    g.add("First Name", m_firstName).add("Last Name", m_lastName);
    g.add("Date of Birth", m_dob).add("Gender", m_sex);
    g.add("Class", m_class).add("Languages", m_languages);
    g.add("Religion", m_religion).add("Nationality", m_nationality);
    g.add("Caste", m_caste).add("Lives With", m_livesWith);
    g.add("Health Status", m_health).add("Sports Status", m_sports);
    g.add("Status", m_status).add("House", m_house);
    return group(this, "FraPersonal", QStringLiteral("Student"), g.layout());
}

QGroupBox* FrmAdmission::buildFamily()
{
    FieldGrid g(this);
    g.add("Father's Name", m_fatherName, 3);
    g.add("Occupation", m_fatherOccupation).add("Phone", m_fatherPhone);
    g.add("Mother's Name", m_motherName, 3);
    g.add("Occupation", m_motherOccupation).add("Phone", m_motherPhone);
    return group(this, "FraParents", QStringLiteral("Parents"), g.layout());
}

QGroupBox* FrmAdmission::buildAddress()
{
    FieldGrid g(this);
    g.add("Current Address", m_currAddress, 3);
    g.add("City", m_currCity).add("State", m_currState);
    g.add("Permanent Address", m_permAddress, 3);
    g.add("City", m_permCity).add("State", m_permState);
    return group(this, "FraAddress", QStringLiteral("Address"), g.layout());
}

QGroupBox* FrmAdmission::buildTransport()
{
    auto* form = new QGridLayout;
    const QList<QPair<const char*, QWidget*>> rows = {
        {"Route", m_route}, {"Pickup Point", m_pickup}, {"Drop Point ", m_drop}};
    for (int r = 0; r < rows.size(); ++r) {
        form->addWidget(new QLabel(QLatin1String(rows[r].first), this), r, 0);
        form->addWidget(rows[r].second, r, 1);
    }
    form->setColumnStretch(1, 1);
    return group(this, "FraTransport", QStringLiteral("Transport"), form);
}

QGroupBox* FrmAdmission::buildSchools()
{
    auto* grid = new QGridLayout;
    const char* headings[] = {"", "Year From", "Year Upto", "Class Completed"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QLatin1String(headings[c]), this), 0, c + 1);
    const char* names[] = {"A) Name of school", "B) Name of school"};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(QLatin1String(names[i]), this), i + 1, 0);
        grid->addWidget(m_school[i], i + 1, 1);
        grid->addWidget(m_yearFrom[i], i + 1, 2);
        grid->addWidget(m_yearTo[i], i + 1, 3);
        grid->addWidget(m_classLeft[i], i + 1, 4);
    }
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(5);
    return group(this, "FraSchools",
                 QStringLiteral("Details of last two schools attended (Recent First)"), grid);
}

QWidget* FrmAdmission::buildPhoto()
{
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("Image1"));
    m_photo->setFixedSize(130, 150);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setCursor(Qt::PointingHandCursor);
    m_photo->setToolTip(QStringLiteral("Click to choose the photograph"));
    m_photo->installEventFilter(this);
    return m_photo;
}

void FrmAdmission::buildPanels()
{
    m_guardianPanel = new QFrame(this);
    m_guardianPanel->setObjectName(QStringLiteral("FraGuardian"));
    m_guardianPanel->setFrameShape(QFrame::Panel);
    m_guardianPanel->setFrameShadow(QFrame::Raised);
    m_guardianPanel->setAutoFillBackground(true);
    m_guardianName = textBox(m_guardianPanel, "TxtGar");
    m_guardianAddress = textBox(m_guardianPanel, "TxtGarAdd", 100);
    auto* panel = new QGridLayout(m_guardianPanel);
    panel->addWidget(new QLabel(QStringLiteral("Guardians Name"), m_guardianPanel), 0, 0);
    panel->addWidget(m_guardianName, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Guardians Address"), m_guardianPanel), 1, 0);
    panel->addWidget(m_guardianAddress, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("***Press Esc To Cancel"), m_guardianPanel), 2, 1);
    m_guardianPanel->resize(420, 110);

    // Never opened: new students keep both names empty.
    m_hindiPanel = new QFrame(this);
    m_hindiPanel->setObjectName(QStringLiteral("FraHindi"));
    m_nameHindi = textBox(m_hindiPanel, "TxtShName");
    m_fatherNameHindi = textBox(m_hindiPanel, "TxtFhName");
    m_hindiPanel->hide();

    m_registrations = new QTreeWidget(this);
    m_registrations->setObjectName(QStringLiteral("LvwReg"));
    m_registrations->setHeaderLabels(
        {QStringLiteral("Reg No."), QStringLiteral("Name"), QStringLiteral("Father Name")});
    m_registrations->setRootIsDecorated(false);
    m_registrations->setAllColumnsShowFocus(true);
    for (int c = 0; c < 3; ++c)
        m_registrations->setColumnWidth(c, 133); // 2000 twips
    m_registrations->resize(3 * 133 + 24, 200);
    m_registrations->hide();
}

void FrmAdmission::orderTabs()
{
    const QList<QWidget*> order = {m_registration,
                                   m_session,
                                   m_joinDate,
                                   m_firstName,
                                   m_lastName,
                                   m_dob,
                                   m_sex,
                                   m_class,
                                   m_languages,
                                   m_religion,
                                   m_nationality,
                                   m_caste,
                                   m_livesWith,
                                   m_guardianName,
                                   m_guardianAddress,
                                   m_health,
                                   m_sports,
                                   m_house,
                                   m_fatherName,
                                   m_fatherOccupation,
                                   m_fatherPhone,
                                   m_motherName,
                                   m_motherOccupation,
                                   m_motherPhone,
                                   m_currAddress,
                                   m_currCity,
                                   m_currState,
                                   m_permAddress,
                                   m_permCity,
                                   m_permState,
                                   m_route,
                                   m_pickup,
                                   m_drop,
                                   m_school[0],
                                   m_yearFrom[0],
                                   m_yearTo[0],
                                   m_classLeft[0],
                                   m_school[1],
                                   m_yearFrom[1],
                                   m_yearTo[1],
                                   m_classLeft[1],
                                   m_save,
                                   m_exit};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FrmAdmission::wire()
{
    connect(m_session, &QComboBox::currentTextChanged, this, &FrmAdmission::sessionChanged);
    connect(m_livesWith, &QComboBox::activated, this, &FrmAdmission::livesWithChanged);
    connect(m_route, &QComboBox::currentTextChanged, this, &FrmAdmission::routeChanged);
    connect(m_pickup, &QComboBox::activated, this, [this] { stopChosen(m_pickup, m_drop); });
    connect(m_drop, &QComboBox::activated, this, [this] { stopChosen(m_drop, m_pickup); });
    connect(m_registrations, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { registrationChosen(item->text(0)); });
    connect(m_registrations, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { registrationChosen(item->text(0)); });
    connect(m_save, &QPushButton::clicked, this, &FrmAdmission::save);
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmAdmission::tablesChanged);
    for (QObject* watched :
         {static_cast<QObject*>(m_registration), static_cast<QObject*>(m_dob),
          static_cast<QObject*>(m_guardianAddress), static_cast<QObject*>(m_registrations)})
        watched->installEventFilter(this);
    auto* habits = ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                                   ScreenHabits::SelectOnEntry);
    habits->setEscPanel(m_guardianPanel);
}

void FrmAdmission::fillLists()
{
    {
        const QSignalBlocker quiet(m_session);
        FillSessions(m_session);
    }
    FillClassCombo(m_class);
    fillRoutes();
    fillHouses();
}

void FrmAdmission::fillRoutes()
{
    const QSignalBlocker quiet(m_route);
    m_route->clear();
    m_route->addItem(QString());
    Recordset routes = GetRecords(QStringLiteral("select route from route order by 1"));
    for (routes.moveFirst(); !routes.eof(); routes.moveNext())
        m_route->addItem(routes.value(0).toString());
}

void FrmAdmission::fillHouses()
{
    m_house->clear();
    Recordset houses = GetRecords(QStringLiteral("select house from house order by house"));
    for (houses.moveFirst(); !houses.eof(); houses.moveNext())
        m_house->addItem(houses.value(0).toString());
}

void FrmAdmission::newRecord()
{
    ClearForm(this);
    m_photo->clear();
    m_photo->setText(QStringLiteral("Photograph\nis not\navailable"));
    m_photoPath.clear();
    m_registration->setEnabled(true);
    m_languages->setText(QStringLiteral("HINDI"));
    m_religion->setCurrentIndex(0);
    m_nationality->setText(QStringLiteral("INDIAN"));
    m_permCity->setText(QStringLiteral("JAIPUR"));
    m_permState->setEditText(QStringLiteral("RAJASTHAN"));
    m_livesWith->setCurrentText(QStringLiteral("PARENTS"));
    m_status->setCurrentIndex(0);
    m_house->setCurrentIndex(m_house->count() > 0 ? 0 : -1);
    m_route->setCurrentIndex(0);
    for (int i = 0; i < 2; ++i)
        m_classLeft[i]->setEditText(QString());
    m_session->setCurrentText(globals().CurrentSession);
    sessionChanged();
    m_save->setEnabled(true);
    m_joinDate->setText(DateText::toScreen(QDate::currentDate()));
    m_enrolment->setEnabled(false);
    m_registration->setFocus();
}

void FrmAdmission::sessionChanged()
{
    const QString session = m_session->currentText();
    if (session.isEmpty())
        return;
    const auto next = Admissions::proposedEnrolNo(session);
    // A session whose numbers are used up shows none; the save says why.
    m_enrolment->setText(next ? *next : QString());
    fillRegistrations();
}

void FrmAdmission::fillRegistrations()
{
    m_registrations->clear();
    const auto open = Admissions::openRegistrations(m_session->currentText());
    if (!open) {
        showRefusal(this, open.refusal());
        return;
    }
    for (const Admissions::OpenRegistration& r : *open)
        new QTreeWidgetItem(m_registrations, {r.registrationNo, r.applicantName, r.fatherName});
}

void FrmAdmission::showRegistrations(bool show)
{
    if (!show) {
        m_registrations->hide();
        return;
    }
    const QPoint below = m_registration->mapTo(this, QPoint(0, m_registration->height()));
    m_registrations->move(below);
    m_registrations->raise();
    m_registrations->show();
}

void FrmAdmission::registrationChosen(const QString& registrationNo)
{
    m_registration->setText(registrationNo);
    showRegistrations(false);
    m_joinDate->setFocus();
}

void FrmAdmission::livesWithChanged()
{
    const int chosen = m_livesWith->currentIndex();
    if (chosen < 2) {
        m_guardianPanel->hide();
        return;
    }
    m_guardianPanel->move((width() - m_guardianPanel->width()) / 2,
                          (height() - m_guardianPanel->height()) / 2);
    m_guardianPanel->raise();
    m_guardianPanel->show();
    m_guardianName->setFocus();
}

void FrmAdmission::routeChanged()
{
    m_pickup->clear();
    m_drop->clear();
    const auto stops = Admissions::routeStops(m_route->currentText());
    if (!stops) {
        showRefusal(this, stops.refusal());
        return;
    }
    for (QComboBox* box : {m_pickup, m_drop}) {
        box->addItem(QString(), 0);
        for (const Admissions::Stop& s : *stops)
            box->addItem(s.name, s.stoppageNo);
        box->setCurrentIndex(0);
    }
}

void FrmAdmission::stopChosen(QComboBox* chosen, QComboBox* other)
{
    chosen->setToolTip(chosen->currentText());
    if (other->currentText().isEmpty()) {
        other->setCurrentIndex(chosen->currentIndex());
        other->setToolTip(other->currentText());
    }
}

void FrmAdmission::askPhoto()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Photograph"), QString(),
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    if (!path.isEmpty())
        choosePhoto(path);
}

void FrmAdmission::choosePhoto(const QString& path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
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

bool FrmAdmission::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_photo && type == QEvent::MouseButtonRelease) {
        askPhoto();
        return true;
    }
    if (watched == m_registration && type == QEvent::FocusIn)
        showRegistrations(true);
    // Down goes into the list, where Enter chooses.
    if (watched == m_registration && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
        m_registrations->topLevelItemCount() > 0) {
        m_registrations->setFocus();
        m_registrations->setCurrentItem(m_registrations->topLevelItem(0));
        return true;
    }
    if (watched == m_registration && type == QEvent::FocusOut && !m_registrations->hasFocus())
        showRegistrations(false);
    if (watched == m_registrations && type == QEvent::FocusOut && !m_registration->hasFocus())
        showRegistrations(false);
    if (watched == m_guardianAddress && type == QEvent::FocusOut)
        m_guardianPanel->hide();
    if (watched == m_dob && type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkBirthDateOnLeaving();
    }
    return QWidget::eventFilter(watched, event);
}

void FrmAdmission::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the work area has given the new window its focus.
    QTimer::singleShot(0, m_registration, [box = m_registration] { box->setFocus(); });
}

void FrmAdmission::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_registrations->isVisible())
        showRegistrations(true);
}

void FrmAdmission::checkBirthDateOnLeaving()
{
    if (m_checkingBirthDate || m_registration->text().isEmpty())
        return;
    const auto refused = Admissions::checkBirthDate(m_dob->displayText());
    if (!refused)
        return;
    m_checkingBirthDate = true;
    showRefusal(this, *refused);
    m_checkingBirthDate = false;
    QTimer::singleShot(0, m_dob, [dob = m_dob] { dob->setFocus(); });
}

Admissions::Form FrmAdmission::form() const
{
    Admissions::Form f;
    f.registrationNo = m_registration->text();
    f.session = m_session->currentText();
    f.joinDate = m_joinDate->displayText();
    f.firstName = m_firstName->text();
    f.lastName = m_lastName->text();
    f.dob = m_dob->displayText();
    f.classText = m_class->currentText();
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
    f.currAddress = m_currAddress->text();
    f.currCity = m_currCity->text();
    f.currState = m_currState->currentText();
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
    return f;
}

void FrmAdmission::save()
{
    m_guardianPanel->hide();
    for (QLineEdit* year : {m_yearFrom[0], m_yearTo[0], m_yearFrom[1], m_yearTo[1]}) {
        if (year->text().isEmpty())
            year->setText(QStringLiteral("0000"));
    }
    const Admissions::Form f = form();
    if (auto refused = Admissions::validate(f, globals().CurrentSession)) {
        showRefusal(this, *refused);
        return;
    }
    if (auto missing = Admissions::completeness(f)) {
        showRefusal(this, *missing);
        if (Msg::box(QStringLiteral("Do you want to store partial information"),
                     QStringLiteral("Partial Data Save"), Msg::Icon::Question,
                     Msg::Buttons::YesNo) != Msg::Answer::Yes)
            return;
    }
    const QString shown = m_enrolment->text();
    Result<QString> saved = [&] {
        WaitCursor busy;
        return Admissions::admit(f, globals().CurrentSession);
    }();
    if (!saved) {
        showRefusal(this, saved.refusal());
        return;
    }
    QString message = QStringLiteral("Record Saved");
    if (*saved != shown)
        message += QStringLiteral("\nThe student's enrolment number is %1.").arg(*saved);
    Msg::box(message);
    newRecord();
}

void FrmAdmission::tablesChanged(const QStringList& tables)
{
    const auto touches = [&](const char* table) { return tables.contains(QLatin1String(table)); };
    if (touches("classsection")) {
        const QString chosen = m_class->currentText();
        FillClassCombo(m_class);
        m_class->setCurrentIndex(m_class->findText(chosen));
    }
    if (touches("house")) {
        const QString chosen = m_house->currentText();
        fillHouses();
        m_house->setCurrentIndex(std::max(0, m_house->findText(chosen)));
    }
    if (touches("route") || touches("stoppagemaster")) {
        const QString chosen = m_route->currentText();
        fillRoutes();
        m_route->setCurrentIndex(std::max(0, m_route->findText(chosen)));
    }
    if (touches("registration") || touches("studentmaster"))
        sessionChanged();
}
