#include "exams/screens/FrmMarkSheet.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/ExamGrid.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{

const QColor Grey(0xE0, 0xE0, 0xE0);
// A grid wider than this prints on the landscape layout.
constexpr int PortraitColumns = 20;

QLabel* value(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(140);
    return label;
}

void notSelected()
{
    Msg::box(QStringLiteral("First Select a Valid Class and Student"),
             QStringLiteral("Class/Student not selected"), Msg::Icon::Critical);
}

} // namespace

FrmMarkSheet::FrmMarkSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMarkSheet"));
    setWindowTitle(QStringLiteral("Mark Sheet"));

    m_session = ExamChoices::combo(this, QStringLiteral("cmbsession"));
    m_class = ExamChoices::combo(this, QStringLiteral("cmbclass"));
    m_students = new FlexGrid(this);
    m_students->setObjectName(QStringLiteral("MSF1"));
    m_students->setCols(3);
    m_students->setColumnHidden(2, true);
    m_students->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_students->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sheet = new FlexGrid(this);
    m_sheet->setObjectName(QStringLiteral("MSF2"));
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_name = value(this, QStringLiteral("lblname"));
    m_name->setText(QStringLiteral("No Student Selected"));
    m_enrolno = value(this, QStringLiteral("lblenrolno"));
    m_father = value(this, QStringLiteral("lblfather"));
    m_className = value(this, QStringLiteral("lblclass"));
    m_percentage = value(this, QStringLiteral("LblPer"));
    m_rank = value(this, QStringLiteral("LbLrank"));
    m_grade = value(this, QStringLiteral("lblgrade"));
    m_supplementary = value(this, QStringLiteral("lblsup"));
    m_withoutResult = new QCheckBox(QStringLiteral("Print Without Final Result"), this);
    m_withoutResult->setObjectName(QStringLiteral("Check1"));
    auto* show = NamedButton(this, QStringLiteral("cmdshow"), QStringLiteral("Mark &Sheet"));
    auto* print = NamedButton(this, QStringLiteral("Cmdprint"), QStringLiteral("&Print Sheet"));
    auto* printClass =
        NamedButton(this, QStringLiteral("Command2"), QStringLiteral("&Print Class S&heet"));
    auto* exit = NamedButton(this, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));

    const auto label = [this](const char* text) {
        return new QLabel(QString::fromUtf8(text), this);
    };
    auto* choose = new QGridLayout;
    choose->addWidget(label("Session"), 0, 0);
    choose->addWidget(m_session, 0, 1);
    choose->addWidget(label(" Select Class"), 1, 0);
    choose->addWidget(m_class, 1, 1);
    choose->addWidget(label("Select Student"), 2, 0, 1, 2);
    choose->addWidget(m_students, 3, 0, 1, 2);
    choose->setRowStretch(3, 1);
    auto* result = new QGridLayout;
    const QList<std::pair<const char*, QLabel*>> shown{
        {"Name", m_name},       {"Enrol. No.", m_enrolno},        {"Father's Name", m_father},
        {"Class", m_className}, {"Percentage % ", m_percentage},  {"Rank ", m_rank},
        {"Grade", m_grade},     {"Supplimentry", m_supplementary}};
    for (int i = 0; i < shown.size(); ++i) {
        result->addWidget(label(shown[i].first), i / 2, (i % 2) * 2);
        result->addWidget(shown[i].second, i / 2, (i % 2) * 2 + 1);
    }
    result->setColumnStretch(1, 1);
    result->setColumnStretch(3, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(result);
    right->addWidget(m_sheet, 1);
    auto* swatch = new QLabel(this);
    swatch->setFixedSize(24, 14);
    swatch->setStyleSheet(QStringLiteral("background: #E0E0E0; border: 1px solid gray;"));
    SetTag(swatch, QStringLiteral("*"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(swatch);
    commands->addWidget(label("Not Included "));
    commands->addWidget(m_withoutResult);
    commands->addStretch();
    for (QPushButton* b : {show, print, printClass, exit})
        commands->addWidget(b);
    right->addLayout(commands);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choose, 1);
    layout->addLayout(right, 3);

    connect(m_session, &QComboBox::currentTextChanged, this, &FrmMarkSheet::classChosen);
    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmMarkSheet::classChosen);
    connect(show, &QPushButton::clicked, this, &FrmMarkSheet::showSheet);
    connect(print, &QPushButton::clicked, this, &FrmMarkSheet::printStudent);
    connect(printClass, &QPushButton::clicked, this, &FrmMarkSheet::printClass);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });

    PaintForm(this);
    setStyleSheet(QStringLiteral("FrmMarkSheet { background: #B6D1B6; }"));
    {
        const QSignalBlocker quiet(m_session);
        FillSessions(m_session);
        m_session->setCurrentText(globals().CurrentSession);
    }
    fillClasses();
    resize(1000, 640);
}

