// The render thread's frame cycle of the engine.
#include "cframecycle.h"

#include "ccapturehub.h"
#include "cclocklog.h"
#include "ceffectinstance.h"
#include "cengineclock.h"
#include "cengineflags.h"
#include "cenginelog.h"
#include "cencodedriver.h"
#include "cengineobjectlists.h"
#include "coutputlist.h"
#include "cperformfunction.h"
#include "cplaystatusevent.h"
#include "cprogramrender.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "cscenecomposer.h"
#include "ctextconv.h"
#include "engineutils.h"
#include "enginesettings.h"
#include "ifilerender.h"
#include "itimesource.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"
#include "ptpclock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace framecycle {
constexpr size_t kPeriodHistory = 320;
// Longer present times (a stalled display) are not taken into the sound's delay
constexpr int64_t kMaxPresentDelayUs = 200000;
// Steps of the last millisecond of a pacing sleep
constexpr int64_t kPaceStepUs = 100;
} // namespace framecycle

// ---------------------------------------------------------------------------------------------
// The frame cycle

CFrameCycle::CFrameCycle(const FrameCycleParts &parts)
    : m_settings(*parts.settings), m_lists(*parts.lists), m_outputs(*parts.outputs), m_composer(parts.composer),
      m_encoder(parts.encoder), m_captureHub(parts.captureHub), m_calls(parts.calls),
      m_presentedReads(parts.presentedReads), m_clockLog(*parts.clockLog), m_renderer(parts.renderer),
      m_stop(*parts.stop), m_framesRun(*parts.framesRun), m_hostCallback(*parts.hostCallback)
{
    m_statusText.reserve(8192);
}

void CFrameCycle::PaceWake::request()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        requested = true;
    }
    wake.notify_all();
}

bool CFrameCycle::adapterInRange() const
{
    return static_cast<uint32_t>(m_settings.adapterIndex.load()) < static_cast<uint32_t>(m_settings.adapterCount.load());
}

HRESULT CFrameCycle::setVerticalSync(int32_t on)
{
    if (on == m_settings.verticalSync.load())
        return S_OK;
    m_lists.mediaDeviceLost();
    m_lists.programsReleaseEffects();
    m_settings.verticalSync = on;
    std::shared_ptr<IVideoRender> render = renderer();
    if (!render)
        return E_FAIL;
    render->SetVerticalSync(on != 0);
    for (int attempt = 0; attempt < 10 && !m_stop.load(); ++attempt) {
        const int32_t state = render->TestCooperativeLevel();
        if (state == DS_READY || state == DS_NOT_RESET) {
            if (render->ResetDevice()) {
                m_lists.mediaDeviceReset();
                return S_OK;
            }
            CEngineClock::timeSource()->sleepMs(1);
        } else if (state == DS_LOST) {
            CEngineClock::timeSource()->sleepMs(1);
        } else {
            return S_OK;
        }
    }
    return E_FAIL;
}

void CFrameCycle::announceNetworkSync()
{
    if (m_waitNetworkSync.load()) {
        PTPClock *network = CEngineClock::networkClock();
        if (network && network->IsSynced()) {
            EnginePlayStatus status{CSK_NETWORK_SYNCED, PSC_CLOCK, 0, 0};
            CPlayStatusEvent::postRecord(status, true);
            m_waitNetworkSync = false;
            CEngineLog::logToHost("PTP has Synced");
        }
    }
}

void CFrameCycle::begin(uint32_t startTick)
{
    m_fps1Start = m_fps10Start = m_statsTime = m_lastRedraw = startTick;
}

void CFrameCycle::setRenderClock(int64_t clock)
{
    m_renderClock = clock;
    CEngineClock::SetRenderClock(clock);
}

bool CFrameCycle::value(const std::string &key, int64_t *value)
{
    if (key == "framePeriod")
        *value = m_framePeriod.load();
    else if (key == "fpsInUse")
        *value = m_fpsInUse.load();
    else if (key == "globalFps1000")
        *value = static_cast<int64_t>(std::lround(m_globalFps.load() * 1000.0f));
    else if (key == "framesPresented")
        *value = m_framesPresented.load();
    else if (key == "framesCutShort")
        *value = m_framesCutShort.load();
    else if (key == "framesComposed")
        *value = m_framesComposed.load();
    else {
        // The lists belong to the render thread: their sizes as of its last frame
        std::lock_guard<std::mutex> guard(m_listSizesLock);
        auto it = m_listSizes.find(key);
        if (it == m_listSizes.end())
            return false;
        *value = it->second;
    }
    return true;
}

