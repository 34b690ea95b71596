// The engine object: its clock log and the render thread's frame cycle.
#include "cprogramlistrender.h"

#include "caudiomixer.h"
#include "cbstr.h"
#include "ccaptureevent.h"
#include "ccapturehub.h"
#include "ceffectinstance.h"
#include "cengineclock.h"
#include "cengineflags.h"
#include "cenginelog.h"
#include "cencodedriver.h"
#include "cfilerender.h"
#include "cndioutput.h"
#include "coutput.h"
#include "cperformfunction.h"
#include "cplaylist.h"
#include "cplaystatusevent.h"
#include "cprogramrender.h"
#include "crenderfactory.h"
#include "crenderframe.h"
#include "crenderitem.h"
#include "crendersourceopeners.h"
#include "crendertarget.h"
#include "crendertargetcapture.h"
#include "cscenecomposer.h"
#include "ctextconv.h"
#include "engineutils.h"
#include "itimesource.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"
#include "ptpclock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstring>
#include <sys/resource.h>

namespace programlistframe {
constexpr size_t kPeriodHistory = 320;
// Longer present times (a stalled display) are not taken into the sound's delay
constexpr int64_t kMaxPresentDelayUs = 200000;
// Steps of the last millisecond of a pacing sleep
constexpr int64_t kPaceStepUs = 100;
} // namespace programlistframe

// ---------------------------------------------------------------------------------------------
// Clock log

void CProgramListRender::openClockLog()
{
    std::lock_guard<std::mutex> guard(m_clockLogLock);
    // A log that cannot be written is reported once; switching the log on again retries
    if (m_clockLogFile || m_clockLogFailed)
        return;
    const std::string folder = CEngineLog::logFolder();
    char name[64];
    std::snprintf(name, sizeof(name), "/zorvane_%u.log", CEngineClock::timeSource()->tickMs());
    if (CEngineLog::makeFolder(folder))
        m_clockLogFile = std::fopen((folder + name).c_str(), "w");
    if (!m_clockLogFile) {
        m_clockLogFailed = true;
        CEngineLog::logToHost("CProgramListRender: the clock log %s%s cannot be written: %s", folder.c_str(), name,
                              std::strerror(errno));
    }
}

