// The push-stream manager on fake engine outputs: setting, pack, set-up, start and stop tasks,
// engine reports, re-binding and the warning box.

#include <QApplication>
#include <QTimer>

#include "feedsfixture.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/stage/zpushstreammanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "app/approot/zvideoplayerloader.h"
#include "zvtestenv.h"

namespace feedstest {

class PushStream : public FeedsTest
{
protected:
    void SetUp() override
    {
        FeedsTest::SetUp();
        monitor = addMonitor(QStringLiteral("Monitor1"));
        // The one push stream of the outputs, as the product has it
        streams = ZMonitorManager::instance()->pushStreamManager();
    }
    void TearDown() override
    {
        for (auto &output : engine->outputs)
            output->release();
        streams->setWarningTime(0);
        applyAndSettle(st_PushStreamStru());
        zmsg::post<ZMsg::ProjectLoading>(nullptr, false);
        FeedsTest::TearDown();
    }

    st_PushStreamStru enabled(const QString &address = QStringLiteral("rtmp://127.0.0.1:1935/live/secretkey")) const
    {
        st_PushStreamStru record;
        record.address = address;
        record.monitor = monitor->guid();
        record.enable = true;
        return record;
    }
    // Applies the setting and waits until the tasks it queued have run.
    void applyAndSettle(const st_PushStreamStru &record)
    {
        streams->applySetting(record);
        ASSERT_TRUE(zvtest::waitUntil([this] { return !streams->isTaskRunning() && !streams->hasQueuedSteps(); }, 10000));
    }
    FakeOutput *lastOutput() const { return engine->outputs.empty() ? nullptr : engine->outputs.back().get(); }

