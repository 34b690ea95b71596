// Engine clocks: the media clock CClock on the render clock, and the engine clock's fall-back.

#include "engine/core/cclock.h"
#include "engine/core/cengineclock.h"
#include "engine/core/cmanualtimesource.h"
#include "engine/core/cplaystatusevent.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ptpclock.h"
#include "zvfreeport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

class EngineMediaClock : public ::testing::Test
{
protected:
    void SetUp() override { CEngineClock::SetRenderClock(100000); }
    void TearDown() override { CEngineClock::SetRenderClock(0); }
    static void at(int64_t renderClock) { CEngineClock::SetRenderClock(renderClock); }
    CClock clock;
};

namespace {

class ClockHost : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *status) override
    {
        std::lock_guard<std::mutex> guard(lock);
        statuses.push_back(*status);
        changed.notify_all();
    }
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}
    std::mutex lock;
    std::condition_variable changed;
    std::vector<EnginePlayStatus> statuses;
};

} // namespace

TEST_F(EngineMediaClock, RunsWithTheRenderClockAndHoldsWhilePaused)
{
    EXPECT_EQ(clock.GetTime(false), 0) << "created paused at 0";
    clock.Start(0);
    at(100250);
    EXPECT_EQ(clock.GetTime(false), 250);
    EXPECT_EQ(clock.GetTime(true), 0) << "frozen answers the held time";
    clock.Pause(0);
    at(105000);
    EXPECT_EQ(clock.GetTime(false), 250) << "a paused clock ignores the render clock";
    clock.Pause(0);
    EXPECT_EQ(clock.GetTime(false), 250) << "pausing a paused clock changes nothing";
    clock.Start(0);
    at(105100);
    EXPECT_EQ(clock.GetTime(false), 350);
    clock.Start(0);
    EXPECT_EQ(clock.GetTime(false), 350) << "starting a running clock changes nothing";
    EXPECT_EQ(clock.ToRenderClock(400), 105150);
}

TEST_F(EngineMediaClock, StopRewindsToTheStartPosition)
{
    clock.SetStartPosition(2000);
    clock.Start(0);
    at(100500);
    EXPECT_EQ(clock.GetTime(false), 2500) << "a fresh start runs from the start position";
    clock.Pause(0);
    clock.Stop(0);
    EXPECT_EQ(clock.GetTime(false), 2000) << "stop rewinds also when paused";
    EXPECT_FALSE(clock.isRunning());
    clock.Seek(7000, 0);
    EXPECT_EQ(clock.GetTime(false), 7000);
    clock.SetStartPosition(300);
    clock.Start(0);
    at(100600);
    EXPECT_EQ(clock.GetTime(false), 400) << "after SetStartPosition the next start runs from it";
}

TEST_F(EngineMediaClock, AFutureStartAnswersLessAndNeverBelowZero)
{
    clock.SetStartPosition(100);
    clock.Start(100400);
    EXPECT_EQ(clock.GetTime(false), 0) << "never below 0";
    at(100350);
    EXPECT_EQ(clock.GetTime(false), 50);
    at(100400);
    EXPECT_EQ(clock.GetTime(false), 100);
    at(100500);
    EXPECT_EQ(clock.GetTime(false), 200);
}

TEST_F(EngineMediaClock, EndLimitCapsTheTime)
{
    clock.SetEndLimit(5000);
    clock.Start(0);
    at(104999);
    EXPECT_EQ(clock.GetTime(false), 4999);
    at(107000);
    EXPECT_EQ(clock.GetTime(false), 5000);
    clock.SetEndLimit(0);
    EXPECT_EQ(clock.GetTime(false), 7000) << "0 means no limit";
}

