// The render thread's frame cycle, run one frame at a time on a manual clock.

#include "enginehost.h"

#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "zvtestenv.h"

#include <cmath>
#include <numeric>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string cycleText(IVideoPlayerCOM *com, ReelboxLibrary *lib)
{
    BSTR text = nullptr;
    EXPECT_EQ(com->GetRenderStatus(&text), S_OK);
    std::string out;
    if (text) {
        for (const char16_t *c = text; *c; ++c)
            out.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
        lib->freeString(text);
    }
    return out;
}

} // namespace

class EngineCycle : public EngineHostTest
{
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        startStepped(clockStart);
    }

    IZorvaneRenderTarget *newWindow(HWND window, const char16_t *name)
    {
        IZorvaneRenderTarget *target = nullptr;
        EXPECT_EQ(com->CreateRenderTarget(&target), S_OK);
        target->BindWindow(window);
        target->SetName(name);
        targets.push_back(target);
        return target;
    }

    void TearDown() override
    {
        for (IZorvaneRenderTarget *target : targets)
            target->Release();
        EngineHostTest::TearDown();
    }

    int64_t clockNow()
    {
        int64_t now = 0;
        com->GetClockTime(&now);
        return now;
    }

    const int64_t clockStart = 1700000000500LL;
    std::vector<IZorvaneRenderTarget *> targets;
};

TEST_F(EngineCycle, FramePeriodFollowsTheCorrectedRate)
{
    struct Case
    {
        float fps;
        int64_t period;
    };
    const Case cases[] = {{60.0f, 17}, {59.94f, 17}, {50.0f, 20}, {30.0f, 33}, {25.0f, 40}, {24.0f, 42}};
    for (const Case &c : cases) {
        com->SetCorrectFPS(c.fps);
        runFrames(1);
        EXPECT_EQ(engineValue("framePeriod"), c.period) << c.fps;
    }
}

// The loop paces on the exact period (1001/30000 s at 29.97): frame n's clock is n periods from
// the first, never n rounded milliseconds.
TEST_F(EngineCycle, TheLoopPacesOnTheExactPeriodNotARoundedMillisecond)
{
    struct Case
    {
        float fps;
        int64_t num; // the period, num/den s
        int64_t den;
        int frames;
    };
    const Case cases[] = {{29.97f, 1001, 30000, 300}, {30.0f, 1, 30, 300},   {59.94f, 1001, 60000, 600},
                          {25.0f, 1, 25, 250},        {60.0f, 1, 60, 600}};
    for (const Case &c : cases) {
        com->SetCorrectFPS(c.fps);
        // The grid starts at the frame after the change; from a frame on a whole millisecond of it
        // (30 frames are 1001 ms at 29.97) each later frame is a whole number of periods on
        runFrames(1 + int(c.den / std::gcd(c.num * 1000, c.den)));
        const int64_t before = clockNow();
        int64_t offGrid = 0;
        for (int n = 1; n <= 30; ++n) {
            runFrames(1);
            offGrid += engineValue("renderClock") != before + int64_t(n) * c.num * 1000 / c.den;
        }
        EXPECT_EQ(offGrid, 0) << c.fps;
        runFrames(c.frames - 30);
        EXPECT_EQ(clockNow() - before, int64_t(c.frames) * c.num * 1000 / c.den) << c.fps;
    }
}

