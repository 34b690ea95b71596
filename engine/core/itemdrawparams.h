#pragma once

#include <cstdint>

// The look of a render item handed to the renderer's textured draw with the technique "auto":
// filled by the composition from the item's current settings, read by the renderer, which
// chooses the shading from it.
struct ItemDrawParams
{
    float alpha = 1.0f;
    // -1 .. 1, 0 neutral
    float bright = 0.0f;
    float contrast = 0.0f;
    float saturation = 0.0f;
    float feather = 0.0f;
    float circleCorner = 0.0f;
    float leftClip = 0.0f;
    float rightClip = 0.0f;
    float upClip = 0.0f;
    float downClip = 0.0f;
    // Divisors of the four-point source coordinates (the size of the drawn texture)
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    // Use the picture's alpha channel
    int32_t fileAlpha = 1;
    // Video range 16-235 expanded to 0-255
    int32_t rangeExpansion = 0;
    int32_t noBars = 0;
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
    // HDR to SDR look
    int32_t presetLook = 0;
    int32_t horMirror = 0;
    int32_t verMirror = 0;
    int32_t clipStretch = 0;
    // The source quad of the draw lies in a texture of sourceWidth x sourceHeight
    int32_t fourPoint = 0;
    // 0 stretch, 1 keep the ratio with bars, 2 native size
    int32_t ratioMode = 0;
    int32_t darkCompensateOn = 0;
    uint32_t darkCompensateColor = 0;
};
