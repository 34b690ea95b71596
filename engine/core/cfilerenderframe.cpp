// Media file object: the per-frame step, the IFileRender operations and the status dump.
#include "cfilerender.h"

#include "filerenderutils.h"

#include "caudiorender.h"
#include "cbaseinputsource.h"
#include "cbstr.h"
#include "ccallrecord.h"
#include "ceffectinstance.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "ctextconv.h"
#include "cvideorender.h"
#include "itemdrawparams.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace filerender;

// ---------------------------------------------------------------------------------------------
// Per-frame step

// ---------------------------------------------------------------------------------------------
// IFileRender

void CFileRender::SetFlag(bool) {}

void CFileRender::SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer)
{
    m_pRenderer = renderer;
    m_sound.setMixer(mixer);
    m_picture.render().SetRenderer(renderer);
}

void CFileRender::SetCallback(IVideoPlayerCallback *callback)
{
    m_pCallback = callback;
}

void CFileRender::SetAcceptCalls(bool accept)
{
    m_bAcceptCalls = accept;
}

bool CFileRender::GetAcceptCalls()
{
    return m_bAcceptCalls.load();
}

void CFileRender::RunPendingCalls(bool *hadCalls)
{
    if (hadCalls)
        *hadCalls = queuedCount() > 0;
    PerformPending();
}

void CFileRender::Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                         const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod)
{
    const uint32_t begin = tickNow();
    bool redrawOut = false;
    m_player.setFrame(renderClock, framePeriod);

    // The host's render notification, timed
    if (item) {
        const auto notifyStart = std::chrono::steady_clock::now();
        redrawOut = renderNotify(item, enabled);
        const int64_t took = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - notifyStart)
                                 .count();
        m_stats.effectTook(took);
    }

    // Sound device binding (its fields are the render thread's; an open in flight reads the queues)
    if (!inFlight() && m_openState.load() != 0)
        m_sound.applyBinding(this);

    bool prepared = false;
    const bool firstOfFrame = !m_bFirstUpdateDone;
    if (firstOfFrame || isLive()) {
        bool skip = false;
        if (firstOfFrame) {
            m_bFirstUpdateDone = 1;
            m_bDrawnThisFrame = false;
        }
        if (!isLive() && !m_player.alwaysOpen()) {
            if (!item)
                skip = true;
            else
                m_player.setProgramTime(programTime);
        } else if (item) {
            if (m_bAudioEnabled.load() && m_sound.render()->IsMuted())
                m_sound.render()->SetMute(false);
            m_player.setProgramTime(programTime);
        } else if (!m_sound.render()->IsMuted()) {
            m_sound.render()->SetMute(true);
        }
        if (!skip) {
            m_player.updatePositions();
            if (item && state) {
                m_picture.setLook(state->videoProperty);
                m_player.follow(state->playProperty);
            }
            m_picture.render().SetRenderItem(item);
            if (!inFlight()) {
                if (m_stats.dumpRequested() && item)
                    buildStatusDump();
                if (isOpened() && !m_bAudioOnly && !m_bDrawnThisFrame) {
                    prepared = preparePicture(item, state, seeking);
                    if (prepared) {
                        m_bDrawnThisFrame = true;
                        if (item)
                            redrawOut = true;
                    }
                }
                if (isOpened() && m_player.status() == PS_PLAYING &&
                    ((m_opening.kind() == 7 && m_picture.render().Is60Fps()) ||
                     (m_opening.kind() == 1 && m_picture.active() && m_picture.render().IsFinished())))
                    redrawOut = true;
            }
            if (m_player.advance(item, state)) {
                m_player.refreshAfterStep();
                if (isOpened() && !m_bAudioOnly && preparePicture(item, state, seeking)) {
                    prepared = true;
                    m_bDrawnThisFrame = true;
                }
            }
        }
    }

    if (m_bRedrawThisFrame || redrawOut || needsContinuousRedraw(item)) {
        redrawOut = true;
        m_bRedrawThisFrame = true;
        m_picture.render().MarkRedraw();
    }
    if (redraw)
        *redraw = redrawOut || (redraw && *redraw);

    publishSyncView();

    m_stats.updateTook(begin);
    if (prepared)
        m_stats.frameShown();
}

