#pragma once

#include "cframeclockcorrector.h"
#include "coutputlist.h"
#include "frameperiod.h"
#include "cthread.h"
#include "reelboxtypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CAudioMixer;
class CCaptureHub;
class CEffectInstance;
class CEncodeDriver;
class CFileRender;
class ZPCOutputStream;
class COutput;
class CPerformFunction;
class CPlaylist;
class CProgramRender;
class CRenderFrame;
class CRenderItem;
class CRenderTarget;
class CRenderTargetCapture;
class CSceneComposer;
class IFileRender;
class IVideoPlayerCallback;
class IVideoRender;
class IZorvaneAudioMixer;
class IZorvaneEffectInstance;
class IZorvaneFile;
class IZorvaneFrame;
class IZorvaneOutput;
class IZorvanePlaylist;
class IZorvaneProgram;
class IZorvaneRenderItem;
class IZorvaneRenderObject;
class IZorvaneRenderTarget;

// The engine: owns the render thread "MainLoopRender", the renderer, the cross-thread call queue
// and the lists of every object the host creates. Every public operation first checks whether it
// runs on the render thread; off it, it queues itself (waiting or not, as each one says).
class CProgramListRender : public CThread
{
public:
    CProgramListRender();
    ~CProgramListRender() override;

    // The facade's callback forwarder; passed on to the play-status thread and the engine log.
    void SetCallback(IVideoPlayerCallback *callback);
    void setStop(bool stop) { m_stop = stop; }

    // Start-up: creates the renderer and starts the render thread; E_FAIL when the renderer
    // cannot start or a start-up already succeeded.
    HRESULT SetAdapter(int32_t adapter);
    HRESULT GetAdapter(int32_t *adapter);
    HRESULT GetAdapterCount(int32_t *count);
    HRESULT GetAdapterInfo(int32_t index, ADAPTER_INFO *info);
    bool isRunning() const { return m_running.load(); }

    HRESULT Close();

    HRESULT CreateFileW(IZorvaneFile **file);
    HRESULT RemoveFile(IZorvaneFile *file);
    HRESULT CreatePlayList(IZorvanePlaylist **playlist);
    HRESULT RemovePlayList(IZorvanePlaylist *playlist);
    HRESULT CreateProgram(IZorvaneProgram **program);
    HRESULT RemoveProgram(IZorvaneProgram *program);
    HRESULT CreateRenderItem(IZorvaneRenderItem **item);
    HRESULT RemoveRenderItem(IZorvaneRenderItem *item);
    HRESULT CreateRenderTarget(IZorvaneRenderTarget **target);
    HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target);
    // An output of a registered kind (COutputRegistry), listed from the next frame; E_FAIL for an
    // unknown kind or one that cannot be made.
    HRESULT CreateOutput(const char *kind, IZorvaneOutput **output);
    // Takes the output out of the list (only one of this kind; null: any kind): waiting for the
    // render thread, or queued (S_OK) when not.
    HRESULT RemoveListedOutput(IZorvaneOutput *output, const char *kind, bool wait);
    HRESULT CreateEffectInstance(const char16_t *name, IZorvaneEffectInstance **instance);
    HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance);
    HRESULT CreateFrame(IZorvaneFrame **frame);
    HRESULT CreateOutput(const char16_t *address, BSTR *url);
    HRESULT RemoveOutput(const char16_t *url);

    HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t index);
    HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index);
    HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index);
    HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index);
    HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index);
    HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index);

    HRESULT EnableDecode(int32_t on);
    HRESULT EnableRender(int32_t on);
    HRESULT EnableThreeTexDrawYUV(int32_t on);
    HRESULT SetAntiAlias(int32_t level);
    HRESULT GetAntiAliasMax(int32_t *level);
    HRESULT GetAntiAlias(int32_t *level);
    HRESULT SetVerticalSync(int32_t on);
    HRESULT SetClockRunMode(int32_t mode, const char *address, int32_t port);
    HRESULT StartHibernation();
    HRESULT CancelHibernation();
    HRESULT GetRenderStatus(BSTR *text);

    // Plain setters: one field each, read by the render thread at its next use.
    HRESULT SetHardwareDecoding(int32_t on);
    HRESULT SetFPS(int32_t fps);
    HRESULT SetDropFrame(int32_t on);
    HRESULT SetRenderEngine(int32_t engine);
    HRESULT SetRunMode(int32_t mode);
    HRESULT SetCorrectClock(int32_t on);
    HRESULT SetClockLog(int32_t on);
    HRESULT SetRenderOptimizeOff(int32_t off);
    HRESULT SetPresentOnlyOnChange(int32_t on);
    HRESULT InvalidateRender();
    HRESULT SetCorrectFPS(float fps);
    HRESULT SetBaseTime(int64_t time);
    HRESULT GetBaseTime(int64_t *time);
    HRESULT BeginUpdate();
    HRESULT EndUpdate();

    // Captures into a JPEG file; off the render thread the call returns once the file is written
    // (E_FAIL after 5 s without it).
    HRESULT Capture(IZorvaneRenderObject **objects, const PointRect *rects, uint32_t count, uint32_t width,
                    uint32_t height, const char16_t *path);
    // Encoding runs of the one listed output; the caller waits for the render thread.
    HRESULT StartEncode(int32_t type);
    HRESULT CancelEncode();
    // Lists an output or a media object made elsewhere; the list takes over one reference.
    HRESULT AddOutput(COutput *output);
    HRESULT AddMedia(IFileRender *media);
    CCaptureHub *captureHub() const { return m_captureHub.get(); }
    CEncodeDriver *encodeDriver() const { return m_encoder.get(); }
    IZorvaneAudioMixer *audioMixer() const;
    int32_t fps() const { return m_fps.load(); }

    // One pass of the render loop (render thread).
    void renderFrame();

    // Frame stepping: with it on, the render thread runs frames only when asked by runFrames.
    void setManualStepping(bool on);
    // Any thread: a call that is due now was queued; the render thread cuts its pacing sleep short
    // and runs the next frame at once (a single host on the real clock; grouped hosts keep their
    // frame grid).
    void requestFrame();
    // Stepping of engines created afterwards.
    static void setDefaultManualStepping(bool on);
    // Runs exactly count frames and waits for them; false when the engine does not run.
    bool runFrames(int count);
    // Named figures of the frame cycle for diagnostics and tests; false for an unknown key.
    bool engineValue(const char *key, int64_t *value);
    // Tests: the picture a render target holds, read on the render thread (waits for it), with
    // the steady-clock time (ns) at which the frame that left it finished presenting and that
    // frame's number. Asked with the time while the engine runs freely on the real clock, the
    // read is served right after a present, so that it does not hold up the frame it times;
    // otherwise at the start of the next frame.
    bool readTargetPixels(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity, int32_t *width,
                          int32_t *height, int64_t *presentedSteadyNs = nullptr, int64_t *frameNumber = nullptr);

