#pragma once

#include <QWidget>

class QLabel;

// The picture behind the child screens: fills the main window's work area, never takes the
// focus or a click.
class FrmBkGround : public QWidget
{
    Q_OBJECT
public:
    explicit FrmBkGround(QWidget* workArea);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToWorkArea();

    QLabel* m_picture = nullptr;
    QLabel* m_loading = nullptr;
};
