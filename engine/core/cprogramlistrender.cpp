#include "cprogramlistrender.h"

#include "engine/playback/caudiomixer.h"
#include "cbstr.h"
#include "ccaptureevent.h"
#include "ccapturehub.h"
#include "cframecycle.h"
#include "cengineclock.h"
#include "cengineflags.h"
#include "cenginelog.h"
#include "cencodedriver.h"
#include "cengineoutputs.h"
#include "cperformfunction.h"
#include "cplaystatusevent.h"
#include "cprogramrender.h"
#include "crenderfactory.h"
#include "engine/render/crendersourceopeners.h"
#include "crendertargetcapture.h"
#include "cscenecomposer.h"
#include "engineutils.h"
#include "ifilerender.h"
#include "itimesource.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"
#include "ptpclock.h"
#include "crendererwarmup.h"
#include "threadpriority.h"

#include <chrono>
#include <thread>
#include <cmath>

namespace {
std::atomic<bool> programListDefaultStepping{false};

} // namespace

CProgramListRender::CProgramListRender()
    : m_calls(std::make_unique<CPerformFunction>()), m_presentedReads(std::make_unique<CPerformFunction>())
{
    m_composer = std::make_unique<CSceneComposer>(m_lists.sceneLists());
    CaptureScene scene;
    scene.composer = m_composer.get();
    scene.media = &m_lists.media;
    scene.targets = &m_lists.targets;
    scene.targetCaptures = [this] { return m_outputs.captures(); };
    scene.outputs = [this] { return m_outputs.encoders(); };
    scene.setRenderClock = [this](int64_t clock) { m_cycle->setRenderClock(clock); };
    scene.stop = &m_stop;
    m_captureHub = std::make_unique<CCaptureHub>(scene);
    m_encoder = std::make_unique<CEncodeDriver>(scene);
    // The programs' files follow an encoding run
    m_encoder->setListeners(
        [this](int32_t type, int64_t duration) {
            for (CProgramRender *program : m_lists.programs)
                program->StartFilesEncode(type, duration);
            // A frame-stepped run waits for the pictures of the media shown outside programs too
            if (type == ET_OFFLINE)
                m_lists.forEachDirectMedia(
                    [type, duration](IFileRender *media) { media->BeginEncode(type, duration); });
            // The mixer hands the sound of the recording to the output from now on
            if (m_audioMixer)
                m_audioMixer->StartEncode(static_cast<tagEncodeType>(type), duration);
        },
        [this](int32_t type) {
            for (CProgramRender *program : m_lists.programs)
                program->CancelFilesEncode(type);
            if (type == ET_OFFLINE)
                m_lists.forEachDirectMedia([](IFileRender *media) { media->EndEncode(); });
            if (m_audioMixer)
                m_audioMixer->EndEncode(static_cast<tagEncodeType>(type));
        });
    // A frame-stepped recording keeps its sound with its pictures
    m_encoder->setSoundClock([this] { return m_audioMixer ? m_audioMixer->offlineEncodeTime() : INT64_MIN; });
    FrameCycleParts parts;
    parts.settings = &m_settings;
    parts.lists = &m_lists;
    parts.outputs = &m_outputs;
    parts.composer = m_composer.get();
    parts.encoder = m_encoder.get();
    parts.captureHub = m_captureHub.get();
    parts.calls = m_calls.get();
    parts.presentedReads = m_presentedReads.get();
    parts.clockLog = &m_clockLog;
    parts.renderer = [this] { return renderer(); };
    parts.stop = &m_stop;
    parts.framesRun = &m_framesRun;
    parts.hostCallback = &m_hostCallback;
    m_cycle = std::make_unique<CFrameCycle>(parts);
    m_stepping.setManual(programListDefaultStepping.load());
    m_settings.adapterCount = CRenderFactory::adapterCount();
    // The play-status thread runs from the engine's construction
    CPlayStatusEvent::allowRestart();
    CPlayStatusEvent::instance();
    // Media file objects open the picture sources of the renderer through the registry
    CRenderSourceOpeners::registerAll();
    // Outputs are made by their kind's entry in the output registry
    CEngineOutputs::registerAll();
    m_audioMixer = new CAudioMixer();
    m_audioMixer->Open();
    m_audioMixer->Play();
}

