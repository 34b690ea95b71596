#pragma once

#include <cstdint>

// The look of one picture as the engine hands it to DrawTexture with technique "auto": what the
// renderer reads of a render item, in this order.
struct RenderLook
{
    float alpha = 1.0f;
    // -1 .. 1, 0 neutral
    float bright = 0.0f;
    float contrast = 0.0f;
    float saturation = 0.0f;
    // Feather width as a fraction of the picture
    float feather = 0.0f;
    // Rounded-corner size, 0 none
    float circleCorner = 0.0f;
    // Margins in content pixels
    float leftClip = 0.0f;
    float rightClip = 0.0f;
    float upClip = 0.0f;
    float downClip = 0.0f;
    // Divisors of the four-point source coordinates
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t fileAlpha = 1;
    int32_t rangeExpansion = 0;
    int32_t noBars = 0;
    // Width / height the picture keeps in ratio mode 1
    float aspect = 0.0f;
    uint32_t barColor = 0xFF000000u;
    int32_t matteOn = 0;
    uint32_t matteColor = 0;
    float matteRange = 0.0f;
    int32_t coverOn = 0;
    int32_t coverReverse = 0;
    int64_t coverTexture = 0;
    int32_t foreColorOn = 0;
    uint32_t foreColor = 0;
    int32_t mapOn = 0;
    int64_t mapTexture = 0;
    int32_t deformationOn = 0;
    // 129 x 129 points, row by row, each (u, v)
    const float *deformationGrid = nullptr;
    // HDR to SDR: bright 0.08, contrast 0.5, saturation 0.6 replace the item's values
    int32_t presetLook = 0;
    int32_t horMirror = 0;
    int32_t verMirror = 0;
    int32_t clipStretch = 0;
    int32_t fourPoint = 0;
    // 0 none, 1 keep aspect with bars, 2 native size
    int32_t ratioMode = 0;
    int32_t darkCompensateOn = 0;
    uint32_t darkCompensateColor = 0;
};
