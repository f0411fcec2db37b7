#pragma once

#include "reports/Glance.h"

#include <QDate>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// The school on one page for the principal: fees, the rolls, attendance and the days ahead.
// Each figure opens the report or screen it comes from, when the user may use it.
class FrmSchoolGlance : public QWidget
{
    Q_OBJECT
public:
    // A fixed day shows the school as it stood on it; by default, today.
    explicit FrmSchoolGlance(QWidget* parent = nullptr, const QDate& day = {});

    // Reads the figures again; a failed read is shown in place of them, and in a message box
    // when the user asked.
    void reload(bool asked = false);
    // The page of figures as one A4 page of a PDF file; false when the file cannot be written.
    bool printTo(const QString& path);
    // What was read last (empty before the first read or after a failed one).
    const std::optional<Glance::View>& shown() const { return m_view; }

    static constexpr int RereadMinutes = 5;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDate day() const;
    void print();
    void rebuild();
    void showSetup(const QList<Glance::SetupStep>& steps);
    void showFigures(const Glance::View& view);
    QWidget* panel(const QString& title, const QString& menuName, QWidget* content,
                   const QString& name);
    void open(const QString& menuName);
    bool allowed(const QString& menuName) const;

    QDate m_fixedDay;
    bool m_placed = false;
    std::optional<Glance::View> m_view;
    QLabel* m_heading = nullptr;
    QLabel* m_problem = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_print = nullptr;
    QTimer* m_timer = nullptr;
};
