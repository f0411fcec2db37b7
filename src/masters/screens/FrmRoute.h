#pragma once

#include "core/EditMode.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Routes built from a starting point and the stoppages ticked in order of travel.
class FrmRoute : public QWidget
{
    Q_OBJECT
public:
    explicit FrmRoute(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeRouteFields();
    void makeDetail();
    void layOut(const QList<QPushButton*>& buttons);
    void wire(QPushButton* del, QPushButton* exit);
    void fillRoutes();
    void fillStoppages();
    void uncheckAll();
    void routeTyped(const QString& text);
    void routeChosen(int index);
    void startChosen(int index);
    void stopChecked(QTreeWidgetItem* item);
    void showRoute(int routeId);
    void setDetail(const QString& detail);
    void checkStops(const QString& detail);
    void clearForm();
    void save();
    void deleteRoute();
    void dataChanged(const QStringList& tables);

    QComboBox* m_route = nullptr;
    QComboBox* m_start = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_vehicle = nullptr;
    QLineEdit* m_driver = nullptr;
    QLineEdit* m_conductor = nullptr;
    QTreeWidget* m_stops = nullptr;
    QPlainTextEdit* m_detail = nullptr;
    QString m_detailText; // the stoppages joined by ","
    QPushButton* m_save = nullptr;
    bool m_loading = false;     // changes made by the screen itself, not by the user
    bool m_routeEdited = false; // a name typed since the last choice from the list
    bool m_popupShown = false;  // the list was opened since the last choice
    bool m_stopsEdited = false; // stoppages ticked since the route was shown
    EditMode m_mode = EditMode::Adding;
    std::optional<int> m_routeId; // the stored route shown, while editing it
};
