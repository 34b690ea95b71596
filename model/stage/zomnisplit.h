#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include "base/core/zglobal.h"

// One output of an Omni device: a rectangle in display pixels and its name.
struct OmniRegion
{
    QRectF rect;
    QString name;
};

// How a display is cut into the outputs of an Omni device, and the EDID tests that find one.
namespace ZOmniSplit {

// The regions of the first rule that accepts the size (1920x1080 whole; 3840x1080 two halves;
// up to 1200 high four strips; higher four quadrants).
ZV_EXPORT QList<OmniRegion> splitRegions(const QSize &size);
// EDID tests on a display's block (bytes 113 to 125 carry an Omni output's monitor name).
// True when the block has 128 bytes or more and that text begins with "PSOmni" or "Omni".
ZV_EXPORT bool isOmniEdid(const unsigned char *edid, int length);
// The device name as the device spells it ("PSOmni_2": "PSOmni" and the two characters that
// follow), or "Omni"; empty for no Omni block.
ZV_EXPORT QString omniEdidName(const unsigned char *edid, int length);
// 0 for a plain Omni, the larger of (device digit - 1) and 1 for a PSOmni; -1 for no Omni block.
ZV_EXPORT int omniEdidIndex(const unsigned char *edid, int length);

} // namespace ZOmniSplit