void CProgramListRender::closeClockLog()
{
    std::lock_guard<std::mutex> guard(m_clockLogLock);
    if (m_clockLogFile) {
        std::fclose(m_clockLogFile);
        m_clockLogFile = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// The frame cycle

void CProgramListRender::forEachDirectMedia(const std::function<void(IFileRender *)> &call) const
{
    std::vector<IFileRender *> done;
    for (CRenderItem *item : m_directItems) {
        IFileRender *media = nullptr;
        if (itemShowsMedia(item, &media) && std::find(done.begin(), done.end(), media) == done.end()) {
            done.push_back(media);
            call(media);
        }
    }
}

bool CProgramListRender::itemShowsMedia(CRenderItem *item, IFileRender **media) const
{
    IZorvaneRenderObject *source = item->current().source;
    IFileRender *file = source ? dynamic_cast<IFileRender *>(source) : nullptr;
    if (media)
        *media = file;
    return file != nullptr;
}

void CProgramListRender::renderFrame()
{
    std::shared_ptr<IVideoRender> render = renderer();
    // 1. Without a renderer or with an adapter index outside the adapters, nothing happens
    if (!render || static_cast<uint32_t>(m_adapterIndex.load()) >= static_cast<uint32_t>(m_adapterCount.load()))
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
        for (CProgramRender *program : m_programs)
            program->FixBakClock(m_clockJump);
        for (IFileRender *media : m_media)
            media->ShiftClocks(m_clockJump);
    }
    // 6-9
    prepareTargets();
    m_markA = CEngineClock::timeSource()->tickMs();
    const int32_t framePeriod = m_framePeriod.load();
    for (CProgramRender *program : m_programs)
        changed = program->UpdateFrame(m_renderClock, framePeriod) || changed;
    for (CRenderItem *item : m_directItems) {
        IFileRender *media = nullptr;
        if (!itemShowsMedia(item, &media))
            continue;
        bool redraw = false;
        media->Update(item, -1, 0, 1, &item->current(), &redraw, m_renderClock, framePeriod);
        changed = changed || redraw;
    }
    for (IFileRender *media : m_media) {
        bool shown = false;
        for (CProgramRender *program : m_programs) {
            if (program->ContainsFile(media)) {
                shown = true;
                break;
            }
        }
        for (CRenderItem *item : m_directItems) {
            IFileRender *source = nullptr;
            if (!shown && itemShowsMedia(item, &source) && source == media)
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
    for (auto *list : {&m_directItems, &m_canvasToWinItems, &m_frameToCanvasItems, &m_frameToWinItems,
                       &m_progToCanvasItems})
        changed = notifyRenderItems(*list) || changed;
    // 11-12. Compose when something changed, when asked, and at least once a second
    const uint32_t now = CEngineClock::timeSource()->tickMs();
    const bool redraw = changed || m_invalidated.load() || now - m_lastRedraw > 1000;
    m_markC = CEngineClock::timeSource()->tickMs();
    if (redraw && !m_offlineEncode) {
        compose();
        m_lastRedraw = now;
        m_invalidated = false;
        ++m_framesComposed;
    }
    // 13. Outputs and target captures take their frames, real thumbnails, captures; 14-15 end of frame
    m_markD = CEngineClock::timeSource()->tickMs();
    m_encoder->feedOutputs(m_renderClock);
    if (!m_offlineEncode)
        feedTargetCaptures();
    m_captureHub->renderRealThumbnails();
    m_captureHub->serveCaptureRequests();
    for (IFileRender *media : m_media)
        media->EndFrame();
    for (CRenderItem *item : m_directItems) {
        IFileRender *media = nullptr;
        if (itemShowsMedia(item, &media) && item->current().destination)
            media->EndFrame();
    }
    for (CProgramRender *program : m_programs)
        program->EndFrame();
    m_captureHub->captureMobileFrames();
    // 16-19. Present
    const bool present = (redraw || m_runMode.load() != -1 || m_presentOnlyOnChange.load() == 0) && !m_offlineEncode;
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
        if (delay >= 0 && delay < programlistframe::kMaxPresentDelayUs)
            m_presentDelayUs = m_presentDelayUs == 0 ? delay : m_presentDelayUs + (delay - m_presentDelayUs) / 8;
    }
    m_clockPresentDuration = static_cast<int32_t>(CEngineClock::GetClockTime(&m_clockJump) - c0);
    m_sysPresentDuration = static_cast<int32_t>(CEngineClock::timeSource()->tickMs() - s0);
    // 20. The pacing period follows the corrected frame rate
    const float correctFps = m_correctFps.load();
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
    if (!((present && m_verticalSync.load() != 0) || m_offlineEncode)) {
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
    while (m_periodHistory.size() > programlistframe::kPeriodHistory)
        m_periodHistory.pop_front();
    if (m_clockLog.load())
        writeClockLogLine(sysPeriod, crtPeriod);
    updateStatistics(sysPeriod);
    printStatus();
    publishListSizes();
}

bool CProgramListRender::applyPendingChanges()
{
    bool changed = false;
    bool batchOpen;
    {
        std::lock_guard<std::mutex> guard(m_batchLock);
        batchOpen = m_batchOpen;
    }
    for (CProgramRender *program : m_programs)
        changed = program->RunPendingCalls(!batchOpen) || changed;
    for (IFileRender *media : std::vector<IFileRender *>(m_media)) {
        bool hadCalls = false;
        media->RunPendingCalls(&hadCalls);
        changed = changed || hadCalls;
    }
    changed = m_outputs.applyOutputSettings() || changed;
    const bool hadCalls = m_calls->queuedCount() > 0;
    std::vector<CProgramRender *> before;
    if (hadCalls) {
        changed = true;
        before = m_programs;
    }
    m_calls->PerformPending();
    {
        std::lock_guard<std::mutex> guard(m_batchLock);
        batchOpen = m_batchOpen;
    }
    // A program the queued calls just added runs its own calls in this frame too, not one frame
    // later (a copy opened for a cut reports itself loaded a frame sooner)
    if (hadCalls) {
        for (CProgramRender *program : std::vector<CProgramRender *>(m_programs)) {
            if (std::find(before.begin(), before.end(), program) == before.end())
                changed = program->RunPendingCalls(!batchOpen) || changed;
        }
    }
    if (!batchOpen) {
        for (auto *list : {&m_directItems, &m_canvasToWinItems, &m_frameToCanvasItems, &m_frameToWinItems,
                           &m_progToCanvasItems})
            for (CRenderItem *item : *list)
                changed = item->ApplyPending() || changed;
        std::lock_guard<std::mutex> guard(m_batchLock);
        if (!m_batchOpen)
            m_batchClosed = false;
    }
    for (CRenderTarget *target : m_targets)
        changed = target->ApplyPending() || changed;
    for (CEffectInstance *effect : m_effects) {
        effect->clearFrameMark();
        changed = effect->ApplyPending() || changed;
    }
    changed = m_outputs.applyCaptureSettings() || changed;
    return changed;
}

void CProgramListRender::sortRenderItems()
{
    m_composer->sortRenderItems();
}

void CProgramListRender::prepareTargets()
{
    m_composer->prepareTargets();
}

bool CProgramListRender::notifyRenderItems(std::vector<CRenderItem *> &list)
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

void CProgramListRender::compose()
{
    WindowOverlayInfo info;
    info.renderClock = m_renderClock;
    info.frameClock = m_frameClock;
    info.correctFps = m_correctFps.load();
    info.globalFps = m_globalFps.load();
    info.periodHistory = &m_periodHistory;
    if (m_clockLog.load()) {
        info.clockLog = [this](const char *text) {
            std::lock_guard<std::mutex> guard(m_clockLogLock);
            if (m_clockLogFile)
                std::fputs(text, m_clockLogFile);
        };
    }
    m_composer->compose(info);
}

void CProgramListRender::feedTargetCaptures()
{
    m_outputs.feed(*m_composer, m_renderClock);
}

void CProgramListRender::accountPresentedFrame()
{
    const uint32_t now = CEngineClock::timeSource()->tickMs();
    ++m_fps1Count;
    const uint32_t elapsed1 = now - m_fps1Start;
    if (elapsed1 >= 1000) {
        for (IFileRender *media : m_media)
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
    if (m_verticalSync.load() == 0) {
        m_correctFps = static_cast<float>(m_fps.load());
    } else if (m_correctFpsFixed.load()) {
        // The host's rate stays
    } else if (std::fabs(fps10 - 59.94f) < 0.02f) {
        m_count60 = 0;
        if (++m_count5994 >= 3)
            m_correctFps = 59.94f;
    } else {
        m_count5994 = 0;
        if (std::fabs(fps10 - 60.0f) < 0.02f) {
            if (++m_count60 >= 3)
                m_correctFps = 60.0f;
        } else {
            m_count60 = 0;
        }
    }
}

void CProgramListRender::saveOrRestoreWindowImages(bool redraw)
{
    if (m_keepWindowImages.load() == 0)
        return;
    std::shared_ptr<IVideoRender> render = renderer();
    for (CRenderTarget *target : m_targets) {
        if (target->Kind() != CRenderTarget::KindWindow || !target->swapChain())
            continue;
        auto backup = m_windowBackups.find(target);
        if (backup == m_windowBackups.end()) {
            const RenderTargetProperties &state = target->current();
            int64_t texture = 0;
            const uint32_t width = state.width > 0 ? static_cast<uint32_t>(state.width) : 1920u;
            const uint32_t height = state.height > 0 ? static_cast<uint32_t>(state.height) : 1080u;
            if (!render->CreateTexture(width, height, 1, 1, &texture))
                continue;
            backup = m_windowBackups.emplace(target, texture).first;
        }
        if (redraw) {
            render->CopySwapChainToTexture(target->swapChain(), backup->second);
        } else if (render->SetRenderTarget(RTK_SWAP_CHAIN, target->swapChain())) {
            // A frame without a redraw shows the last composed picture
            render->ClearTarget(target->BackColor());
            render->SetDrawMode(1);
            render->SetAlphaBlend(0);
            int32_t width = 0;
            int32_t height = 0;
            render->GetTextureSize(backup->second, &width, &height);
            const PointRect whole{};
            const PointRect destination{{{0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}}};
            DrawDescription description{"main", "TextureColor_2D_Tech", nullptr, nullptr};
            render->DrawTexture(backup->second, whole, destination, description);
            render->SetAlphaBlend(1);
        }
    }
}

void CProgramListRender::stampPresented()
{
    m_lastPresentedSteadyNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
    m_lastPresentedFrame = m_framesRun.load();
    m_presentedReads->PerformPending();
}

void CProgramListRender::RenderDisplayWindow()
{
    std::shared_ptr<IVideoRender> render = renderer();
    if (!render || static_cast<uint32_t>(m_adapterIndex.load()) >= static_cast<uint32_t>(m_adapterCount.load())) {
        stampPresented();
        CEngineClock::timeSource()->sleepMs(m_framePeriod.load());
        return;
    }
    m_windowStatusText.clear();
    // A present that waited for the display's vertical blank paces the loop; grouped hosts
    // present on the agreed clock's frame grid, their frames drawn and finished before the wait
    // so that at the grid point only the swaps are left
    const bool onGrid = m_runMode.load() != -1 && m_verticalSync.load() == 0;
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
        for (CRenderTarget *target : m_targets) {
            if (!isWindow(target))
                continue;
            describeAndMark(target);
            render->PreparePresent(target->swapChain());
        }
        paceOnAgreedGrid();
    }
    bool waited = false;
    for (CRenderTarget *target : m_targets) {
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

void CProgramListRender::paceSleep(int64_t due, int64_t now)
{
    const int ms = static_cast<int>(due - now);
    if (ms <= 0)
        return;
    if (paceOnAgreedGrid())
        return;
    // Manual clocks advance in their sleeps; grouped hosts keep the frame grid they share
    if (!CEngineClock::realTime() || m_runMode.load() != -1) {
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
        programlistframe::kPaceStepUs);
    if (cut && m_pace->requested && !m_pace->cutThisFrame) {
        m_pace->cutThisFrame = true;
        ++m_framesCutShort;
    }
}

bool CProgramListRender::paceOnAgreedGrid()
{
    PTPClock *network = CEngineClock::networkClock();
    if (!CEngineClock::realTime() || m_runMode.load() == -1 || CEngineClock::clockSource() == 0 || !network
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

void CProgramListRender::recoverLostDevice()
{
    CEngineLog::logToHost("RenderDisplayWindow: RenderPresent call Failed!");
    mediaDeviceLost();
    programsReleaseEffects();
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
            mediaDeviceReset();
            return;
        }
        if (state == DS_LOST)
            CEngineLog::logToHost("RenderDisplayWindow: TestCooperativeLevel DLT_DEVICELOST");
        // Also without a device: the loop must not spin at full speed
        CEngineClock::timeSource()->sleepMs(1);
    }
}

void CProgramListRender::correctFrameClock()
{
    // Grouped hosts with vertical sync put their frames on the grid of the shared base time
    const int32_t runMode = m_runMode.load();
    if (m_correctClock.load() && m_verticalSync.load() != 0 && runMode != -1) {
        const int64_t baseBefore = m_baseTime.load();
        int64_t base = baseBefore;
        CFrameClockCorrector::Events events;
        m_renderClock = m_clockCorrector.correct(m_frameClock, &base, runMode, m_correctFps.load(), &events);
        if (base != baseBefore) {
            // A base the host set meanwhile stays
            int64_t expected = baseBefore;
            m_baseTime.compare_exchange_strong(expected, base);
        }
        if (events.baseMissed) {
            EnginePlayStatus status{CSK_BASE_MISSED, PSC_CLOCK, static_cast<intptr_t>(m_baseTime.load()), 0};
            CPlayStatusEvent::postRecord(status, true);
        }
        if (events.baseLearned) {
            const int64_t learned = m_baseTime.load();
            const int32_t changes = CFrameClockCorrector::baseChanges();
            if (runMode == 0 && m_hostCallback.load()) {
                EnginePlayStatus status{CSK_BASE_CHANGED, PSC_CLOCK, static_cast<intptr_t>(learned), 0};
                CPlayStatusEvent::postRecord(status, true);
                if (m_clockLog.load()) {
                    std::lock_guard<std::mutex> guard(m_clockLogLock);
                    if (m_clockLogFile) {
                        std::fprintf(m_clockLogFile, "【%u】主机修改基准时钟[%llu]，次数[%d]\n", CEngineClock::timeSource()->tickMs(),
                                     static_cast<unsigned long long>(learned), changes);
                        std::fflush(m_clockLogFile);
                    }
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
                                static_cast<intptr_t>(m_correctClock.load() ? m_renderClock : 0), m_frameClock};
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

void CProgramListRender::writeClockLogLine(uint32_t sysPeriod, int32_t crtPeriod)
{
    std::lock_guard<std::mutex> guard(m_clockLogLock);
    if (!m_clockLogFile)
        return;
    char line[1024];
    std::snprintf(line, sizeof(line),
                  "sysClock:[%010u] sysPstDur:[%02d] sysPeriod:[%03d] crtClock:[%llu] uncrtClock:[%llu] "
                  "crtPstDur:[%02d] crtPeriod:[%03d] crtDiff[%02lld] baseTime:[%llu] sAcDiff[%03lld] runMode[%d] "
                  "crtErrNum[%02d] crtFPS[%0.2f]\n",
                  m_sysClock, m_sysPresentDuration, static_cast<int>(sysPeriod),
                  static_cast<unsigned long long>(m_renderClock), static_cast<unsigned long long>(m_frameClock),
                  m_clockPresentDuration, crtPeriod, static_cast<long long>(m_renderClock - m_frameClock),
                  static_cast<unsigned long long>(m_baseTime.load()),
                  static_cast<long long>(m_frameClock - static_cast<int64_t>(m_sysClock)), m_runMode.load(),
                  m_clockCorrector.correctionErrors(),
                  static_cast<double>(m_correctFps.load()));
    std::fputs(line, m_clockLogFile);
    std::fflush(m_clockLogFile);
}

void CProgramListRender::updateStatistics(uint32_t sysPeriod)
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

void CProgramListRender::printStatus()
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
    add("%-15s = %0.2f\r\n", "CorrectFPS", static_cast<double>(m_correctFps.load()));
    add("%-15s = %d\r\n", "CorrectClock", m_correctClock.load() ? 1 : 0);
    add("%-15s = %lld\r\n", "BaseTime", static_cast<long long>(m_baseTime.load()));
    add("%-15s = %d\r\n", "RunMode", m_runMode.load());
    add("%-15s = %d\r\n", "DropFrame", CEngineFlags::dropFrame.load() ? 1 : 0);
    add("%-15s = %d\r\n", "RenderEngine", m_renderEngine.load());
    add("%-15s = %d\r\n", "RenderDisplayNo", m_adapterIndex.load());
    add("%-15s = %d\r\n", "VerticalSync", m_verticalSync.load());
    add("%-15s = %d\r\n", "HardDecode", m_hardDecode.load() != 0 ? 1 : 0);
    if (PTPClock *network = CEngineClock::networkClock())
        network->PrintStatus(text);
    text += m_windowStatusText;
    {
        std::lock_guard<std::mutex> guard(m_statusLock);
        m_statusText.swap(text);
    }
    m_statusRequested = false;
}
