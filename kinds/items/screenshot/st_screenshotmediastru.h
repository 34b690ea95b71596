#pragma once

#include <QRect>
#include <QString>

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

// Settings of a screen-capture item: the record's name, the captured region of a screen, or the
// whole screen.
struct ZV_EXPORT st_ScreenShotMediaStru : public st_MediaInfoStru
{
    QRect captureRect{0, 0, 1920, 1080};
    int screenIndex = 0;
    bool fullScreen = true;

    // The own keys, in their order after the base keys: the region as its text
    static constexpr auto fields()
    {
        using R = st_ScreenShotMediaStru;
        using namespace ZRecordFields;
        return list(integer("screenIndex", &R::screenIndex),
                    via<&R::regionValue, &R::regionIn>("capatureRegion", &R::captureRect),
                    flag("fullScreen", &R::fullScreen));
    }

    // The base keys, then the own keys
    void pack(ZDataPack &pack) const override;
    // Missing keys read as 0, an empty region and false.
    void unpack(const ZDataPack &pack) override;
    // "left,top,right,bottom" of a region.
    static QString regionText(const QRect &region);
    // The region of such a text; empty unless it has four comma parts.
    static QRect regionOf(const QString &text);
    static QVariant regionValue(const QRect &region);
    // The region at the key; packs written before the region became its text held it as a
    // rectangle under "captureRect"
    static QRect regionIn(const ZDataPack &pack, const QString &key);
};
