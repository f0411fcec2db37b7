#pragma once

#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// A control with the caption shown to its left; a wide control spans more grid columns (the
// captions' columns among them).
struct Field {
    QString caption;
    QWidget* control = nullptr;
    int span = 1;
};

// The captioned controls of a form in a grid, `perRow` to a row in the order given (a field
// too wide for what is left of a row starts the next): each caption (a label of `parent`) in
// its own column, each control's column stretching.
QGridLayout* FieldGrid(QWidget* parent, const QList<Field>& fields, int perRow);

// The caption FieldGrid put beside the control, for screens that hide the two together.
QLabel* CaptionOf(const QGridLayout* grid, const QWidget* control);

// An empty label that shows a value, with the objectName tests find it by.
QLabel* ValueLabel(QWidget* parent, const QString& name, int minimumWidth);

// A text box with the objectName tests find it by, taking at most `maxLength` characters
// (a QLineEdit's own limit when not given).
QLineEdit* TextBox(QWidget* parent, const QString& name, int maxLength = 32767);
