// Engine start-up through SetAdapter: the renderer, the render thread and their failures.

#include "enginehost.h"
#include "zvfreeport.h"

#include <dirent.h>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::set<std::string> startupThreadNames()
{
    std::set<std::string> names;
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return names;
    while (dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.insert(name);
    }
    closedir(tasks);
    return names;
}

std::string startupThreadName(int64_t tid)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

using EngineStartup = EngineHostTest;

TEST_F(EngineStartup, SetAdapterStartsTheRenderThread)
{
    startStepped();
    EXPECT_EQ(engineValue("running"), 1);
    const int64_t tid = engineValue("renderThreadId");
    EXPECT_NE(tid, 0);
    EXPECT_NE(tid, static_cast<int64_t>(::getpid()));
    EXPECT_EQ(startupThreadName(tid), "MainLoopRender");
    // Time-critical: the highest ordinary priority, where this process may raise it
    if (::geteuid() == 0)
        EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(tid)), -20);
    // Linux keeps 15 characters of a thread name
    EXPECT_EQ(startupThreadNames().count("CPlayStatusEven"), 1u);
    EXPECT_EQ(startupThreadNames().count("HeapTrimmer"), 1u);

    // The renderer learned the vertical-sync choice first, then the adapter and its owner thread
    EXPECT_EQ(render->InitializeAdapter(), 0);
    EXPECT_EQ(render->InitializeThreadId(), tid);
    EXPECT_EQ(render->VerticalSync(), 1);
    const std::string calls = renderCalls();
    EXPECT_LT(calls.find("SetVerticalSync(1)"), calls.find("Initialize("));
    // The built-in pictures are loaded once the renderer runs
    EXPECT_EQ(render->CallCount("LoadTextureFromResource"), 37);
    EXPECT_NE(calls.find("LoadTextureFromResource(1920,1080,217)"), std::string::npos);
}

TEST_F(EngineStartup, ASecondSetAdapterFailsAtOnceAndChangesNothing)
{
    startStepped();
    EXPECT_EQ(com->SetAdapter(0), E_FAIL);
    EXPECT_EQ(com->SetAdapter(1), E_FAIL);
    EXPECT_EQ(render->CallCount("Initialize"), 1);
    EXPECT_EQ(hooks->ManualSleptMs(), 0) << "no retries for a started engine";
    int32_t adapter = -1;
    com->GetAdapter(&adapter);
    EXPECT_EQ(adapter, 0);
}

TEST_F(EngineStartup, AFailedRendererInitialisationFailsAfterTheRetries)
{
    render->SetInitializeResult(11000);
    hooks->UseManualClock(1000);
    ASSERT_NE(facade(), nullptr);
    EXPECT_EQ(com->SetAdapter(0), E_FAIL);
    // About one second of retries, on the manual clock
    EXPECT_GE(hooks->ManualSleptMs(), 900);
    EXPECT_LE(hooks->ManualSleptMs(), 1000);
    // No message box: the text goes to the log and the host
    EXPECT_TRUE(callback.hasLogContaining(u"显示引擎初始化失败，可能是显卡驱动没有安装最新版，请更新驱动试试"));
    EXPECT_TRUE(callback.hasLogContaining(u"错误码=11000"));
    EXPECT_EQ(engineValue("running"), 0);

    IZorvaneFile *file = nullptr;
    EXPECT_EQ(com->CreateFileW(&file), E_FAIL);
    // The engine stays unusable: a later start-up fails as well, after its own retries
    render->SetInitializeResult(0);
    EXPECT_EQ(com->SetAdapter(0), E_FAIL);
    EXPECT_GE(hooks->ManualSleptMs(), 1800);
    EXPECT_EQ(render->CallCount("Initialize"), 1) << "the render thread is not started twice";
}

