#pragma once

#include <QObject>
#include <QStringList>

// Tells open screens that rows of some tables changed, so they reload their lists and the rows
// they show. Only the data layer announces, after the outermost commit: a rolled-back save says
// nothing.
class DataEvents : public QObject
{
    Q_OBJECT
public:
    static DataEvents& instance();

signals:
    void changed(const QStringList& tables);

private:
    friend class Transaction;
    static void announce(const QStringList& tables) { emit instance().changed(tables); }
};