HRESULT CFrameCycle::beginUpdate()
{
    std::lock_guard<std::mutex> guard(m_batchLock);
    if (m_batchOpen || m_batchClosed)
        return E_FAIL;
    m_batchOpen = true;
    return S_OK;
}

HRESULT CFrameCycle::endUpdate()
{
    std::lock_guard<std::mutex> guard(m_batchLock);
    if (!m_batchOpen)
        return E_FAIL;
    m_batchOpen = false;
    m_batchClosed = true;
    return S_OK;
}

std::u16string CFrameCycle::statusText()
{
    std::lock_guard<std::mutex> guard(m_statusLock);
    return m_statusText;
}

void CFrameCycle::publishListSizes()
{
    const std::pair<const char *, size_t> sizes[] = {
        {"media", m_lists.media.size()},
        {"programs", m_lists.programs.size()},
        {"directItems", m_lists.directItems.size()},
        {"canvasToWinItems", m_lists.canvasToWinItems.size()},
        {"frameToCanvasItems", m_lists.frameToCanvasItems.size()},
        {"frameToWinItems", m_lists.frameToWinItems.size()},
        {"progToCanvasItems", m_lists.progToCanvasItems.size()},
        {"targets", m_lists.targets.size()},
        {"outputs", m_outputs.heldCount()},
        {"ndiCaptures", m_outputs.captureCount()},
        {"effects", m_lists.effects.size()},
        {"periodHistory", m_periodHistory.size()},
        {"windowBackups", m_lists.windowBackups.size()},
    };
    int64_t textures = -1;
    int64_t chains = -1;
    if (std::shared_ptr<IVideoRender> render = renderer())
        render->ObjectCounts(&textures, &chains);
    std::lock_guard<std::mutex> guard(m_listSizesLock);
    for (const auto &entry : sizes)
        m_listSizes[entry.first] = static_cast<int64_t>(entry.second);
    m_listSizes["renderTextures"] = textures;
    m_listSizes["renderChains"] = chains;
}