TEST_F(EngineCycle, AnUnchangedFrameIsNeitherComposedNorPresentedAndSleepsOutItsPeriod)
{
    newWindow(0x5500001, u"Main");
    runFrames(3);
    const int64_t composed = engineValue("framesComposed");
    const int64_t presented = engineValue("framesPresented");
    const int presents = render->CallCount("Present");
    const int64_t before = clockNow();
    runFrames(6);
    EXPECT_EQ(engineValue("framesComposed"), composed);
    EXPECT_EQ(engineValue("framesPresented"), presented);
    EXPECT_EQ(render->CallCount("Present"), presents);
    // Each idle frame sleeps out its period on the engine clock: six of 1/60 s
    EXPECT_EQ(clockNow() - before, 100);

    // Asked for a redraw: one frame composes and presents
    com->InvalidateRender();
    runFrames(2);
    EXPECT_EQ(engineValue("framesComposed"), composed + 1);
    EXPECT_EQ(render->CallCount("Present"), presents + 1);

    // At least one redraw a second
    hooks->AdvanceClock(1001);
    runFrames(1);
    EXPECT_EQ(engineValue("framesComposed"), composed + 2);

    // Presenting every frame
    com->SetPresentOnlyOnChange(0);
    const int presentsNow = render->CallCount("Present");
    runFrames(4);
    EXPECT_EQ(render->CallCount("Present"), presentsNow + 4);
    EXPECT_EQ(engineValue("framesComposed"), composed + 2) << "presented, not composed";

    // Grouped hosts present every frame as well
    com->SetPresentOnlyOnChange(1);
    com->SetRunMode(0);
    runFrames(2);
    EXPECT_EQ(render->CallCount("Present"), presentsNow + 6);
}

// Only a present that waited for the display's vertical blank, ending at most a millisecond before
// the period does, paces the loop; a hidden window, a present that waits for nothing (headless, no
// vertical sync) or one that came back early is paced by the engine's own sleep.
TEST_F(EngineCycle, OnlyAPresentThatWaitedForTheDisplaySkipsThePacingSleep)
{
    IZorvaneRenderTarget *canvas = nullptr;
    com->CreateRenderTarget(&canvas);
    canvas->BindCanvas();
    IZorvaneRenderTarget *window = newWindow(0x550000b, u"Main");
    IZorvaneRenderItem *item = nullptr;
    com->CreateRenderItem(&item);
    const PointRect rect{{{0, 0}, {64, 0}, {0, 32}, {64, 32}}};
    item->SetMedia(canvas, &rect, window, &rect);
    com->SetPresentOnlyOnChange(0);
    runFrames(2);
    struct Case
    {
        int32_t verticalSync;
        int32_t present;
        int64_t work; // engine time each frame takes before its present returns
        int64_t sixFrames;
    };
    // Paced by the engine, six frames are 6/60 s exactly
    const Case cases[] = {
        {1, 3, 5, 100},  {0, 3, 5, 100}, // hidden
        {1, 4, 5, 100},  {0, 4, 5, 100}, // presented, nothing waited
        {1, 4, 16, 100},                 // likewise, late in the period
        {1, 0, 16, 96},                  // came back at the display's blank: no sleep
        {1, 0, 5, 100},                  // came back long before it: waited for nothing
        {0, 0, 5, 100},                  // without vertical sync the engine paces
    };
    for (const Case &c : cases) {
        ASSERT_EQ(callWithFrames([&] { return com->SetVerticalSync(c.verticalSync); }), S_OK);
        callback.setNotifyAction([this, &c] { hooks->AdvanceClock(c.work); });
        runFrames(2);
        const int32_t results[6] = {c.present, c.present, c.present, c.present, c.present, c.present};
        render->QueuePresentResults(results, 6);
        const int64_t before = clockNow();
        runFrames(6);
        EXPECT_EQ(clockNow() - before, c.sixFrames)
            << "vertical sync " << c.verticalSync << ", present " << c.present << ", work " << c.work;
    }
    callback.setNotifyAction(nullptr);
    item->Release();
    canvas->Release();
}

