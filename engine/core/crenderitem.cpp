#include "crenderitem.h"

#include "ccallrecord.h"
#include "ceffectinstance.h"
#include "cenginelog.h"
#include "cplaystatusevent.h"
#include "izorvaneeffectinstance.h"
#include "izorvanerenderobject.h"
#include "ivideorender.h"
#include "memoryimageinfo.h"
#include "sceneimage.h"

#include <algorithm>
#include <cstring>

namespace {
// The renderer reads warp tables of exactly this many entries per side
constexpr int32_t kRenderItemWarpSide = 129;

enum RenderItemMap { RenderItemCover = 0, RenderItemShape = 1, RenderItemWarp = 2 };

bool renderItemSameBytes(const void *a, const void *b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}
} // namespace

bool RenderItemProperties::operator==(const RenderItemProperties &o) const
{
    return name == o.name && visible == o.visible && waterMark == o.waterMark && alphaChannel == o.alphaChannel &&
           ycStretch == o.ycStretch && ratioEnabled == o.ratioEnabled && ratioNoBars == o.ratioNoBars &&
           renderItemSameBytes(&ratio, &o.ratio, sizeof(ratio)) && ratioColor == o.ratioColor &&
           matteEnabled == o.matteEnabled && matteColor == o.matteColor &&
           renderItemSameBytes(&matteRange, &o.matteRange, sizeof(matteRange)) &&
           renderItemSameBytes(&videoProperty, &o.videoProperty, sizeof(videoProperty)) && reserved == o.reserved &&
           renderItemSameBytes(&playProperty, &o.playProperty, sizeof(playProperty)) && source == o.source &&
           renderItemSameBytes(&sourceRect, &o.sourceRect, sizeof(PointRect)) && destination == o.destination &&
           renderItemSameBytes(&destinationRect, &o.destinationRect, sizeof(PointRect)) && owner == o.owner &&
           coverEnabled == o.coverEnabled && coverReversed == o.coverReversed && mapEnabled == o.mapEnabled &&
           warpEnabled == o.warpEnabled && renderItemSameBytes(&warpRect, &o.warpRect, sizeof(PointRect)) &&
           frameRender == o.frameRender && hdrToSdr == o.hdrToSdr && horMirror == o.horMirror &&
           verMirror == o.verMirror && clipStretch == o.clipStretch && ratioMode == o.ratioMode &&
           foreColorEnabled == o.foreColorEnabled && foreColor == o.foreColor && darkCompensate == o.darkCompensate &&
           darkCompColor == o.darkCompColor;
}

CRenderItem::CRenderItem(std::shared_ptr<IVideoRender> renderer)
    : CUnknownImpl(u"RenderIterm"), m_renderer(std::move(renderer))
{
    m_pending.owner = this;
    m_current.owner = this;
}

CRenderItem::~CRenderItem()
{
    releaseEffects(m_pendingEffects);
    releaseEffects(m_currentEffects);
    if (m_renderer) {
        for (int64_t &texture : m_effectTexture)
            if (texture)
                m_renderer->ReleaseTexture(texture);
        if (m_coverTexture)
            m_renderer->ReleaseTexture(m_coverTexture);
        if (m_mapTexture)
            m_renderer->ReleaseTexture(m_mapTexture);
    }
    swapReference(m_pending.source, nullptr);
    swapReference(m_pending.destination, nullptr);
    swapReference(m_current.source, nullptr);
    swapReference(m_current.destination, nullptr);
    EnginePlayStatus status{23, PSC_RENDER_ITEM, reinterpret_cast<intptr_t>(static_cast<IZorvaneRenderItem *>(this)), 0};
    CPlayStatusEvent::postRecord(status, true);
}