void CFrameCycle::renderFrame()
{
    std::shared_ptr<IVideoRender> render = renderer();
    // 1. Without a renderer or with an adapter index outside the adapters, nothing happens
    if (!render || !adapterInRange())
        return;
    // A frame asked for before this point is this one
    {
        std::lock_guard<std::mutex> guard(m_pace->lock);
        m_pace->requested = false;
        m_pace->cutThisFrame = false;
    }
    m_displayPaced = false;
    // 2-4
    CEngineFlags::drawCounter = 0;
    bool changed = applyPendingChanges();
    m_offlineEncode = m_encoder->frameStepped();
    sortRenderItems();
    // 5. The network clock jumped during the previous pass
    if (m_clockJump != 0) {
        for (CProgramRender *program : m_lists.programs)
            program->FixBakClock(m_clockJump);
        for (IFileRender *media : m_lists.media)
            media->ShiftClocks(m_clockJump);
    }
    // 6-9
    prepareTargets();
    m_markA = CEngineClock::timeSource()->tickMs();
    const int32_t framePeriod = m_framePeriod.load();
    for (CProgramRender *program : m_lists.programs)
        changed = program->UpdateFrame(m_renderClock, framePeriod) || changed;
    for (CRenderItem *item : m_lists.directItems) {
        IFileRender *media = nullptr;
        if (!m_lists.itemShowsMedia(item, &media))
            continue;
        bool redraw = false;
        media->Update(item, -1, 0, 1, &item->current(), &redraw, m_renderClock, framePeriod);
        changed = changed || redraw;
    }
    for (IFileRender *media : m_lists.media) {
        bool shown = false;
        for (CProgramRender *program : m_lists.programs) {
            if (program->ContainsFile(media)) {
                shown = true;
                break;
            }
        }
        for (CRenderItem *item : m_lists.directItems) {
            IFileRender *source = nullptr;
            if (!shown && m_lists.itemShowsMedia(item, &source) && source == media)
                shown = true;
        }
        if (shown)
            continue;
        static const RenderItemProperties emptyState;
        bool redraw = false;
        media->Update(nullptr, 0, 0, 0, &emptyState, &redraw, m_renderClock, framePeriod);
        changed = changed || redraw;
    }
    // 10. Render notifications
    m_markB = CEngineClock::timeSource()->tickMs();
    for (auto *list : m_lists.itemLists())
        changed = notifyRenderItems(*list) || changed;
    // 11-12. Compose when something changed, when asked, and at least once a second
    const uint32_t now = CEngineClock::timeSource()->tickMs();
    const bool redraw = changed || m_settings.invalidated.load() || now - m_lastRedraw > 1000;
    m_markC = CEngineClock::timeSource()->tickMs();
    if (redraw && !m_offlineEncode) {
        compose();
        m_lastRedraw = now;
        m_settings.invalidated = false;
        ++m_framesComposed;
    }
    // 13. Outputs and target captures take their frames, real thumbnails, captures; 14-15 end of frame
    m_markD = CEngineClock::timeSource()->tickMs();
    m_encoder->feedOutputs(m_renderClock);
    if (!m_offlineEncode)
        feedTargetCaptures();
    m_captureHub->renderRealThumbnails();
    m_captureHub->serveCaptureRequests();
    for (IFileRender *media : m_lists.media)
        media->EndFrame();
    for (CRenderItem *item : m_lists.directItems) {
        IFileRender *media = nullptr;
        if (m_lists.itemShowsMedia(item, &media) && item->current().destination)
            media->EndFrame();
    }
    for (CProgramRender *program : m_lists.programs)
        program->EndFrame();
    m_captureHub->captureMobileFrames();
    // 16-19. Present
    const bool present =
        (redraw || m_settings.runMode.load() != -1 || m_settings.presentOnlyOnChange.load() == 0) && !m_offlineEncode;
    const int64_t c0 = CEngineClock::GetClockTime(&m_clockJump);
    const uint32_t s0 = CEngineClock::timeSource()->tickMs();
    if (present) {
        accountPresentedFrame();
        saveOrRestoreWindowImages(redraw);
        // Stamps the present before it sleeps out a period no display paced
        RenderDisplayWindow();
        ++m_framesPresented;
    } else {
        stampPresented();
    }
    // How long after its render clock a frame reaches the display (smoothed); the sound waits as long
    if (present && m_renderClockSteadyUs > 0) {
        const int64_t delay = m_lastPresentedSteadyNs / 1000 - m_renderClockSteadyUs;
        if (delay >= 0 && delay < framecycle::kMaxPresentDelayUs)
            m_presentDelayUs = m_presentDelayUs == 0 ? delay : m_presentDelayUs + (delay - m_presentDelayUs) / 8;
    }
    m_clockPresentDuration = static_cast<int32_t>(CEngineClock::GetClockTime(&m_clockJump) - c0);
    m_sysPresentDuration = static_cast<int32_t>(CEngineClock::timeSource()->tickMs() - s0);
    // 20. The pacing period follows the corrected frame rate
    const float correctFps = m_settings.correctFps.load();
    if (static_cast<float>(m_fpsInUse.load()) != correctFps) {
        const int32_t inUse = static_cast<int32_t>(correctFps);
        m_fpsInUse = inUse;
        // The grid is exact (1001/30000 s at 29.97); the whole milliseconds are for the media
        const FramePeriod period = inUse == 0 ? FramePeriod{1, 60} : FramePeriod::ofRate(correctFps);
        m_frameGrid.setPeriod(period);
        m_framePeriod = period.roundedMs();
    }
    // 21-23. Pacing: sleep out the rest of the period unless the present waited for the display
    m_frameClock = CEngineClock::GetClockTime(&m_clockJump);
    if (!((present && m_settings.verticalSync.load() != 0) || m_offlineEncode)) {
        const int64_t due = m_frameGrid.nextDueMs(m_prevFrameClock);
        if (m_prevFrameClock <= m_frameClock && m_frameClock < due) {
            paceSleep(due, m_frameClock);
            m_frameClock = CEngineClock::GetClockTime(&m_clockJump);
        }
    }
    // On the grid the next frame shows the grid point just presented: every host's frames
    // then show the same moment, whatever their own delays
    int64_t placed = m_frameClock;
    if (m_gridPacedFrame == m_framesRun.load()) {
        const FramePeriod period = m_frameGrid.period();
        const int64_t gridMs = period.frameStartMs(m_gridSlot);
        if (gridMs <= m_frameClock && m_frameClock < period.frameStartMs(m_gridSlot + 1))
            placed = m_frameClock = gridMs;
        m_frameGrid.reset();
    } else if (m_offlineEncode || m_displayPaced) {
        // The display's blanks pace the loop (or no clock does): the grid starts anew after them
        m_frameGrid.reset();
    } else {
        // Frame n's clock is the grid's start of n, never the last clock plus a rounded period;
        // a late frame shows its grid point's moment (the sound is placed by the difference)
        placed = m_frameGrid.place(m_frameClock);
    }
    m_frameSteadyUs = CEngineClock::steadyNowUs();
    m_sysClock = CEngineClock::timeSource()->tickMs();
    m_renderClock = placed;
    // 24. Publish the render clock
    correctFrameClock();
    // 25-28
    const auto crtPeriod = static_cast<int32_t>(m_frameClock - m_prevFrameClock);
    const uint32_t sysPeriod = m_sysClock - m_prevSysClock;
    m_prevSysClock = m_sysClock;
    m_prevFrameClock = m_frameClock;
    m_periodHistory.push_back(crtPeriod);
    while (m_periodHistory.size() > framecycle::kPeriodHistory)
        m_periodHistory.pop_front();
    if (m_settings.clockLog.load())
        writeClockLogLine(sysPeriod, crtPeriod);
    updateStatistics(sysPeriod);
    printStatus();
    publishListSizes();
}

