#pragma once

#include "cclocklog.h"
#include "cengineobjectcalls.h"
#include "cengineobjectlists.h"
#include "cframestepping.h"
#include "coutputlist.h"
#include "cthread.h"
#include "enginesettings.h"
#include "reelboxtypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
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
class CFrameCycle;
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
// runs on the render thread; off it, it queues itself (waiting or not, as each one says). Its
// parts: the object lists (CEngineObjectLists) and the host's calls on them (CEngineObjectCalls),
// the output list (COutputList), the frame cycle (CFrameCycle) with its stepping (CFrameStepping),
// and the clock log (CClockLog).
class CProgramListRender : public CThread, private CEngineObjectCalls::Host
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

    HRESULT CreateFileW(IZorvaneFile **file) { return m_objects.CreateFileW(file); }
    HRESULT RemoveFile(IZorvaneFile *file) { return m_objects.RemoveFile(file); }
    HRESULT CreatePlayList(IZorvanePlaylist **playlist) { return m_objects.CreatePlayList(playlist); }
    HRESULT RemovePlayList(IZorvanePlaylist *playlist) { return m_objects.RemovePlayList(playlist); }
    HRESULT CreateProgram(IZorvaneProgram **program) { return m_objects.CreateProgram(program); }
    HRESULT RemoveProgram(IZorvaneProgram *program) { return m_objects.RemoveProgram(program); }
    HRESULT CreateRenderItem(IZorvaneRenderItem **item) { return m_objects.CreateRenderItem(item); }
    HRESULT RemoveRenderItem(IZorvaneRenderItem *item) { return m_objects.RemoveRenderItem(item); }
    HRESULT CreateRenderTarget(IZorvaneRenderTarget **target) { return m_objects.CreateRenderTarget(target); }
    HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target) { return m_objects.RemoveRenderTarget(target); }
    // An output of a registered kind (COutputRegistry), listed from the next frame; E_FAIL for an
    // unknown kind or one that cannot be made.
    HRESULT CreateOutput(const char *kind, IZorvaneOutput **output) { return m_objects.CreateOutput(kind, output); }
    // Takes the output out of the list (only one of this kind; null: any kind): waiting for the
    // render thread, or queued (S_OK) when not.
    HRESULT RemoveListedOutput(IZorvaneOutput *output, const char *kind, bool wait)
    {
        return m_objects.RemoveListedOutput(output, kind, wait);
    }
    HRESULT CreateEffectInstance(const char16_t *name, IZorvaneEffectInstance **instance)
    {
        return m_objects.CreateEffectInstance(name, instance);
    }
    HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance) { return m_objects.RemoveEffectInstance(instance); }
    HRESULT CreateFrame(IZorvaneFrame **frame) { return m_objects.CreateFrame(frame); }
    HRESULT CreateOutput(const char16_t *address, BSTR *url) { return m_objects.CreateOutput(address, url); }
    HRESULT RemoveOutput(const char16_t *url) { return m_objects.RemoveOutput(url); }

    HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t index)
    {
        return m_objects.ProgramSetLayer(program, index);
    }
    HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index)
    {
        return m_objects.ProgramGetLayer(program, index);
    }
    HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
    {
        return m_objects.SetProgToCanvasRenderItemLayer(item, index);
    }
    HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
    {
        return m_objects.GetProgToCanvasRenderItemLayer(item, index);
    }
    HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
    {
        return m_objects.SetCanvasToWinRenderItemLayer(item, index);
    }
    HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
    {
        return m_objects.GetCanvasToWinRenderItemLayer(item, index);
    }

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
    HRESULT AddOutput(COutput *output) { return m_objects.AddOutput(output); }
    HRESULT AddMedia(IFileRender *media) { return m_objects.AddMedia(media); }
    CCaptureHub *captureHub() const { return m_captureHub.get(); }
    CEncodeDriver *encodeDriver() const { return m_encoder.get(); }
    IZorvaneAudioMixer *audioMixer() const;
    int32_t fps() const { return m_settings.fps.load(); }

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
    bool onRenderThread() const override;
    std::shared_ptr<IVideoRender> renderer() const override;
    void queueCall(const char *name, std::function<void()> call) override;
    HRESULT waitCall(const char *name, std::function<HRESULT()> call) override;
    // On the render thread the call runs now; off it, it is queued, or waited for, or queued
    // with S_OK answered at once.
    void runOrQueue(const char *name, std::function<void()> call) override;
    HRESULT runOrWait(const char *name, std::function<HRESULT()> call) override;
    HRESULT runOrAnswerLater(const char *name, std::function<HRESULT()> call) override;

    // CEngineObjectCalls::Host
    bool objectsRunning() const override { return m_running.load(); }
    int32_t objectsRenderThreadId() const override { return m_renderThreadId.load(); }
    IVideoPlayerCallback *objectsHostCallback() const override { return m_hostCallback.load(); }
    int32_t objectsHardwareDecoding() const override { return m_settings.hardDecode.load(); }
    CAudioMixer *objectsMixer() const override { return m_audioMixer; }
    std::function<void()> objectsFrameRequest() const override;
    CCaptureHub &objectsCaptureHub() const override { return *m_captureHub; }

    // Work on the render thread.
    HRESULT closeAll();
    void setClockRunModeNow(int32_t mode, const std::string &address, int32_t port);
    void releaseDeviceObjects();
    bool loadBuiltinImages();
    void releaseBuiltinImages();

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
    mutable std::mutex m_rendererLock;
    std::shared_ptr<IVideoRender> m_renderer;
    std::atomic<IVideoPlayerCallback *> m_hostCallback{nullptr};
    std::unique_ptr<CPerformFunction> m_calls;
    // Timed reads of a freely running engine, served after each frame's present stamp
    std::unique_ptr<CPerformFunction> m_presentedReads;
    // Created and opened with the engine, closed and released at its destruction
    CAudioMixer *m_audioMixer = nullptr;

    EngineSettings m_settings;
    CClockLog m_clockLog;

    // Object lists and the outputs: changed and read only on the render thread.
    CEngineObjectLists m_lists;
    COutputList m_outputs;
    // The composition of the lists above and its device objects.
    std::unique_ptr<CSceneComposer> m_composer;
    // Captures, thumbnails, encoding runs and output frames, on the composition above.
    std::unique_ptr<CCaptureHub> m_captureHub;
    std::unique_ptr<CEncodeDriver> m_encoder;
    // The render thread's frames.
    std::unique_ptr<CFrameCycle> m_cycle;
    std::atomic<int64_t> m_framesRun{0};

    CFrameStepping m_stepping;
    // Creation, removal and drawing order of the objects (after the lists it works on)
    CEngineObjectCalls m_objects{*this, m_lists, m_outputs};
};
