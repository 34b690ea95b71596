#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <array>

#include "base/core/zglobal.h"

// One display output of this machine as the launcher's monitor container lists it (index 0 the
// first output). Only the fields the layout reads are kept.
struct ZV_EXPORT st_DisplayOutputStru
{
    std::array<quint8, 128> edid{};
    // Becomes the monitor record's "edid" text.
    QString deviceText;
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    // Non-zero: the output gets no bound port in the automatic layout.
    qint32 unbound = 0;
    // Non-zero: the desktop's primary screen.
    qint32 primary = 0;

    QRect desktopRect() const { return QRect(left, top, right - left, bottom - top); }
};