bool CFrameCycle::applyPendingChanges()
{
    bool changed = false;
    bool batchOpen;
    {
        std::lock_guard<std::mutex> guard(m_batchLock);
        batchOpen = m_batchOpen;
    }
    for (CProgramRender *program : m_lists.programs)
        changed = program->RunPendingCalls(!batchOpen) || changed;
    for (IFileRender *media : std::vector<IFileRender *>(m_lists.media)) {
        bool hadCalls = false;
        media->RunPendingCalls(&hadCalls);
        changed = changed || hadCalls;
    }
    changed = m_outputs.applyOutputSettings() || changed;
    const bool hadCalls = m_calls->queuedCount() > 0;
    std::vector<CProgramRender *> before;
    if (hadCalls) {
        changed = true;
        before = m_lists.programs;
    }
    m_calls->PerformPending();
    {
        std::lock_guard<std::mutex> guard(m_batchLock);
        batchOpen = m_batchOpen;
    }
    // A program the queued calls just added runs its own calls in this frame too, not one frame
    // later (a copy opened for a cut reports itself loaded a frame sooner)
    if (hadCalls) {
        for (CProgramRender *program : std::vector<CProgramRender *>(m_lists.programs)) {
            if (std::find(before.begin(), before.end(), program) == before.end())
                changed = program->RunPendingCalls(!batchOpen) || changed;
        }
    }
    if (!batchOpen) {
        for (auto *list : m_lists.itemLists())
            for (CRenderItem *item : *list)
                changed = item->ApplyPending() || changed;
        std::lock_guard<std::mutex> guard(m_batchLock);
        if (!m_batchOpen)
            m_batchClosed = false;
    }
    for (CRenderTarget *target : m_lists.targets)
        changed = target->ApplyPending() || changed;
    for (CEffectInstance *effect : m_lists.effects) {
        effect->clearFrameMark();
        changed = effect->ApplyPending() || changed;
    }
    changed = m_outputs.applyCaptureSettings() || changed;
    return changed;
}

void CFrameCycle::sortRenderItems()
{
    m_composer->sortRenderItems();
}

void CFrameCycle::prepareTargets()
{
    m_composer->prepareTargets();
}

bool CFrameCycle::notifyRenderItems(std::vector<CRenderItem *> &list)
{
    IVideoPlayerCallback *host = m_hostCallback.load();
    if (!host)
        return false;
    bool changed = false;
    for (CRenderItem *item : list) {
        const RenderItemProperties &state = item->current();
        if (!state.source || !state.destination)
            continue;
        RenderNotifyRecord record{state.videoProperty, state.sourceRect, state.destinationRect};
        const RenderNotifyRecord copy = record;
        item->setNotifying(true);
        if (item->renderNotify()) {
            host->OnRenderNotify(item, -1, CEngineClock::GetRenderClock(), &record);
            if (std::memcmp(&record, &copy, sizeof(record)) != 0) {
                item->SetMedia(state.source, &record.sourceRect, state.destination, &record.destinationRect);
                item->SetVideoProperty(&record.videoProperty);
                changed = item->ApplyPending() || changed;
            }
        }
        item->setNotifying(false);
    }
    return changed;
}

void CFrameCycle::compose()
{
    WindowOverlayInfo info;
    info.renderClock = m_renderClock;
    info.frameClock = m_frameClock;
    info.correctFps = m_settings.correctFps.load();
    info.globalFps = m_globalFps.load();
    info.periodHistory = &m_periodHistory;
    if (m_settings.clockLog.load()) {
        info.clockLog = [this](const char *text) {
            m_clockLog.write(text, false);
        };
    }
    m_composer->compose(info);
}

