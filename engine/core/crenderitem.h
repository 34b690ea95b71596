#pragma once

#include "cunknownimpl.h"
#include "ccriticaldata.h"
#include "izorvanerenderitem.h"
#include "engine/playback/playbacktypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CRenderItem;
class IVideoRender;
class IZorvaneEffectInstance;
class IZorvaneRenderObject;

// The item's settings, held twice: pending (setters) and current (render thread).
struct RenderItemProperties
{
    std::u16string name;
    int32_t visible = 1;
    int32_t waterMark = 0;
    int32_t alphaChannel = 1;
    int32_t ycStretch = 1;
    int32_t ratioEnabled = 0;
    int32_t ratioNoBars = 0;
    float ratio = 0.0f;
    uint32_t ratioColor = 0xFF000000u;
    int32_t matteEnabled = 0;
    uint32_t matteColor = 0xFF000000u;
    float matteRange = 0.0f;
    VIDEO_PROPERTY videoProperty{1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t reserved = -1;
    PLAY_PROPERTY playProperty{};
    IZorvaneRenderObject *source = nullptr;
    PointRect sourceRect{};
    IZorvaneRenderObject *destination = nullptr;
    PointRect destinationRect{};
    CRenderItem *owner = nullptr;
    int32_t coverEnabled = 0;
    int32_t coverReversed = 0;
    int32_t mapEnabled = 0;
    int32_t warpEnabled = 0;
    PointRect warpRect{};
    int32_t frameRender = 1;
    int32_t hdrToSdr = 0;
    int32_t horMirror = 0;
    int32_t verMirror = 0;
    int32_t clipStretch = 0;
    int32_t ratioMode = 0;
    int32_t foreColorEnabled = 0;
    uint32_t foreColor = 0xFFFF0000u;
    int32_t darkCompensate = 0;
    uint32_t darkCompColor = 0xFF000000u;

    bool operator==(const RenderItemProperties &o) const;
    bool operator!=(const RenderItemProperties &o) const { return !(*this == o); }
};

// One entry of an item's effect chain.
struct RenderItemEffect
{
    int32_t enabled;
    IZorvaneEffectInstance *effect;
};

// One layer of the composition. Setters write the pending copy under the guard; the render
// thread takes it over with ApplyPending at the start of its next frame.
class CRenderItem : public CUnknownImpl<IZorvaneRenderItem>, public CCriticalData
{
public:
    explicit CRenderItem(std::shared_ptr<IVideoRender> renderer = {});
    ~CRenderItem() override;

    HRESULT SetMedia(IZorvaneRenderObject *source, const PointRect *sourceRect, IZorvaneRenderObject *destination,
                     const PointRect *destinationRect) override;
    HRESULT GetRect(IZorvaneRenderObject **source, PointRect *sourceRect, IZorvaneRenderObject **destination,
                    PointRect *destinationRect) override;
    HRESULT SetName(const char16_t *name) override;
    HRESULT SetWaterMark(int32_t on) override;
    HRESULT SetAlphaChannelEnabled(int32_t on) override;
    HRESULT SetVisible(int32_t visible) override;
    HRESULT SetVideoProperty(const VIDEO_PROPERTY *property) override;
    HRESULT GetVideoProperty(VIDEO_PROPERTY *property) override;
    HRESULT SetPlayProperty(const PLAY_PROPERTY *property) override;
    HRESULT GetPlayProperty(PLAY_PROPERTY *property) override;
    HRESULT SetRatioEnabled(int32_t enabled, int32_t noBars) override;
    HRESULT SetRatioInfo(float ratio, uint32_t color) override;
    HRESULT SetYCStretch(int32_t on) override;
    HRESULT SetMergeEnable(int32_t on) override;
    HRESULT SetMergeMapImage(const MEMORY_IMAGE_INFO *image) override;
    HRESULT SetMergeReverse(int32_t on) override;
    HRESULT SetMatteEnable(int32_t on) override;
    HRESULT SetMatteColor(uint32_t color) override;
    HRESULT SetMatteRange(float range) override;
    HRESULT SetFrameRender(int32_t on) override;
    HRESULT AddEffect(IZorvaneEffectInstance *effect) override;
    HRESULT RemoveEffect(IZorvaneEffectInstance *effect) override;
    HRESULT SetEffectOrder(IZorvaneEffectInstance *effect, int32_t index) override;
    HRESULT SetEffectEnabled(IZorvaneEffectInstance *effect, int32_t enabled) override;
    HRESULT SetHdrToSdr(int32_t on) override;
    HRESULT SetSpecialShapedEnable(int32_t on) override;
    HRESULT SetSpecialShapedMapImage(const MEMORY_IMAGE_INFO *image) override;
    HRESULT SetDeforEnable(int32_t on) override;
    HRESULT SetDeforMapImage(const MEMORY_IMAGE_INFO *image) override;
    HRESULT SetDeforMapDstRect(const PointRect *rect) override;
    HRESULT SetHorMirror(int32_t on) override;
    HRESULT SetVerMirror(int32_t on) override;
    HRESULT SetClipStretch(int32_t on) override;
    HRESULT SetRatioMode(int32_t mode) override;
    HRESULT SetRatio(int32_t noBars, float ratio, uint32_t color) override;
    HRESULT SetForeColor(int32_t enabled, uint32_t color) override;
    HRESULT SetDarkCompensate(int32_t enabled, uint32_t color) override;

