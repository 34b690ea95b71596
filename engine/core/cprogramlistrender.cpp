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
#include "cengineoutputs.h"
#include "coutput.h"
#include "coutputregistry.h"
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
#include "crendererwarmup.h"
#include "threadpriority.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstring>

namespace {
std::atomic<bool> programListDefaultStepping{false};

template <class T>
void programListReleaseAll(std::vector<T *> &list)
{
    std::vector<T *> taken;
    taken.swap(list);
    for (T *object : taken)
        object->Release();
}
} // namespace

CProgramListRender::CProgramListRender()
    : m_calls(std::make_unique<CPerformFunction>()), m_presentedReads(std::make_unique<CPerformFunction>())
{
    SceneLists lists;
    lists.directItems = &m_directItems;
    lists.canvasToWinItems = &m_canvasToWinItems;
    lists.frameToCanvasItems = &m_frameToCanvasItems;
    lists.frameToWinItems = &m_frameToWinItems;
    lists.progToCanvasItems = &m_progToCanvasItems;
    lists.targets = &m_targets;
    lists.programs = &m_programs;
    m_composer = std::make_unique<CSceneComposer>(lists);
    CaptureScene scene;
    scene.composer = m_composer.get();
    scene.media = &m_media;
    scene.targets = &m_targets;
    scene.targetCaptures = [this] { return m_outputs.captures(); };
    scene.outputs = [this] { return m_outputs.encoders(); };
    scene.setRenderClock = [this](int64_t clock) {
        m_renderClock = clock;
        CEngineClock::SetRenderClock(clock);
    };
    scene.stop = &m_stop;
    m_captureHub = std::make_unique<CCaptureHub>(scene);
    m_encoder = std::make_unique<CEncodeDriver>(scene);
    // The programs' files follow an encoding run
    m_encoder->setListeners(
        [this](int32_t type, int64_t duration) {
            for (CProgramRender *program : m_programs)
                program->StartFilesEncode(type, duration);
            // A frame-stepped run waits for the pictures of the media shown outside programs too
            if (type == ET_OFFLINE)
                forEachDirectMedia([type, duration](IFileRender *media) { media->BeginEncode(type, duration); });
            // The mixer hands the sound of the recording to the output from now on
            if (m_audioMixer)
                m_audioMixer->StartEncode(static_cast<tagEncodeType>(type), duration);
        },
        [this](int32_t type) {
            for (CProgramRender *program : m_programs)
                program->CancelFilesEncode(type);
            if (type == ET_OFFLINE)
                forEachDirectMedia([](IFileRender *media) { media->EndEncode(); });
            if (m_audioMixer)
                m_audioMixer->EndEncode(static_cast<tagEncodeType>(type));
        });
    // A frame-stepped recording keeps its sound with its pictures
    m_encoder->setSoundClock([this] { return m_audioMixer ? m_audioMixer->offlineEncodeTime() : INT64_MIN; });
    m_manualStepping = programListDefaultStepping.load();
    for (auto &handle : m_builtin)
        handle = 0;
    m_adapterCount = CRenderFactory::adapterCount();
    m_statusText.reserve(8192);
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
    programListReleaseAll(m_media);
    programListReleaseAll(m_programs);
    for (auto *list : {&m_directItems, &m_canvasToWinItems, &m_frameToCanvasItems, &m_frameToWinItems,
                       &m_progToCanvasItems})
        programListReleaseAll(*list);
    programListReleaseAll(m_targets);
    programListReleaseAll(m_effects);
    m_outputs.releaseAll();
    m_periodHistory.clear();
    // Closing stops the sound devices now; media objects the host still holds keep their own
    // reference, so the object goes with the last of them
    if (m_audioMixer) {
        m_audioMixer->Close();
        m_audioMixer->Release();
        m_audioMixer = nullptr;
    }
    CPlayStatusEvent::shutdown();
    closeClockLog();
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

// ---------------------------------------------------------------------------------------------
// Start-up

HRESULT CProgramListRender::SetAdapter(int32_t adapter)
{
    if (m_started.load())
        return E_FAIL;
    const int32_t count = m_adapterCount.load();
    m_adapterIndex = static_cast<uint32_t>(adapter) <= static_cast<uint32_t>(count - 1) ? adapter : 0;
    {
        std::lock_guard<std::mutex> guard(m_rendererLock);
        if (!m_renderer && count > 0) {
            const int32_t engine = m_renderEngine.load();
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
                          m_adapterIndex.load());
    return E_FAIL;
}

HRESULT CProgramListRender::GetAdapter(int32_t *adapter)
{
    if (!adapter)
        return E_FAIL;
    *adapter = m_adapterIndex.load();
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
    m_fps1Start = m_fps10Start = m_statsTime = m_lastRedraw = startTick;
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
        render->SetVerticalSync(m_verticalSync.load() != 0);
        result = render->Initialize(0, m_adapterIndex.load(), m_renderThreadId.load());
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
        if (m_manualStepping.load()) {
            std::unique_lock<std::mutex> lock(m_stepLock);
            m_stepChanged.wait(lock, [this] {
                return m_stop.load() || !m_manualStepping.load() || m_framesRequested > 0;
            });
            if (m_stop.load())
                break;
        }
        if (m_clockLog.load())
            openClockLog();
        if (m_waitPtpSync.load()) {
            PTPClock *network = CEngineClock::networkClock();
            if (network && network->IsSynced()) {
                EnginePlayStatus status{CSK_NETWORK_SYNCED, PSC_CLOCK, 0, 0};
                CPlayStatusEvent::postRecord(status, true);
                m_waitPtpSync = false;
                CEngineLog::logToHost("PTP has Synced");
            }
        }
        renderFrame();
        ++m_framesRun;
        {
            std::lock_guard<std::mutex> lock(m_stepLock);
            if (m_framesRequested > 0)
                --m_framesRequested;
            ++m_framesDone;
        }
        m_stepChanged.notify_all();
    }
    closeClockLog();
    picture.join();
    {
        std::lock_guard<std::mutex> lock(m_startLock);
        m_running = false;
        m_threadEnded = true;
    }
    m_startChanged.notify_all();
    m_stepChanged.notify_all();
    return 0;
}

void CProgramListRender::setManualStepping(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_stepLock);
        m_manualStepping = on;
    }
    m_stepChanged.notify_all();
}

