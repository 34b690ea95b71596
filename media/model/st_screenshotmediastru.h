#pragma once

#include <QRect>

#include "st_mediainfostru.h"

// Settings of a screen-capture item: the record's name, the captured region of a screen, or the
// whole screen.
struct ZV_EXPORT st_ScreenShotMediaStru : public st_MediaInfoStru
{
    QRect captureRect{0, 0, 1920, 1080};
    int screenIndex = 0;
    bool fullScreen = true;

    // The base keys, then "captureRect", "screenIndex", "fullScreen".
    void pack(ZDataPack &pack) const override;
    // A missing key keeps the default.
    void unpack(const ZDataPack &pack) override;
};
