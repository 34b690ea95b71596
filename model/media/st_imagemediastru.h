#pragma once

#include "model/media/st_mediainfostru.h"

// Settings of a picture item: its optimisation switch and the size of the optimised copy. The
// copy itself is found by name in the picture's cache folder; no path of it is kept.
struct ZV_EXPORT st_ImageMediaStru : public st_MediaInfoStru
{
    static constexpr int DefaultOptWidth = 3840;
    static constexpr int DefaultOptHeight = 2160;

    bool bPictureOpt = false;
    int optWidth = DefaultOptWidth;
    int optHeight = DefaultOptHeight;

    // The base keys, then "bPictureOpt", "optWidth" and "optHeight" in this order.
    void pack(ZDataPack &pack) const override;
    // Missing keys give false, 3840 and 2160.
    void unpack(const ZDataPack &pack) override;
};
