#pragma once

#include "core/EditMode.h"
#include "fees/ExemptSchemes.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// Exemption schemes of a session: a name and the percentage of each head it waives. "&New "
// starts one with every head of the session; "&Edit" changes a scheme no student holds.
class FrmExemptScheme : public QWidget
{
    Q_OBJECT
public:
    explicit FrmExemptScheme(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nextPercent();
    void setMode(EditMode mode);
    void startNew();
    void startEdit();
    void sessionChosen();
    void fillSchemeList();
    void fillOverview();
    void showLines(const QList<ExemptSchemes::Line>& lines);
    void loadScheme(int schemeId);
    void save();
    void exitClicked();
    QList<ExemptSchemes::Line> typedLines() const;

    EditMode m_mode = EditMode::Browse;
    int m_schemeId = 0; // the scheme being edited
    QComboBox* m_session = nullptr;
    QLineEdit* m_name = nullptr;
    QListWidget* m_schemes = nullptr;
    QTableWidget* m_lines = nullptr;
    QTableWidget* m_overview = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
};
