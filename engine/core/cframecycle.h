#pragma once

#include "cframeclockcorrector.h"
#include "frameperiod.h"
#include "reelboxtypes.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCaptureHub;
class CClockLog;
class CEncodeDriver;
class CEngineObjectLists;
class COutputList;
class CPerformFunction;
class CRenderItem;
class CSceneComposer;
class IVideoPlayerCallback;
class IVideoRender;
struct EngineSettings;

// What the frame cycle works on: the engine's settings, lists and services.
struct FrameCycleParts
{
    EngineSettings *settings = nullptr;
    CEngineObjectLists *lists = nullptr;
    COutputList *outputs = nullptr;
    CSceneComposer *composer = nullptr;
    CEncodeDriver *encoder = nullptr;
    CCaptureHub *captureHub = nullptr;
    // The host's calls queued for the render thread, and the timed reads served after presents
    CPerformFunction *calls = nullptr;
    CPerformFunction *presentedReads = nullptr;
    CClockLog *clockLog = nullptr;
    std::function<std::shared_ptr<IVideoRender>()> renderer;
    const std::atomic<bool> *stop = nullptr;
    // Frames the render thread ran (counted by its loop)
    const std::atomic<int64_t> *framesRun = nullptr;
    const std::atomic<IVideoPlayerCallback *> *hostCallback = nullptr;
};

// One pass of the render thread after the other: pending changes and queued calls, the media's
// frames at the render clock, composition, outputs, presents, pacing on the frame grid, the frame
// clock's correction, rates and the status dump. Render thread unless said.
class CFrameCycle
{
public:
    // Pacing sleeps a requested frame cuts short; the programs, which may outlive the engine,
    // share it.
    struct PaceWake
    {
        std::mutex lock;
        std::condition_variable wake;
        bool requested = false;
        // This frame's pacing was already cut short (a frame sleeps after its present and at its end)
        bool cutThisFrame = false;
        // Any thread.
        void request();
    };

    explicit CFrameCycle(const FrameCycleParts &parts);
    CFrameCycle(const CFrameCycle &) = delete;
    CFrameCycle &operator=(const CFrameCycle &) = delete;

    // The render thread starts its loop at the tick startTick.
    void begin(uint32_t startTick);
    void renderFrame();
    // Vertical sync on or off, the device reset for it; E_FAIL when it could not be reset.
    HRESULT setVerticalSync(int32_t on);
    // A member host's network clock is awaited: announced once it is synced (before a frame).
    void waitForNetworkSync() { m_waitNetworkSync = true; }
    void announceNetworkSync();

    int64_t renderClock() const { return m_renderClock; }
    // Sets the render clock of the frame and publishes it.
    void setRenderClock(int64_t clock);
    const std::shared_ptr<PaceWake> &pace() const { return m_pace; }
    int64_t lastPresentedSteadyNs() const { return m_lastPresentedSteadyNs; }
    int64_t lastPresentedFrame() const { return m_lastPresentedFrame; }

    // Any thread: the frame cycle's named figures and the lists' sizes as of the last frame;
    // false for a key it does not know.
    bool value(const std::string &key, int64_t *value);
    // Any thread: update batches (E_FAIL as the facade says).
    HRESULT beginUpdate();
    HRESULT endUpdate();
    // Any thread: the last status dump, and a request for a fresh one.
    std::u16string statusText();
    void requestStatus() { m_statusRequested = true; }

private:
    std::shared_ptr<IVideoRender> renderer() const { return m_renderer(); }
    // The chosen adapter is one the renderer offers.
    bool adapterInRange() const;
    bool applyPendingChanges();
    void sortRenderItems();
    void prepareTargets();
    bool notifyRenderItems(std::vector<CRenderItem *> &list);
    void compose();
    void feedTargetCaptures();
    void accountPresentedFrame();
    void saveOrRestoreWindowImages(bool redraw);
    void RenderDisplayWindow();
    // The steady time and number of the frame whose presents were done; serves the timed reads.
    void stampPresented();
    // Sleeps out the frame's period from the clock time now until the clock reads due (ms),
    // unless a frame is requested meanwhile or the engine stops; counts a frame cut short once.
    void paceSleep(int64_t due, int64_t now);
    // Grouped hosts on a synced network clock: sleeps until the next point of the frame grid the
    // agreed clock gives every host (multiples of the frame period), once a frame, so the same
    // frame leaves every host's outputs together. False when the host is not grouped so; then
    // paceSleep sleeps out the period itself.
    bool paceOnAgreedGrid();
    void recoverLostDevice();
    void correctFrameClock();
    void writeClockLogLine(uint32_t sysPeriod, int32_t crtPeriod);
    void updateStatistics(uint32_t sysPeriod);
    void printStatus();
    void publishListSizes();