    ZMonitorItem *monitor = nullptr;
    ZPushStreamManager *streams = nullptr;
};

TEST_F(PushStream, DefaultsPackAndLoad)
{
    const st_PushStreamStru defaults = streams->setting();
    EXPECT_EQ(defaults.address, QString());
    EXPECT_EQ(defaults.monitor, QStringLiteral("{nullptr_guid}"));
    EXPECT_EQ(defaults.resolution, QStringLiteral("1280*720"));
    EXPECT_EQ(defaults.fps, 25);
    EXPECT_EQ(defaults.videoRate, 1024);
    EXPECT_FALSE(defaults.enable);
    EXPECT_EQ(streams->state(), PushStreamOff);

    const ZDataPack pack = streams->pack(ZDataPack());
    EXPECT_EQ(pack.name(), QStringLiteral("PushStreams"));
    ASSERT_EQ(pack.children().size(), 1);
    const ZDataPack child = pack.child(0);
    EXPECT_EQ(child.name(), QStringLiteral("pushStream"));
    EXPECT_EQ(child.attributes().keys(), (QStringList{"address", "enable", "fps", "monitor", "resolution", "videoRate"}));

    // A loaded project never streams by itself; missing keys read as empty, 0 or false
    ZDataPack stored;
    stored.setValue("address", "rtmp://host/app/key");
    stored.setValue("enable", true);
    stored.setValue("fps", 30);
    streams->load(stored);
    const st_PushStreamStru loaded = streams->setting();
    EXPECT_EQ(loaded.address, QStringLiteral("rtmp://host/app/key"));
    EXPECT_FALSE(loaded.enable);
    EXPECT_EQ(loaded.fps, 30);
    EXPECT_EQ(loaded.videoRate, 0);
    EXPECT_EQ(loaded.monitor, QString());
    EXPECT_EQ(loaded.resolution, QString());

    // 1151 and 1153 bring the defaults back
    zmsg::post<ZMsg::ProjectLoading>(nullptr, false);
    EXPECT_EQ(streams->setting().address, QString());
    EXPECT_EQ(streams->setting().videoRate, 1024);
}

TEST_F(PushStream, SettingIsNormalisedWhenApplied)
{
    const struct
    {
        int given;
        int stored;
    } rates[] = {{300, 256}, {256, 256}, {1024, 1024}, {6144, 6144}, {0, 256}, {5000, 256}};
    for (const auto &rate : rates) {
        st_PushStreamStru record;
        record.videoRate = rate.given;
        record.monitor = QStringLiteral("{00000000-0000-4000-8000-00000000dead}");
        streams->applySetting(record);
        EXPECT_EQ(streams->setting().videoRate, rate.stored) << rate.given;
        EXPECT_EQ(streams->setting().monitor, QStringLiteral("{nullptr_guid}"));
    }
    st_PushStreamStru record;
    record.monitor = monitor->guid();
    streams->applySetting(record);
    EXPECT_EQ(streams->monitorItem(), monitor);
}

TEST_F(PushStream, SetUpFailuresGiveState3)
{
    const struct
    {
        const char *what;
        QString address;
        QString resolution;
        bool unknownMonitor;
        bool refuse;
    } cases[] = {
        {"no address", QString(), "1280*720", false, false},
        {"unknown monitor", "rtmp://127.0.0.1/live/k", "1280*720", true, false},
        {"no engine output", "rtmp://127.0.0.1/live/k", "1280*720", false, true},
        {"size not two integers", "rtmp://127.0.0.1/live/k", "1280x720", false, false},
        {"size with a third part", "rtmp://127.0.0.1/live/k", "1280*720*3", false, false},
        {"size not positive", "rtmp://127.0.0.1/live/k", "0*720", false, false},
    };
    for (const auto &c : cases) {
        IntProbe states;
        engine->refuseOutputs = c.refuse;
        st_PushStreamStru record = enabled(c.address);
        record.resolution = c.resolution;
        if (c.unknownMonitor)
            record.monitor = QStringLiteral("{nullptr_guid}");
        applyAndSettle(record);
        EXPECT_EQ(streams->state(), PushStreamSetUpFailed) << c.what;
        ASSERT_TRUE(states.waitFor(2)) << c.what;
        // The stop step ends in 0, the start step's set-up fails with 3
        EXPECT_EQ(states.values, (QList<int>{0, 3})) << c.what;
        applyAndSettle(st_PushStreamStru());
    }
}

TEST_F(PushStream, StartConfiguresTheOutputAndRuns)
{
    IntProbe states;
    applyAndSettle(enabled());
    ASSERT_NE(lastOutput(), nullptr);
    EXPECT_EQ(lastOutput()->calls(),
              (QStringList{"SetVideoInput 0", "SetVideoEncodeParam(0,1280,720,25,1024)",
                           "SetOutputUrl rtmp://127.0.0.1:1935/live/secretkey", "SetMuxFormat flv", "Start"}));
    EXPECT_EQ(streams->state(), PushStreamRunning);
    ASSERT_TRUE(states.waitFor(2));
    EXPECT_EQ(states.values, (QList<int>{0, 6}));

    // Disabling stops, removes and releases the output
    st_PushStreamStru off = enabled();
    off.enable = false;
    applyAndSettle(off);
    EXPECT_EQ(streams->state(), PushStreamOff);
    EXPECT_TRUE(lastOutput()->calls().endsWith("Stop"));
    EXPECT_EQ(engine->removed, std::vector<IZorvaneOutput *>{lastOutput()});
    EXPECT_TRUE(lastOutput()->released);
    EXPECT_EQ(streams->engineOutput(), nullptr);
}

TEST_F(PushStream, RefusedStartGives7)
{
    engine->startResult = E_FAIL;
    IntProbe states;
    applyAndSettle(enabled());
    EXPECT_EQ(streams->state(), PushStreamStartFailed);
    ASSERT_TRUE(states.waitFor(2));
    EXPECT_EQ(states.values.last(), 7);
    // The failed output is kept until the next stop removes it
    EXPECT_EQ(streams->engineOutput(), lastOutput());
}

TEST_F(PushStream, EngineReportsBecomeStates)
{
    applyAndSettle(enabled());
    IntProbe states;
    for (auto reported : {ZVideoPlayerLoader::PushStreamRetrying, ZVideoPlayerLoader::PushStreamReconnected,
                          ZVideoPlayerLoader::PushStreamFailed})
        zmsg::post<ZMsg::PushStreamState>(nullptr, reported, false);
    // A value the engine never reports is ignored
    zmsg::post<ZMsg::PushStreamState>(nullptr, IEngineAccess::PushStreamState(9), false);
    ASSERT_TRUE(states.waitFor(3));
    EXPECT_EQ(states.values, (QList<int>{4, 5, 7}));
    EXPECT_EQ(streams->state(), PushStreamStartFailed);
}

TEST_F(PushStream, RunningStreamIsLeftOrRebound)
{
    ZMonitorItem *other = addMonitor(QStringLiteral("Monitor2"));
    applyAndSettle(enabled());
    FakeOutput *first = lastOutput();
    const QStringList started = first->calls();

    // The same setting again leaves the running stream alone
    applyAndSettle(enabled());
    EXPECT_EQ(first->calls(), started);

    // 300 is stored as 256: a change from 1024 restarts on a new output
    st_PushStreamStru rate = enabled();
    rate.videoRate = 300;
    applyAndSettle(rate);
    EXPECT_TRUE(first->calls().endsWith("Stop"));
    ASSERT_EQ(engine->outputs.size(), 2u);
    FakeOutput *second = lastOutput();
    EXPECT_TRUE(second->calls().contains("SetVideoEncodeParam(0,1280,720,25,256)"));
    // Re-applying 300 compares as 256 and leaves it
    const QStringList running = second->calls();
    applyAndSettle(rate);
    EXPECT_EQ(second->calls(), running);

    // Only the monitor changes: the picture source moves, the stream goes on
    rate.monitor = other->guid();
    applyAndSettle(rate);
    EXPECT_EQ(second->calls().mid(running.size()), (QStringList{"SetVideoInput 0"}));
    EXPECT_EQ(streams->state(), PushStreamRunning);
    EXPECT_EQ(streams->monitorItem(), other);
    EXPECT_EQ(engine->outputs.size(), 2u);
}

TEST_F(PushStream, OneTaskAtATimeAndRebindWaits)
{
    engine->holdStarts = true;
    streams->applySetting(enabled());
    ASSERT_TRUE(zvtest::waitUntil([this] { return lastOutput() && lastOutput()->waitingInStart(); }, 10000));
    FakeOutput *output = lastOutput();

    // A re-bind and a restart asked while the start runs both wait for it
    EXPECT_EQ(streams->setupOutput(true), PushStreamSetUp);
    streams->restart();
    EXPECT_EQ(output->calls().count("SetVideoInput 0"), 1);
    EXPECT_EQ(output->calls().count("Stop"), 0);

    engine->holdStarts = false;
    output->release();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !streams->isTaskRunning() && !streams->hasQueuedSteps(); }, 10000));
    // The first output got its re-bind after its start, then the stop; the restart made a new one
    const QStringList calls = output->calls();
    EXPECT_EQ(calls.mid(calls.indexOf("Start")), (QStringList{"Start", "SetVideoInput 0", "Stop"}));
    ASSERT_EQ(engine->outputs.size(), 2u);
    EXPECT_EQ(lastOutput()->calls().last(), QStringLiteral("Start"));
    EXPECT_EQ(streams->state(), PushStreamRunning);
    EXPECT_EQ(FakeOutput::mostRunning.load(), 1);
}