protected:
    int ThreadProc() override;

private:
    bool onRenderThread() const;
    std::shared_ptr<IVideoRender> renderer() const;
    void queueCall(const char *name, std::function<void()> call);
    HRESULT waitCall(const char *name, std::function<HRESULT()> call);
    static bool fileActiveQuery(void *engine, IFileRender *file);

    // Work on the render thread.
    HRESULT closeAll();
    HRESULT removeFileNow(IZorvaneFile *file);
    HRESULT removePlaylistNow(IZorvanePlaylist *playlist);
    HRESULT removeProgramNow(IZorvaneProgram *program);
    HRESULT removeRenderItemNow(IZorvaneRenderItem *item);
    HRESULT removeRenderTargetNow(IZorvaneRenderTarget *target);
    HRESULT removeEffectInstanceNow(IZorvaneEffectInstance *instance);
    HRESULT setVerticalSyncNow(int32_t on);
    void setClockRunModeNow(int32_t mode, const std::string &address, int32_t port);
    template <class T, class I>
    static HRESULT moveToLayer(std::vector<T *> &list, I *object, int32_t index);
    template <class T, class I>
    static int32_t layerOf(const std::vector<T *> &list, I *object);

    // Frame cycle parts.
    bool applyPendingChanges();
    void sortRenderItems();
    void prepareTargets();
    bool notifyRenderItems(std::vector<CRenderItem *> &list);
    void compose();
    void accountPresentedFrame();
    void saveOrRestoreWindowImages(bool redraw);
    void RenderDisplayWindow();
    // The steady time and number of the frame whose presents were done; serves the timed reads.
    void stampPresented();
    // Sleeps out the frame's period from the clock time now until the clock reads due (ms),
    // unless a frame is requested meanwhile or the engine stops; counts a frame cut short once.
    // Render thread.
    void paceSleep(int64_t due, int64_t now);
    // Grouped hosts on a synced network clock: sleeps until the next point of the frame grid the
    // agreed clock gives every host (multiples of the frame period), once a frame, so the same
    // frame leaves every host's outputs together. False when the host is not grouped so; then
    // paceSleep sleeps out the period itself. Render thread.
    bool paceOnAgreedGrid();
    void recoverLostDevice();
    void correctFrameClock();
    void writeClockLogLine(uint32_t sysPeriod, int32_t crtPeriod);
    void updateStatistics(uint32_t sysPeriod);
    void printStatus();
    void releaseDeviceObjects();
    bool loadBuiltinImages();
    void releaseBuiltinImages();
    void feedTargetCaptures();
    void openClockLog();
    void closeClockLog();
    void mediaDeviceLost();
    void mediaDeviceReset();
    void programsReleaseEffects();
    bool itemShowsMedia(CRenderItem *item, IFileRender **media) const;
    // Calls call once for each media object an item outside the programs shows (render thread).
    void forEachDirectMedia(const std::function<void(IFileRender *)> &call) const;
    void publishListSizes();

    // Start-up and stop.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_threadEnded{false};
    // 10 ms waits of SetAdapter for a render thread still initialising
    std::atomic<int64_t> m_startWaits{0};
    // Longest wait for a render thread that neither runs nor failed
    static constexpr int kStartHangLimitS = 120;
    std::mutex m_startLock;
    std::condition_variable m_startChanged;
    std::atomic<int32_t> m_renderThreadId{0};
    std::atomic<int32_t> m_adapterCount{0};
    std::atomic<int32_t> m_adapterIndex{0};
    std::atomic<int32_t> m_renderEngine{0};
    mutable std::mutex m_rendererLock;
    std::shared_ptr<IVideoRender> m_renderer;
    std::atomic<IVideoPlayerCallback *> m_hostCallback{nullptr};
    std::unique_ptr<CPerformFunction> m_calls;
    // Timed reads of a freely running engine, served after each frame's present stamp
    std::unique_ptr<CPerformFunction> m_presentedReads;
    // Created and opened with the engine, closed and released at its destruction
    CAudioMixer *m_audioMixer = nullptr;

    // Settings.
    std::atomic<int32_t> m_verticalSync{1};
    std::atomic<int32_t> m_hardDecode{0};
    std::atomic<int32_t> m_fps{60};
    std::atomic<float> m_correctFps{60.0f};
    std::atomic<bool> m_correctFpsFixed{false};
    std::atomic<bool> m_invalidated{false};
    std::atomic<int32_t> m_keepWindowImages{0};
    std::atomic<int32_t> m_presentOnlyOnChange{1};
    std::atomic<int32_t> m_runMode{-1};
    std::atomic<int64_t> m_baseTime{0};
    std::atomic<bool> m_correctClock{true};
    std::atomic<bool> m_clockLog{false};
    std::atomic<bool> m_waitPtpSync{false};
    std::mutex m_batchLock;
    bool m_batchOpen = false;
    bool m_batchClosed = false;

    // Clock log: opened by the render thread, written by it and by SetBaseTime.
    std::mutex m_clockLogLock;
    FILE *m_clockLogFile = nullptr;
    bool m_clockLogFailed = false;

    // Status dump.
    std::mutex m_statusLock;
    std::u16string m_statusText;
    std::atomic<bool> m_statusRequested{false};
    std::u16string m_windowStatusText;

    // Object lists: changed and read only on the render thread.
    std::vector<IFileRender *> m_media;
    std::vector<CProgramRender *> m_programs;
    std::vector<CRenderItem *> m_directItems;
    std::vector<CRenderItem *> m_canvasToWinItems;
    std::vector<CRenderItem *> m_frameToCanvasItems;
    std::vector<CRenderItem *> m_frameToWinItems;
    std::vector<CRenderItem *> m_progToCanvasItems;
    std::vector<CRenderTarget *> m_targets;
    COutputList m_outputs;
    std::vector<CEffectInstance *> m_effects;
    std::map<CRenderTarget *, int64_t> m_windowBackups;
    // Built-in picture textures handed to new files: audio only, watermark, open failed.
    std::atomic<int64_t> m_builtin[3];
    // The composition of the lists above and its device objects.
    std::unique_ptr<CSceneComposer> m_composer;
    // Captures, thumbnails, encoding runs and output frames, on the composition above.
    std::unique_ptr<CCaptureHub> m_captureHub;
    std::unique_ptr<CEncodeDriver> m_encoder;
    CFrameClockCorrector m_clockCorrector;

    // Frame cycle (render thread).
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
    // Render thread: the exact period's grid the engine paces its frames on
    FrameGrid m_frameGrid;
    // Render thread: this frame's present waited for the display's vertical blank, which paced it
    bool m_displayPaced = false;
    int64_t m_clockJump = 0;
    uint32_t m_lastRedraw = 0;
    bool m_offlineEncode = false;
    std::atomic<int64_t> m_framesRun{0};
    std::atomic<int64_t> m_framesPresented{0};
    // Pacing sleeps a requested frame cut short
    std::atomic<int64_t> m_framesCutShort{0};
    // Render thread: when the last frame finished presenting (steady clock, ns) and its number
    int64_t m_lastPresentedSteadyNs = 0;
    int64_t m_lastPresentedFrame = 0;
    // Render thread: the agreed clock's grid point the last paced frame started on, and that frame
    int64_t m_gridSlot = 0;
    int64_t m_gridPacedFrame = -1;
    // Render thread: steady time (us) of the frame clock and of the render clock, and the
    // smoothed delay from the render clock to the end of the present
    int64_t m_frameSteadyUs = 0;
    int64_t m_renderClockSteadyUs = 0;
    int64_t m_presentDelayUs = 0;
    std::atomic<int64_t> m_framesComposed{0};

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

    // Pacing sleeps a requested frame cuts short; the programs, which may outlive the engine, share it.
    struct PaceWake
    {
        std::mutex lock;
        std::condition_variable wake;
        bool requested = false;
        // This frame's pacing was already cut short (a frame sleeps after its present and at its end)
        bool cutThisFrame = false;
        void request();
    };
    std::shared_ptr<PaceWake> m_pace = std::make_shared<PaceWake>();

    // Frame stepping.
    std::atomic<bool> m_manualStepping{false};
    std::mutex m_stepLock;
    std::condition_variable m_stepChanged;
    int64_t m_framesRequested = 0;
    int64_t m_framesDone = 0;
};