TEST_F(EngineCycle, ComposingClearsWindowsWithTheirBackgroundColour)
{
    IZorvaneRenderTarget *window = newWindow(0x5500002, u"Main");
    window->SetBackColor(0xFF102030);
    runFrames(2);
    const std::string calls = renderCalls();
    const std::string created = "CreateSwapChain(89128962,0,0)=";
    const size_t at = calls.find(created);
    ASSERT_NE(at, std::string::npos) << calls;
    const std::string chain = calls.substr(at + created.size(), calls.find('\n', at) - at - created.size());
    EXPECT_NE(calls.find("SetRenderTarget(4," + chain + ")\nClearTarget(ff102030)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("Present(" + chain + ")=0"), std::string::npos) << calls;

    // A hidden window gives up its swap chain
    window->SetVisible(0);
    runFrames(1);
    EXPECT_EQ(render->CallCount("ReleaseWindowResources"), 1);
}

TEST_F(EngineCycle, ALostDeviceIsRecoveredWhileTheClockGoesOn)
{
    newWindow(0x5500003, u"Main");
    com->SetPresentOnlyOnChange(0);
    runFrames(2);
    const int32_t presentFailed[] = {1};
    const int32_t states[] = {2, 2, 3};
    const int32_t resets[] = {0, 1};
    render->QueuePresentResults(presentFailed, 1);
    render->QueueDeviceStates(states, 3);
    render->QueueResetResults(resets, 2);
    const int64_t before = clockNow();
    runFrames(1);
    EXPECT_TRUE(callback.hasLogContaining(u"RenderDisplayWindow: RenderPresent call Failed!"));
    EXPECT_TRUE(callback.hasLogContaining(u"RenderDisplayWindow: TestCooperativeLevel DLT_DEVICELOST"));
    EXPECT_TRUE(callback.hasLogContaining(u"RenderDisplayWindow: TestCooperativeLevel DLT_DEVICENOTRESET"));
    EXPECT_TRUE(callback.hasLogContaining(u"RenderDisplayWindow: ResetDevice Succeed"));
    EXPECT_EQ(render->CallCount("ResetDevice"), 2);
    EXPECT_GT(clockNow(), before) << "the recovery waits on the engine clock";
    int64_t renderClock = 0;
    com->GetRenderClock(&renderClock);
    EXPECT_GT(renderClock, before) << "the render clock is published during the recovery";
    // Presenting goes on afterwards
    const int presents = render->CallCount("Present");
    runFrames(1);
    EXPECT_EQ(render->CallCount("Present"), presents + 1);
}

TEST_F(EngineCycle, SetVerticalSyncResetsTheDevice)
{
    EXPECT_EQ(callWithFrames([&] { return com->SetVerticalSync(0); }), S_OK);
    EXPECT_EQ(render->VerticalSync(), 0);
    EXPECT_EQ(render->CallCount("ResetDevice"), 1);
    EXPECT_EQ(callWithFrames([&] { return com->SetVerticalSync(0); }), S_OK);
    EXPECT_EQ(render->CallCount("ResetDevice"), 1) << "the same value changes nothing";

    // A device that cannot be reset within ten tries: failure, the mode stays stored
    const int32_t failures[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    render->QueueResetResults(failures, 10);
    EXPECT_EQ(callWithFrames([&] { return com->SetVerticalSync(2); }), E_FAIL);
    EXPECT_EQ(engineValue("verticalSync"), 2);
    EXPECT_EQ(render->CallCount("ResetDevice"), 11);
}

TEST_F(EngineCycle, DetectedRefreshRateSwitchesTheCorrectionAfterThreeMeasurements)
{
    newWindow(0x5500004, u"Main");
    com->SetPresentOnlyOnChange(0);
    runFrames(1);
    // A display at 59.94 Hz: with vertical sync the present paces the loop
    double carry = 0;
    auto runSeconds = [&](double rate, double seconds) {
        const int frames = static_cast<int>(seconds * rate);
        for (int i = 0; i < frames; ++i) {
            carry += 1000.0 / rate;
            const auto step = static_cast<int64_t>(carry);
            carry -= static_cast<double>(step);
            hooks->AdvanceClock(step);
            ASSERT_TRUE(hooks->RunFrames(1));
        }
    };
    runSeconds(59.94, 20.5);
    EXPECT_EQ(engineValue("correctFps100"), 6000) << "two measurements are not enough";
    runSeconds(59.94, 25.0);
    EXPECT_EQ(engineValue("correctFps100"), 5994) << "three measurements in a row at 59.94";
    EXPECT_EQ(engineValue("framePeriod"), 17);
    EXPECT_LE(engineValue("periodHistory"), 320);
    EXPECT_NEAR(engineValue("globalFps1000") / 1000.0, 59.94, 0.1);
    const std::string status = [&] {
        cycleText(com, lib);
        runFrames(1);
        return cycleText(com, lib);
    }();
    EXPECT_NE(status.find("GlobalFPS10s    = 59.9"), std::string::npos) << status;
    EXPECT_NE(status.find("CorrectFPS      = 59.94\r\n"), std::string::npos) << status;
}

TEST_F(EngineCycle, AFixedCorrectionRateStaysWhateverTheDisplayRuns)
{
    newWindow(0x5500005, u"Main");
    com->SetPresentOnlyOnChange(0);
    com->SetCorrectFPS(50.0f);
    for (int i = 0; i < 1900; ++i) {
        hooks->AdvanceClock(i % 3 == 2 ? 16 : 17);
        ASSERT_TRUE(hooks->RunFrames(1));
    }
    EXPECT_EQ(engineValue("correctFps100"), 5000);
    EXPECT_EQ(engineValue("framePeriod"), 20);
    EXPECT_LE(engineValue("periodHistory"), 320);

    // Without vertical sync the correction follows the frame rate setting
    EXPECT_EQ(callWithFrames([&] { return com->SetVerticalSync(0); }), S_OK);
    com->SetFPS(30);
    for (int i = 0; i < 700; ++i)
        ASSERT_TRUE(hooks->RunFrames(1));
    EXPECT_EQ(engineValue("correctFps100"), 3000);
    EXPECT_EQ(engineValue("framePeriod"), 33);
}

TEST_F(EngineCycle, StatusDumpAnswersThePreviousRequest)
{
    IZorvaneRenderTarget *first = newWindow(0x5500006, u"Left");
    first->SetSpliceMode(2, 3);
    first->SetPreventCrash(1);
    newWindow(0x5500007, u"Right");
    IZorvaneRenderTarget *hidden = newWindow(0x5500008, u"Hidden");
    hidden->SetVisible(0);
    com->SetPresentOnlyOnChange(0);
    EXPECT_EQ(callWithFrames([&] { return com->SetVerticalSync(2); }), S_OK);
    com->SetHardwareDecoding(5);
    com->SetDropFrame(1);
    com->SetRunMode(1);
    com->SetBaseTime(123456);

    EXPECT_EQ(cycleText(com, lib), "") << "the first request answers an empty text";
    runFrames(1);
    const std::string dump = cycleText(com, lib);
    int64_t renderClock = 0;
    com->GetRenderClock(&renderClock);
    EXPECT_EQ(dump.rfind("RenderClock     = " + std::to_string(renderClock) + "\r\n", 0), 0u) << dump;
    const char *expected[] = {"RTotalTime/s    = ",  "RPresentTime/s  = ", "RStartTime/s    = ",
                              "RRenderTime/s   = ",  "DrawTextureNum/s = ", "GlobalFPS       = ",
                              "GlobalFPS10s    = ",  "CorrectFPS      = 60.00\r\n", "CorrectClock    = 1\r\n",
                              "BaseTime        = 123456\r\n", "RunMode         = 1\r\n", "DropFrame       = 1\r\n",
                              "RenderEngine    = 0\r\n", "RenderDisplayNo = 0\r\n", "VerticalSync    = 2\r\n",
                              "HardDecode      = 1\r\n", "ClockMode       = standalone\r\n"};
    size_t position = 0;
    for (const char *line : expected) {
        const size_t found = dump.find(line, position);
        EXPECT_NE(found, std::string::npos) << line << "\n" << dump;
        if (found != std::string::npos)
            position = found;
    }
    const size_t left = dump.find("\r\n\r\nWinName:hWnd    = Left:5500006\r\nTIQ:Rym:VIS     = 1:0:1\r\n"
                                  "ROW:COL         = 2:3\r\n");
    const size_t right = dump.find("\r\n\r\nWinName:hWnd    = Right:5500007\r\n");
    EXPECT_NE(left, std::string::npos) << dump;
    EXPECT_NE(right, std::string::npos) << dump;
    EXPECT_LT(left, right) << "window blocks in the order of the target list";
    EXPECT_EQ(dump.find("Hidden"), std::string::npos) << "a window without swap chain gives no block";
}

TEST_F(EngineCycle, RenderNotificationsLetTheHostRewriteTheGeometry)
{
    IZorvaneRenderTarget *canvas = nullptr;
    com->CreateRenderTarget(&canvas);
    canvas->BindCanvas();
    IZorvaneRenderTarget *window = newWindow(0x5500009, u"Main");
    IZorvaneRenderItem *item = nullptr;
    com->CreateRenderItem(&item);
    const PointRect rect{{{0, 0}, {64, 0}, {0, 32}, {64, 32}}};
    item->SetMedia(canvas, &rect, window, &rect);
    runFrames(2);
    int64_t renderClock = 0;
    com->GetRenderClock(&renderClock);
    const auto before = callback.notifications();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back().item, item);
    EXPECT_EQ(before.back().code, -1);

    callback.setAlphaRewrite(0.5f);
    const int64_t composed = engineValue("framesComposed");
    runFrames(1);
    VIDEO_PROPERTY look{};
    item->GetVideoProperty(&look);
    EXPECT_FLOAT_EQ(look.alpha, 0.5f) << "the changed record is taken back into the item";
    EXPECT_EQ(engineValue("framesComposed"), composed + 1) << "a changed item redraws the frame";
    const auto after = callback.notifications();
    EXPECT_EQ(after.back().renderClock, renderClock) << "notified with the clock of the previous frame";
    item->Release();
    canvas->Release();
}

TEST_F(EngineCycle, ClockTicksReachTheHostInOrderOnThePlayStatusThread)
{
    // The millisecond part of the render clock wraps twice: 500, then 117, then 34
    runFrames(1);
    hooks->AdvanceClock(600);
    runFrames(1);
    hooks->AdvanceClock(900);
    runFrames(1);
    ASSERT_TRUE(callback.waitForStatus([](const EnginePlayStatus &s) { return s.category == 3 && s.kind == 16; }));
    // Wait for all three ticks
    int ticks = 0;
    for (int attempt = 0; attempt < 500 && ticks < 3; ++attempt) {
        ticks = 0;
        for (const EnginePlayStatus &status : callback.statuses())
            ticks += status.category == 3 && status.kind == 16;
        if (ticks < 3)
            callback.waitForStatus([](const EnginePlayStatus &) { return false; }, std::chrono::milliseconds(5));
    }
    ASSERT_EQ(ticks, 3);
    int64_t last = 0;
    const auto statuses = callback.statuses();
    const auto threads = callback.statusThreads();
    const int64_t renderThread = engineValue("renderThreadId");
    for (size_t i = 0; i < statuses.size(); ++i) {
        if (statuses[i].category != 3 || statuses[i].kind != 16)
            continue;
        EXPECT_GT(statuses[i].object, last) << "in posting order";
        last = statuses[i].object;
        EXPECT_EQ(statuses[i].value, statuses[i].object) << "a single host's clock is not corrected";
        EXPECT_NE(threads[i], renderThread) << "never on the render thread";
    }
}

TEST_F(EngineCycle, TheClockLogIsWrittenInTheEnginesLogFolder)
{
    char folderTemplate[] = "/tmp/zvclocklog-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = std::string(folderTemplate) + "/nested/logs";
    lib->setLogFolder(folder.c_str());
    com->SetClockLog(1);
    com->SetRunMode(1);
    runFrames(3);
    EXPECT_EQ(com->SetBaseTime(4242), S_OK);
    runFrames(1);
    com->SetClockLog(0);
    runFrames(1);

    DIR *dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr) << "the folder is created";
    std::string logName;
    while (dirent *entry = readdir(dir))
        if (std::string(entry->d_name).rfind("zorvane_", 0) == 0)
            logName = entry->d_name;
    closedir(dir);
    ASSERT_FALSE(logName.empty());
    std::ifstream log(folder + "/" + logName);
    std::stringstream content;
    content << log.rdbuf();
    const std::string text = content.str();
    EXPECT_NE(text.find("sysClock:["), std::string::npos);
    EXPECT_NE(text.find("crtDiff[00]"), std::string::npos) << "a single clock is not corrected";
    EXPECT_NE(text.find("runMode[1]"), std::string::npos);
    EXPECT_NE(text.find("修改备机基准时钟：4242\n"), std::string::npos);
    lib->setLogFolder("");
    std::filesystem::remove_all(folderTemplate);
}

// A clock log that cannot be written is reported once, not every frame; switching the log on
// again tries once more.
TEST_F(EngineCycle, AnUnwritableClockLogIsReportedOnce)
{
    char folderTemplate[] = "/tmp/zvclocklog-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    // A folder below a plain file cannot be made, whoever runs the test
    const std::string blocker = std::string(folderTemplate) + "/file";
    std::ofstream(blocker) << "x";
    lib->setLogFolder((blocker + "/logs").c_str());
    auto reports = [this] {
        int count = 0;
        for (const std::u16string &line : callback.logLines())
            count += line.find(u"the clock log") != std::u16string::npos ? 1 : 0;
        return count;
    };
    com->SetClockLog(1);
    runFrames(10);
    EXPECT_EQ(reports(), 1);
    com->SetClockLog(0);
    com->SetClockLog(1);
    runFrames(10);
    EXPECT_EQ(reports(), 2);
    com->SetClockLog(0);
    lib->setLogFolder("");
    std::filesystem::remove_all(folderTemplate);
}

TEST_F(EngineCycle, QueuedCallsRunAtTheStartOfTheNextFrameAndCountAsAChange)
{
    runFrames(2);
    const int64_t composed = engineValue("framesComposed");
    com->EnableDecode(0);
    EXPECT_EQ(engineValue("queuedCalls"), 1);
    runFrames(1);
    EXPECT_EQ(engineValue("queuedCalls"), 0);
    EXPECT_EQ(engineValue("framesComposed"), composed + 1);
}

TEST_F(EngineCycle, KeptWindowImagesAreShownInFramesWithoutARedraw)
{
    IZorvaneRenderTarget *window = newWindow(0x550000a, u"Main");
    window->SetSize(640, 360);
    window->SetBackColor(0xFF000010);
    com->SetRenderOptimizeOff(1);
    com->SetPresentOnlyOnChange(0);
    runFrames(1);
    EXPECT_EQ(engineValue("windowBackups"), 1);
    EXPECT_EQ(render->CallCount("CopySwapChainToTexture"), 1) << "a redrawn frame is kept";
    EXPECT_NE(renderCalls().find("CreateTexture(640,360,1,1)"), std::string::npos);

    render->ClearCalls();
    runFrames(1);
    const std::string calls = renderCalls();
    EXPECT_EQ(render->CallCount("CopySwapChainToTexture"), 0);
    const size_t restore = calls.find("ClearTarget(ff000010)\nSetAlphaBlend(0)\nDrawTexture(");
    EXPECT_NE(restore, std::string::npos) << calls;
    EXPECT_NE(calls.find("TextureColor_2D_Tech)\nSetAlphaBlend(1)\nPresent("), std::string::npos) << calls;

    // Removing the window frees its kept image
    EXPECT_EQ(callWithFrames([&] { return com->RemoveRenderTarget(window); }), S_OK);
    EXPECT_EQ(engineValue("windowBackups"), 0);
}

// The real clock, frames running freely: a call due now (a cut at the current time) cuts the
// pacing sleep short on a single host, so its frame comes at once instead of after the rest of the
// period; later or untimed calls, and grouped hosts (which keep a shared frame grid), do not.
class EnginePacing : public EngineHostTest
{
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        ASSERT_NE(facade(), nullptr);
        ASSERT_EQ(com->SetAdapter(0), S_OK);
        // Idle frames, each sleeping out half a second
        ASSERT_EQ(com->SetVerticalSync(0), S_OK);
        com->SetCorrectFPS(2.0f);
        ASSERT_EQ(com->CreateProgram(&program), S_OK);
    }

    void TearDown() override
    {
        if (program) {
            com->RemoveProgram(program);
            program->Release();
        }
        EngineHostTest::TearDown();
    }

    bool framesPass(int count)
    {
        const int64_t target = engineValue("framesRun") + count;
        return zvtest::waitUntil([&] { return engineValue("framesRun") >= target; }, 30000);
    }

    IZorvaneProgram *program = nullptr;
};