TEST_F(EngineStartup, ASlowRendererInitialisationIsWaitedForBeyondTheRetries)
{
    render->HoldInitialize(true);
    hooks->UseManualClock(1000);
    hooks->SetFrameStepping(true);
    ASSERT_NE(facade(), nullptr);
    auto started = std::async(std::launch::async, [this] { return com->SetAdapter(0); });
    // Past the hundred 10 ms retries a failed start gets, the start is still waiting
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (engineValue("startWaits") <= 150 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(engineValue("startWaits"), 150);
    EXPECT_EQ(started.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    render->HoldInitialize(false);
    EXPECT_EQ(started.get(), S_OK);
    EXPECT_EQ(engineValue("running"), 1);
    EXPECT_EQ(hooks->ManualSleptMs(), 0) << "no retries while the thread initialises";
    EXPECT_EQ(com->SetAdapter(0), E_FAIL) << "started once";
    runFrames(1);
}

TEST_F(EngineStartup, AnAdapterOutsideTheAdaptersUsesTheFirst)
{
    struct Case
    {
        int32_t adapters;
        int32_t requested;
        int32_t used;
    };
    const Case cases[] = {{2, 5, 0}, {2, 1, 1}, {2, -1, 0}, {3, 2, 2}};
    for (const Case &c : cases) {
        render = hooks->UseNullRenderer(c.adapters);
        hooks->UseManualClock(1000);
        hooks->SetFrameStepping(true);
        ASSERT_NE(facade(), nullptr);
        ASSERT_EQ(com->SetAdapter(c.requested), S_OK) << c.requested;
        int32_t adapter = -1;
        EXPECT_EQ(com->GetAdapter(&adapter), S_OK);
        EXPECT_EQ(adapter, c.used) << "requested " << c.requested << " of " << c.adapters;
        EXPECT_EQ(render->InitializeAdapter(), c.used);
        EXPECT_EQ(com->Release(), 0u);
        com = nullptr;
    }
}

TEST_F(EngineStartup, NoRendererMeansNoStartUp)
{
    struct Case
    {
        const char *what;
        int32_t adapters;
        int32_t renderEngine;
    };
    const Case cases[] = {{"no display adapter", 0, 0}, {"unknown render engine", 1, 1}, {"engine 3", 1, 3}};
    for (const Case &c : cases) {
        render = hooks->UseNullRenderer(c.adapters);
        hooks->UseManualClock(1000);
        ASSERT_NE(facade(), nullptr);
        EXPECT_EQ(com->SetRenderEngine(c.renderEngine), S_OK);
        EXPECT_EQ(com->SetAdapter(0), E_FAIL) << c.what;
        EXPECT_EQ(render->CallCount("Initialize"), 0) << c.what;
        EXPECT_EQ(com->Release(), 0u);
        com = nullptr;
    }
    // Render engine 2 is served by the same renderer
    render = hooks->UseNullRenderer(1);
    hooks->SetFrameStepping(true);
    ASSERT_NE(facade(), nullptr);
    com->SetRenderEngine(2);
    EXPECT_EQ(com->SetAdapter(0), S_OK);
}

TEST_F(EngineStartup, TheDefaultRendererStartsTheEngineOnOpenGL)
{
    hooks->UseDefaultRenderer();
    hooks->UseManualClock(1000);
    hooks->SetFrameStepping(true);
    ASSERT_NE(facade(), nullptr);
    int32_t count = -1;
    com->GetAdapterCount(&count);
    EXPECT_EQ(count, 1);
    // Mesa's start-up may take seconds on a slow run: the start waits for it
    ASSERT_EQ(com->SetAdapter(0), S_OK);
    EXPECT_EQ(engineValue("running"), 1);
    runFrames(2);
}

TEST_F(EngineStartup, SettingsQueuedBeforeStartUpTakeEffectOnTheFirstFrame)
{
    hooks->UseManualClock(1000);
    hooks->SetFrameStepping(true);
    ASSERT_NE(facade(), nullptr);
    EXPECT_EQ(com->EnableThreeTexDrawYUV(1), S_OK);
    EXPECT_EQ(com->SetClockRunMode(0, "127.0.0.1", zvtest::freeLoopbackPort()), S_OK);
    ASSERT_EQ(com->SetAdapter(0), S_OK);
    EXPECT_EQ(engineValue("threeTexYuv"), 0);
    int32_t synced = -1;
    com->IsClockSynced(&synced);
    EXPECT_EQ(synced, 0);
    runFrames(1);
    EXPECT_EQ(engineValue("threeTexYuv"), 1);
    com->IsClockSynced(&synced);
    EXPECT_EQ(synced, 1) << "a master's network clock counts as synchronised";
    com->EnableThreeTexDrawYUV(0);
    runFrames(1);
    EXPECT_EQ(engineValue("threeTexYuv"), 0);
}
