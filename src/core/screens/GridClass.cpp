/*
 * Sets up a FlexGrid's heading row and loads its rows from a Recordset: AddColumn sizes the
 * columns and writes the headings, then fillGrid replaces every row below the headings with one
 * line per record.
 */
#include "core/screens/GridClass.h"

#include "core/Recordset.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/Messages.h"

void gridclass::AddColumn(FlexGrid* grid, const QStringList& headings)
{
    grid->setCurrentCell(0, 0);
    // There is one column more than there are headings, because column 0 stays the fixed column;
    // three headings give four columns.
    grid->setCols(int(headings.size()) + 1);
    for (int k = 0; k < headings.size(); ++k) {
        grid->setColWidthTwips(k + 1, 1200);
        grid->setTextMatrix(0, k + 1, headings[k]);
        grid->setCellAlignment(0, k + 1, Qt::AlignHCenter | Qt::AlignTop);
    }
}

void gridclass::fillGrid(FlexGrid* grid, Recordset& rs)
{
    if (grid->cols() < rs.fieldCount()) {
        Msg::error(QStringLiteral("No of fields are more than grid columns"),
                   QStringLiteral("Error"));
        return;
    }
    grid->setRows(1);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QString line;
        for (int i = 0; i < rs.fieldCount(); ++i)
            line += u'\t' + rs.value(i).toString();
        grid->addItem(line);
    }
    if (grid->rows() < 50)
        grid->setRows(50);
}
