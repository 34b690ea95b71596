#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "model/media/st_mediainfostru.h"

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

    void pack(ZDataPack &pack) const override;
    void unpack(const ZDataPack &pack) override;
};