void CFrameCycle::feedTargetCaptures()
{
    m_outputs.feed(*m_composer, m_renderClock);
}

void CFrameCycle::accountPresentedFrame()
{
    const uint32_t now = CEngineClock::timeSource()->tickMs();
    ++m_fps1Count;
    const uint32_t elapsed1 = now - m_fps1Start;
    if (elapsed1 >= 1000) {
        for (IFileRender *media : m_lists.media)
            media->UpdateFPS();
        m_globalFps = static_cast<float>(m_fps1Count) * 1000.0f / static_cast<float>(elapsed1);
        m_fps1Count = 0;
        m_fps1Start = now;
    }
    ++m_fps10Count;
    const uint32_t elapsed10 = now - m_fps10Start;
    if (elapsed10 < 10000)
        return;
    const float fps10 = static_cast<float>(m_fps10Count) * 1000.0f / static_cast<float>(elapsed10);
    m_globalFps10s = fps10;
    m_fps10Count = 0;
    m_fps10Start = now;
    if (m_settings.verticalSync.load() == 0) {
        m_settings.correctFps = static_cast<float>(m_settings.fps.load());
    } else if (m_settings.correctFpsFixed.load()) {
        // The host's rate stays
    } else if (std::fabs(fps10 - 59.94f) < 0.02f) {
        m_count60 = 0;
        if (++m_count5994 >= 3)
            m_settings.correctFps = 59.94f;
    } else {
        m_count5994 = 0;
        if (std::fabs(fps10 - 60.0f) < 0.02f) {
            if (++m_count60 >= 3)
                m_settings.correctFps = 60.0f;
        } else {
            m_count60 = 0;
        }
    }
}

void CFrameCycle::saveOrRestoreWindowImages(bool redraw)
{
    if (m_settings.keepWindowImages.load() == 0)
        return;
    std::shared_ptr<IVideoRender> render = renderer();
    m_lists.saveOrRestoreWindowImages(render.get(), redraw);
}

void CFrameCycle::stampPresented()
{
    m_lastPresentedSteadyNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
    m_lastPresentedFrame = m_framesRun.load();
    m_presentedReads->PerformPending();
}

void CFrameCycle::RenderDisplayWindow()
{
    std::shared_ptr<IVideoRender> render = renderer();
    if (!render || !adapterInRange()) {
        stampPresented();
        CEngineClock::timeSource()->sleepMs(m_framePeriod.load());
        return;
    }
    m_windowStatusText.clear();
    // A present that waited for the display's vertical blank paces the loop; grouped hosts
    // present on the agreed clock's frame grid, their frames drawn and finished before the wait
    // so that at the grid point only the swaps are left
    const bool onGrid = m_settings.runMode.load() != -1 && m_settings.verticalSync.load() == 0;
    const auto describeAndMark = [this](CRenderTarget *target) {
        char line[512];
        const RenderTargetProperties &state = target->current();
        const std::string name = CTextConv::toUtf8(state.name);
        std::snprintf(line, sizeof(line), "\r\n%-15s = %s:%lx\r\n", "WinName:hWnd", name.c_str(),
                      static_cast<unsigned long>(state.window));
        m_windowStatusText += CTextConv::toUtf16(line);
        std::snprintf(line, sizeof(line), "%-15s = %d:%d:%d\r\n", "TIQ:Rym:VIS", state.preventCrash ? 1 : 0,
                      state.syncTimestamp ? 1 : 0, state.visible ? 1 : 0);
        m_windowStatusText += CTextConv::toUtf16(line);
        std::snprintf(line, sizeof(line), "%-15s = %d:%d\r\n", "ROW:COL", state.spliceRows, state.spliceColumns);
        m_windowStatusText += CTextConv::toUtf16(line);
        if (state.preventCrash || state.syncTimestamp || state.printOutputDisplayNo) {
            WindowMarkerRecord record;
            record.window = state.window;
            record.preventCrash = state.preventCrash;
            record.syncTimestamp = state.syncTimestamp;
            record.clockBits = static_cast<uint16_t>(m_renderClock & 0xFFFF);
            record.printDisplayNumber = state.printOutputDisplayNo;
            record.displayNumber = state.outputDisplayNo;
            record.rows = state.spliceRows;
            record.columns = state.spliceColumns;
            target->secondSurfaceSize(&record.width, &record.height);
            if (m_composer->device().selectSurface(target))
                m_composer->overlays().drawWindowMarkers(record);
        }
    };
    const auto isWindow = [](CRenderTarget *target) {
        return target->Kind() == CRenderTarget::KindWindow && target->swapChain();
    };
    if (onGrid) {
        for (CRenderTarget *target : m_lists.targets) {
            if (!isWindow(target))
                continue;
            describeAndMark(target);
            render->PreparePresent(target->swapChain());
        }
        paceOnAgreedGrid();
    }
    bool waited = false;
    for (CRenderTarget *target : m_lists.targets) {
        if (!isWindow(target))
            continue;
        if (!onGrid)
            describeAndMark(target);
        const int32_t result = render->Present(target->swapChain());
        if (result == PR_PRESENTED) {
            waited = true;
        } else if (result == PR_FAILED) {
            recoverLostDevice();
            stampPresented();
            return;
        }
    }
    stampPresented();
    // Nothing waited for a display: sleep out the rest of the frame's period, so a host without
    // visible windows, or whose presents ignore vertical sync, runs at the frame rate. A present
    // that waited for the vertical blank ends within a millisecond of the period; one that came
    // back sooner (a software rasteriser on a virtual X server) paced nothing either.
    const int64_t now = CEngineClock::GetClockTime(nullptr);
    const int64_t due = m_frameGrid.nextDueMs(m_prevFrameClock);
    if (m_prevFrameClock <= now && now < due && (!waited || due - now > 1))
        paceSleep(due, now);
    else
        m_displayPaced = waited;
}

