#pragma once

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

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

    // The own keys, in their order after the base keys
    static constexpr auto fields()
    {
        using R = st_OfficeMediaStru;
        using namespace ZRecordFields;
        return list(flag("autoPlay", &R::autoPlay), integer("timeInterval", &R::timeInterval),
                    flag("inverted", &R::inverted), integer("forward", &R::forward));
    }

    // The media record's keys, then the own keys
    void pack(ZDataPack &pack) const override;
    // A missing own key gives false or 0.
    void unpack(const ZDataPack &pack) override;
};