void CProgramListRender::setDefaultManualStepping(bool on)
{
    programListDefaultStepping = on;
}

void CProgramListRender::PaceWake::request()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        requested = true;
    }
    wake.notify_all();
}

void CProgramListRender::requestFrame()
{
    m_pace->request();
}

bool CProgramListRender::runFrames(int count)
{
    if (!m_running.load() || count <= 0 || onRenderThread())
        return false;
    std::unique_lock<std::mutex> lock(m_stepLock);
    const int64_t target = m_framesDone + count;
    m_framesRequested += count;
    m_stepChanged.notify_all();
    // Bounded: a render thread stuck in a device recovery must not hang the caller forever
    const bool done = m_stepChanged.wait_for(lock, std::chrono::seconds(30), [&] {
        return m_framesDone >= target || !m_running.load();
    });
    return done && m_framesDone >= target;
}

bool CProgramListRender::engineValue(const char *key, int64_t *value)
{
    if (!key || !value)
        return false;
    const std::string k = key;
    if (k == "framePeriod")
        *value = m_framePeriod.load();
    else if (k == "fpsInUse")
        *value = m_fpsInUse.load();
    else if (k == "correctFps100")
        *value = static_cast<int64_t>(std::lround(m_correctFps.load() * 100.0f));
    else if (k == "correctFpsFixed")
        *value = m_correctFpsFixed.load() ? 1 : 0;
    else if (k == "globalFps1000")
        *value = static_cast<int64_t>(std::lround(m_globalFps.load() * 1000.0f));
    else if (k == "framesRun")
        *value = m_framesRun.load();
    else if (k == "framesPresented")
        *value = m_framesPresented.load();
    else if (k == "framesCutShort")
        *value = m_framesCutShort.load();
    else if (k == "framesComposed")
        *value = m_framesComposed.load();
    else if (k == "renderClock")
        *value = CEngineClock::GetRenderClock();
    else if (k == "renderThreadId")
        *value = m_renderThreadId.load();
    else if (k == "queuedCalls")
        *value = static_cast<int64_t>(m_calls ? m_calls->queuedCount() : 0);
    else if (k == "verticalSync")
        *value = m_verticalSync.load();
    else if (k == "runMode")
        *value = m_runMode.load();
    else if (k == "hardDecode")
        *value = m_hardDecode.load();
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
    else {
        // The lists belong to the render thread: their sizes as of its last frame
        std::lock_guard<std::mutex> guard(m_listSizesLock);
        auto it = m_listSizes.find(k);
        if (it == m_listSizes.end())
            return false;
        *value = it->second;
    }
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
        auto it = std::find_if(m_targets.begin(), m_targets.end(),
                               [target](CRenderTarget *t) { return static_cast<IZorvaneRenderTarget *>(t) == target; });
        if (!render || it == m_targets.end())
            return E_FAIL;
        CRenderTarget *entry = *it;
        int32_t w = 0;
        int32_t h = 0;
        int64_t texture = entry->texture();
        int64_t copy = 0;
        if (entry->Kind() == CRenderTarget::KindWindow) {
            entry->secondSurfaceSize(&w, &h);
            if (!entry->swapChain() || w <= 0 || h <= 0 ||
                !render->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 1, &copy))
                return E_FAIL;
            texture = copy;
            render->CopySwapChainToTexture(entry->swapChain(), copy);
        } else if (!texture || !render->GetTextureSize(texture, &w, &h)) {
            return E_FAIL;
        }
        bool ok = static_cast<int64_t>(w) * h * 4 <= capacity && render->PrepareRead(texture);
        int32_t size = capacity;
        ok = ok && render->ReadTexture(texture, nullptr, buffer, 0, &size);
        if (copy)
            render->ReleaseTexture(copy);
        if (width)
            *width = w;
        if (height)
            *height = h;
        if (presentedSteadyNs)
            *presentedSteadyNs = m_lastPresentedSteadyNs;
        if (frameNumber)
            *frameNumber = m_lastPresentedFrame;
        return ok ? S_OK : E_FAIL;
    };
    if (onRenderThread())
        return read() == S_OK;
    if (presentedSteadyNs && CEngineClock::realTime() && !m_manualStepping.load())
        return m_presentedReads->callOn(read, "CProgramListRender::readTargetPixels") == S_OK;
    return waitCall("CProgramListRender::readTargetPixels", read) == S_OK;
}

