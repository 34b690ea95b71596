#pragma once

#include <QMap>
#include <QReadWriteLock>
#include <QVector>
#include <QtGlobal>

#include "zglobal.h"

// The key-frame curves of a program file's time effects: per timeline effect id, one line per
// attribute, each a list of (time, value) key points. Values between key points are linear.
class ZV_EXPORT ZTimeEffect
{
public:
    struct KeyPoint
    {
        qint64 time = 0;
        double value = 0;
    };
    using Line = QVector<KeyPoint>;

    // The lines of a timeline effect id, in attribute order (key points in any order).
    void setLines(int id, const QVector<Line> &lines);
    // One value per line at the time (held before the first and after the last key point); the
    // registered defaults of the id when it has no lines. Any thread.
    QVector<double> valuesAt(int id, qint64 time) const;

    // Default values of a timeline effect id, used while a time effect has no lines for it.
    static void registerDefaults(int id, const QVector<double> &values);
    static QVector<double> defaults(int id);

private:
    QMap<int, QVector<Line>> m_lines;
    mutable QReadWriteLock m_lock;
};
