#include "enginehost.h"
#include "zvtestenv.h"

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

ReelboxLibrary &ReelboxLibrary::get()
{
    static ReelboxLibrary library = [] {
        ReelboxLibrary lib;
        lib.handle = dlopen(zvtest::binaryPath(QStringLiteral(REELBOX_LIBRARY)).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!lib.handle)
            return lib;
        auto resolve = [&](auto &slot, const char *name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib.handle, name));
        };
        resolve(lib.getVideoPlayerInstance, "GetVideoPlayerInstance");
        resolve(lib.createPlayer, "CreatePlayer");
        resolve(lib.getFileInfo, "GetFileInfo");
        resolve(lib.saveVideoSnapshot, "SaveVideoSnapshot");
        resolve(lib.extendMonitor, "ExtendMonitor");
        resolve(lib.nvOptimus, "NvOptimusEnablementCuda");
        resolve(lib.freeString, "ReelboxFreeString");
        resolve(lib.stringLen, "ReelboxStringLen");
        resolve(lib.allocString, "ReelboxAllocString");
        resolve(lib.setLogFolder, "SetEngineLogFolder");
        resolve(lib.testHooks, "ReelboxTestHooks");
        return lib;
    }();
    return library;
}

void RecordingCallback::OnRenderNotify(IZorvaneRenderItem *item, int32_t code, int64_t renderClock,
                                       RenderNotifyRecord *record)
{
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_notifications.push_back({item, code, renderClock, record ? record->videoProperty.alpha : -1.0f});
        if (m_rewrite && record)
            record->videoProperty.alpha = m_alpha;
        action = m_notifyAction;
        m_changed.notify_all();
    }
    if (action)
        action();
}

void RecordingCallback::OnPlayStatus(EnginePlayStatus *status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_statuses.push_back(*status);
    m_statusThreads.push_back(static_cast<int32_t>(::syscall(SYS_gettid)));
    m_changed.notify_all();
}

void RecordingCallback::OnLogMessage(int32_t level, const char16_t *line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_logs.emplace_back(line);
    m_levels.push_back(level);
    m_changed.notify_all();
}

std::vector<EnginePlayStatus> RecordingCallback::statuses()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_statuses;
}

std::vector<std::u16string> RecordingCallback::logLines()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_logs;
}

std::vector<int32_t> RecordingCallback::logLevels()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_levels;
}

std::vector<int32_t> RecordingCallback::statusThreads()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_statusThreads;
}

std::vector<RecordingCallback::Notify> RecordingCallback::notifications()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_notifications;
}

bool RecordingCallback::waitForStatus(const std::function<bool(const EnginePlayStatus &)> &match,
                                      std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] {
        for (const EnginePlayStatus &status : m_statuses)
            if (match(status))
                return true;
        return false;
    });
}

bool RecordingCallback::hasLogContaining(const std::u16string &text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::u16string &line : m_logs)
        if (line.find(text) != std::u16string::npos)
            return true;
    return false;
}

void RecordingCallback::setNotifyAction(std::function<void()> action)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_notifyAction = std::move(action);
}

void RecordingCallback::setAlphaRewrite(float alpha)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rewrite = true;
    m_alpha = alpha;
}

void EngineHostTest::collectDebug(const char16_t *line, void *context)
{
    auto *self = static_cast<EngineHostTest *>(context);
    std::lock_guard<std::mutex> guard(self->m_debugLock);
    self->m_debug.emplace_back(line);
}

std::vector<std::u16string> EngineHostTest::debugLines()
{
    std::lock_guard<std::mutex> guard(m_debugLock);
    return m_debug;
}

void EngineHostTest::SetUp()
{
    lib = &ReelboxLibrary::get();
    ASSERT_NE(lib->handle, nullptr) << dlerror();
    ASSERT_NE(lib->testHooks, nullptr);
    hooks = lib->testHooks();
    hooks->SetDebugSink(&EngineHostTest::collectDebug, this);
    hooks->UseRealClock();
    hooks->SetFrameStepping(false);
    render = hooks->UseNullRenderer(1);
}

void EngineHostTest::TearDown()
{
    // A stepped engine runs freely again so that its closing calls are served
    hooks->SetFrameStepping(false);
    if (com) {
        com->Close();
        EXPECT_EQ(com->Release(), 0u);
        com = nullptr;
    }
    hooks->SetFrameStepping(false);
    hooks->UseRealClock();
    hooks->UseDefaultRenderer();
    hooks->SetTraceSink(nullptr, nullptr);
    hooks->SetDebugSink(nullptr, nullptr);
}

IVideoPlayerCOM *EngineHostTest::facade()
{
    if (!com) {
        com = lib->getVideoPlayerInstance();
        IVideoPlayerEx *ex = nullptr;
        if (com && com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex)) == S_OK) {
            ex->SetCallback(&callback);
            ex->Release();
        }
    }
    return com;
}

void EngineHostTest::startStepped(int64_t clockStart)
{
    hooks->UseManualClock(clockStart);
    hooks->SetFrameStepping(true);
    ASSERT_NE(facade(), nullptr);
    ASSERT_EQ(com->SetAdapter(0), S_OK);
}

bool EngineHostTest::startSteppedOnDefaultRenderer(int64_t clockStart)
{
    hooks->UseDefaultRenderer();
    hooks->UseManualClock(clockStart);
    hooks->SetFrameStepping(true);
    EXPECT_NE(facade(), nullptr);
    int32_t adapters = 0;
    if (!com || com->GetAdapterCount(&adapters) != S_OK || adapters == 0)
        return false;
    EXPECT_EQ(com->SetAdapter(0), S_OK);
    com->SetPresentOnlyOnChange(0);
    return true;
}

void EngineHostTest::runFrames(int count)
{
    ASSERT_TRUE(hooks->RunFrames(count));
}

bool EngineHostTest::framesUntil(const std::function<bool()> &condition, int limit,
                                 const std::function<void()> &beforeFrame)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < limit && std::chrono::steady_clock::now() < deadline; ++i) {
        if (condition())
            return true;
        if (beforeFrame)
            beforeFrame();
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

int64_t EngineHostTest::engineValue(const char *key)
{
    int64_t value = -12345;
    EXPECT_TRUE(hooks->EngineValue(key, &value)) << key;
    return value;
}

HRESULT callWithSteppedFrames(IReelboxTestHooks *hooks, const std::function<HRESULT()> &call)
{
    auto result = std::async(std::launch::async, call);
    // Frames until the call is answered (a call that waits for the render thread needs one)
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        hooks->RunFrames(1);
        std::this_thread::yield();
    }
    return result.get();
}

HRESULT EngineHostTest::callWithFrames(const std::function<HRESULT()> &call)
{
    return callWithSteppedFrames(hooks, call);
}

std::string EngineHostTest::renderCalls()
{
    std::string text(render->CallLog(nullptr, 0) + 1, '\0');
    render->CallLog(text.data(), text.size());
    text.resize(text.size() - 1);
    return text;
}

std::string EngineHostTest::narrow(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