void CProgramListRender::publishListSizes()
{
    const std::pair<const char *, size_t> sizes[] = {
        {"media", m_media.size()},
        {"programs", m_programs.size()},
        {"directItems", m_directItems.size()},
        {"canvasToWinItems", m_canvasToWinItems.size()},
        {"frameToCanvasItems", m_frameToCanvasItems.size()},
        {"frameToWinItems", m_frameToWinItems.size()},
        {"progToCanvasItems", m_progToCanvasItems.size()},
        {"targets", m_targets.size()},
        {"outputs", m_outputs.heldCount()},
        {"ndiCaptures", m_outputs.captureCount()},
        {"effects", m_effects.size()},
        {"periodHistory", m_periodHistory.size()},
        {"windowBackups", m_windowBackups.size()},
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

// ---------------------------------------------------------------------------------------------
// Settings

HRESULT CProgramListRender::SetHardwareDecoding(int32_t on)
{
    m_hardDecode = on;
    return S_OK;
}

HRESULT CProgramListRender::SetFPS(int32_t fps)
{
    m_fps = fps;
    return S_OK;
}

HRESULT CProgramListRender::SetDropFrame(int32_t on)
{
    CEngineFlags::dropFrame = on != 0;
    return S_OK;
}

HRESULT CProgramListRender::SetRenderEngine(int32_t engine)
{
    m_renderEngine = engine;
    return S_OK;
}

HRESULT CProgramListRender::SetRunMode(int32_t mode)
{
    m_runMode = mode;
    return S_OK;
}

HRESULT CProgramListRender::SetCorrectClock(int32_t on)
{
    m_correctClock = on != 0;
    return S_OK;
}

HRESULT CProgramListRender::SetClockLog(int32_t on)
{
    if (on && !m_clockLog.load()) {
        std::lock_guard<std::mutex> guard(m_clockLogLock);
        m_clockLogFailed = false;
    }
    m_clockLog = on != 0;
    return S_OK;
}

HRESULT CProgramListRender::SetRenderOptimizeOff(int32_t off)
{
    m_keepWindowImages = off;
    return S_OK;
}

HRESULT CProgramListRender::SetPresentOnlyOnChange(int32_t on)
{
    m_presentOnlyOnChange = on;
    return S_OK;
}

HRESULT CProgramListRender::InvalidateRender()
{
    m_invalidated = true;
    return S_OK;
}

HRESULT CProgramListRender::SetCorrectFPS(float fps)
{
    if (std::fabs(fps) < 0.01f) {
        m_correctFpsFixed = false;
    } else {
        m_correctFps = fps;
        m_correctFpsFixed = true;
    }
    return S_OK;
}

HRESULT CProgramListRender::SetBaseTime(int64_t time)
{
    if (m_runMode.load() == 0)
        return E_FAIL;
    m_baseTime = time;
    if (m_clockLog.load()) {
        std::lock_guard<std::mutex> guard(m_clockLogLock);
        if (m_clockLogFile) {
            std::fprintf(m_clockLogFile, "修改备机基准时钟：%lld\n", static_cast<long long>(time));
            std::fflush(m_clockLogFile);
        }
    }
    return S_OK;
}

HRESULT CProgramListRender::GetBaseTime(int64_t *time)
{
    if (time)
        *time = m_baseTime.load();
    return S_OK;
}

HRESULT CProgramListRender::BeginUpdate()
{
    std::lock_guard<std::mutex> guard(m_batchLock);
    if (m_batchOpen || m_batchClosed)
        return E_FAIL;
    m_batchOpen = true;
    return S_OK;
}

HRESULT CProgramListRender::EndUpdate()
{
    std::lock_guard<std::mutex> guard(m_batchLock);
    if (!m_batchOpen)
        return E_FAIL;
    m_batchOpen = false;
    m_batchClosed = true;
    return S_OK;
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
        for (CProgramRender *program : m_programs)
            program->EnableDecode(on != 0);
    };
    if (onRenderThread())
        work();
    else
        queueCall("CProgramListRender::EnableDecode", work);
    return S_OK;
}

HRESULT CProgramListRender::EnableRender(int32_t on)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, on] {
        for (CProgramRender *program : m_programs)
            program->EnableRender(on != 0);
    };
    if (onRenderThread())
        work();
    else
        queueCall("CProgramListRender::EnableRender", work);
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
    if (onRenderThread())
        return work();
    queueCall("CProgramListRender::SetAntiAlias", [work] { work(); });
    return S_OK;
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
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::GetAntiAliasMax", work);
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
    if (onRenderThread())
        return setVerticalSyncNow(on);
    return waitCall("CProgramListRender::SetVerticalSync", [this, on] { return setVerticalSyncNow(on); });
}

