#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One cell of a spreadsheet, typed as a spreadsheet knows it.
struct SheetCell {
    enum class Kind { Empty, Text, Number, Date };

    Kind kind = Kind::Empty;
    QString text;      // Text
    double number = 0; // Number
    int decimals = -1; // Number: digits shown after the point; -1 as the number comes
    QDate date;        // Date
    bool bold = false;

    static SheetCell ofText(const QString& text);
    static SheetCell ofNumber(double number, int decimals = -1);
    static SheetCell ofDate(const QDate& date);

    bool isEmpty() const { return kind == Kind::Empty || (kind == Kind::Text && text.isEmpty()); }
    // As a plain text file writes it: 1234.50, 25/12/2026.
    QString plainText() const;
};

// A table of cells, row by row; rows may be of different lengths.
struct Sheet {
    QString name; // the worksheet's name
    QList<QList<SheetCell>> rows;
    int formulas = 0; // cells read that hold a formula; the value it last showed is read

    int columnCount() const;
    // The cell, or an empty one outside the rows read.
    SheetCell cell(int row, int column) const;
};
