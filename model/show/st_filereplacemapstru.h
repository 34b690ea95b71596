#pragma once

#include <QString>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class ZDataPack;

// One entry of a batch file replacement.
struct ZV_EXPORT st_FileReplaceMapStru
{
    QString fileID;
    QString newID;
    QString layerID;
    PointRect prRectStr{};

    void pack(ZDataPack &pack) const;
    // Missing keys give empty texts and an all-zero quadrilateral.
    void unpack(const ZDataPack &pack);
};
