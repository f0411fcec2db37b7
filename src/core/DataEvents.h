#pragma once

#include <QObject>
#include <QStringList>

// Tells open screens that rows of some tables changed, so they reload their lists and the rows
// they show. Logic announces after its commit, never before: a rolled-back save says nothing.
class DataEvents : public QObject
{
    Q_OBJECT
public:
    static DataEvents& instance();
    static void announce(const QStringList& tables) { emit instance().changed(tables); }

signals:
    void changed(const QStringList& tables);
};
