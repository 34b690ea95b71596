#pragma once

#include "model/media/st_mediainfostru.h"

// The settings record of the PowerPoint, Word, PDF and Excel items.
struct ZV_EXPORT st_OfficeMediaStru : public st_MediaInfoStru
{
    bool autoPlay = false;
    // Milliseconds between automatic page turns.
    int timeInterval = 10000;
    bool inverted = false;
    // Play state of a slide show; not packed.
    bool playing = true;
    // Page offset of the program files that follow the document.
    int forward = 1;

    // The media record's keys, then "autoPlay", "timeInterval", "inverted", "forward".
    void pack(ZDataPack &pack) const override;
    // A missing key gives false or 0.
    void unpack(const ZDataPack &pack) override;
};
