#pragma once

#include "core/EditMode.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// "School Details": the school's name, address, contact and logo.
class FrmSchoolDtl : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSchoolDtl(QWidget* parent = nullptr);

    // Loads a picture file as the logo (the file dialog's choice); a file that is no picture
    // is ignored.
    bool chooseLogo(const QString& path);
    bool editing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void load();
    void editOrSave();
    void save();
    void exitScreen();
    bool showLogo(const QString& path);

    QList<QLineEdit*> m_fields; // name, add1, add2, city, state, phone, contact person
    QLabel* m_logo = nullptr;
    QLabel* m_noLogo = nullptr;
    QPushButton* m_edit = nullptr;
    EditMode m_mode = EditMode::Browse;
    QPushButton* m_exit = nullptr;
    QString m_logoPath;
};
