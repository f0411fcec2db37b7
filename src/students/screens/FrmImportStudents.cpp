/*
 * Configures the shared import screen for student spreadsheets: its name, file, shown columns,
 * hint, watched tables, confirmation question and done message. It adds a session label and
 * defaults for a blank admission date and sex; changing either reruns the check. check runs
 * StudentImport::check with these options, keeps the rows, and turns them into shown lines. store
 * admits the rows kept by the last check with the options current at store time.
 */
#include "students/screens/FrmImportStudents.h"

#include "core/Globals.h"
#include "students/MaskedText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

FrmImportStudents::FrmImportStudents(QWidget* parent)
    : ImportScreen(StudentImport::kind(),
                   {QStringLiteral("FrmImportStudents"),
                    QStringLiteral("students.xlsx"),
                    {QStringLiteral("Enrolment No."), QStringLiteral("Name"),
                     QStringLiteral("Father's Name"), QStringLiteral("Class"),
                     QStringLiteral("Date of Birth")},
                    QStringLiteral("Name, Class, Date of Birth ..."),
                    {QStringLiteral("classsection"), QStringLiteral("route"),
                     QStringLiteral("stoppagemaster"), QStringLiteral("studentmaster")},
                    // The session is added when asked: the one in use then.
                    QStringLiteral("Admit the %1 student(s) of the file in the session %2?"),
                    QStringLiteral("%1 student(s) admitted.")},
                   parent)
{
    // Shows the session at construction, while options reads the current session each time it is
    // called.
    m_session = new QLabel(globals().CurrentSession, this);
    m_session->setObjectName(QStringLiteral("LblSession"));
    m_joinDate = new QLineEdit(this);
    m_joinDate->setObjectName(QStringLiteral("MskJDate"));
    m_joinDate->setInputMask(QStringLiteral("99/99/9999;_"));
    // Wide enough for the mask's text plus a margin of 12 pixels.
    m_joinDate->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("CmbSex"));
    // The empty first item means no default sex.
    m_sex->addItems({QString(), QStringLiteral("FEMALE"), QStringLiteral("MALE")});

    QHBoxLayout* blanks = optionsRow();
    blanks->addWidget(new QLabel(QStringLiteral("Session"), this));
    blanks->addWidget(m_session);
    blanks->addSpacing(16);
    blanks->addWidget(new QLabel(QStringLiteral("Where blank: Date of Admission"), this));
    blanks->addWidget(m_joinDate);
    blanks->addWidget(new QLabel(QStringLiteral("Sex"), this));
    blanks->addWidget(m_sex);
    blanks->addStretch();

    // Changing a default can change which rows are refused, so the sheet is checked again.
    connect(m_joinDate, &QLineEdit::editingFinished, this, &FrmImportStudents::recheck);
    connect(m_sex, &QComboBox::currentIndexChanged, this, &FrmImportStudents::recheck);
}

StudentImport::Options FrmImportStudents::options() const
{
    const QString date = m_joinDate->text();
    // A date box holding only its mask counts as no default date.
    return {globals().CurrentSession, isBlankMasked(date) ? QString() : date, m_sex->currentText()};
}

Result<QList<ImportScreen::Shown>> FrmImportStudents::check(const Sheet& sheet,
                                                            const SheetImport::Layout& layout,
                                                            const SheetImport::Progress& progress)
{
    // Cleared first so a refused check leaves no earlier rows for store to admit.
    m_rows.clear();
    const auto rows = StudentImport::check(sheet, layout, options(), progress);
    if (!rows)
        return rows.refusal();
    m_rows = *rows;
    QList<Shown> shown;
    for (const StudentImport::Row& r : m_rows) {
        const auto& f = r.form;
        shown << Shown{r.line,
                       {r.enrolNo, (f.firstName + u' ' + f.lastName).trimmed(), f.fatherName,
                        f.classText, f.dob},
                       r.refusals,
                       r.note};
    }
    return shown;
}

Result<int> FrmImportStudents::store(const QString& fileName, const SheetImport::Progress& progress)
{
    // Admits the rows of the last check as they were kept, with the options as they are now.
    return StudentImport::admit(m_rows, options(), fileName, progress);
}

QString FrmImportStudents::question(int count) const
{
    // The session in use now fills the remaining placeholder of the question the base class
    // builds.
    return ImportScreen::question(count).arg(options().session);
}
