#pragma once

#include "iunknown.h"

class IZorvaneEffectInstance;
class IZorvaneRenderObject;
struct MEMORY_IMAGE_INFO;
struct PLAY_PROPERTY;

// One layer of the composition: a source drawn into a destination render target. Every setter
// writes the pending copy, which the render thread takes over at its next frame; any thread.
// Results are S_OK unless stated.
class IZorvaneRenderItem : public IUnknown
{
public:
    // Source and destination with their quads; references follow the objects; a null quad
    // leaves that quad.
    virtual HRESULT SetMedia(IZorvaneRenderObject *source, const PointRect *sourceRect, IZorvaneRenderObject *destination,
                             const PointRect *destinationRect) = 0;
    // The current values (as of the last frame); no references added; each out may be null.
    virtual HRESULT GetRect(IZorvaneRenderObject **source, PointRect *sourceRect, IZorvaneRenderObject **destination,
                            PointRect *destinationRect) = 0;
    // Name shown in the engine's logs and status dumps.
    virtual HRESULT SetName(const char16_t *name) = 0;
    // Draws the engine's watermark picture over the item's destination.
    virtual HRESULT SetWaterMark(int32_t on) = 0;
    // Uses the source's alpha channel; off, the picture is drawn opaque.
    virtual HRESULT SetAlphaChannelEnabled(int32_t on) = 0;
    // Shows or hides the item; a hidden item is not drawn.
    virtual HRESULT SetVisible(int32_t visible) = 0;
    // Picture settings (clips, brightness, contrast, saturation, alpha); null is ignored.
    virtual HRESULT SetVideoProperty(const VIDEO_PROPERTY *property) = 0;
    // The pending value. E_POINTER for null.
    virtual HRESULT GetVideoProperty(VIDEO_PROPERTY *property) = 0;
    // The item's timing on its program (offset, cut, length, loop, end behaviour); null is ignored.
    virtual HRESULT SetPlayProperty(const PLAY_PROPERTY *property) = 0;
    // The pending value. E_POINTER for null.
    virtual HRESULT GetPlayProperty(PLAY_PROPERTY *property) = 0;
    // Keep the aspect ratio (ratio mode 1) or stretch (0); noBars: no bars are painted.
    virtual HRESULT SetRatioEnabled(int32_t enabled, int32_t noBars) = 0;
    // Aspect ratio kept in ratio mode 1 (0: the source's) and the colour of the bars.
    virtual HRESULT SetRatioInfo(float ratio, uint32_t color) = 0;
    // Expands video range 16-235 to full range 0-255.
    virtual HRESULT SetYCStretch(int32_t on) = 0;
    // Blends the item through its blend map (SetMergeMapImage).
    virtual HRESULT SetMergeEnable(int32_t on) = 0;
    // Blend map, 32-bit BGRA, copied at the call; null pixels remove the map at the next frame.
    // E_FAIL (nothing changed) for a size that is not positive or too large.
    virtual HRESULT SetMergeMapImage(const MEMORY_IMAGE_INFO *image) = 0;
    // Inverts the blend map's alpha.
    virtual HRESULT SetMergeReverse(int32_t on) = 0;
    // Colour key: pixels near the matte colour become transparent.
    virtual HRESULT SetMatteEnable(int32_t on) = 0;
    // The colour keyed out (ARGB).
    virtual HRESULT SetMatteColor(uint32_t color) = 0;
    // Distance from the matte colour that is still keyed out (0-1).
    virtual HRESULT SetMatteRange(float range) = 0;
    // Draws the editing frames (outlines, labels) of a canvas item; off for output.
    virtual HRESULT SetFrameRender(int32_t on) = 0;
    // Appended disabled; a listed effect stays as it is. E_FAIL for null.
    virtual HRESULT AddEffect(IZorvaneEffectInstance *effect) = 0;
    // E_FAIL for null; an unlisted effect changes nothing.
    virtual HRESULT RemoveEffect(IZorvaneEffectInstance *effect) = 0;
    // Moves (or inserts, enabled) the effect before position index; index <= 0 first, beyond
    // the end last. E_FAIL for null.
    virtual HRESULT SetEffectOrder(IZorvaneEffectInstance *effect, int32_t index) = 0;
    // E_FAIL for null; an unlisted effect changes nothing.
    virtual HRESULT SetEffectEnabled(IZorvaneEffectInstance *effect, int32_t enabled) = 0;
    // Tone-maps an HDR source with the engine's fixed HDR-to-SDR look.
    virtual HRESULT SetHdrToSdr(int32_t on) = 0;
    // Draws the source through its special-shaped map (SetSpecialShapedMapImage).
    virtual HRESULT SetSpecialShapedEnable(int32_t on) = 0;
    // Special-shaped map, two floats per pixel; as SetMergeMapImage.
    virtual HRESULT SetSpecialShapedMapImage(const MEMORY_IMAGE_INFO *image) = 0;
    // Warps the item through its warp table (SetDeforMapImage) into the warp rectangle.
    virtual HRESULT SetDeforEnable(int32_t on) = 0;
    // Warp table of 129 x 129 entries of two floats; other sizes answer E_FAIL (nothing changed).
    virtual HRESULT SetDeforMapImage(const MEMORY_IMAGE_INFO *image) = 0;
    // Destination quad of the warped picture; null is ignored.
    virtual HRESULT SetDeforMapDstRect(const PointRect *rect) = 0;
    // Mirrors the picture left to right.
    virtual HRESULT SetHorMirror(int32_t on) = 0;
    // Mirrors the picture top to bottom.
    virtual HRESULT SetVerMirror(int32_t on) = 0;
    // Stretches the clipped part of the source over the whole destination instead of leaving the clips empty.
    virtual HRESULT SetClipStretch(int32_t on) = 0;
    // 0 stretch, 1 keep the ratio, 2 native size.
    virtual HRESULT SetRatioMode(int32_t mode) = 0;
    // As SetRatioEnabled's noBars and SetRatioInfo together.
    virtual HRESULT SetRatio(int32_t noBars, float ratio, uint32_t color) = 0;
    // Replaces the picture by a solid colour (ARGB), keeping the blend and shape masks.
    virtual HRESULT SetForeColor(int32_t enabled, uint32_t color) = 0;
    // Lifts dark parts of the picture by the given colour (per-channel strength).
    virtual HRESULT SetDarkCompensate(int32_t enabled, uint32_t color) = 0;

protected:
    ~IZorvaneRenderItem() = default;
};
