#pragma once

#include "core/screens/ScreenRegistry.h"

#include <QWidget>

// A report selection screen that several menu items open, each for its kind of report: the
// screen open takes the kind of the item chosen last and loads itself again for it.
class ReportKindScreen : public QWidget, public RetargetableScreen
{
    Q_OBJECT
public:
    void retarget(const ScreenOpening& opening) override;
    QString reportKind() const { return m_kind; }

protected:
    ReportKindScreen(const QString& reportKind, QWidget* parent);

    // Shows the screen afresh for its kind.
    virtual void load() = 0;

private:
    QString m_kind;
};