    // Render thread: takes over the pending settings, effects and map pictures; true when
    // anything changed.
    bool ApplyPending() override;
    const RenderItemProperties &current() const { return m_current; }
    const std::vector<RenderItemEffect> &CurrentEffects() const { return m_currentEffects; }
    int64_t CoverTexture() const { return m_coverTexture; }
    int64_t MapTexture() const { return m_mapTexture; }
    // The warp table (pairs of floats) or null, and its size in entries.
    const float *WarpTable(int32_t *width, int32_t *height) const;
    // The two stage textures of the effect chain (i = 0 or 1) and the one written last.
    int64_t EffectTexture(int i) const { return m_effectTexture[i & 1]; }
    void SetEffectTexture(int i, int64_t handle) { m_effectTexture[i & 1] = handle; }
    void EffectTextureSize(int i, int32_t *width, int32_t *height) const;
    void SetEffectTextureSize(int i, int32_t width, int32_t height);
    int32_t EffectTextureIndex() const { return m_effectIndex; }
    void SetEffectTextureIndex(int32_t index) { m_effectIndex = index & 1; }
    // Render thread: drops the compiled effects and frees the stage textures (device reset, close).
    void ReleaseEffectResources();

    // Whether the host's render notification is asked for this item (on by default).
    void setRenderNotify(bool on) { m_renderNotify = on; }
    bool renderNotify() const { return m_renderNotify.load(); }
    // Marks, any thread.
    void SetAttached(bool attached) { m_attached = attached; }
    bool IsAttached() const { return m_attached.load(); }
    void SetBusy(bool busy) { m_busy = busy; }
    bool IsBusy() const { return m_busy.load(); }
    void setNotifying(bool notifying) { m_notifying = notifying; }
    bool isNotifying() const { return m_notifying.load(); }

private:
    template <class F>
    HRESULT write(const char *trace, F change);
    HRESULT setMapImage(const char *trace, const MEMORY_IMAGE_INFO *image, int which);
    static void swapReference(IZorvaneRenderObject *&slot, IZorvaneRenderObject *object);
    static void releaseEffects(std::vector<RenderItemEffect> &effects);
    bool applyMaps();

    std::shared_ptr<IVideoRender> m_renderer;
    RenderItemProperties m_pending;
    RenderItemProperties m_current;
    // Guards the current copy against readers off the render thread (GetRect)
    std::mutex m_currentLock;

    std::vector<RenderItemEffect> m_pendingEffects;
    std::vector<RenderItemEffect> m_currentEffects;
    bool m_effectsChanged = false;

    // Map pictures: 0 cover (BGRA), 1 special-shaped map (two floats per pixel), 2 warp table
    struct MapImage
    {
        std::vector<uint8_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        bool present = false;
        bool dirty = false;
    };
    MapImage m_images[3];
    int64_t m_coverTexture = 0;
    int32_t m_coverSize[2] = {0, 0};
    int64_t m_mapTexture = 0;
    int32_t m_mapSize[2] = {0, 0};
    std::vector<float> m_warpTable;
    int32_t m_warpSize[2] = {0, 0};

    int64_t m_effectTexture[2] = {0, 0};
    int32_t m_effectSize[2][2] = {{0, 0}, {0, 0}};
    int32_t m_effectIndex = 0;

    std::atomic<bool> m_renderNotify{true};
    std::atomic<bool> m_attached{true};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_notifying{false};
};
