/*
 * Edits a class's working days for three periods starting in July, and each student's attended
 * days for the same periods. Choosing a class loads the class days into three boxes and the
 * students into the grid. Save reads both back and stores them. m_edited tracks unsaved typing, so
 * data change notices reload the class only when nothing is pending. The grid is filled with its
 * signals blocked, so a load never counts as an edit.
 */
#include "attendance/screens/Frmclassmonthlyatten.h"
#include "core/Amount.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>

namespace
{

// The days a box holds: the number it starts with, never below 0.
int leadingNumber(const QString& text)
{
    // The clamp keeps the value inside the validator's range of 0 to 366; for example, 400 typed
    // into a grid cell, which has no validator, gives 366.
    return int(std::clamp<qint64>(Amount::leading(text), 0, 366));
}

QLineEdit* daysBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // The validator limits only these three boxes; grid cells accept any text, which is why every
    // value is read back through leadingNumber.
    box->setValidator(new QIntValidator(0, 366, box));
    box->setMaximumWidth(70);
    return box;
}

} // namespace

Frmclassmonthlyatten::Frmclassmonthlyatten(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmclassmonthlyatten"));
    setWindowTitle(QStringLiteral("Monthly Class Attendance"));
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("cmbClass"));
    m_sept = daysBox(this, QStringLiteral("TxtSept"));
    m_dec = daysBox(this, QStringLiteral("txtDec"));
    m_may = daysBox(this, QStringLiteral("txtMay"));
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("MSF1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Enrol No"), QStringLiteral("Name"), QStringLiteral("July To Sept"),
         QStringLiteral("July To Dec."), QStringLiteral("July To May")});
    m_grid->setColumnWidth(0, 150);
    m_grid->setColumnWidth(1, 200);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Class"), this));
    top->addWidget(m_class);
    top->addSpacing(16);
    const std::pair<QString, QLineEdit*> boxes[] = {{QStringLiteral("July to Sept."), m_sept},
                                                    {QStringLiteral("July to Dec"), m_dec},
                                                    {QStringLiteral("July to May"), m_may}};
    for (const auto& [caption, box] : boxes) {
        top->addWidget(new QLabel(caption, this));
        top->addWidget(box);
    }
    top->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(m_grid, 1);
    outer->addLayout(ButtonRow({saveButton, exit}));

    connect(m_class, &QComboBox::activated, this, &Frmclassmonthlyatten::classChosen);
    // Any change to a cell marks the sheet edited; classChosen blocks this signal while it builds
    // the rows.
    connect(m_grid, &QTableWidget::itemChanged, this, [this] { m_edited = true; });
    for (QLineEdit* box : {m_sept, m_dec, m_may})
        connect(box, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(&DataEvents::instance(), &DataEvents::changed, this,
            &Frmclassmonthlyatten::dataChanged);
    connect(saveButton, &QPushButton::clicked, this, &Frmclassmonthlyatten::save);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::SelectOnEntry);
    PaintForm(this);
    fillClasses();
    resize(760, 500);
}

void Frmclassmonthlyatten::fillClasses()
{
    const auto classes = TermAttendance::classes();
    if (!classes) {
        showRefusal(this, classes.refusal());
        return;
    }
    const QVariant chosen = m_class->currentData();
    m_class->clear();
    for (const auto& c : *classes)
        m_class->addItem(c.text, c.classid);
    // The class chosen before the refill is looked up again. If none was chosen the box is left
    // with no choice; if that class is gone, findData gives -1 with the same result.
    m_class->setCurrentIndex(chosen.isValid() ? m_class->findData(chosen) : -1);
}

void Frmclassmonthlyatten::dataChanged(const QStringList& tables)
{
    // Only changes to the class tables refill the class box; student and attendance changes reload
    // the grid below.
    if (tables.contains(QStringLiteral("classsection")) || tables.contains(QStringLiteral("class")))
        fillClasses();
    static const QStringList shown{QStringLiteral("studentmaster"), QStringLiteral("studentdetail"),
                                   QStringLiteral("classatn"), QStringLiteral("studentatn")};
    // Days being typed are kept until saved.
    if (!m_edited && m_class->currentIndex() >= 0 &&
        std::any_of(tables.begin(), tables.end(),
                    [](const QString& t) { return shown.contains(t); }))
        classChosen();
}

TermAttendance::Days Frmclassmonthlyatten::classDays() const
{
    return {leadingNumber(m_sept->text()), leadingNumber(m_dec->text()),
            leadingNumber(m_may->text())};
}

void Frmclassmonthlyatten::classChosen()
{
    // The grid and student list are cleared first, so a refused load leaves nothing of the
    // previous class on screen.
    m_grid->setRowCount(0);
    m_students.clear();
    const int classid = m_class->currentData().toInt();
    const auto terms =
        TermAttendance::load(classid, m_class->currentText(), globals().CurrentSession);
    if (!terms) {
        showRefusal(this, terms.refusal());
        return;
    }
    // Without a stored class row the three boxes keep whatever they already held.
    if (terms->hasClassRow) {
        m_sept->setText(QString::number(terms->days.sept));
        m_dec->setText(QString::number(terms->days.dec));
        m_may->setText(QString::number(terms->days.may));
    }
    m_students = terms->students;
    // The blocker holds until the end of the method, so no cell created below sets m_edited.
    const QSignalBlocker filling(m_grid);
    m_edited = false;
    m_grid->setRowCount(int(m_students.size()));
    for (int r = 0; r < m_students.size(); ++r) {
        const auto& s = m_students[r];
        const QString texts[] = {s.enrolno, s.name, QString::number(s.days.sept),
                                 QString::number(s.days.dec), QString::number(s.days.may)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Enrol number and name are fixed; only the three day columns take typing.
            if (c < 2)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            else
                item->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, c, item);
        }
    }
}

void Frmclassmonthlyatten::save()
{
    if (m_class->currentIndex() < 0)
        return;
    for (int r = 0; r < m_students.size(); ++r) {
        // Row r of the grid matches m_students[r], because classChosen built both from the same
        // list in the same order.
        m_students[r].days = {leadingNumber(m_grid->item(r, 2)->text()),
                              leadingNumber(m_grid->item(r, 3)->text()),
                              leadingNumber(m_grid->item(r, 4)->text())};
    }
    // save gives back a refusal on failure. On success the edit flag clears, so later data notices
    // may reload the class again.
    const auto why = TermAttendance::save(m_class->currentText(), classDays(), m_students);
    if (!why) {
        m_edited = false;
        return;
    }
    showRefusal(this, *why);
}
