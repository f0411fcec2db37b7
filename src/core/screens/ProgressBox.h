#pragma once

#include "core/Progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// A progress bar with a count and a Cancel button for long work run on the screen's own thread
// (the connection belongs to it): "Dues of 3,120 of 5,000 students". Between steps it lets the
// windows paint; the rest of the program waits behind it.
class ProgressBox
{
public:
    // text holds %1 for the count done and %2 for the total.
    ProgressBox(QWidget* parent, const QString& title, const QString& text);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Hand this to the work; it lives as long as the box.
    Progress progress();

private:
    bool report(qint64 done, qint64 total);

    QPointer<QProgressDialog> m_dialog;
    QString m_text;
    QElapsedTimer m_sinceShown;
};