TEST_F(PushStream, ClosingWaitsForTheRunningStartThenStops)
{
    engine->holdStarts = true;
    streams->applySetting(enabled());
    ASSERT_TRUE(zvtest::waitUntil([this] { return lastOutput() && lastOutput()->waitingInStart(); }, 10000));
    FakeOutput *output = lastOutput();
    QTimer::singleShot(50, [output] { output->release(); });
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString("/tmp/project"), false);
    // By the time closing goes on, the start has ended and the stop has begun
    EXPECT_FALSE(streams->hasQueuedSteps());
    ASSERT_TRUE(zvtest::waitUntil([this] { return !streams->isTaskRunning(); }, 10000));
    EXPECT_TRUE(output->calls().endsWith("Stop"));
    EXPECT_EQ(streams->state(), PushStreamOff);
}

TEST_F(PushStream, RemovedMonitorStopsTheStream)
{
    applyAndSettle(enabled());
    zmsg::post<ZMsg::MonitorRemoved>(nullptr, monitor, false);
    ASSERT_TRUE(zvtest::waitUntil([this] { return !streams->isTaskRunning() && !streams->hasQueuedSteps(); }, 10000));
    EXPECT_EQ(streams->state(), PushStreamOff);
}

TEST_F(PushStream, FailureWarningClosesByItself)
{
    streams->setWarningTime(100);
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    ASSERT_NE(streams->failureDialog(), nullptr);
    EXPECT_FALSE(streams->failureDialog()->isVisible());
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { shown = shown || streams->failureDialog()->isVisible(); });
    poll.start(10);
    // Enabling without an address fails at once and warns
    applyAndSettle(enabled(QString()));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(streams->failureDialog()->isVisible());
    EXPECT_EQ(streams->state(), PushStreamSetUpFailed);
}

TEST(PushStreamRecord, AddressMasking)
{
    const struct
    {
        const char *address;
        const char *masked;
    } cases[] = {
        {"rtmp://127.0.0.1:1935/live/secretkey", "rtmp://127.0.0.1:1935/live/***"},
        {"rtmp://user:pw@host/app/key?token=1", "rtmp://***@host/app/***?***"},
        {"rtmp://host/live", "rtmp://host/live"},
        {"", ""},
        {"not an url", "not an url"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(st_PushStreamStru::maskedAddress(c.address), QString(c.masked)) << c.address;
}

} // namespace feedstest

namespace feedstest {

TEST_F(PushStream, OutputRefreshRebindsWithoutRestart)
{
    applyAndSettle(enabled());
    FakeOutput *output = lastOutput();
    const int before = output->calls().size();
    // As after a program switch or an output refresh
    ZMonitorManager::instance()->refreshSideChannels(true);
    EXPECT_EQ(output->calls().mid(before), (QStringList{"SetVideoInput 0"}));
    ZMonitorManager::instance()->refreshSideChannels(false);
    EXPECT_EQ(output->calls().size(), before + 1);
    EXPECT_EQ(streams->state(), PushStreamRunning);
}

} // namespace feedstest
