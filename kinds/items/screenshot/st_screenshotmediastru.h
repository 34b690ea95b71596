#pragma once

#include <QRect>
#include <QString>

#include "model/media/st_mediainfostru.h"

// Settings of a screen-capture item: the record's name, the captured region of a screen, or the
// whole screen.
struct ZV_EXPORT st_ScreenShotMediaStru : public st_MediaInfoStru
{
    QRect captureRect{0, 0, 1920, 1080};
    int screenIndex = 0;
    bool fullScreen = true;

    // The base keys, then "screenIndex", "capatureRegion" (the region's text) and "fullScreen".
    void pack(ZDataPack &pack) const override;
    // Missing keys read as 0, an empty region and false.
    void unpack(const ZDataPack &pack) override;
    // "left,top,right,bottom" of a region.
    static QString regionText(const QRect &region);
    // The region of such a text; empty unless it has four comma parts.
    static QRect regionOf(const QString &text);
};