void CFrameCycle::paceSleep(int64_t due, int64_t now)
{
    const int ms = static_cast<int>(due - now);
    if (ms <= 0)
        return;
    if (paceOnAgreedGrid())
        return;
    // Manual clocks advance in their sleeps; grouped hosts keep the frame grid they share
    if (!CEngineClock::realTime() || m_settings.runMode.load() != -1) {
        EngineUtils::preciseSleep(ms);
        return;
    }
    // The clock reads whole milliseconds: a sleep of ms from now ends up to one late. Each frame
    // starts on its tick instead (the sound is placed on the steady time at which the frame read
    // its clock).
    const auto woken = [this] { return m_pace->requested || m_stop.load(); };
    std::unique_lock<std::mutex> lock(m_pace->lock);
    const bool cut = EngineUtils::waitForTick(
        due, now,
        [&lock] {
            lock.unlock();
            const int64_t time = CEngineClock::GetClockTime(nullptr);
            lock.lock();
            return time;
        },
        [&](int64_t us) { return m_pace->wake.wait_for(lock, std::chrono::microseconds(us), woken); },
        framecycle::kPaceStepUs);
    if (cut && m_pace->requested && !m_pace->cutThisFrame) {
        m_pace->cutThisFrame = true;
        ++m_framesCutShort;
    }
}

bool CFrameCycle::paceOnAgreedGrid()
{
    PTPClock *network = CEngineClock::networkClock();
    if (!CEngineClock::realTime() || m_settings.runMode.load() == -1 || CEngineClock::clockSource() == 0 || !network
        || !network->IsSynced())
        return false;
    // A frame sleeps after its present and at its end: only the first starts it on the grid
    const int64_t frame = m_framesRun.load();
    if (m_gridPacedFrame == frame)
        return true;
    m_gridPacedFrame = frame;
    // Grid point n of the agreed clock is n exact periods from its zero
    const FramePeriod period = m_frameGrid.period();
    const int64_t agreedNs = network->localTimeNs() - network->correctionOffsetNs();
    const int64_t current = period.frameAtNs(agreedNs);
    int64_t slot = m_gridSlot + 1;
    // A little late: shown at once, on its own point's picture, which the other hosts show now
    if (slot == current
        && 2 * (agreedNs - period.frameStartNs(slot)) < period.frameStartNs(slot + 1) - period.frameStartNs(slot)) {
        m_gridSlot = slot;
        return true;
    }
    // Late (or the clock stepped): the frame starts on the next point from now
    if (slot <= current || slot > current + 2)
        slot = current + 1;
    m_gridSlot = slot;
    // A requested frame does not cut it short: the grid is the group's, only a stop ends the wait
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(period.frameStartNs(slot) - agreedNs);
    std::unique_lock<std::mutex> lock(m_pace->lock);
    m_pace->wake.wait_until(lock, until, [this] { return m_stop.load(); });
    return true;
}