TEST_F(EngineMediaClock, RateChangesKeepTheTimeContinuous)
{
    clock.Start(0);
    at(101000);
    EXPECT_EQ(clock.GetTime(false), 1000);
    clock.SetRate(2.0f);
    EXPECT_EQ(clock.GetTime(false), 1000) << "no jump at the change";
    at(101500);
    EXPECT_EQ(clock.GetTime(false), 2000) << "then twice the pace";
    // Pausing folds the drift in, also without a time query right before it
    at(101700);
    clock.Pause(0);
    EXPECT_EQ(clock.GetTime(false), 2400);
    at(103000);
    EXPECT_EQ(clock.GetTime(false), 2400);
    clock.SetRate(0.5f);
    EXPECT_FLOAT_EQ(clock.rate(), 0.5f);
    EXPECT_FALSE(clock.isRunning()) << "on a paused clock only the rate is stored";
    clock.Start(0);
    at(104000);
    EXPECT_EQ(clock.GetTime(false), 2900);
}

TEST_F(EngineMediaClock, ShiftMovesTheTimeBack)
{
    clock.Start(0);
    at(101000);
    clock.Shift(200);
    EXPECT_EQ(clock.GetTime(false), 800);
    clock.Shift(-50);
    EXPECT_EQ(clock.GetTime(false), 850);
    clock.SetTimeNow(3000);
    at(101100);
    EXPECT_EQ(clock.GetTime(false), 3100);
}

TEST(EngineClockSource, TheHardwareClockFallsBackToTheNetworkClockOnce)
{
    CManualTimeSource manual(1700000000000LL);
    CEngineClock::setTimeSource(&manual);
    CEngineClock::CreateClocks();
    CPlayStatusEvent::allowRestart();
    ClockHost host;
    CPlayStatusEvent::instance()->setCallback(&host);

    int64_t jump = 99;
    EXPECT_EQ(CEngineClock::GetClockTime(&jump), 1700000000000LL);
    EXPECT_EQ(jump, 0);
    EXPECT_EQ(CEngineClock::GetBaseClock(0)->GetTime(), -1) << "no hardware time source here";
    EXPECT_FALSE(CEngineClock::IsEngineClockSynced());

    CEngineClock::SetClockSource(0);
    EXPECT_FALSE(CEngineClock::IsEngineClockSynced());
    EXPECT_EQ(CEngineClock::GetClockTime(nullptr), -1);
    EXPECT_EQ(CEngineClock::clockSource(), 1);
    manual.advance(5);
    EXPECT_EQ(CEngineClock::GetClockTime(nullptr), 1700000000005LL);
    {
        std::unique_lock<std::mutex> lock(host.lock);
        ASSERT_TRUE(host.changed.wait_for(lock, std::chrono::seconds(5), [&] { return !host.statuses.empty(); }));
        ASSERT_EQ(host.statuses.size(), 1u);
        EXPECT_EQ(host.statuses[0].kind, 19);
        EXPECT_EQ(host.statuses[0].category, 3);
        EXPECT_EQ(host.statuses[0].object, 0);
    }

    // A master's clock is synchronised; the status lines name the mode
    // The master's port is a free one: another test program may hold any fixed port
    const int port = zvtest::freeLoopbackPort();
    CEngineClock::networkClock()->SetRunMode(0, "127.0.0.1", port);
    EXPECT_TRUE(CEngineClock::IsEngineClockSynced());
    std::u16string status;
    CEngineClock::networkClock()->PrintStatus(status);
    EXPECT_EQ(status, u"ClockMode       = master\r\n");
    CEngineClock::networkClock()->SetRunMode(1, "10.0.0.9", port);
    status.clear();
    CEngineClock::networkClock()->PrintStatus(status);
    const std::string text = "ClockMode       = salve\r\nMasterClock     = 10.0.0.9:" + std::to_string(port) + "(0)\r\n";
    EXPECT_EQ(status, std::u16string(text.begin(), text.end()));

    CPlayStatusEvent::instance()->setCallback(nullptr);
    CEngineClock::DestroyClocks();
    CEngineClock::setTimeSource(nullptr);
}