void CRenderItem::swapReference(IZorvaneRenderObject *&slot, IZorvaneRenderObject *object)
{
    if (slot == object)
        return;
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

void CRenderItem::releaseEffects(std::vector<RenderItemEffect> &effects)
{
    std::vector<RenderItemEffect> taken;
    taken.swap(effects);
    for (const RenderItemEffect &entry : taken)
        entry.effect->Release();
}

template <class F>
HRESULT CRenderItem::write(const char *trace, F change)
{
    ENGINE_TRACE(trace);
    writePending([&] { change(m_pending); });
    return S_OK;
}

HRESULT CRenderItem::SetMedia(IZorvaneRenderObject *source, const PointRect *sourceRect,
                              IZorvaneRenderObject *destination, const PointRect *destinationRect)
{
    return write("CRenderItem::SetMedia", [&](RenderItemProperties &p) {
        swapReference(p.source, source);
        swapReference(p.destination, destination);
        if (sourceRect)
            p.sourceRect = *sourceRect;
        if (destinationRect)
            p.destinationRect = *destinationRect;
    });
}

HRESULT CRenderItem::GetRect(IZorvaneRenderObject **source, PointRect *sourceRect, IZorvaneRenderObject **destination,
                             PointRect *destinationRect)
{
    ENGINE_TRACE("CRenderItem::GetRect");
    std::lock_guard<std::mutex> guard(m_currentLock);
    if (source)
        *source = m_current.source;
    if (sourceRect)
        *sourceRect = m_current.sourceRect;
    if (destination)
        *destination = m_current.destination;
    if (destinationRect)
        *destinationRect = m_current.destinationRect;
    return S_OK;
}

HRESULT CRenderItem::SetName(const char16_t *name)
{
    return write("CRenderItem::SetName", [&](RenderItemProperties &p) { p.name = name ? name : u""; });
}

HRESULT CRenderItem::SetWaterMark(int32_t on)
{
    return write("CRenderItem::SetWaterMark", [&](RenderItemProperties &p) { p.waterMark = on; });
}

HRESULT CRenderItem::SetAlphaChannelEnabled(int32_t on)
{
    return write("CRenderItem::SetAlphaChannelEnabled", [&](RenderItemProperties &p) { p.alphaChannel = on; });
}

HRESULT CRenderItem::SetVisible(int32_t visible)
{
    return write("CRenderItem::SetVisible", [&](RenderItemProperties &p) { p.visible = visible; });
}

HRESULT CRenderItem::SetVideoProperty(const VIDEO_PROPERTY *property)
{
    return write("CRenderItem::SetVideoProperty", [&](RenderItemProperties &p) {
        if (property)
            p.videoProperty = *property;
    });
}

HRESULT CRenderItem::GetVideoProperty(VIDEO_PROPERTY *property)
{
    if (!property)
        return E_POINTER;
    writePending([&] { *property = m_pending.videoProperty; });
    return S_OK;
}

HRESULT CRenderItem::SetPlayProperty(const PLAY_PROPERTY *property)
{
    return write("CRenderItem::SetPlayProperty", [&](RenderItemProperties &p) {
        if (property)
            p.playProperty = *property;
    });
}

HRESULT CRenderItem::GetPlayProperty(PLAY_PROPERTY *property)
{
    if (!property)
        return E_POINTER;
    writePending([&] { *property = m_pending.playProperty; });
    return S_OK;
}

HRESULT CRenderItem::SetRatioEnabled(int32_t enabled, int32_t noBars)
{
    return write("CRenderItem::SetRatioEnabled", [&](RenderItemProperties &p) {
        p.ratioEnabled = enabled;
        p.ratioNoBars = noBars;
        p.ratioMode = enabled != 0 ? 1 : 0;
    });
}

HRESULT CRenderItem::SetRatioInfo(float ratio, uint32_t color)
{
    return write("CRenderItem::SetRatioInfo", [&](RenderItemProperties &p) {
        p.ratio = ratio;
        p.ratioColor = color;
    });
}

HRESULT CRenderItem::SetYCStretch(int32_t on)
{
    return write("CRenderItem::SetYCStretch", [&](RenderItemProperties &p) { p.ycStretch = on; });
}

HRESULT CRenderItem::SetMergeEnable(int32_t on)
{
    return write("CRenderItem::SetMergeEnable", [&](RenderItemProperties &p) { p.coverEnabled = on; });
}

HRESULT CRenderItem::setMapImage(const char *trace, const MEMORY_IMAGE_INFO *image, int which)
{
    ENGINE_TRACE(trace);
    if (!image)
        return S_OK;
    MapImage next;
    const SceneImage::CopyResult copied =
        SceneImage::copyImage(image, which == RenderItemCover ? 4 : 8, &next.pixels, &next.width, &next.height);
    if (copied == SceneImage::CopyResult::Invalid ||
        (which == RenderItemWarp && copied == SceneImage::CopyResult::Copied &&
         (next.width != kRenderItemWarpSide || next.height != kRenderItemWarpSide))) {
        CEngineLog::logToHost("%s: picture of %d x %d refused", trace, image->width, image->height);
        return E_FAIL;
    }
    next.present = copied == SceneImage::CopyResult::Copied;
    next.dirty = true;
    writePending([&] { m_images[which] = std::move(next); });
    return S_OK;
}

HRESULT CRenderItem::SetMergeMapImage(const MEMORY_IMAGE_INFO *image)
{
    return setMapImage("CRenderItem::SetMergeMapImage", image, RenderItemCover);
}

HRESULT CRenderItem::SetMergeReverse(int32_t on)
{
    return write("CRenderItem::SetMergeReverse", [&](RenderItemProperties &p) { p.coverReversed = on; });
}

HRESULT CRenderItem::SetMatteEnable(int32_t on)
{
    return write("CRenderItem::SetMatteEnable", [&](RenderItemProperties &p) { p.matteEnabled = on; });
}

HRESULT CRenderItem::SetMatteColor(uint32_t color)
{
    return write("CRenderItem::SetMatteColor", [&](RenderItemProperties &p) { p.matteColor = color; });
}

HRESULT CRenderItem::SetMatteRange(float range)
{
    return write("CRenderItem::SetMatteRange", [&](RenderItemProperties &p) { p.matteRange = range; });
}

HRESULT CRenderItem::SetFrameRender(int32_t on)
{
    return write("CRenderItem::SetFrameRender", [&](RenderItemProperties &p) { p.frameRender = on; });
}

HRESULT CRenderItem::AddEffect(IZorvaneEffectInstance *effect)
{
    ENGINE_TRACE("CRenderItem::AddEffect");
    if (!effect)
        return E_FAIL;
    BeginWrite();
    const bool listed = std::any_of(m_pendingEffects.begin(), m_pendingEffects.end(),
                                    [effect](const RenderItemEffect &e) { return e.effect == effect; });
    if (!listed) {
        effect->AddRef();
        m_pendingEffects.push_back({0, effect});
    }
    m_effectsChanged = true;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::RemoveEffect(IZorvaneEffectInstance *effect)
{
    ENGINE_TRACE("CRenderItem::RemoveEffect");
    if (!effect)
        return E_FAIL;
    IZorvaneEffectInstance *removed = nullptr;
    BeginWrite();
    auto it = std::find_if(m_pendingEffects.begin(), m_pendingEffects.end(),
                           [effect](const RenderItemEffect &e) { return e.effect == effect; });
    if (it != m_pendingEffects.end()) {
        removed = it->effect;
        m_pendingEffects.erase(it);
    }
    m_effectsChanged = true;
    EndWrite();
    if (removed)
        removed->Release();
    return S_OK;
}

HRESULT CRenderItem::SetEffectOrder(IZorvaneEffectInstance *effect, int32_t index)
{
    ENGINE_TRACE_ARGS("CRenderItem::SetEffectOrder", "Index[%d]", index);
    if (!effect)
        return E_FAIL;
    BeginWrite();
    RenderItemEffect entry{1, effect};
    auto it = std::find_if(m_pendingEffects.begin(), m_pendingEffects.end(),
                           [effect](const RenderItemEffect &e) { return e.effect == effect; });
    if (it != m_pendingEffects.end()) {
        entry = *it;
        m_pendingEffects.erase(it);
    } else {
        effect->AddRef();
    }
    const auto remaining = static_cast<int32_t>(m_pendingEffects.size());
    if (index <= 0)
        m_pendingEffects.insert(m_pendingEffects.begin(), entry);
    else if (index >= remaining)
        m_pendingEffects.push_back(entry);
    else
        m_pendingEffects.insert(m_pendingEffects.begin() + index, entry);
    m_effectsChanged = true;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::SetEffectEnabled(IZorvaneEffectInstance *effect, int32_t enabled)
{
    ENGINE_TRACE_ARGS("CRenderItem::SetEffectEnabled", "Enabled[%d]", enabled);
    if (!effect)
        return E_FAIL;
    BeginWrite();
    for (RenderItemEffect &entry : m_pendingEffects)
        if (entry.effect == effect)
            entry.enabled = enabled;
    m_effectsChanged = true;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::SetHdrToSdr(int32_t on)
{
    return write("CRenderItem::SetHdrToSdr", [&](RenderItemProperties &p) { p.hdrToSdr = on; });
}

HRESULT CRenderItem::SetSpecialShapedEnable(int32_t on)
{
    return write("CRenderItem::SetSpecialShapedEnable", [&](RenderItemProperties &p) { p.mapEnabled = on; });
}

HRESULT CRenderItem::SetSpecialShapedMapImage(const MEMORY_IMAGE_INFO *image)
{
    return setMapImage("CRenderItem::SetSpecialShapedMapImage", image, RenderItemShape);
}

HRESULT CRenderItem::SetDeforEnable(int32_t on)
{
    return write("CRenderItem::SetDeforEnable", [&](RenderItemProperties &p) { p.warpEnabled = on; });
}

HRESULT CRenderItem::SetDeforMapImage(const MEMORY_IMAGE_INFO *image)
{
    return setMapImage("CRenderItem::SetDeforMapImage", image, RenderItemWarp);
}

HRESULT CRenderItem::SetDeforMapDstRect(const PointRect *rect)
{
    return write("CRenderItem::SetDeforMapDstRect", [&](RenderItemProperties &p) {
        if (rect)
            p.warpRect = *rect;
    });
}

HRESULT CRenderItem::SetHorMirror(int32_t on)
{
    return write("CRenderItem::SetHorMirror", [&](RenderItemProperties &p) { p.horMirror = on; });
}

HRESULT CRenderItem::SetVerMirror(int32_t on)
{
    return write("CRenderItem::SetVerMirror", [&](RenderItemProperties &p) { p.verMirror = on; });
}

HRESULT CRenderItem::SetClipStretch(int32_t on)
{
    return write("CRenderItem::SetClipStretch", [&](RenderItemProperties &p) { p.clipStretch = on; });
}

HRESULT CRenderItem::SetRatioMode(int32_t mode)
{
    return write("CRenderItem::SetRatioMode", [&](RenderItemProperties &p) { p.ratioMode = mode; });
}

HRESULT CRenderItem::SetRatio(int32_t noBars, float ratio, uint32_t color)
{
    return write("CRenderItem::SetRatio", [&](RenderItemProperties &p) {
        p.ratioNoBars = noBars;
        p.ratio = ratio;
        p.ratioColor = color;
    });
}

HRESULT CRenderItem::SetForeColor(int32_t enabled, uint32_t color)
{
    return write("CRenderItem::SetForeColor", [&](RenderItemProperties &p) {
        p.foreColorEnabled = enabled;
        p.foreColor = color;
    });
}

HRESULT CRenderItem::SetDarkCompensate(int32_t enabled, uint32_t color)
{
    return write("CRenderItem::SetDarkCompensate", [&](RenderItemProperties &p) {
        p.darkCompensate = enabled;
        p.darkCompColor = color;
    });
}

const float *CRenderItem::WarpTable(int32_t *width, int32_t *height) const
{
    if (width)
        *width = m_warpSize[0];
    if (height)
        *height = m_warpSize[1];
    return m_warpTable.empty() ? nullptr : m_warpTable.data();
}

void CRenderItem::EffectTextureSize(int i, int32_t *width, int32_t *height) const
{
    if (width)
        *width = m_effectSize[i & 1][0];
    if (height)
        *height = m_effectSize[i & 1][1];
}

void CRenderItem::SetEffectTextureSize(int i, int32_t width, int32_t height)
{
    m_effectSize[i & 1][0] = width;
    m_effectSize[i & 1][1] = height;
}

bool CRenderItem::applyMaps()
{
    bool changed = false;
    MapImage &cover = m_images[RenderItemCover];
    if (cover.dirty) {
        if (cover.present) {
            SceneImage::uploadImage(m_renderer, cover.pixels, cover.width, cover.height, false, &m_coverTexture,
                                    &m_coverSize[0], &m_coverSize[1]);
        } else if (m_coverTexture) {
            if (m_renderer)
                m_renderer->ReleaseTexture(m_coverTexture);
            m_coverTexture = 0;
            m_coverSize[0] = m_coverSize[1] = 0;
        }
        cover = MapImage();
        changed = true;
    }
    MapImage &shape = m_images[RenderItemShape];
    if (shape.dirty) {
        if (shape.present) {
            SceneImage::uploadImage(m_renderer, shape.pixels, shape.width, shape.height, true, &m_mapTexture,
                                    &m_mapSize[0], &m_mapSize[1]);
        } else if (m_mapTexture) {
            if (m_renderer)
                m_renderer->ReleaseTexture(m_mapTexture);
            m_mapTexture = 0;
            m_mapSize[0] = m_mapSize[1] = 0;
        }
        shape = MapImage();
        changed = true;
    }
    MapImage &warp = m_images[RenderItemWarp];
    if (warp.dirty) {
        if (warp.present) {
            const size_t entries = warp.pixels.size() / sizeof(float);
            m_warpTable.resize(entries);
            std::memcpy(m_warpTable.data(), warp.pixels.data(), entries * sizeof(float));
            m_warpSize[0] = warp.width;
            m_warpSize[1] = warp.height;
        } else {
            m_warpTable.clear();
            m_warpTable.shrink_to_fit();
            m_warpSize[0] = m_warpSize[1] = 0;
        }
        warp = MapImage();
        changed = true;
    }
    return changed;
}

bool CRenderItem::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    bool changed = false;
    if (m_effectsChanged) {
        std::vector<RenderItemEffect> previous;
        previous.swap(m_currentEffects);
        m_currentEffects = m_pendingEffects;
        for (const RenderItemEffect &entry : m_currentEffects)
            entry.effect->AddRef();
        for (const RenderItemEffect &entry : previous)
            entry.effect->Release();
        m_effectsChanged = false;
        changed = true;
    }
    if (m_pending != m_current) {
        IZorvaneRenderObject *oldSource = m_current.source;
        IZorvaneRenderObject *oldDestination = m_current.destination;
        {
            std::lock_guard<std::mutex> guard(m_currentLock);
            m_current = m_pending;
        }
        if (m_current.source)
            m_current.source->AddRef();
        if (m_current.destination)
            m_current.destination->AddRef();
        if (oldSource)
            oldSource->Release();
        if (oldDestination)
            oldDestination->Release();
        changed = true;
    }
    changed = applyMaps() || changed;
    EndRead();
    return changed;
}

void CRenderItem::ReleaseEffectResources()
{
    for (const RenderItemEffect &entry : m_currentEffects)
        if (auto *instance = dynamic_cast<CEffectInstance *>(entry.effect))
            instance->SetCompiledEffect(nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
        if (m_effectTexture[i] && m_renderer)
            m_renderer->ReleaseTexture(m_effectTexture[i]);
        m_effectTexture[i] = 0;
        m_effectSize[i][0] = m_effectSize[i][1] = 0;
    }
    m_effectIndex = 0;
}