IZorvaneAudioMixer *CProgramListRender::audioMixer() const
{
    return m_audioMixer;
}

CProgramListRender::~CProgramListRender()
{
    // A frame-stepped engine runs freely again so that the closing call is served
    setManualStepping(false);
    if (m_running.load())
        Close();
    m_stop = true;
    wait();
    // The render thread has ended: calls that were still queued (insertions of objects created
    // meanwhile) run here, then the lists let go of their objects
    m_calls->PerformPending();
    m_calls.reset();
    // Timed reads still waiting are answered as failed
    m_presentedReads.reset();
    m_lists.releaseAll();
    m_outputs.releaseAll();
    // Closing stops the sound devices now; media objects the host still holds keep their own
    // reference, so the object goes with the last of them
    if (m_audioMixer) {
        m_audioMixer->Close();
        m_audioMixer->Release();
        m_audioMixer = nullptr;
    }
    CPlayStatusEvent::shutdown();
    m_clockLog.close();
    m_cycle.reset();
    m_encoder.reset();
    m_captureHub.reset();
    m_composer.reset();
    std::lock_guard<std::mutex> guard(m_rendererLock);
    m_renderer.reset();
}

void CProgramListRender::SetCallback(IVideoPlayerCallback *callback)
{
    m_hostCallback = callback;
    if (CPlayStatusEvent *events = CPlayStatusEvent::instance())
        events->setCallback(callback);
    CEngineLog::setHostCallback(callback);
}

bool CProgramListRender::onRenderThread() const
{
    const int32_t id = m_renderThreadId.load();
    return id != 0 && id == CThread::currentThreadId();
}

std::function<void()> CProgramListRender::objectsFrameRequest() const
{
    return [pace = m_cycle->pace()] { pace->request(); };
}

std::shared_ptr<IVideoRender> CProgramListRender::renderer() const
{
    std::lock_guard<std::mutex> guard(m_rendererLock);
    return m_renderer;
}

void CProgramListRender::queueCall(const char *name, std::function<void()> call)
{
    m_calls->Perform(std::move(call), name, 0, false);
}

HRESULT CProgramListRender::waitCall(const char *name, std::function<HRESULT()> call)
{
    return m_calls->callOn(std::move(call), name);
}

void CProgramListRender::runOrQueue(const char *name, std::function<void()> call)
{
    if (onRenderThread())
        call();
    else
        queueCall(name, std::move(call));
}

HRESULT CProgramListRender::runOrAnswerLater(const char *name, std::function<HRESULT()> call)
{
    if (onRenderThread())
        return call();
    queueCall(name, [call] { call(); });
    return S_OK;
}

HRESULT CProgramListRender::runOrWait(const char *name, std::function<HRESULT()> call)
{
    if (onRenderThread())
        return call();
    return waitCall(name, std::move(call));
}

// ---------------------------------------------------------------------------------------------
// Start-up

HRESULT CProgramListRender::SetAdapter(int32_t adapter)
{
    if (m_started.load())
        return E_FAIL;
    const int32_t count = m_settings.adapterCount.load();
    m_settings.adapterIndex = static_cast<uint32_t>(adapter) <= static_cast<uint32_t>(count - 1) ? adapter : 0;
    {
        std::lock_guard<std::mutex> guard(m_rendererLock);
        if (!m_renderer && count > 0) {
            const int32_t engine = m_settings.renderEngine.load();
            if (engine == 0 || engine == 2)
                m_renderer = CRenderFactory::createRender(engine);
        }
    }
    // A thread that was started before is not started again
    start("MainLoopRender");
    // A thread whose initialisation failed is given the hundred 10 ms retries. One that is still
    // initialising (a slow device or a busy machine) is waited for until it runs or ends: giving up
    // would leave an engine that runs without the settings its host applies after the start. The
    // bound only ends an initialisation that hangs.
    const auto hangLimit = std::chrono::steady_clock::now() + std::chrono::seconds(kStartHangLimitS);
    for (int attempt = 0; attempt <= 100;) {
        if (m_running.load()) {
            m_started = true;
            return S_OK;
        }
        if (!m_threadEnded.load()) {
            if (std::chrono::steady_clock::now() >= hangLimit)
                break;
            ++m_startWaits;
            std::unique_lock<std::mutex> lock(m_startLock);
            m_startChanged.wait_for(lock, std::chrono::milliseconds(10),
                                    [this] { return m_running.load() || m_threadEnded.load(); });
        } else if (attempt++ < 100) {
            CEngineClock::timeSource()->sleepMs(10);
        }
    }
    CEngineLog::logToHost("CProgramListRender::SetAdapter: the render engine did not start (adapter %d)",
                          m_settings.adapterIndex.load());
    return E_FAIL;
}

