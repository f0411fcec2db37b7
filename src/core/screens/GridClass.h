#pragma once

#include <QStringList>

class FlexGrid;
class Recordset;

// Fills a grid from a recordset under a row of headings.
class gridclass
{
public:
    // Row 0 holds the headings from column 1 on; column 0 is the fixed column.
    static void AddColumn(FlexGrid* grid, const QStringList& headings);
    // One row per record after the heading row; at least 50 rows in all.
    static void fillGrid(FlexGrid* grid, Recordset& rs);
};