    EngineSettings &m_settings;
    CEngineObjectLists &m_lists;
    COutputList &m_outputs;
    CSceneComposer *m_composer;
    CEncodeDriver *m_encoder;
    CCaptureHub *m_captureHub;
    CPerformFunction *m_calls;
    CPerformFunction *m_presentedReads;
    CClockLog &m_clockLog;
    std::function<std::shared_ptr<IVideoRender>()> m_renderer;
    const std::atomic<bool> &m_stop;
    const std::atomic<int64_t> &m_framesRun;
    const std::atomic<IVideoPlayerCallback *> &m_hostCallback;

    std::atomic<bool> m_waitNetworkSync{false};
    std::mutex m_batchLock;
    bool m_batchOpen = false;
    bool m_batchClosed = false;

    // Status dump.
    std::mutex m_statusLock;
    std::u16string m_statusText;
    std::atomic<bool> m_statusRequested{false};
    std::u16string m_windowStatusText;

    CFrameClockCorrector m_clockCorrector;
    int64_t m_renderClock = 0;
    int64_t m_frameClock = 0;
    int64_t m_prevFrameClock = 0;
    int32_t m_lastSecondMs = -1;
    int32_t m_clockPresentDuration = 0;
    int32_t m_sysPresentDuration = 0;
    uint32_t m_sysClock = 0;
    uint32_t m_prevSysClock = 0;
    std::deque<int32_t> m_periodHistory;
    std::atomic<int32_t> m_fpsInUse{0};
    std::atomic<int32_t> m_framePeriod{16};
    // The exact period's grid the engine paces its frames on
    FrameGrid m_frameGrid;
    // This frame's present waited for the display's vertical blank, which paced it
    bool m_displayPaced = false;
    int64_t m_clockJump = 0;
    uint32_t m_lastRedraw = 0;
    bool m_offlineEncode = false;
    std::atomic<int64_t> m_framesPresented{0};
    // Pacing sleeps a requested frame cut short
    std::atomic<int64_t> m_framesCutShort{0};
    std::atomic<int64_t> m_framesComposed{0};
    // When the last frame finished presenting (steady clock, ns) and its number
    int64_t m_lastPresentedSteadyNs = 0;
    int64_t m_lastPresentedFrame = 0;
    // The agreed clock's grid point the last paced frame started on, and that frame
    int64_t m_gridSlot = 0;
    int64_t m_gridPacedFrame = -1;
    // Steady time (us) of the frame clock and of the render clock, and the smoothed delay from
    // the render clock to the end of the present
    int64_t m_frameSteadyUs = 0;
    int64_t m_renderClockSteadyUs = 0;
    int64_t m_presentDelayUs = 0;

    // Rates and statistics.
    std::atomic<float> m_globalFps{0.0f};
    std::atomic<float> m_globalFps10s{0.0f};
    int32_t m_fps1Count = 0;
    uint32_t m_fps1Start = 0;
    int32_t m_fps10Count = 0;
    uint32_t m_fps10Start = 0;
    int32_t m_count5994 = 0;
    int32_t m_count60 = 0;
    uint32_t m_runLongestPeriod = 0;
    int32_t m_runPresent = 0;
    uint32_t m_runStart = 0;
    uint32_t m_runRender = 0;
    int32_t m_runDrawMax = 0;
    uint32_t m_statsTime = 0;
    int32_t m_secondMaxima[5] = {0, 0, 0, 0, 0};
    uint32_t m_markA = 0;
    uint32_t m_markB = 0;
    uint32_t m_markC = 0;
    uint32_t m_markD = 0;

    std::mutex m_listSizesLock;
    std::map<std::string, int64_t> m_listSizes;

    std::shared_ptr<PaceWake> m_pace = std::make_shared<PaceWake>();
};