void CFrameCycle::recoverLostDevice()
{
    CEngineLog::logToHost("RenderDisplayWindow: RenderPresent call Failed!");
    m_lists.mediaDeviceLost();
    m_lists.programsReleaseEffects();
    std::shared_ptr<IVideoRender> render = renderer();
    while (!m_stop.load()) {
        m_frameClock = m_renderClock = CEngineClock::GetClockTime(&m_clockJump);
        correctFrameClock();
        applyPendingChanges();
        const int32_t state = render->TestCooperativeLevel();
        if (state == DS_READY || state == DS_NOT_RESET) {
            CEngineLog::logToHost("RenderDisplayWindow: TestCooperativeLevel DLT_DEVICENOTRESET");
            if (!render->ResetDevice()) {
                CEngineClock::timeSource()->sleepMs(1);
                continue;
            }
            CEngineLog::logToHost("RenderDisplayWindow: ResetDevice Succeed");
            m_lists.mediaDeviceReset();
            return;
        }
        if (state == DS_LOST)
            CEngineLog::logToHost("RenderDisplayWindow: TestCooperativeLevel DLT_DEVICELOST");
        // Also without a device: the loop must not spin at full speed
        CEngineClock::timeSource()->sleepMs(1);
    }
}

void CFrameCycle::correctFrameClock()
{
    // Grouped hosts with vertical sync put their frames on the grid of the shared base time
    const int32_t runMode = m_settings.runMode.load();
    if (m_settings.correctClock.load() && m_settings.verticalSync.load() != 0 && runMode != -1) {
        const int64_t baseBefore = m_settings.baseTime.load();
        int64_t base = baseBefore;
        CFrameClockCorrector::Events events;
        m_renderClock = m_clockCorrector.correct(m_frameClock, &base, runMode, m_settings.correctFps.load(), &events);
        if (base != baseBefore) {
            // A base the host set meanwhile stays
            int64_t expected = baseBefore;
            m_settings.baseTime.compare_exchange_strong(expected, base);
        }
        if (events.baseMissed) {
            EnginePlayStatus status{CSK_BASE_MISSED, PSC_CLOCK, static_cast<intptr_t>(m_settings.baseTime.load()), 0};
            CPlayStatusEvent::postRecord(status, true);
        }
        if (events.baseLearned) {
            const int64_t learned = m_settings.baseTime.load();
            const int32_t changes = CFrameClockCorrector::baseChanges();
            if (runMode == 0 && m_hostCallback.load()) {
                EnginePlayStatus status{CSK_BASE_CHANGED, PSC_CLOCK, static_cast<intptr_t>(learned), 0};
                CPlayStatusEvent::postRecord(status, true);
                if (m_settings.clockLog.load()) {
                    char line[256];
                    std::snprintf(line, sizeof(line), "【%u】主机修改基准时钟[%llu]，次数[%d]\n",
                                  CEngineClock::timeSource()->tickMs(), static_cast<unsigned long long>(learned), changes);
                    m_clockLog.write(line);
                }
            }
            CEngineLog::logToHost("本机校正基准时钟发生变化[%llu]，次数[%d]\n", static_cast<unsigned long long>(learned),
                                  changes);
        }
    }
    // The second tick
    const auto ms = static_cast<int32_t>(m_renderClock % 1000);
    if (m_lastSecondMs == -1 || ms < m_lastSecondMs) {
        EnginePlayStatus status{CSK_SECOND_TICK, PSC_CLOCK,
                                static_cast<intptr_t>(m_settings.correctClock.load() ? m_renderClock : 0), m_frameClock};
        CPlayStatusEvent::postRecord(status, true);
    }
    m_lastSecondMs = ms;
    // A running encoding reports its progress; a frame-stepped one sets the next render clock
    int64_t steppedClock = 0;
    if (m_encoder->encodeStep(m_renderClock, &steppedClock))
        m_renderClock = steppedClock;
    CEngineClock::SetRenderClock(m_renderClock);
    // A frame-stepped encode does not run in real time: the sound is not timed against it
    m_renderClockSteadyUs =
        m_offlineEncode || m_encoder->frameStepped() ? 0 : m_frameSteadyUs + (m_renderClock - m_frameClock) * 1000;
    CEngineClock::SetFrameTiming(m_renderClockSteadyUs, m_presentDelayUs);
}

