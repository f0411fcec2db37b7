#pragma once

#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;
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
    void fillRoutes();
    void fillStoppages();
    void uncheckAll();
    void routeTyped(const QString& text);
    void routeChosen(int index);
    void startChosen(int index);
    void stopChecked(QTreeWidgetItem* item);
    std::optional<int> chosenRouteId() const;
    void save();
    void deleteRoute();

    QComboBox* m_route = nullptr;
    QComboBox* m_start = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_vehicle = nullptr;
    QLineEdit* m_driver = nullptr;
    QLineEdit* m_conductor = nullptr;
    QTreeWidget* m_stops = nullptr;
    QLineEdit* m_detail = nullptr;
    QPushButton* m_save = nullptr;
    bool m_loading = false; // changes made by the screen itself, not by the user
    bool m_routeEdited = false;
};
