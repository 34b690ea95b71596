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
#include <chrono>
#include <thread>
#include <cmath>
#include <cstring>
#include <sys/resource.h>

namespace {
constexpr size_t kProgramListPeriodHistory = 320;
// Longer present times (a stalled display) are not taken into the sound's delay
constexpr int64_t kProgramListMaxPresentDelayUs = 200000;
std::atomic<bool> programListDefaultStepping{false};

uint32_t programListTick()
{
    return CEngineClock::timeSource()->tickMs();
}

void programListSleep(int ms)
{
    CEngineClock::timeSource()->sleepMs(ms);
}

template <class T>
void programListReleaseAll(std::vector<T *> &list)
{
    std::vector<T *> taken;
    taken.swap(list);
    for (T *object : taken)
        object->Release();
}
} // namespace

CProgramListRender::CProgramListRender() : m_calls(std::make_unique<CPerformFunction>())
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
    scene.targetCaptures = &m_ndiCaptures;
    scene.outputs = [this] { return m_outputs; };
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
            // The mixer hands the sound of the recording to the output from now on
            if (m_audioMixer)
                m_audioMixer->StartEncode(static_cast<tagEncodeType>(type), duration);
        },
        [this](int32_t type) {
            for (CProgramRender *program : m_programs)
                program->CancelFilesEncode(type);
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
    programListReleaseAll(m_media);
    programListReleaseAll(m_programs);
    for (auto *list : {&m_directItems, &m_canvasToWinItems, &m_frameToCanvasItems, &m_frameToWinItems,
                       &m_progToCanvasItems})
        programListReleaseAll(*list);
    programListReleaseAll(m_targets);
    programListReleaseAll(m_effects);
    // Outputs the host still holds must not reach the mixer after the engine is gone
    for (COutput *output : m_outputs)
        output->SetAudioMixer(nullptr);
    programListReleaseAll(m_outputs);
    programListReleaseAll(m_ndiCaptures);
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
    for (int attempt = 0; attempt <= 100; ++attempt) {
        if (m_running.load()) {
            m_started = true;
            return S_OK;
        }
        if (attempt == 100)
            break;
        if (!m_threadEnded.load()) {
            // Still initialising: wait for it, at most one retry's time
            std::unique_lock<std::mutex> lock(m_startLock);
            m_startChanged.wait_for(lock, std::chrono::milliseconds(10),
                                    [this] { return m_running.load() || m_threadEnded.load(); });
        } else {
            programListSleep(10);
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
    const uint32_t startTick = programListTick();
    m_fps1Start = m_fps10Start = m_statsTime = m_lastRedraw = startTick;
    // Raise the priority where the system allows it (no real-time class: a spinning render
    // thread must not starve the machine)
    setpriority(PRIO_PROCESS, static_cast<id_t>(CThread::currentThreadId()), -10);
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
    {
        std::lock_guard<std::mutex> lock(m_startLock);
        m_running = true;
    }
    m_startChanged.notify_all();
    // Made once per user, after the start-up: writing it must not hold the start up
    CCaptureHub::initTransparentPicture();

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
    else if (k == "framesComposed")
        *value = m_framesComposed.load();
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
        {"outputs", m_outputs.size()},
        {"ndiCaptures", m_ndiCaptures.size()},
        {"effects", m_effects.size()},
        {"periodHistory", m_periodHistory.size()},
        {"windowBackups", m_windowBackups.size()},
    };
    std::lock_guard<std::mutex> guard(m_listSizesLock);
    for (const auto &entry : sizes)
        m_listSizes[entry.first] = static_cast<int64_t>(entry.second);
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
            programListSleep(1);
        } else if (state == DS_LOST) {
            programListSleep(1);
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
    object->setup(m_renderThreadId.load(), renderer(), m_hostCallback.load(), this, &CProgramListRender::fileActiveQuery);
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

HRESULT CProgramListRender::CreateOutput2(IZorvaneOutput **output)
{
    if (!m_running.load() || !output)
        return E_FAIL;
    auto *object = new COutput(renderer());
    object->AddRef();
    // Its sound comes from the engine's mixer
    object->SetAudioMixer(m_audioMixer);
    // The output's pictures come from a target capture that the engine lists
    auto *capture = new CRenderTargetCapture(renderer());
    capture->addRef();
    object->attachCapture(capture);
    *output = object;
    auto insert = [this, object, capture] {
        m_outputs.push_back(object);
        m_ndiCaptures.push_back(capture);
    };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateOutput2", insert);
    return S_OK;
}

HRESULT CProgramListRender::CreateNdiOutput(IZorvaneOutput **output)
{
    if (!m_running.load() || !output)
        return E_FAIL;
    // The output belongs to the host alone; the engine lists its capture
    auto *object = new CNdiOutput;
    auto *capture = new CRenderTargetCapture(renderer());
    capture->addRef();
    object->attachCapture(capture);
    *output = object;
    auto insert = [this, capture] { m_ndiCaptures.push_back(capture); };
    if (onRenderThread())
        insert();
    else
        queueCall("CProgramListRender::CreateNdiOutput", insert);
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
            programListSleep(1);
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
    return waitCall("CProgramListRender::RemoveRenderTarget", [this, target] { return removeRenderTargetNow(target); });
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

HRESULT CProgramListRender::RemoveOutput2(IZorvaneOutput *output)
{
    if (!m_running.load() || !output)
        return E_FAIL;
    if (onRenderThread())
        return removeOutputNow(output);
    queueCall("CProgramListRender::RemoveOutput2", [this, output] { removeOutputNow(output); });
    return S_OK;
}

HRESULT CProgramListRender::removeOutputNow(IZorvaneOutput *output)
{
    for (auto it = m_outputs.begin(); it != m_outputs.end(); ++it) {
        if (static_cast<IZorvaneOutput *>(*it) == output) {
            COutput *entry = *it;
            m_outputs.erase(it);
            entry->SetAudioMixer(nullptr);
            CRenderTargetCapture *capture = entry->detachCapture();
            auto listed = std::find(m_ndiCaptures.begin(), m_ndiCaptures.end(), capture);
            if (capture && listed != m_ndiCaptures.end()) {
                m_ndiCaptures.erase(listed);
                capture->Release();
            }
            if (capture)
                capture->Release();
            entry->Release();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CProgramListRender::RemoveNdiOutput(IZorvaneOutput *output)
{
    if (!m_running.load() || !output)
        return E_FAIL;
    if (onRenderThread())
        return removeNdiOutputNow(output);
    return waitCall("CProgramListRender::RemoveNdiOutput", [this, output] { return removeNdiOutputNow(output); });
}

HRESULT CProgramListRender::removeNdiOutputNow(IZorvaneOutput *output)
{
    auto *ndi = dynamic_cast<CNdiOutput *>(output);
    CRenderTargetCapture *capture = ndi ? ndi->capture() : nullptr;
    auto it = std::find(m_ndiCaptures.begin(), m_ndiCaptures.end(), capture);
    if (!capture || it == m_ndiCaptures.end())
        return E_FAIL;
    // The output's reference and the list's reference both go
    ndi->detachCapture();
    capture->Release();
    m_ndiCaptures.erase(it);
    capture->Release();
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
    auto insert = [this, output] { m_outputs.push_back(output); };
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
    // Outputs the host still holds must not reach the mixer after the engine is gone
    for (COutput *output : m_outputs)
        output->SetAudioMixer(nullptr);
    programListReleaseAll(m_outputs);
    releaseBuiltinImages();
    programListReleaseAll(m_ndiCaptures);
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

// ---------------------------------------------------------------------------------------------
// Clock log

void CProgramListRender::openClockLog()
{
    std::lock_guard<std::mutex> guard(m_clockLogLock);
    if (m_clockLogFile)
        return;
    const std::string folder = CEngineLog::logFolder();
    if (!CEngineLog::makeFolder(folder))
        return;
    char name[64];
    std::snprintf(name, sizeof(name), "/zorvane_%u.log", programListTick());
    m_clockLogFile = std::fopen((folder + name).c_str(), "w");
    if (!m_clockLogFile)
        CEngineLog::logToHost("CProgramListRender: the clock log %s%s cannot be written", folder.c_str(), name);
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
    m_markA = programListTick();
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
    m_markB = programListTick();
    for (auto *list : {&m_directItems, &m_canvasToWinItems, &m_frameToCanvasItems, &m_frameToWinItems,
                       &m_progToCanvasItems})
        changed = notifyRenderItems(*list) || changed;
    // 11-12. Compose when something changed, when asked, and at least once a second
    const uint32_t now = programListTick();
    const bool redraw = changed || m_invalidated.load() || now - m_lastRedraw > 1000;
    m_markC = programListTick();
    if (redraw && !m_offlineEncode) {
        compose();
        m_lastRedraw = now;
        m_invalidated = false;
        ++m_framesComposed;
    }
    // 13. Outputs and target captures take their frames, real thumbnails, captures; 14-15 end of frame
    m_markD = programListTick();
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
    const uint32_t s0 = programListTick();
    if (present) {
        accountPresentedFrame();
        saveOrRestoreWindowImages(redraw);
        RenderDisplayWindow();
        ++m_framesPresented;
    }
    m_lastPresentedSteadyNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
    m_lastPresentedFrame = m_framesRun.load();
    // How long after its render clock a frame reaches the display (smoothed); the sound waits as long
    if (present && m_renderClockSteadyUs > 0) {
        const int64_t delay = m_lastPresentedSteadyNs / 1000 - m_renderClockSteadyUs;
        if (delay >= 0 && delay < kProgramListMaxPresentDelayUs)
            m_presentDelayUs = m_presentDelayUs == 0 ? delay : m_presentDelayUs + (delay - m_presentDelayUs) / 8;
    }
    m_clockPresentDuration = static_cast<int32_t>(CEngineClock::GetClockTime(&m_clockJump) - c0);
    m_sysPresentDuration = static_cast<int32_t>(programListTick() - s0);
    // 20. The pacing period follows the corrected frame rate
    const float correctFps = m_correctFps.load();
    if (static_cast<float>(m_fpsInUse.load()) != correctFps) {
        const int32_t inUse = static_cast<int32_t>(correctFps);
        m_fpsInUse = inUse;
        m_framePeriod = inUse == 0 ? 17 : static_cast<int32_t>(std::floor(1000.0f / static_cast<float>(inUse) + 0.5f));
    }
    // 21-23. Pacing: sleep out the rest of the period unless the present waited for the display
    m_frameClock = CEngineClock::GetClockTime(&m_clockJump);
    if (!((present && m_verticalSync.load() != 0) || m_offlineEncode)) {
        const int64_t due = m_prevFrameClock + m_framePeriod.load();
        if (m_prevFrameClock <= m_frameClock && m_frameClock < due) {
            EngineUtils::preciseSleep(static_cast<int>(due - m_frameClock));
            m_frameClock = CEngineClock::GetClockTime(&m_clockJump);
        }
    }
    m_frameSteadyUs = CEngineClock::steadyNowUs();
    m_sysClock = programListTick();
    m_renderClock = m_frameClock;
    // 24. Publish the render clock
    correctFrameClock();
    // 25-28
    const auto crtPeriod = static_cast<int32_t>(m_frameClock - m_prevFrameClock);
    const uint32_t sysPeriod = m_sysClock - m_prevSysClock;
    m_prevSysClock = m_sysClock;
    m_prevFrameClock = m_frameClock;
    m_periodHistory.push_back(crtPeriod);
    while (m_periodHistory.size() > kProgramListPeriodHistory)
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
    for (COutput *output : m_outputs)
        changed = output->ApplyPending() || changed;
    if (m_calls->queuedCount() > 0)
        changed = true;
    m_calls->PerformPending();
    {
        std::lock_guard<std::mutex> guard(m_batchLock);
        batchOpen = m_batchOpen;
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
    for (CRenderTargetCapture *capture : m_ndiCaptures)
        changed = capture->ApplyPending() || changed;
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
    for (CRenderTargetCapture *capture : m_ndiCaptures)
        m_composer->captureStep(capture, m_renderClock);
}

void CProgramListRender::accountPresentedFrame()
{
    const uint32_t now = programListTick();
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

void CProgramListRender::RenderDisplayWindow()
{
    std::shared_ptr<IVideoRender> render = renderer();
    if (!render || static_cast<uint32_t>(m_adapterIndex.load()) >= static_cast<uint32_t>(m_adapterCount.load())) {
        programListSleep(m_framePeriod.load());
        return;
    }
    m_windowStatusText.clear();
    bool presented = false;
    char line[512];
    for (CRenderTarget *target : m_targets) {
        if (target->Kind() != CRenderTarget::KindWindow || !target->swapChain())
            continue;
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
        const int32_t result = render->Present(target->swapChain());
        if (result == PR_PRESENTED) {
            presented = true;
        } else if (result == PR_FAILED) {
            recoverLostDevice();
            return;
        }
    }
    // Nothing waited for a display: sleep out the rest of the frame's period, so a host without
    // visible windows runs at the frame rate
    if (!presented) {
        const int64_t now = CEngineClock::GetClockTime(nullptr);
        const int64_t due = m_prevFrameClock + m_framePeriod.load();
        if (m_prevFrameClock <= now && now < due)
            programListSleep(static_cast<int>(due - now));
    }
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
                programListSleep(1);
                continue;
            }
            CEngineLog::logToHost("RenderDisplayWindow: ResetDevice Succeed");
            mediaDeviceReset();
            return;
        }
        if (state == DS_LOST)
            CEngineLog::logToHost("RenderDisplayWindow: TestCooperativeLevel DLT_DEVICELOST");
        // Also without a device: the loop must not spin at full speed
        programListSleep(1);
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
                        std::fprintf(m_clockLogFile, "【%u】主机修改基准时钟[%llu]，次数[%d]\n", programListTick(),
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