void CFrameCycle::writeClockLogLine(uint32_t sysPeriod, int32_t crtPeriod)
{
    char line[1024];
    std::snprintf(line, sizeof(line),
                  "sysClock:[%010u] sysPstDur:[%02d] sysPeriod:[%03d] crtClock:[%llu] uncrtClock:[%llu] "
                  "crtPstDur:[%02d] crtPeriod:[%03d] crtDiff[%02lld] baseTime:[%llu] sAcDiff[%03lld] runMode[%d] "
                  "crtErrNum[%02d] crtFPS[%0.2f]\n",
                  m_sysClock, m_sysPresentDuration, static_cast<int>(sysPeriod),
                  static_cast<unsigned long long>(m_renderClock), static_cast<unsigned long long>(m_frameClock),
                  m_clockPresentDuration, crtPeriod, static_cast<long long>(m_renderClock - m_frameClock),
                  static_cast<unsigned long long>(m_settings.baseTime.load()),
                  static_cast<long long>(m_frameClock - static_cast<int64_t>(m_sysClock)), m_settings.runMode.load(),
                  m_clockCorrector.correctionErrors(),
                  static_cast<double>(m_settings.correctFps.load()));
    m_clockLog.write(line);
}

void CFrameCycle::updateStatistics(uint32_t sysPeriod)
{
    if (sysPeriod > m_runLongestPeriod) {
        m_runLongestPeriod = sysPeriod;
        m_runPresent = m_clockPresentDuration;
        m_runStart = m_markB - m_markA;
        m_runRender = m_markD - m_markC;
    }
    m_runDrawMax = std::max(m_runDrawMax, CEngineFlags::drawCounter.load());
    if (m_sysClock - m_statsTime >= 1000) {
        m_secondMaxima[0] = static_cast<int32_t>(m_runLongestPeriod);
        m_secondMaxima[1] = m_runPresent;
        m_secondMaxima[2] = static_cast<int32_t>(m_runStart);
        m_secondMaxima[3] = static_cast<int32_t>(m_runRender);
        m_secondMaxima[4] = m_runDrawMax;
        m_runLongestPeriod = 0;
        m_runDrawMax = 0;
        m_statsTime = m_sysClock;
    }
}

void CFrameCycle::printStatus()
{
    if (!m_statusRequested.load())
        return;
    std::u16string text;
    text.reserve(8192);
    char line[256];
    auto add = [&](const char *format, const char *key, auto value) {
        std::snprintf(line, sizeof(line), format, key, value);
        text += CTextConv::toUtf16(line);
    };
    add("%-15s = %lld\r\n", "RenderClock", static_cast<long long>(m_renderClock));
    add("%-15s = %d(ms)\r\n", "RTotalTime/s", m_secondMaxima[0]);
    add("%-15s = %d(ms)\r\n", "RPresentTime/s", m_secondMaxima[1]);
    add("%-15s = %d(ms)\r\n", "RStartTime/s", m_secondMaxima[2]);
    add("%-15s = %d(ms)\r\n", "RRenderTime/s", m_secondMaxima[3]);
    add("%-15s = %d\r\n", "DrawTextureNum/s", m_secondMaxima[4]);
    add("%-15s = %0.3f\r\n", "GlobalFPS", static_cast<double>(m_globalFps.load()));
    add("%-15s = %0.3f\r\n", "GlobalFPS10s", static_cast<double>(m_globalFps10s.load()));
    add("%-15s = %0.2f\r\n", "CorrectFPS", static_cast<double>(m_settings.correctFps.load()));
    add("%-15s = %d\r\n", "CorrectClock", m_settings.correctClock.load() ? 1 : 0);
    add("%-15s = %lld\r\n", "BaseTime", static_cast<long long>(m_settings.baseTime.load()));
    add("%-15s = %d\r\n", "RunMode", m_settings.runMode.load());
    add("%-15s = %d\r\n", "DropFrame", CEngineFlags::dropFrame.load() ? 1 : 0);
    add("%-15s = %d\r\n", "RenderEngine", m_settings.renderEngine.load());
    add("%-15s = %d\r\n", "RenderDisplayNo", m_settings.adapterIndex.load());
    add("%-15s = %d\r\n", "VerticalSync", m_settings.verticalSync.load());
    add("%-15s = %d\r\n", "HardDecode", m_settings.hardDecode.load() != 0 ? 1 : 0);
    if (PTPClock *network = CEngineClock::networkClock())
        network->PrintStatus(text);
    text += m_windowStatusText;
    {
        std::lock_guard<std::mutex> guard(m_statusLock);
        m_statusText.swap(text);
    }
    m_statusRequested = false;
}
