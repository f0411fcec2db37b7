#pragma once

class FlexGrid;
class QComboBox;
class QGridLayout;
class QWidget;

// The session and class lists over the class's students, at the left of the report-card
// screens; the screen fills them.
struct StudentChooser {
    QComboBox* session = nullptr;
    QComboBox* cls = nullptr;
    FlexGrid* students = nullptr; // read-only, chosen by row
    QGridLayout* layout = nullptr;

    explicit StudentChooser(QWidget* screen);
};
