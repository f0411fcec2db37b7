/*
 * Builds the students' list screen: a class and section choice, a choice between the detailed list
 * and mailing labels addressed by father's or student's name, and a sort field with an order
 * button that only the detailed list uses. typeChosen keeps the label and sort controls enabled to
 * match the report type. toggleOrder flips m_ascending and the button caption. print turns the
 * choices into a StudentListReport::Choice and runs its printout.
 */
#include "reports/screens/FrmStuRep.h"

#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "reports/StudentListReport.h"
#include "reports/screens/ClassSectionChoice.h"
#include "reports/screens/ReportScreenParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// These strings are both the label combo's items and what print compares against, so the two stay
// in step only through these constants.
const QString FatherName = QStringLiteral("Father's Name");
const QString StudentName = QStringLiteral("Student's Name");

} // namespace

FrmStuRep::FrmStuRep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmStuRep"));
    setWindowTitle(QStringLiteral("Students' List"));

    auto* criteria = new QGroupBox(QStringLiteral("Criteria"), this);
    criteria->setObjectName(QStringLiteral("Frame1"));
    m_classes = new ClassSectionChoice(criteria);
    criteria->setLayout(FieldGrid(criteria,
                                  {{QStringLiteral("Class "), m_classes->classes()},
                                   {QStringLiteral("Section"), m_classes->sections()}},
                                  1));

    auto* type = new QGroupBox(QStringLiteral("Report Type"), this);
    type->setObjectName(QStringLiteral("Frame2"));
    m_detail = new QRadioButton(QStringLiteral("Detail Report"), type);
    m_detail->setObjectName(QStringLiteral("OptDtl"));
    m_labels = new QRadioButton(QStringLiteral("Mailing Labels"), type);
    m_labels->setObjectName(QStringLiteral("OptLabel"));
    m_labelBy = new QComboBox(type);
    m_labelBy->setObjectName(QStringLiteral("CmbLabel"));
    m_labelBy->addItems({FatherName, StudentName});
    auto* tg = new QGridLayout(type);
    tg->addWidget(m_detail, 0, 0, 1, 3);
    tg->addWidget(m_labels, 1, 0);
    tg->addWidget(new QLabel(QStringLiteral("By"), type), 1, 1);
    tg->addWidget(m_labelBy, 1, 2);
    tg->setColumnStretch(2, 1);

    m_sortFrame = new QGroupBox(QStringLiteral("Sort Information"), this);
    m_sortFrame->setObjectName(QStringLiteral("Frame3"));
    m_sortOn = new QComboBox(m_sortFrame);
    m_sortOn->setObjectName(QStringLiteral("CmbSort"));
    m_sortOn->addItems({QStringLiteral("Enrolment No."), QStringLiteral("Name")});
    m_order = NamedButton(m_sortFrame, QStringLiteral("CmdSort"), QStringLiteral("&Ascending"));
    auto* sg = new QGridLayout(m_sortFrame);
    sg->addWidget(new QLabel(QStringLiteral("Sorted on"), m_sortFrame), 0, 0);
    sg->addWidget(m_sortOn, 0, 1);
    sg->addWidget(m_order, 0, 2);
    sg->setColumnStretch(1, 1);

    ReportScreenParts::layOut(this, nullptr, {criteria, type, m_sortFrame}, [this] { print(); });

    // Only the detail button is connected, because checking Mailing Labels unchecks it in the same
    // group, so toggled fires for either choice.
    connect(m_detail, &QRadioButton::toggled, this, &FrmStuRep::typeChosen);
    connect(m_order, &QPushButton::clicked, this, &FrmStuRep::toggleOrder);
    PaintForm(this);
    m_classes->load(true);
    // Detail is checked first and typeChosen is then called directly, so the enabled states and
    // defaults are set even if no toggle signal is sent.
    m_detail->setChecked(true);
    typeChosen();
}

void FrmStuRep::typeChosen()
{
    const bool detail = m_detail->isChecked();
    m_labelBy->setEnabled(!detail);
    m_sortFrame->setEnabled(detail);
    // Each switch resets the choice on its side: the detailed list goes back to sorting by Name,
    // and labels go back to Father's Name.
    if (detail)
        m_sortOn->setCurrentText(QStringLiteral("Name"));
    else
        m_labelBy->setCurrentText(FatherName);
}

void FrmStuRep::toggleOrder()
{
    // m_ascending starts true, so the first press shows Descending; the caption always names the
    // order now in force.
    m_ascending = !m_ascending;
    m_order->setText(m_ascending ? QStringLiteral("&Ascending") : QStringLiteral("&Descending"));
}

void FrmStuRep::print()
{
    using StudentListReport::Type;
    StudentListReport::Choice choice;
    // Any label choice other than Student's Name gives father's labels. The sort text and order
    // are passed whatever the type.
    choice.type = m_detail->isChecked()                     ? Type::Detail
                  : m_labelBy->currentText() == StudentName ? Type::StudentLabels
                                                            : Type::FatherLabels;
    choice.cls = m_classes->cls();
    choice.section = m_classes->section();
    choice.sortOn = m_sortOn->currentText();
    choice.ascending = m_ascending;
    ReportScreenParts::run(StudentListReport::printout(choice));
}
