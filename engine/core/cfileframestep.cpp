// Media file object: the per-frame step and the status dump.
#include "cfileframestep.h"

#include "filerenderutils.h"

#include "engine/playback/caudiorender.h"
#include "engine/playback/cbaseinputsource.h"
#include "ceffectinstance.h"
#include "cfileframestats.h"
#include "cfileopening.h"
#include "cfilepicture.h"
#include "cfileplayer.h"
#include "cfilesound.h"
#include "cfilesourcespec.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "ctextconv.h"
#include "engine/playback/cvideorender.h"
#include "engine/render/itemdrawparams.h"
#include "ivideoplayercallback.h"

#include <chrono>
#include <cstring>

using namespace filerender;

CFileFrameStep::CFileFrameStep(Host &host, IZorvaneFile *file, CFilePlayer &player, CFilePicture &picture,
                               CFileSound &sound, CFileFrameStats &stats, CFileOpening &opening, CFileSourceSpec &spec)
    : m_host(host), m_file(file), m_player(player), m_picture(picture), m_sound(sound), m_stats(stats),
      m_opening(opening), m_spec(spec)
{
}

void CFileFrameStep::Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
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
    if (!m_host.frameInFlight() && m_host.frameOpenState() != 0)
        m_sound.applyBinding(m_file);

    bool prepared = false;
    const bool firstOfFrame = !m_bFirstUpdateDone;
    if (firstOfFrame || m_host.frameLive()) {
        bool skip = false;
        if (firstOfFrame) {
            m_bFirstUpdateDone = 1;
            m_bDrawnThisFrame = false;
        }
        if (!m_host.frameLive() && !m_player.alwaysOpen()) {
            if (!item)
                skip = true;
            else
                m_player.setProgramTime(programTime);
        } else if (item) {
            if (m_host.frameAudioEnabled() && m_sound.render()->IsMuted())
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
            if (!m_host.frameInFlight()) {
                if (m_stats.dumpRequested() && item)
                    buildStatusDump();
                if (m_host.frameOpened() && !m_host.frameAudioOnly() && !m_bDrawnThisFrame) {
                    prepared = preparePicture(item, state, seeking);
                    if (prepared) {
                        m_bDrawnThisFrame = true;
                        if (item)
                            redrawOut = true;
                    }
                }
                if (m_host.frameOpened() && m_player.status() == PS_PLAYING &&
                    ((m_opening.kind() == 7 && m_picture.render().Is60Fps()) ||
                     (m_opening.kind() == 1 && m_picture.active() && m_picture.render().IsFinished())))
                    redrawOut = true;
            }
            if (m_player.advance(item, state)) {
                m_player.refreshAfterStep();
                if (m_host.frameOpened() && !m_host.frameAudioOnly() && preparePicture(item, state, seeking)) {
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

    m_host.framePublishSyncView();

    m_stats.updateTook(begin);
    if (prepared)
        m_stats.frameShown();
}

bool CFileFrameStep::renderNotify(IZorvaneRenderItem *item, int32_t enabled)
{
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    bool changed = false;
    renderItem->setNotifying(true);
    IVideoPlayerCallback *callback = m_host.frameCallback();
    if (callback && enabled && renderItem->renderNotify()) {
        const RenderItemProperties &state = renderItem->current();
        RenderNotifyRecord record{state.videoProperty, state.sourceRect, state.destinationRect};
        const RenderNotifyRecord copy = record;
        callback->OnRenderNotify(item, static_cast<int32_t>(m_player.progressPos()), m_host.frameRenderClock(),
                                 &record);
        if (std::memcmp(&record, &copy, sizeof(record)) != 0) {
            renderItem->SetMedia(state.source, &record.sourceRect, state.destination, &record.destinationRect);
            renderItem->SetVideoProperty(&record.videoProperty);
            changed = renderItem->ApplyPending();
        }
        // Effect parameters the host set meanwhile take effect in this frame
        for (const RenderItemEffect &entry : renderItem->CurrentEffects())
            if (auto *effect = dynamic_cast<CEffectInstance *>(entry.effect))
                effect->ApplyPending();
        const bool completedLive = m_host.frameLive() && m_player.completed();
        m_sound.applyHostVolume(completedLive);
    }
    renderItem->setNotifying(false);
    return changed;
}

bool CFileFrameStep::needsContinuousRedraw(IZorvaneRenderItem *item)
{
    bool pptPicture = false;
    if (m_opening.kind() == 4 || m_opening.kind() == 5)
        pptPicture = m_spec.pathContains(u".ppt");
    const bool stillPicture = (m_opening.kind() == 2 || pptPicture) && m_player.status() != PS_PAUSED;
    return CFilePicture::effectsMoving(item, stillPicture);
}

bool CFileFrameStep::Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem,
                          CRenderTarget *target)
{
    const int32_t open = m_host.frameOpenState();
    if ((open != 2 && open != -2) || m_host.frameInFlight() || !item)
        return false;
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    const RenderItemProperties &state = renderItem->current();
    if (m_host.frameAudioOnly() && target && dynamic_cast<CRenderTarget *>(state.destination) != target)
        return false;
    const uint32_t begin = tickNow();
    m_stats.drawCounted();
    const int64_t length = m_player.playLength(state.playProperty);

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
    if (m_host.framePreviewing())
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

void CFileFrameStep::EndFrame()
{
    // What the frame drew is what other threads read until the next one
    m_host.framePublishSyncView();
    m_bRedrawThisFrame = false;
    m_bFirstUpdateDone = 0;
}

bool CFileFrameStep::preparePicture(IZorvaneRenderItem *item, const RenderItemProperties *state, int32_t seeking)
{
    const bool ready = m_player.preparePicture(item, state, seeking);
    m_picture.takeSize();
    return ready;
}

void CFileFrameStep::buildStatusDump()
{
    CFileFrameStats::Snapshot snapshot;
    snapshot.property = m_player.property();
    snapshot.playStatus = m_player.status();
    snapshot.asyncRefCount = m_host.frameAsyncCount();
    snapshot.loopIndex = m_player.passes().index();
    snapshot.trueDuration = m_player.passes().trueDuration();
    snapshot.seekPos = m_player.seekPos();
    snapshot.loaded = m_player.lastLoaded();
    snapshot.seekDone = m_player.lastSeekDone();
    snapshot.progressPos = m_player.progressPos();
    snapshot.ptsPos = m_player.ptsPos();
    std::u16string dump = CTextConv::toUtf16(m_stats.head(snapshot).c_str());
    if (m_opening.source() && m_host.frameDecodes())
        dump += CFileFrameStats::streamsText(m_opening.source(),
                                             m_picture.active() ? &m_picture.render() : nullptr,
                                             m_sound.active() ? m_sound.render() : nullptr);
    m_stats.setDump(std::move(dump));
}
