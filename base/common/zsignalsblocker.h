#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <initializer_list>

#include "base/core/zglobal.h"

// Blocks the signals of every object for its lifetime and unblocks all of them at its end,
// whatever their state was before. Objects destroyed meanwhile are skipped.
class ZV_EXPORT ZSignalsBlocker
{
public:
    ZSignalsBlocker(std::initializer_list<QObject *> objects);
    explicit ZSignalsBlocker(const QList<QObject *> &objects);
    ~ZSignalsBlocker();

    ZSignalsBlocker(const ZSignalsBlocker &) = delete;
    ZSignalsBlocker &operator=(const ZSignalsBlocker &) = delete;

private:
    QList<QPointer<QObject>> m_objects;
};