HRESULT CProgramListRender::setVerticalSyncNow(int32_t on)
{
    if (on == m_verticalSync.load())
        return S_OK;
    mediaDeviceLost();
    programsReleaseEffects();
    m_verticalSync = on;
    std::shared_ptr<IVideoRender> render = renderer();
    if (!render)
        return E_FAIL;
    render->SetVerticalSync(on != 0);
    for (int attempt = 0; attempt < 10 && !m_stop.load(); ++attempt) {
        const int32_t state = render->TestCooperativeLevel();
        if (state == DS_READY || state == DS_NOT_RESET) {
            if (render->ResetDevice()) {
                mediaDeviceReset();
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
        m_waitPtpSync = true;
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
    {
        std::lock_guard<std::mutex> guard(m_statusLock);
        *text = CBstr::fromU16(m_statusText);
    }
    m_statusRequested = true;
    return *text ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------------------
// Object creation and removal

bool CProgramListRender::fileActiveQuery(void *engine, IFileRender *file)
{
    auto *self = static_cast<CProgramListRender *>(engine);
    for (CProgramRender *program : self->m_programs)
        if (program->ContainsFile(file))
            return true;
    return false;
}

HRESULT CProgramListRender::CreateFileW(IZorvaneFile **file)
{
    if (!m_running.load() || !file)
        return E_FAIL;
    auto *object = new CFileRender;
    object->setRenderThreadId(m_renderThreadId.load());
    object->SetRenderer(renderer(), audioMixer());
    object->setHardwareDecoding(m_hardDecode.load());
    object->setBuiltinPictures(m_builtin[0].load(), m_builtin[1].load(), m_builtin[2].load());
    object->SetCallback(m_hostCallback.load());
    object->AddRef();
    *file = object;
    auto insert = [this, object] { m_media.push_back(object); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateFileW", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreatePlayList(IZorvanePlaylist **playlist)
{
    if (!m_running.load() || !playlist)
        return E_FAIL;
    auto *object = new CPlaylist;
    object->SetCallback(m_hostCallback.load());
    object->setRenderThreadId(m_renderThreadId.load());
    object->AddRef();
    *playlist = object;
    auto insert = [this, object] { m_media.push_back(object); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreatePlayList", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreateProgram(IZorvaneProgram **program)
{
    if (!m_running.load() || !program)
        return E_FAIL;
    auto *object = new CProgramRender;
    object->setup(m_renderThreadId.load(), renderer(), m_hostCallback.load(), this, &CProgramListRender::fileActiveQuery,
                  [pace = m_pace] { pace->request(); });
    object->AddRef();
    *program = object;
    auto insert = [this, object] { m_programs.push_back(object); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateProgram", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreateRenderItem(IZorvaneRenderItem **item)
{
    if (!m_running.load() || !item)
        return E_FAIL;
    auto *object = new CRenderItem(renderer());
    object->AddRef();
    *item = object;
    auto insert = [this, object] { m_directItems.push_back(object); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateRenderItem", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreateRenderTarget(IZorvaneRenderTarget **target)
{
    if (!m_running.load() || !target)
        return E_FAIL;
    auto *object = new CRenderTarget;
    object->AddRef();
    *target = object;
    auto insert = [this, object] { m_targets.push_back(object); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateRenderTarget", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreateOutput(const char *kind, IZorvaneOutput **output)
{
    if (!m_running.load() || !output || !kind)
        return E_FAIL;
    OutputKindInfo info;
    if (!COutputRegistry::find(kind, &info)) {
        CEngineLog::logToHost("CProgramListRender::CreateOutput: no output kind %s", kind);
        return E_FAIL;
    }
    const MadeOutput made = info.create(OutputServices{renderer(), m_audioMixer});
    if (!made.output || !made.engineSide) {
        if (made.output)
            made.output->Release();
        return E_FAIL;
    }
    if (info.engineHolds)
        made.output->AddRef();
    // The output's pictures come from a target capture that the engine lists
    auto *capture = new CRenderTargetCapture(renderer());
    capture->addRef();
    made.engineSide->attachCapture(capture);
    *output = made.output;
    const COutputList::Entry entry{kind, made.output, made.engineSide, capture, info.engineHolds};
    auto insert = [this, entry] { m_outputs.add(entry); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateOutput", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreateEffectInstance(const char16_t *name, IZorvaneEffectInstance **instance)
{
    if (!m_running.load() || !instance)
        return E_FAIL;
    auto *object = new CEffectInstance(name, renderer());
    object->AddRef();
    *instance = object;
    auto insert = [this, object] { m_effects.push_back(object); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateEffectInstance", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreateFrame(IZorvaneFrame **frame)
{
    if (!frame)
        return E_FAIL;
    *frame = new CRenderFrame;
    return S_OK;
}

HRESULT CProgramListRender::RemoveFile(IZorvaneFile *file)
{
    if (!m_running.load() || !file)
        return E_FAIL;
    if (onRenderThread())
        return removeFileNow(file);
    return waitCall("CProgramListRender::RemoveFile", [this, file] { return removeFileNow(file); });
}

HRESULT CProgramListRender::removeFileNow(IZorvaneFile *file)
{
    for (auto it = m_media.begin(); it != m_media.end(); ++it) {
        auto *candidate = dynamic_cast<IZorvaneFile *>(*it);
        if (candidate == file) {
            IFileRender *entry = *it;
            entry->SetAcceptCalls(false);
            m_media.erase(it);
            entry->Release();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CProgramListRender::RemovePlayList(IZorvanePlaylist *playlist)
{
    if (!m_running.load() || !playlist)
        return E_FAIL;
    if (onRenderThread())
        return removePlaylistNow(playlist);
    return waitCall("CProgramListRender::RemovePlayList", [this, playlist] { return removePlaylistNow(playlist); });
}

HRESULT CProgramListRender::removePlaylistNow(IZorvanePlaylist *playlist)
{
    for (auto it = m_media.begin(); it != m_media.end(); ++it) {
        if (dynamic_cast<IZorvanePlaylist *>(*it) == playlist) {
            IFileRender *entry = *it;
            m_media.erase(it);
            entry->Release();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CProgramListRender::RemoveProgram(IZorvaneProgram *program)
{
    if (!m_running.load() || !program)
        return E_FAIL;
    if (onRenderThread())
        return removeProgramNow(program);
    queueCall("CProgramListRender::RemoveProgram", [this, program] { removeProgramNow(program); });
    return S_OK;
}

HRESULT CProgramListRender::removeProgramNow(IZorvaneProgram *program)
{
    for (auto it = m_programs.begin(); it != m_programs.end(); ++it) {
        if (static_cast<IZorvaneProgram *>(*it) == program) {
            CProgramRender *entry = *it;
            m_programs.erase(it);
            entry->Release();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CProgramListRender::RemoveRenderItem(IZorvaneRenderItem *item)
{
    if (!m_running.load() || !item)
        return E_FAIL;
    if (onRenderThread())
        return removeRenderItemNow(item);
    queueCall("CProgramListRender::RemoveRenderItem", [this, item] { removeRenderItemNow(item); });
    if (auto *known = dynamic_cast<CRenderItem *>(item)) {
        known->SetAttached(false);
        // The render thread may be drawing it right now
        while (known->IsBusy())
            CEngineClock::timeSource()->sleepMs(1);
    }
    return S_OK;
}

HRESULT CProgramListRender::removeRenderItemNow(IZorvaneRenderItem *item)
{
    for (auto *list : {&m_directItems, &m_canvasToWinItems, &m_frameToCanvasItems, &m_frameToWinItems,
                       &m_progToCanvasItems}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (static_cast<IZorvaneRenderItem *>(*it) == item) {
                CRenderItem *entry = *it;
                list->erase(it);
                entry->Release();
                return S_OK;
            }
        }
    }
    return E_FAIL;
}

HRESULT CProgramListRender::RemoveRenderTarget(IZorvaneRenderTarget *target)
{
    if (!m_running.load() || !target)
        return E_FAIL;
    if (onRenderThread())
        return removeRenderTargetNow(target);
    // A window's swap chain must be gone before its native window is: the caller waits for that
    auto *known = dynamic_cast<CRenderTarget *>(target);
    if (!known || known->Kind() == CRenderTarget::KindWindow)
        return waitCall("CProgramListRender::RemoveRenderTarget",
                        [this, target] { return removeRenderTargetNow(target); });
    // A canvas or real texture stays held by the list until the render thread drops it in its next
    // frame; the reference taken here keeps its address from being reused before then
    known->AddRef();
    queueCall("CProgramListRender::RemoveRenderTarget", [this, known] {
        removeRenderTargetNow(known);
        known->Release();
    });
    return S_OK;
}

HRESULT CProgramListRender::removeRenderTargetNow(IZorvaneRenderTarget *target)
{
    auto it = std::find_if(m_targets.begin(), m_targets.end(),
                           [target](CRenderTarget *t) { return static_cast<IZorvaneRenderTarget *>(t) == target; });
    if (it == m_targets.end())
        return S_OK;
    CRenderTarget *entry = *it;
    std::shared_ptr<IVideoRender> render = renderer();
    if (render) {
        if (entry->swapChain()) {
            render->ReleaseWindowResources(entry->swapChain());
            entry->setSwapChain(0);
        }
        if (entry->texture()) {
            render->ReleaseTexture(entry->texture());
            entry->setTexture(0);
        }
        if (entry->secondSurface()) {
            render->ReleaseTexture(entry->secondSurface());
            entry->setSecondSurface(0);
        }
        auto backup = m_windowBackups.find(entry);
        if (backup != m_windowBackups.end()) {
            render->ReleaseTexture(backup->second);
            m_windowBackups.erase(backup);
        }
    }
    m_targets.erase(it);
    entry->Release();
    return S_OK;
}

HRESULT CProgramListRender::RemoveListedOutput(IZorvaneOutput *output, const char *kind, bool wait)
{
    if (!m_running.load() || !output)
        return E_FAIL;
    const std::string only = kind ? kind : "";
    auto work = [this, output, only] { return m_outputs.remove(output, only); };
    if (onRenderThread())
        return work();
    if (wait)
        return waitCall("CProgramListRender::RemoveListedOutput", work);
    queueCall("CProgramListRender::RemoveListedOutput", work);
    return S_OK;
}

HRESULT CProgramListRender::RemoveEffectInstance(IZorvaneEffectInstance *instance)
{
    if (!m_running.load() || !instance)
        return E_FAIL;
    if (onRenderThread())
        return removeEffectInstanceNow(instance);
    queueCall("CProgramListRender::RemoveEffectInstance", [this, instance] { removeEffectInstanceNow(instance); });
    return S_OK;
}

HRESULT CProgramListRender::removeEffectInstanceNow(IZorvaneEffectInstance *instance)
{
    for (auto it = m_effects.begin(); it != m_effects.end(); ++it) {
        if (static_cast<IZorvaneEffectInstance *>(*it) == instance) {
            CEffectInstance *entry = *it;
            m_effects.erase(it);
            entry->Release();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CProgramListRender::CreateOutput(const char16_t *address, BSTR *url)
{
    if (!m_running.load())
        return E_FAIL;
    const std::string narrow = CTextConv::toUtf8(address ? address : u"");
    auto work = [this, narrow, url]() -> HRESULT {
        std::string endpoint;
        if (m_captureHub->mobile().openStream(narrow, &endpoint, renderer()) != S_OK) {
            CEngineLog::logToHost("CProgramListRender::CreateOutput: no stream for %s", narrow.c_str());
            return E_FAIL;
        }
        if (url)
            *url = CBstr::fromUtf8(endpoint.c_str());
        return S_OK;
    };
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::CreateOutput", work);
}

HRESULT CProgramListRender::RemoveOutput(const char16_t *url)
{
    if (!m_running.load())
        return E_FAIL;
    const std::string narrow = CTextConv::toUtf8(url ? url : u"");
    auto work = [this, narrow]() -> HRESULT {
        m_captureHub->mobile().closeStream(narrow);
        return S_OK;
    };
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::RemoveOutput", work);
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
    auto work = [this, type] { return m_encoder->startEncode(type, m_renderClock); };
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::StartEncode", work);
}

HRESULT CProgramListRender::CancelEncode()
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this] { return m_encoder->cancelEncode(); };
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::CancelEncode", work);
}

HRESULT CProgramListRender::AddOutput(COutput *output)
{
    if (!m_running.load() || !output)
        return E_FAIL;
    // Listed as the engine's encoder outputs are, without a capture of the engine's
    const COutputList::Entry entry{COutputRegistry::kEncoder, output, output, nullptr, true};
    auto insert = [this, entry] { m_outputs.add(entry); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::AddOutput", insert);
    return S_OK;
}

HRESULT CProgramListRender::AddMedia(IFileRender *media)
{
    if (!m_running.load() || !media)
        return E_FAIL;
    auto insert = [this, media] { m_media.push_back(media); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::AddMedia", insert);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Drawing order

template <class T, class I>
HRESULT CProgramListRender::moveToLayer(std::vector<T *> &list, I *object, int32_t index)
{
    if (index < 0 || index > static_cast<int32_t>(list.size()) - 1)
        return E_FAIL;
    auto it = std::find_if(list.begin(), list.end(), [object](T *entry) { return static_cast<I *>(entry) == object; });
    if (it == list.end())
        return S_OK;
    T *entry = *it;
    list.erase(it);
    list.insert(list.begin() + index, entry);
    return S_OK;
}

template <class T, class I>
int32_t CProgramListRender::layerOf(const std::vector<T *> &list, I *object)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<I *>(list[i]) == object)
            return static_cast<int32_t>(i);
    return -1;
}

HRESULT CProgramListRender::ProgramSetLayer(IZorvaneProgram *program, int32_t index)
{
    if (!m_running.load())
        return E_FAIL;
    if (onRenderThread())
        return moveToLayer(m_programs, program, index);
    queueCall("CProgramListRender::ProgramSetLayer", [this, program, index] { moveToLayer(m_programs, program, index); });
    return S_OK;
}

HRESULT CProgramListRender::ProgramGetLayer(IZorvaneProgram *program, int32_t *index)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, program, index]() -> HRESULT {
        const int32_t position = layerOf(m_programs, program);
        if (position >= 0 && index)
            *index = position;
        return S_OK;
    };
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::ProgramGetLayer", work);
}

HRESULT CProgramListRender::SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    if (!m_running.load())
        return E_FAIL;
    if (onRenderThread())
        return moveToLayer(m_progToCanvasItems, item, index);
    queueCall("CProgramListRender::SetProgToCanvasRenderItemLayer",
              [this, item, index] { moveToLayer(m_progToCanvasItems, item, index); });
    return S_OK;
}

HRESULT CProgramListRender::GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, item, index]() -> HRESULT {
        const int32_t position = layerOf(m_progToCanvasItems, item);
        if (index)
            *index = position;
        return position >= 0 ? S_OK : E_FAIL;
    };
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::GetProgToCanvasRenderItemLayer", work);
}

HRESULT CProgramListRender::SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    if (!m_running.load())
        return E_FAIL;
    if (onRenderThread())
        return moveToLayer(m_canvasToWinItems, item, index);
    queueCall("CProgramListRender::SetCanvasToWinRenderItemLayer",
              [this, item, index] { moveToLayer(m_canvasToWinItems, item, index); });
    return S_OK;
}

HRESULT CProgramListRender::GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
{
    if (!m_running.load())
        return E_FAIL;
    auto work = [this, item, index]() -> HRESULT {
        const int32_t position = layerOf(m_canvasToWinItems, item);
        if (index)
            *index = position;
        return position >= 0 ? S_OK : E_FAIL;
    };
    if (onRenderThread())
        return work();
    return waitCall("CProgramListRender::GetCanvasToWinRenderItemLayer", work);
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
    mediaDeviceLost();
    programsReleaseEffects();
    programListReleaseAll(m_media);
    programListReleaseAll(m_programs);
    programListReleaseAll(m_directItems);
    programListReleaseAll(m_canvasToWinItems);
    programListReleaseAll(m_frameToCanvasItems);
    programListReleaseAll(m_frameToWinItems);
    programListReleaseAll(m_progToCanvasItems);
    programListReleaseAll(m_targets);
    programListReleaseAll(m_effects);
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
    for (auto &backup : m_windowBackups)
        render->ReleaseTexture(backup.second);
    m_windowBackups.clear();
}

bool CProgramListRender::loadBuiltinImages()
{
    if (!renderer())
        return false;
    const bool all = m_composer->loadBuiltinImages();
    // The pictures every new file gets: audio only, watermark, open failed
    const CSceneDevice &device = m_composer->device();
    m_builtin[0] = device.image(CSceneDevice::ImageAudioOnly);
    m_builtin[1] = device.image(CSceneDevice::ImageWatermark);
    m_builtin[2] = device.image(CSceneDevice::ImageOpenFailed);
    return all;
}

void CProgramListRender::releaseBuiltinImages()
{
    for (auto &slot : m_builtin)
        slot = 0;
    m_composer->releaseBuiltinImages();
}

void CProgramListRender::mediaDeviceLost()
{
    for (IFileRender *media : m_media)
        media->OnDeviceLost();
}

void CProgramListRender::mediaDeviceReset()
{
    for (IFileRender *media : m_media)
        media->OnDeviceReset();
}

void CProgramListRender::programsReleaseEffects()
{
    for (CProgramRender *program : m_programs)
        program->ReleaseEffectResources();
}