bool CFileRender::renderNotify(IZorvaneRenderItem *item, int32_t enabled)
{
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    bool changed = false;
    renderItem->setNotifying(true);
    IVideoPlayerCallback *callback = m_pCallback.load();
    if (callback && enabled && renderItem->renderNotify()) {
        const RenderItemProperties &state = renderItem->current();
        RenderNotifyRecord record{state.videoProperty, state.sourceRect, state.destinationRect};
        const RenderNotifyRecord copy = record;
        callback->OnRenderNotify(item, static_cast<int32_t>(m_player.progressPos()), renderClockNow(), &record);
        if (std::memcmp(&record, &copy, sizeof(record)) != 0) {
            renderItem->SetMedia(state.source, &record.sourceRect, state.destination, &record.destinationRect);
            renderItem->SetVideoProperty(&record.videoProperty);
            changed = renderItem->ApplyPending();
        }
        // Effect parameters the host set meanwhile take effect in this frame
        for (const RenderItemEffect &entry : renderItem->CurrentEffects())
            if (auto *effect = dynamic_cast<CEffectInstance *>(entry.effect))
                effect->ApplyPending();
        const bool completedLive = isLive() && m_player.completed();
        m_sound.applyHostVolume(completedLive);
    }
    renderItem->setNotifying(false);
    return changed;
}

bool CFileRender::needsContinuousRedraw(IZorvaneRenderItem *item)
{
    bool pptPicture = false;
    if (m_opening.kind() == 4 || m_opening.kind() == 5)
        pptPicture = m_spec.pathContains(u".ppt");
    const bool stillPicture = (m_opening.kind() == 2 || pptPicture) && m_player.status() != PS_PAUSED;
    return CFilePicture::effectsMoving(item, stillPicture);
}

bool CFileRender::Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem,
                       CRenderTarget *target)
{
    const int32_t open = m_openState.load();
    if ((open != 2 && open != -2) || inFlight() || !item)
        return false;
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    const RenderItemProperties &state = renderItem->current();
    if (m_bAudioOnly && target && dynamic_cast<CRenderTarget *>(state.destination) != target)
        return false;
    const uint32_t begin = tickNow();
    m_stats.drawCounted();
    const int64_t length = playLength(state.playProperty);

    ItemDrawParams params;
    m_picture.drawParams(renderItem, state, parentItem, &params);

    // Volume of the item, scaled by the program's item when asked
    m_sound.applyItemVolume(state.reserved, parentItem);

    int64_t position;
    if (time == -1)
        position = m_player.drawPosition();
    else
        position = time - state.playProperty.llStartTime;
    PointRect sourceQuad = state.sourceRect;
    if (inPreviewMode())
        sourceQuad = PointRect{};
    PLAY_PROPERTY record = state.playProperty;
    record.llDuration = length;
    const bool drawn =
        m_picture.render().Draw(position, &params, sourceQuad, state.destinationRect, record, state.visible != 0,
                                state.waterMark != 0, m_player.passes().offset(), item, open);
    if (m_picture.render().GetWidth() > 0 && m_picture.render().GetHeight() > 0) {
        m_spec.setImageSize(m_picture.render().GetWidth(), m_picture.render().GetHeight());
    }
    m_stats.drawTook(begin);
    return drawn;
}

void CFileRender::EndFrame()
{
    // What the frame drew is what other threads read until the next one
    publishSyncView();
    m_bRedrawThisFrame = false;
    m_bFirstUpdateDone = 0;
}

float CFileRender::GetFileFPS()
{
    return m_stats.fps();
}

bool CFileRender::OnDeviceLost()
{
    if (!onFileThread()) {
        if (!m_threadStarted.load()) {
            m_thumbs.releaseTexture(m_pRenderer.get());
            return true;
        }
        ++m_asyncRefCount;
        postFile("CFileRender::OnDeviceLost", [this] { OnDeviceLost(); });
        return true;
    }
    m_thumbs.releaseTexture(m_pRenderer.get());
    const int32_t open = m_openState.load();
    if (m_bDecode && m_opening.source() && (open == 2 || open == -2)) {
        m_opening.source()->OnDeviceLost();
        m_picture.render().ReleaseTextures();
    }
    --m_asyncRefCount;
    return true;
}

bool CFileRender::OnDeviceReset()
{
    if (!onFileThread()) {
        if (!m_threadStarted.load())
            return true;
        ++m_asyncRefCount;
        postFile("CFileRender::OnDeviceReset", [this] { OnDeviceReset(); });
        return true;
    }
    const int32_t open = m_openState.load();
    if (m_opening.source() && (open == 2 || open == -2))
        m_opening.source()->OnDeviceReset();
    --m_asyncRefCount;
    return true;
}