HRESULT CProgramListRender::GetAdapter(int32_t *adapter)
{
    if (!adapter)
        return E_FAIL;
    *adapter = m_settings.adapterIndex.load();
    return S_OK;
}

HRESULT CProgramListRender::GetAdapterCount(int32_t *count)
{
    const int32_t n = CRenderFactory::adapterCount();
    if (count)
        *count = n;
    return S_OK;
}

HRESULT CProgramListRender::GetAdapterInfo(int32_t index, ADAPTER_INFO *info)
{
    if (!info || index < 0 || index >= CRenderFactory::adapterCount())
        return E_FAIL;
    return CRenderFactory::adapterInfo(index, info) ? S_OK : E_FAIL;
}

int CProgramListRender::ThreadProc()
{
    const uint32_t startTick = CEngineClock::timeSource()->tickMs();
    m_cycle->begin(startTick);
    // Time-critical as SDL makes it on Linux: the highest ordinary priority where the system
    // allows it (no real-time class: a spinning render thread must not starve the machine); the
    // renderer's own threads, made by Initialize, inherit it. Beside busy processes of other
    // sessions (a build started from another terminal) the process's session counts: it is
    // raised as far as allowed
    ThreadPriority::useRenderPriority();
    ThreadPriority::raiseSession();
    m_renderThreadId = CThread::currentThreadId();

    std::shared_ptr<IVideoRender> render = renderer();
    m_composer->setRenderer(render);
    int32_t result = 11000;
    if (render) {
        render->SetVerticalSync(m_settings.verticalSync.load() != 0);
        result = render->Initialize(0, m_settings.adapterIndex.load(), m_renderThreadId.load());
    }
    if (result != 0) {
        // No message box on the render thread: the text goes to the log and the host
        CEngineLog::logToHost("错误: 显示引擎初始化失败，可能是显卡驱动没有安装最新版，请更新驱动试试\n错误码=%d", result);
        {
            std::lock_guard<std::mutex> lock(m_startLock);
            m_threadEnded = true;
        }
        m_startChanged.notify_all();
        return 0;
    }
    loadBuiltinImages();
    RendererWarmUp::run(*render);
    {
        std::lock_guard<std::mutex> lock(m_startLock);
        m_running = true;
    }
    m_startChanged.notify_all();
    // Made once per user, beside the frames at the process's own priority: its write (a second
    // or more on a busy machine) must hold neither the start-up nor the first frames
    std::thread picture([] {
        ThreadPriority::useOrdinaryPriority();
        CCaptureHub::initTransparentPicture();
    });

    while (!m_stop.load()) {
        if (!m_stepping.waitForTurn(m_stop))
            break;
        if (m_settings.clockLog.load())
            m_clockLog.open();
        m_cycle->announceNetworkSync();
        renderFrame();
        ++m_framesRun;
        m_stepping.frameDone();
    }
    m_clockLog.close();
    picture.join();
    {
        std::lock_guard<std::mutex> lock(m_startLock);
        m_running = false;
        m_threadEnded = true;
    }
    m_startChanged.notify_all();
    m_stepping.ended();
    return 0;
}

void CProgramListRender::setManualStepping(bool on)
{
    m_stepping.setManual(on);
}

void CProgramListRender::setDefaultManualStepping(bool on)
{
    programListDefaultStepping = on;
}