TEST_F(EnginePacing, OnlyACallDueNowOnASingleHostCutsTheSleepShort)
{
    struct Case
    {
        const char *what;
        int32_t runMode;
        bool timed;
        int64_t ahead;
        int64_t cutShort;
        // A presented frame sleeps after its present and again at its end: one cut, counted once
        bool presentEveryFrame;
    };
    const Case cases[] = {
        {"due now", -1, true, 0, 1, false},
        {"due now, every frame presented", -1, true, 0, 1, true},
        {"due in a minute", -1, true, 60000, 0, false},
        {"untimed", -1, false, 0, 0, false},
        {"due now on a grouped host", 0, true, 0, 0, false},
    };
    ASSERT_TRUE(zvtest::waitUntil([this] { return engineValue("framePeriod") == 500; }, 30000));
    for (const Case &c : cases) {
        com->SetRunMode(c.runMode);
        com->SetPresentOnlyOnChange(c.presentEveryFrame ? 0 : 1);
        ASSERT_TRUE(framesPass(1));
        const int64_t before = engineValue("framesCutShort");
        int64_t now = 0;
        com->GetClockTime(&now);
        ASSERT_EQ(program->PlayEx(nullptr, 0, c.timed ? now + c.ahead : 0), S_OK);
        ASSERT_TRUE(framesPass(2));
        EXPECT_EQ(engineValue("framesCutShort") - before, c.cutShort) << c.what;
    }
    com->SetRunMode(-1);
}