bool CFileRender::IsAudioOnly()
{
    return m_sound.active() && !m_picture.active();
}

bool CFileRender::IsSeeking()
{
    return m_player.status() == PS_SEEKING;
}

void CFileRender::GetProgramVolume(int32_t *volume)
{
    if (volume)
        *volume = m_sound.programVolume();
}

void CFileRender::SetAudioVolume(int32_t volume)
{
    if (!onRenderThread() && !onFileThread()) {
        addTaggedLine("CFileRender::SetAudioVolume", "iVolume[%d]", volume);
        if (m_bAcceptCalls.load())
            post("CFileRender::SetAudioVolume", [this, volume] { SetAudioVolume(volume); });
        return;
    }
    m_sound.setVolume(volume);
}

bool CFileRender::IsAudioEnabled()
{
    return m_bAudioEnabled.load();
}

void CFileRender::SetAudioEnabled(bool on)
{
    m_bAudioEnabled = on;
    m_sound.render()->SetMute(!on);
}

bool CFileRender::IsVideoEnabled()
{
    return m_bVideoEnabled.load();
}

void CFileRender::SetVideoEnabled(bool on)
{
    m_bVideoEnabled = on;
    m_picture.render().SetVideoShown(on);
}

void CFileRender::GetPlayLength(int64_t *length)
{
    if (length)
        *length = playLength(m_player.property());
}

void CFileRender::UpdateFPS()
{
    m_stats.updateFps();
}

void CFileRender::EnableDecode(bool on)
{
    m_bDecode = on;
}

void CFileRender::EnableRender(bool on)
{
    m_bRender = on;
    m_picture.render().SetRenderEnabled(on);
}

HRESULT CFileRender::BindAudioDevice(int32_t device, const void *descriptor)
{
    CFileSound::Binding binding;
    if (!CFileSound::makeBinding(device, descriptor, &binding)) {
        CEngineLog::logToHost("fileRender BindAudioDevice failed");
        return E_FAIL;
    }
    auto store = [this, binding] { m_sound.storeBinding(binding); };
    if (onRenderThread())
        store();
    else
        post("CFileRender::BindAudioDevice", store);
    return S_OK;
}

bool CFileRender::IsSeekDone()
{
    return m_player.seekDone();
}

void CFileRender::BeginEncode(int32_t mode, int64_t duration)
{
    m_player.beginEncode(mode, duration);
}

void CFileRender::EndEncode()
{
    m_player.endEncode();
}

void CFileRender::ShiftClocks(int64_t delta)
{
    m_player.shiftClocks(delta);
}

bool CFileRender::preFilter(const std::u16string &name)
{
    return m_player.holds(name);
}

void CFileRender::setCanOpenCallback(void *user, CanOpenCallback callback)
{
    m_player.setCanOpenCallback(user, callback);
}

bool CFileRender::preparePicture(IZorvaneRenderItem *item, const RenderItemProperties *state, int32_t seeking)
{
    const bool ready = m_player.preparePicture(item, state, seeking);
    m_picture.takeSize();
    return ready;
}

// ---------------------------------------------------------------------------------------------
// Status dump

void CFileRender::buildStatusDump()
{
    CFileFrameStats::Snapshot snapshot;
    snapshot.property = m_player.property();
    snapshot.playStatus = m_player.status();
    snapshot.asyncRefCount = m_asyncRefCount.load();
    snapshot.loopIndex = m_player.passes().index();
    snapshot.trueDuration = m_player.passes().trueDuration();
    snapshot.seekPos = m_player.seekPos();
    snapshot.loaded = m_player.lastLoaded();
    snapshot.seekDone = m_player.lastSeekDone();
    snapshot.progressPos = m_player.progressPos();
    snapshot.ptsPos = m_player.ptsPos();
    std::u16string dump = CTextConv::toUtf16(m_stats.head(snapshot).c_str());
    if (m_opening.source() && m_bDecode)
        dump += CFileFrameStats::streamsText(m_opening.source(), m_picture.active() ? &m_picture.render() : nullptr,
                                             m_sound.active() ? m_sound.render() : nullptr);
    m_stats.setDump(std::move(dump));
}

