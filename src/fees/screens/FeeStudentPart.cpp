/*
 * Creates the fee counter's head controls into one Controls bundle, then sets them in a five-row,
 * four-column grid of caption and field pairs. The constructor must create the controls before
 * laying them out, because the row helpers and the grid read the bundle's pointers. The part
 * connects and fills nothing itself: whoever calls controls() does that.
 */
#include "fees/screens/FeeStudentPart.h"

#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FeeStudentPart::FeeStudentPart(QWidget* parent) : QWidget(parent)
{
    createControls();
    layOut();
}

void FeeStudentPart::createControls()
{
    m_c.session = FeeWidgets::sessionList(this, QStringLiteral("CmbYear"));
    m_c.enrol = Named<QComboBox>(this, QStringLiteral("CmbEnrol"));
    // The number can be typed or picked, but typed text is never added to the list, so the list
    // holds only entries the screen puts in.
    m_c.enrol->setEditable(true);
    m_c.enrol->setInsertPolicy(QComboBox::NoInsert);
    m_c.enrol->setMinimumContentsLength(16);
    m_c.search = NamedButton(this, QStringLiteral("Command1"), QStringLiteral("***"));
    m_c.search->setToolTip(QStringLiteral("Find a student by name"));
    m_c.search->setFixedWidth(40);
    m_c.receiptNo = Named<QLineEdit>(this, QStringLiteral("txtRecptNo"));
    // The receipt number box is disabled here; only code working the controls can enable it.
    m_c.receiptNo->setEnabled(false);
    // Room for a receipt number of six digits beside the year.
    m_c.receiptNo->setMinimumWidth(m_c.receiptNo->fontMetrics().horizontalAdvance(u'0') * 8 + 16);
    // The box grows by at most 40 pixels beyond its minimum, so in a wide window it stays near the
    // width of its number.
    m_c.receiptNo->setMaximumWidth(m_c.receiptNo->minimumWidth() + 40);
    m_c.year = Named<QComboBox>(this, QStringLiteral("CmbFinYear"));
    m_c.year->setToolTip(QStringLiteral("Financial year of the receipt"));
    m_c.installment = Named<QComboBox>(this, QStringLiteral("CmbInstalment"));
    m_c.receiptDate = FeeWidgets::dateBox(this, QStringLiteral("Receiptdt"));
    m_c.dueDate = FeeWidgets::dateBox(this, QStringLiteral("DueDt"));
    m_c.name = ReadOnlyBox(this, QStringLiteral("TxtName"));
    m_c.father = ReadOnlyBox(this, QStringLiteral("TxtFather"));
    m_c.classSection = ReadOnlyBox(this, QStringLiteral("TxtClass"));
}

// The enrolment box takes all the row's spare width, with the fixed 40-pixel search button at its
// right.
QLayout* FeeStudentPart::enrolRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(m_c.enrol, 1);
    row->addWidget(m_c.search);
    return row;
}

QLayout* FeeStudentPart::receiptRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(m_c.receiptNo);
    row->addWidget(new QLabel(QStringLiteral("Year"), this));
    row->addWidget(m_c.year);
    // The stretch keeps the receipt box and the year list at their own widths, pushed to the left
    // of their cell.
    row->addStretch();
    return row;
}

void FeeStudentPart::layOut()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto label = [this](const char* text) {
        return new QLabel(QString::fromLatin1(text), this);
    };
    grid->addWidget(label("Session"), 0, 0);
    grid->addWidget(m_c.session, 0, 1);
    grid->addWidget(label("Receipt No."), 0, 2);
    grid->addLayout(receiptRow(), 0, 3);
    grid->addWidget(label("Enrolment No."), 1, 0);
    grid->addLayout(enrolRow(), 1, 1);
    grid->addWidget(label("Installment"), 1, 2);
    grid->addWidget(m_c.installment, 1, 3);
    grid->addWidget(label("Receipt Date"), 2, 0);
    grid->addWidget(m_c.receiptDate, 2, 1);
    grid->addWidget(label("Due Date"), 2, 2);
    grid->addWidget(m_c.dueDate, 2, 3);
    grid->addWidget(label("Name"), 3, 0);
    // The name spans the three columns right of its caption, since it has no partner field on its
    // row.
    grid->addWidget(m_c.name, 3, 1, 1, 3);
    grid->addWidget(label("Father's Name"), 4, 0);
    grid->addWidget(m_c.father, 4, 1);
    grid->addWidget(label("Class"), 4, 2);
    grid->addWidget(m_c.classSection, 4, 3);
    // Only the field columns 1 and 3 stretch, so the captions in columns 0 and 2 keep their
    // natural widths.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}
