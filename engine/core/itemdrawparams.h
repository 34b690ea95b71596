#pragma once

#include "reelboxtypes.h"

#include <cstdint>

// The look of a render item handed to the renderer's textured draw with the technique "auto":
// filled by the composition from the item's current settings, read by the renderer, which
// chooses the shading from it.
struct ItemDrawParams
{
    VIDEO_PROPERTY videoProperty{1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Four-point mapping: the source quad inside the drawn texture and that texture's size
    // (a source that is not a rectangle, drawn from its bounding box); off otherwise.
    int32_t fourPoint = 0;
    PointRect sourceQuad{};
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    // Colour key
    int32_t matteEnabled = 0;
    uint32_t matteColor = 0xFF000000u;
    float matteRange = 0.0f;
    // Blend map
    int32_t coverEnabled = 0;
    int64_t coverTexture = 0;
    int32_t coverReversed = 0;
    // Solid colour in place of the picture
    int32_t foreColorEnabled = 0;
    uint32_t foreColor = 0xFFFF0000u;
    // Special-shaped mask
    int32_t mapEnabled = 0;
    int64_t mapTexture = 0;
    // Warp table of warpWidth x warpHeight pairs of floats (129 x 129), or none
    int32_t warpEnabled = 0;
    const float *warpTable = nullptr;
    int32_t warpWidth = 0;
    int32_t warpHeight = 0;
    int32_t hdrToSdr = 0;
    int32_t darkCompensate = 0;
    uint32_t darkCompColor = 0xFF000000u;
    // Use the picture's alpha channel
    int32_t alphaChannel = 1;
    // Video range 16-235 expanded to 0-255
    int32_t ycStretch = 1;
    // Ratio: mode 0 stretch, 1 keep with bars (unless noBars) in ratioColor, 2 native size
    int32_t ratioMode = 0;
    int32_t ratioNoBars = 0;
    float ratio = 0.0f;
    uint32_t ratioColor = 0xFF000000u;
    int32_t horMirror = 0;
    int32_t verMirror = 0;
    int32_t clipStretch = 0;
};