void CProgramListRender::requestFrame()
{
    m_cycle->pace()->request();
}

bool CProgramListRender::runFrames(int count)
{
    if (!m_running.load() || count <= 0 || onRenderThread())
        return false;
    return m_stepping.run(count, m_running);
}

bool CProgramListRender::engineValue(const char *key, int64_t *value)
{
    if (!key || !value)
        return false;
    const std::string k = key;
    if (k == "correctFps100")
        *value = static_cast<int64_t>(std::lround(m_settings.correctFps.load() * 100.0f));
    else if (k == "correctFpsFixed")
        *value = m_settings.correctFpsFixed.load() ? 1 : 0;
    else if (k == "framesRun")
        *value = m_framesRun.load();
    else if (k == "renderClock")
        *value = CEngineClock::GetRenderClock();
    else if (k == "renderThreadId")
        *value = m_renderThreadId.load();
    else if (k == "queuedCalls")
        *value = static_cast<int64_t>(m_calls ? m_calls->queuedCount() : 0);
    else if (k == "verticalSync")
        *value = m_settings.verticalSync.load();
    else if (k == "runMode")
        *value = m_settings.runMode.load();
    else if (k == "hardDecode")
        *value = m_settings.hardDecode.load();
    else if (k == "threeTexYuv")
        *value = CEngineFlags::threeTexYuv.load() ? 1 : 0;
    else if (k == "dropFrame")
        *value = CEngineFlags::dropFrame.load() ? 1 : 0;
    else if (k == "running")
        *value = m_running.load() ? 1 : 0;
    else if (k == "renderThreadEnded")
        *value = m_threadEnded.load() ? 1 : 0;
    else if (k == "startWaits")
        *value = m_startWaits.load();
    else
        return m_cycle->value(k, value);
    return true;
}

bool CProgramListRender::readTargetPixels(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity,
                                          int32_t *width, int32_t *height, int64_t *presentedSteadyNs,
                                          int64_t *frameNumber)
{
    if (!m_running.load() || !target || !buffer)
        return false;
    auto read = [=]() -> HRESULT {
        std::shared_ptr<IVideoRender> render = renderer();
        // E_FAIL: nothing read; S_FALSE: the size is known, the picture not
        const HRESULT result = m_lists.readTargetPixels(render.get(), target, buffer, capacity, width, height);
        if (result == E_FAIL)
            return E_FAIL;
        if (presentedSteadyNs)
            *presentedSteadyNs = m_cycle->lastPresentedSteadyNs();
        if (frameNumber)
            *frameNumber = m_cycle->lastPresentedFrame();
        return result == S_OK ? S_OK : E_FAIL;
    };
    if (onRenderThread())
        return read() == S_OK;
    if (presentedSteadyNs && CEngineClock::realTime() && !m_stepping.manual())
        return m_presentedReads->callOn(read, "CProgramListRender::readTargetPixels") == S_OK;
    return waitCall("CProgramListRender::readTargetPixels", read) == S_OK;
}

// ---------------------------------------------------------------------------------------------
// Settings

HRESULT CProgramListRender::SetHardwareDecoding(int32_t on)
{
    m_settings.hardDecode = on;
    return S_OK;
}

HRESULT CProgramListRender::SetFPS(int32_t fps)
{
    m_settings.fps = fps;
    return S_OK;
}

HRESULT CProgramListRender::SetDropFrame(int32_t on)
{
    CEngineFlags::dropFrame = on != 0;
    return S_OK;
}

HRESULT CProgramListRender::SetRenderEngine(int32_t engine)
{
    m_settings.renderEngine = engine;
    return S_OK;
}

HRESULT CProgramListRender::SetRunMode(int32_t mode)
{
    m_settings.runMode = mode;
    return S_OK;
}

HRESULT CProgramListRender::SetCorrectClock(int32_t on)
{
    m_settings.correctClock = on != 0;
    return S_OK;
}

HRESULT CProgramListRender::SetClockLog(int32_t on)
{
    if (on && !m_settings.clockLog.load())
        m_clockLog.allowRetry();
    m_settings.clockLog = on != 0;
    return S_OK;
}

