#pragma once

#include <functional>

class QKeyEvent;
class QTableWidget;

// Typing into a grid's cells without an editor: the handler gets every key pressed on the grid
// with the current cell, and says whether it took the key (arrows and Tab it leaves alone).
using CellKeyHandler = std::function<bool(const QKeyEvent& key, int row, int col)>;
void OnCellKey(QTableWidget* grid, CellKeyHandler handler);

// Widens each shown column to its widest text (headings included) and lets the last one take
// the rest of the grid's width.
void FitColumns(QTableWidget* grid);
