#pragma once

#include <QString>

#include "base/core/zglobal.h"

class ZBinder;
class ZDataPack;

// A layer's settings.
struct ZV_EXPORT st_ProgramLayerInfoStru
{
    bool enable = true;
    bool select = false;
    bool mute = false;
    bool lock = false;
    bool visible = true;
    QString guid;
    QString name;
    int height = 32;

    st_ProgramLayerInfoStru();

    void pack(ZDataPack &pack) const;
    // A missing key gives the new record's value, except "name", which reads as "layer".
    void unpack(const ZDataPack &pack);
    void bind(ZBinder &binder);

    bool operator==(const st_ProgramLayerInfoStru &other) const;
    bool operator!=(const st_ProgramLayerInfoStru &other) const { return !(*this == other); }
};