void FrmMarkSheet::fillClasses()
{
    ExamChoices::fill(this, m_class, ExamTests::classesWithSubjects());
    classChosen();
}

void FrmMarkSheet::classChosen()
{
    m_data.reset();
    m_ranks.clear();
    m_students->clearRows();
    m_students->setRows(1);
    m_sheet->clear();
    if (m_class->currentIndex() < 0)
        return;
    auto data = MarkSheet::load(m_session->currentText(), m_class->currentData().toInt());
    if (!data) {
        showRefusal(this, data.refusal());
        return;
    }
    m_data = std::move(*data);
    m_ranks = MarkSheet::ranks(*m_data);
    m_students->setTextMatrix(0, 0, QStringLiteral("Enrol. No."));
    m_students->setTextMatrix(0, 1, QStringLiteral("Name"));
    for (const MarkSheet::Student& s : m_data->students)
        m_students->addItem(s.enrolno + u'\t' + s.name + u'\t' + s.father);
    FitColumns(m_students);
    if (m_students->rows() > 1)
        m_students->setCurrentCell(1, 0);
}

std::optional<MarkSheet::Sheet> FrmMarkSheet::chosenSheet()
{
    const int row = m_students->currentRow();
    if (!m_data || row < 1 || row > m_data->students.size()) {
        notSelected();
        return std::nullopt;
    }
    const MarkSheet::Student& s = m_data->students[row - 1];
    return MarkSheet::compute(*m_data, s, m_ranks.value(s.enrolno));
}

void FrmMarkSheet::showSheet()
{
    const auto sheet = chosenSheet();
    if (!sheet)
        return;
    m_shown = sheet;
    m_name->setText(sheet->student.name);
    m_enrolno->setText(sheet->student.enrolno);
    m_father->setText(sheet->student.father);
    m_className->setText(sheet->className);
    m_percentage->setText(sheet->percentage);
    m_rank->setText(QString::number(sheet->rank));
    m_grade->setText(sheet->result.isEmpty() ? sheet->grade : sheet->result);
    m_supplementary->setText(sheet->supplementary);
    showGrid(*sheet);
}

void FrmMarkSheet::showGrid(const MarkSheet::Sheet& sheet)
{
    const QList<QStringList> rows = MarkSheet::printedRows(sheet);
    m_sheet->clear();
    m_sheet->setCols(int(sheet.columns.size()));
    m_sheet->setRows(int(rows.size()));
    m_sheet->setFixedRows(2);
    m_sheet->setFixedCols(2);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            m_sheet->setTextMatrix(r, c, rows[r][c]);
            if (r >= 2 && sheet.rows[r - 2].value(c).grey)
                m_sheet->setCellBackground(r, c, Grey);
        }
    }
    m_sheet->setColumnHidden(0, true);
    m_sheet->setColumnHidden(int(sheet.columns.size()) - 1, true); // the shortfall
    m_sheet->resizeColumnsToContents();
}

void FrmMarkSheet::printSheets(const QList<MarkSheet::Sheet>& sheets)
{
    if (const auto why = MarkSheet::writeWorkTables(sheets, m_withoutResult->isChecked())) {
        showRefusal(this, *why);
        return;
    }
    const bool wide = sheets.last().columns.size() > PortraitColumns;
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + (wide ? QStringLiteral("marksheet11.rpt")
                                                      : QStringLiteral("marksheet.rpt")));
    rep.setWindowTitle(QStringLiteral("MarksSheet"));
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setAction(CryRep::Action::Run);
}

void FrmMarkSheet::printStudent()
{
    if (!m_shown) {
        notSelected();
        return;
    }
    printSheets({*m_shown});
}

void FrmMarkSheet::printClass()
{
    if (!m_data || m_data->students.isEmpty()) {
        notSelected();
        return;
    }
    if (Msg::box(QStringLiteral("Print MarkSheet of Class"), QString(), Msg::Icon::None,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<MarkSheet::Sheet> sheets;
    for (const MarkSheet::Student& s : m_data->students)
        sheets << MarkSheet::compute(*m_data, s, m_ranks.value(s.enrolno));
    QApplication::restoreOverrideCursor();
    printSheets(sheets);
}
