/*
 * Fits teacher import into ImportScreen. The constructor supplies the file, headings, hint, the
 * table name teachers and count prompts, and adds a note to the options row. check() validates the
 * sheet through TeacherImport against today's date and keeps the returned rows. store() writes
 * those same rows with today's date again, so a check must come first.
 */
#include "masters/screens/FrmImportTeachers.h"

#include <QHBoxLayout>
#include <QLabel>

FrmImportTeachers::FrmImportTeachers(QWidget* parent)
    : ImportScreen(TeacherImport::kind(),
                   {QStringLiteral("FrmImportTeachers"),
                    QStringLiteral("teachers.xlsx"),
                    {QStringLiteral("Teacher Name"), QStringLiteral("Gender"),
                     QStringLiteral("Date of Birth"), QStringLiteral("Date of Join"),
                     QStringLiteral("Designation")},
                    QStringLiteral("Teacher Name, Gender, Date of Birth ..."),
                    {QStringLiteral("teachers")},
                    QStringLiteral("Add the %1 teacher(s) of the file?"),
                    QStringLiteral("%1 teacher(s) added.")},
                   parent)
{
    // The note sits in the options row ImportScreen provides, with a stretch after it so it stays
    // at the left.
    auto* note = new QLabel(QStringLiteral("Each teacher gets the next Unique Identification "
                                           "of his initials, as the Teachers' Details gives it."),
                            this);
    optionsRow()->addWidget(note);
    optionsRow()->addStretch();
}

Result<QList<ImportScreen::Shown>> FrmImportTeachers::check(const Sheet& sheet,
                                                            const SheetImport::Layout& layout,
                                                            const SheetImport::Progress& progress)
{
    // Cleared first, so a refused check leaves nothing stored from an earlier file.
    m_rows.clear();
    const auto rows = TeacherImport::check(sheet, layout, QDate::currentDate(), progress);
    if (!rows)
        return rows.refusal();
    m_rows = *rows;
    QList<Shown> shown;
    for (const TeacherImport::Row& r : m_rows) {
        const Teachers::Teacher& t = r.teacher;
        // The dates are shown as the text read from the sheet, not as parsed dates.
        shown << Shown{
            r.line, {t.name, t.gender, r.dobText, r.dojText, t.designation}, r.refusals, {}};
    }
    return shown;
}

Result<int> FrmImportTeachers::store(const QString& fileName, const SheetImport::Progress& progress)
{
    // Only the rows kept by the last successful check are written.
    return TeacherImport::store(m_rows, fileName, QDate::currentDate(), progress);
}