// A grouped host on a synced network clock shows the agreed clock's frame grid: the render clock
// of its frames falls on multiples of the frame period (as on every other host of the group), and
// a call due now does not cut the wait for the grid point short.
TEST_F(EnginePacing, AGroupedHostShowsTheAgreedClocksFrameGrid)
{
    com->SetCorrectFPS(25.0f);
    ASSERT_TRUE(zvtest::waitUntil([this] { return engineValue("framePeriod") == 40; }, 30000));
    // A UDP port of loopback nobody holds just now, for the clock server
    const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&local), sizeof(local)), 0);
    socklen_t length = sizeof(local);
    ::getsockname(sock, reinterpret_cast<sockaddr *>(&local), &length);
    ::close(sock);
    const int port = ntohs(local.sin_port);
    com->SetPresentOnlyOnChange(0);
    ASSERT_EQ(com->SetClockSource(1), S_OK);
    ASSERT_EQ(com->SetRunMode(0), S_OK);
    ASSERT_EQ(com->SetClockRunMode(0, "127.0.0.1", port), S_OK);
    int32_t synced = 0;
    ASSERT_TRUE(zvtest::waitUntil([&] { return com->IsClockSynced(&synced) == S_OK && synced; }, 30000));
    ASSERT_TRUE(framesPass(3));
    // A frame that ran late (a busy machine) is shown off the grid: most are on it
    int onGrid = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(framesPass(1));
        onGrid += engineValue("renderClock") % 40 == 0;
    }
    EXPECT_GE(onGrid, 15);
    const int64_t before = engineValue("framesCutShort");
    int64_t now = 0;
    com->GetClockTime(&now);
    ASSERT_EQ(program->PlayEx(nullptr, 0, now), S_OK);
    ASSERT_TRUE(framesPass(2));
    EXPECT_EQ(engineValue("framesCutShort"), before);
    com->SetClockRunMode(-1, "127.0.0.1", port);
    com->SetRunMode(-1);
}