HRESULT CProgramListRender::SetRenderOptimizeOff(int32_t off)
{
    m_settings.keepWindowImages = off;
    return S_OK;
}

HRESULT CProgramListRender::SetPresentOnlyOnChange(int32_t on)
{
    m_settings.presentOnlyOnChange = on;
    return S_OK;
}

HRESULT CProgramListRender::InvalidateRender()
{
    m_settings.invalidated = true;
    return S_OK;
}

HRESULT CProgramListRender::SetCorrectFPS(float fps)
{
    if (std::fabs(fps) < 0.01f) {
        m_settings.correctFpsFixed = false;
    } else {
        m_settings.correctFps = fps;
        m_settings.correctFpsFixed = true;
    }
    return S_OK;
}

HRESULT CProgramListRender::SetBaseTime(int64_t time)
{
    if (m_settings.runMode.load() == 0)
        return E_FAIL;
    m_settings.baseTime = time;
    if (m_settings.clockLog.load()) {
        char line[128];
        std::snprintf(line, sizeof(line), "修改备机基准时钟：%lld\n", static_cast<long long>(time));
        m_clockLog.write(line);
    }
    return S_OK;
}

HRESULT CProgramListRender::GetBaseTime(int64_t *time)
{
    if (time)
        *time = m_settings.baseTime.load();
    return S_OK;
}

HRESULT CProgramListRender::BeginUpdate()
{
    return m_cycle->beginUpdate();
}

HRESULT CProgramListRender::EndUpdate()
{
    return m_cycle->endUpdate();
}

HRESULT CProgramListRender::EnableThreeTexDrawYUV(int32_t on)
{
    if (onRenderThread()) {
        CEngineFlags::threeTexYuv = on != 0;
        return S_OK;
    }
    queueCall("CProgramListRender::EnableThreeTexDrawYUV", [on] { CEngineFlags::threeTexYuv = on != 0; });
    return S_OK;
}

HRESULT CProgramListRender::EnableDecode(int32_t on)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, on] {
        for (CProgramRender *program : m_lists.programs)
            program->EnableDecode(on != 0);
    };
    runOrQueue("CProgramListRender::EnableDecode", work);
    return S_OK;
}

HRESULT CProgramListRender::EnableRender(int32_t on)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, on] {
        for (CProgramRender *program : m_lists.programs)
            program->EnableRender(on != 0);
    };
    runOrQueue("CProgramListRender::EnableRender", work);
    return S_OK;
}

HRESULT CProgramListRender::SetAntiAlias(int32_t level)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, level]() -> HRESULT {
        std::shared_ptr<IVideoRender> render = renderer();
        if (!render || !render->SetAntiAlias(level))
            return E_FAIL;
        // The next frame rebuilds the device objects at the new level
        releaseDeviceObjects();
        return S_OK;
    };
    return runOrAnswerLater("CProgramListRender::SetAntiAlias", work);
}

HRESULT CProgramListRender::GetAntiAliasMax(int32_t *level)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, level]() -> HRESULT {
        std::shared_ptr<IVideoRender> render = renderer();
        if (!level || !render || !render->GetAntiAliasMax(level))
            return E_FAIL;
        return S_OK;
    };
    return runOrWait("CProgramListRender::GetAntiAliasMax", work);
}

HRESULT CProgramListRender::GetAntiAlias(int32_t *level)
{
    std::shared_ptr<IVideoRender> render = renderer();
    if (!level || !render)
        return E_FAIL;
    return render->GetAntiAlias(level) ? S_OK : E_FAIL;
}

HRESULT CProgramListRender::SetVerticalSync(int32_t on)
{
    if (!m_running.load())
        return E_FAIL;
    return runOrWait("CProgramListRender::SetVerticalSync", [this, on] { return m_cycle->setVerticalSync(on); });
}

HRESULT CProgramListRender::SetClockRunMode(int32_t mode, const char *address, int32_t port)
{
    const std::string text = address ? address : "";
    if (onRenderThread()) {
        setClockRunModeNow(mode, text, port);
        return S_OK;
    }
    queueCall("CProgramListRender::SetClockRunMode", [this, mode, text, port] { setClockRunModeNow(mode, text, port); });
    return S_OK;
}

