#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

// Scrolling text media.
struct ZV_EXPORT st_SubtitleMediaStru : public st_MediaInfoStru
{
    QString text;
    QFont font;
    QColor frontColor = QColor(255, 255, 255, 255);
    QColor bkColor = QColor(0, 0, 0, 0);
    int align = 1;
    int valign = 128;
    int displayMode = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    bool fold = false;
    int foldSize = 8192;
    int scrollSpeed = 1;
    int scrollDirection = 0;
    int scrollSpace = 0;

    st_SubtitleMediaStru();

    // The own keys, in their order after the base keys; a missing one gives a new record's value
    static constexpr auto fields()
    {
        using R = st_SubtitleMediaStru;
        using namespace ZRecordFields;
        return list(orNew(field("text", &R::text)), orNew(packFont("font", &R::font)),
                    orNew(packColor("frontColor", &R::frontColor)), orNew(packColor("bkColor", &R::bkColor)),
                    orNew(field("align", &R::align)), orNew(field("valign", &R::valign)),
                    orNew(field("displayMode", &R::displayMode)), orNew(field("fold", &R::fold)),
                    orNew(field("areaWidth", &R::areaWidth)), orNew(field("areaHeight", &R::areaHeight)),
                    orNew(field("foldSize", &R::foldSize)), orNew(field("scrollSpeed", &R::scrollSpeed)),
                    orNew(field("scrollDirection", &R::scrollDirection)), orNew(field("scrollSpace", &R::scrollSpace)));
    }

    // The base keys, then the own keys
    void pack(ZDataPack &pack) const override;
    void unpack(const ZDataPack &pack) override;
};