void CProgramListRender::setClockRunModeNow(int32_t mode, const std::string &address, int32_t port)
{
    if (PTPClock *network = CEngineClock::networkClock())
        network->SetRunMode(mode, address.c_str(), static_cast<uint16_t>(port));
    if (mode == 1)
        m_cycle->waitForNetworkSync();
}

HRESULT CProgramListRender::StartHibernation()
{
    CEngineLog::logToHost("CProgramListRender::StartHibernation");
    return S_OK;
}

HRESULT CProgramListRender::CancelHibernation()
{
    CEngineLog::logToHost("CProgramListRender::CancelHibernation");
    return S_OK;
}

HRESULT CProgramListRender::GetRenderStatus(BSTR *text)
{
    if (!text)
        return E_POINTER;
    *text = CBstr::fromU16(m_cycle->statusText());
    m_cycle->requestStatus();
    return *text ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------------------
// Captures and encoding

HRESULT CProgramListRender::Capture(IZorvaneRenderObject **objects, const PointRect *rects, uint32_t count,
                                    uint32_t width, uint32_t height, const char16_t *path)
{
    if (!m_running.load() || !CCaptureHub::acceptCapture(objects, rects, count, path))
        return E_FAIL;
    std::shared_ptr<CaptureRequest> request = CCaptureHub::makeRequest(objects, rects, count, width, height, path);
    if (onRenderThread()) {
        m_captureHub->appendRequest(std::move(request));
        return S_OK;
    }
    // The event is shared: a caller that gives up leaves it to the saver
    auto done = std::make_shared<CCaptureEvent>();
    request->doneEvent = done;
    queueCall("CProgramListRender::Capture", [this, request] { m_captureHub->appendRequest(request); });
    return done->wait(CCaptureHub::kWaitMs) ? S_OK : E_FAIL;
}

HRESULT CProgramListRender::StartEncode(int32_t type)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, type] { return m_encoder->startEncode(type, m_cycle->renderClock()); };
    return runOrWait("CProgramListRender::StartEncode", work);
}

HRESULT CProgramListRender::CancelEncode()
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this] { return m_encoder->cancelEncode(); };
    return runOrWait("CProgramListRender::CancelEncode", work);
}

// ---------------------------------------------------------------------------------------------
// Close and device objects

HRESULT CProgramListRender::Close()
{
    if (!m_running.load())
        return E_FAIL;
    if (onRenderThread())
        return closeAll();
    waitCall("CProgramListRender::Close", [this] { return closeAll(); });
    return S_OK;
}

HRESULT CProgramListRender::closeAll()
{
    if (m_encoder->encoding())
        m_encoder->cancelEncode();
    m_captureHub->dropRequests();
    releaseDeviceObjects();
    m_lists.mediaDeviceLost();
    m_lists.programsReleaseEffects();
    m_lists.releaseAll();
    m_outputs.releaseAll();
    releaseBuiltinImages();
    return S_OK;
}

void CProgramListRender::releaseDeviceObjects()
{
    std::shared_ptr<IVideoRender> render = renderer();
    if (!render)
        return;
    m_composer->releaseDeviceObjects();
    m_lists.releaseWindowBackups(render.get());
}

bool CProgramListRender::loadBuiltinImages()
{
    if (!renderer())
        return false;
    const bool all = m_composer->loadBuiltinImages();
    // The pictures every new file gets: audio only, watermark, open failed
    const CSceneDevice &device = m_composer->device();
    m_objects.setBuiltinPictures(device.image(CSceneDevice::ImageAudioOnly), device.image(CSceneDevice::ImageWatermark),
                                 device.image(CSceneDevice::ImageOpenFailed));
    return all;
}

void CProgramListRender::releaseBuiltinImages()
{
    m_objects.setBuiltinPictures(0, 0, 0);
    m_composer->releaseBuiltinImages();
}

// ---------------------------------------------------------------------------------------------
// The frame cycle

void CProgramListRender::renderFrame()
{
    m_cycle->renderFrame();
}
