#include <gtest/gtest.h>

#include "zvscriptedclient.h"

#include <QCoreApplication>
#include <QThread>
#include <QLibrary>
#include <QTemporaryDir>
#include <memory>
#include <thread>
#include <tuple>

#include "engine/core/ivideoplayercom.h"
#include "base/core/ihostlink.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zdeformergemanager.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmessages.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmemoryimageproducer.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogrammanager.h"
#include "model/projector/zrenderimagemaker.h"
#include "drivers/hosts/zsdnetwork.h"
#include "engine/playback/playbacktypes.h"
#include "base/core/zutility.h"
#include "app/approot/zvideoplayerloader.h"
#include "actions/commands/zsyssetting.h"
#include "zvrecordingengine.h"
#include "zvtestenv.h"

namespace engineloadertest {

using Calls = std::vector<std::string>;

// "id:payload" of a message event; a playlist record carried by the event is taken over.
QString describeMessage(QEvent *event, QList<ZVideoPlayerLoader::PlaylistRecord> *records)
{
    QString payload = QStringLiteral("?");
    if (const auto state = zmsg::read<ZMsg::FileState>(event)) {
        payload = QStringLiteral("%1,%2").arg(int(std::get<0>(*state))).arg(quintptr(std::get<1>(*state)));
    } else if (const auto played = zmsg::read<ZMsg::ProgramPlayState>(event)) {
        payload = QString::number(int(*played));
    } else if (const auto tick = zmsg::read<ZMsg::ClockTick>(event)) {
        payload = *tick;
    } else if (const auto line = zmsg::read<ZMsg::EngineLogLine>(event)) {
        payload = *line;
    } else if (const auto progress = zmsg::read<ZMsg::EncodeProgress>(event)) {
        payload = QString::number(double(*progress));
    } else if (const auto pushed = zmsg::read<ZMsg::PushStreamState>(event)) {
        payload = QString::number(int(*pushed));
    } else if (const auto record = zmsg::read<ZMsg::PlaylistState>(event)) {
        *records << *record;
        payload = QStringLiteral("record");
    } else if (zmsg::read<ZMsg::LocalClockFailed>(event) || zmsg::read<ZMsg::EncodeFinished>(event)) {
        payload.clear();
    }
    return QStringLiteral("%1:%2").arg(int(event->type())).arg(payload);
}

// Collects every message it gets.
class Inbox : public QObject
{
public:
    QStringList received;
    QList<ZVideoPlayerLoader::PlaylistRecord> playlistRecords;

protected:
    void customEvent(QEvent *event) override { received << describeMessage(event, &playlistRecords); }
};

class MediaItem : public ZFileMediaItem
{
public:
    MediaItem() : ZFileMediaItem(st_MediaInfoStru()) {}
    QStringList received;
    QList<ZVideoPlayerLoader::PlaylistRecord> playlistRecords;

protected:
    void customEvent(QEvent *event) override { received << describeMessage(event, &playlistRecords); }
};

// A media item that fills memory-image frames.
class ProducerItem : public ZFileMediaItem, public ZMemoryImageProducer
{
public:
    ProducerItem() : ZFileMediaItem(st_MediaInfoStru()) {}
    QStringList frames;
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override
    {
        frames << QStringLiteral("%1,%2,%3").arg(quintptr(file)).arg(quintptr(request)).arg(quintptr(sample));
    }
};

class Maker : public ZRenderImageMaker
{
public:
    QStringList frames;
    void produce(IZorvaneFile *file, void *, CMediaSample *) override { frames << QString::number(quintptr(file)); }
    IZorvaneFile *coreFile() override { return nullptr; }
};

template <class T>
T *fakePointer(quintptr value)
{
    return reinterpret_cast<T *>(value);
}

class EngineLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.setFileName(zvtest::binaryPath(QStringLiteral(ZV_RECORDING_ENGINE)));
        ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
        auto control = reinterpret_cast<RecordingEngineStateFunc>(library.resolve("RecordingEngineControl"));
        ASSERT_TRUE(control);
        engine = control();
        engine->reset();
        engine->adapters = {RecordedAdapter{u"NVIDIA GeForce RTX"}};
        setSettings({{"FPSFixed", false}, {"FPS", 60}, {"SyncFPS", 0}, {"YUV", 0}, {"Adapter", 0},
                     {"HWDecode", true}, {"AntiAliasingLevel", 0}, {"DropFrames", false}, {"RenderOptimize", false},
                     {"defaultEnableZAR", false}, {"defaultEnableRym", false}, {"enableZAR", false}, {"enableRym", false}, {"GroupKey", QString()}});
    }

    void TearDown() override
    {
        loader.reset();
        QCoreApplication::processEvents();
        ZSDNetwork::instance()->setRole(0);
    }

    static void setSettings(const QVariantMap &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ZConfiger::instance()->setConfigValue(it.key(), it.value());
    }

    Calls startLoader()
    {
        loader = std::make_unique<ZVideoPlayerLoader>(zvtest::binaryPath(QStringLiteral(ZV_RECORDING_ENGINE)));
        QCoreApplication::processEvents();
        return withoutReferenceCounting(engine->takeCalls());
    }

    static Calls withoutReferenceCounting(const Calls &calls)
    {
        Calls kept;
        for (const std::string &call : calls) {
            if (call != "AddRef()" && call != "Release()")
                kept.push_back(call);
        }
        return kept;
    }

    // Writes the settings with the settings command, which announces the keys it wrote
    static void writeSettings(const QVariantMap &values)
    {
        auto command = QSharedPointer<CmdImpl::GlobalCtrl::SysSetting>::create(values);
        command->setFlags(0);
        ZCMD::executeCommand(command);
        QCoreApplication::processEvents();
    }

    Calls afterSettings(const QVariantMap &values)
    {
        engine->takeCalls();
        writeSettings(values);
        return withoutReferenceCounting(engine->takeCalls());
    }

    // A connection of this host to the named one made or lost, as the network client announces it
    Calls afterConnection(const char *name, bool connected)
    {
        engine->takeCalls();
        zmsg::post<ZMsg::ConnectionChanged>(nullptr,
                                            ZNetConnectedMessage(QString::fromLatin1(name), QStringList(), connected));
        QCoreApplication::processEvents();
        return withoutReferenceCounting(engine->takeCalls());
    }

    QLibrary library;
    RecordingEngineState *engine = nullptr;
    std::unique_ptr<ZVideoPlayerLoader> loader;
};

} // namespace engineloadertest

using namespace engineloadertest;

TEST_F(EngineLoaderTest, StartAppliesTheEngineSettingsInOrder)
{
    setSettings({{"SyncFPS", 2}, {"YUV", 1}, {"AntiAliasingLevel", 4}, {"DropFrames", true}});
    const Calls calls = startLoader();
    const Calls expected{"GetVideoPlayerInstance()", "GetAdapterCount()", "GetAdapterInfo(0)",
                         "QueryInterface(IVideoPlayerEx)", "SetCallback(set)", "SetVerticalSync(1)",
                         "SetCorrectFPS(59.94)", "SetClockGroupKey(empty)", "EnableThreeTexDrawYUV(1)", "SetAdapter(0)",
                         "SetHardwareDecoding(1)",
                         "SetAntiAlias(4)", "SetDropFrame(1)", "SetRenderOptimizeOff(1)", "SetCorrectClock(0)"};
    EXPECT_EQ(calls, expected);
    ASSERT_TRUE(loader->engine());
    EXPECT_EQ(engine->callback, static_cast<IVideoPlayerCallback *>(loader.get()));
    EXPECT_EQ(loader->maxTextureSize(), QSize(16384, 16384));
    EXPECT_EQ(engine->stringsFreed, engine->stringsHandedOut);
}

TEST_F(EngineLoaderTest, FixedFrameRateAndARefusedStart)
{
    setSettings({{"FPSFixed", true}, {"FPS", 50}, {"RenderOptimize", true}});
    engine->results["SetAdapter"] = E_FAIL;
    const Calls calls = startLoader();
    const Calls expected{"GetVideoPlayerInstance()", "GetAdapterCount()", "GetAdapterInfo(0)",
                         "QueryInterface(IVideoPlayerEx)", "SetCallback(set)", "SetVerticalSync(0)", "SetFPS(50)",
                         "SetClockGroupKey(empty)", "EnableThreeTexDrawYUV(0)", "SetAdapter(0)"};
    EXPECT_EQ(calls, expected);
}

// The layers below the composition root see the loader as IEngineAccess; a library without the
// file probe is not the loaded one they reach, and the engine library's default place is found
// without the loader
TEST_F(EngineLoaderTest, TheLoaderAnswersAsTheLowerLayersEngineAccess)
{
    startLoader();
    IEngineAccess *access = loader.get();
    ASSERT_TRUE(access->engine());
    EXPECT_EQ(access->engine(), loader->engine());
    EXPECT_EQ(access->libraryPath(), loader->libraryPath());
    EXPECT_EQ(access->maxTextureSize(), QSize(16384, 16384));
    EXPECT_EQ(activeEngineAccess(), nullptr);
    EXPECT_EQ(defaultEngineLibraryPath(), ZVideoPlayerLoader::defaultLibraryPath());
    EXPECT_TRUE(defaultEngineLibraryPath().endsWith(QStringLiteral("/libReelbox.so")));
}

TEST_F(EngineLoaderTest, FrameRateCodes)
{
    EXPECT_FLOAT_EQ(ZVideoPlayerLoader::frameRateOfCode(1), 30.0f);
    EXPECT_FLOAT_EQ(ZVideoPlayerLoader::frameRateOfCode(2), 59.94f);
    EXPECT_FLOAT_EQ(ZVideoPlayerLoader::frameRateOfCode(3), 60.0f);
    EXPECT_FLOAT_EQ(ZVideoPlayerLoader::frameRateOfCode(0), 0.0f);
    EXPECT_FLOAT_EQ(ZVideoPlayerLoader::frameRateOfCode(7), 0.0f);
}

TEST_F(EngineLoaderTest, AdapterChoice)
{
    const RecordedAdapter intel{u"Intel(R) UHD Graphics 630"};
    const RecordedAdapter nvidia{u"NVIDIA Quadro", 3840, 2160, 32768, 16384, 50};
    RecordedAdapter broken{u"AMD Radeon"};
    broken.result = E_FAIL;
    struct Case
    {
        const char *what;
        int setting;
        std::vector<RecordedAdapter> adapters;
        HRESULT countResult;
        int stored;
        QSize texture;
    };
    const Case cases[] = {
        {"first non-Intel adapter", -1, {intel, nvidia}, S_OK, 1, QSize(32768, 16384)},
        {"only Intel adapters", -1, {intel, intel}, S_OK, 0, QSize(16384, 16384)},
        {"failing candidate skipped", -1, {intel, broken, nvidia}, S_OK, 2, QSize(32768, 16384)},
        {"too high a choice", 5, {intel, nvidia}, S_OK, 1, QSize(32768, 16384)},
        {"final adapter without information", 1, {intel, broken}, S_OK, 1, QSize(8192, 8192)},
        {"no adapter count", -1, {intel, nvidia}, E_FAIL, -1, QSize(8192, 8192)},
    };
    for (const Case &c : cases) {
        engine->reset();
        engine->adapters = c.adapters;
        engine->results["GetAdapterCount"] = c.countResult;
        setSettings({{"Adapter", c.setting}});
        const Calls calls = startLoader();
        EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("Adapter")), c.stored) << c.what;
        EXPECT_EQ(loader->maxTextureSize(), c.texture) << c.what;
        EXPECT_EQ(engine->stringsFreed, engine->stringsHandedOut) << c.what;
        // The start uses the stored choice
        const std::string start = "SetAdapter(" + std::to_string(c.stored) + ")";
        EXPECT_NE(std::find(calls.begin(), calls.end(), start), calls.end()) << c.what;
        loader.reset();
    }
}

TEST_F(EngineLoaderTest, OnlyTheEnabledFeatureDefaultsAreWritten)
{
    setSettings({{"defaultEnableZAR", false}, {"defaultEnableRym", true}});
    startLoader();
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("enableZAR")));
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("enableRym")));
}

TEST_F(EngineLoaderTest, AMissingEngineGivesANullEngineAndALogLine)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    ZVideoPlayerLoader missing(QStringLiteral("/nonexistent/libReelbox.so"));
    EXPECT_EQ(missing.engine(), nullptr);
    EXPECT_EQ(missing.maxTextureSize(), QSize(8192, 8192));
    EXPECT_EQ(missing.correctClock(2), 0);
    ASSERT_TRUE(log->flush(5000));
    const auto lines = log->entries([](const ZLogMsgInfoPtr &e) {
        return e->module == 2048 && e->level == ZLogError && e->text.contains(QStringLiteral("/nonexistent/libReelbox.so"));
    });
    EXPECT_FALSE(lines.isEmpty());
    // Messages still arrive and are ignored
    writeSettings({{"FPS", 60}});

    engine->noInstance = true;
    const Calls calls = startLoader();
    EXPECT_EQ(calls, Calls{"GetVideoPlayerInstance()"});
    EXPECT_EQ(loader->engine(), nullptr);
}

TEST_F(EngineLoaderTest, WithoutTheSecondInterfaceNoCallbackIsRegistered)
{
    engine->noExtendedInterface = true;
    const Calls calls = startLoader();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "SetCallback(set)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetAdapter(0)"), calls.end());
}

TEST_F(EngineLoaderTest, ChangedSettingsAreAppliedInTheirOrder)
{
    setSettings({{"SyncFPS", 3}, {"FPS", 25}});
    startLoader();
    struct Case
    {
        QVariantMap values;
        Calls expected;
    };
    const Case cases[] = {
        {{{"FPS", 25}}, {"SetVerticalSync(1)", "SetCorrectFPS(60)", "SetFPS(25)"}},
        {{{"SyncFPS", 3}}, {"SetVerticalSync(1)", "SetCorrectFPS(60)"}},
        {{{"RenderOptimize", true}, {"YUV", 1}, {"HWDecode", false}, {"AntiAliasingLevel", 2}, {"DropFrames", true}},
         {"SetDropFrame(1)", "SetAntiAlias(2)", "SetHardwareDecoding(0)", "EnableThreeTexDrawYUV(1)", "SetRenderOptimizeOff(0)"}},
        {{{"GroupKey", QStringLiteral("stage secret")}}, {"SetClockGroupKey(set)"}},
        {{{"RenderEngine", 1}}, {}},
        {{{"Adapter", 0}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(afterSettings(c.values), c.expected) << qPrintable(c.values.keys().join(','));
    EXPECT_EQ(afterSettings({{"FPSFixed", true}}), (Calls{"SetVerticalSync(0)", "SetFPS(25)"}));
}

TEST_F(EngineLoaderTest, ConnectionsBetweenHostsSetUpTheEngineClock)
{
    startLoader();
    ZSDNetwork *network = ZSDNetwork::instance();
    ZvScriptedClient client;
    client.addHost(QStringLiteral("master"), 1, QStringLiteral("10.0.0.1"));
    client.addHost(QStringLiteral("display"), 4, QStringLiteral("10.0.0.2"));
    client.addHost(QStringLiteral("plain"), 2, QStringLiteral("10.0.0.3"));
    network->setClient(&client);
    const std::string address = network->ownData().address.toString().toStdString();

    network->setRole(4);
    EXPECT_EQ(afterConnection("master", true), Calls{});
    EXPECT_EQ(afterConnection("display", true), Calls{"SetRunMode(1)"});
    network->setRole(1);
    EXPECT_EQ(afterConnection("display", true), Calls{});

    network->setRole(2);
    EXPECT_EQ(afterConnection("plain", true), Calls{});
    EXPECT_FALSE(ZVideoPlayerLoader::isClockServer());
    EXPECT_EQ(afterConnection("display", true),
              (Calls{"SetRunMode(0)", "SetClockRunMode(0," + address + ",57000)"}));
    EXPECT_TRUE(ZVideoPlayerLoader::isClockServer());
    // The clock server is set up once
    EXPECT_EQ(afterConnection("display", true), Calls{});
    // The last connection went away
    client.reported.clear();
    EXPECT_EQ(afterConnection("display", false),
              (Calls{"SetRunMode(-1)", "SetClockRunMode(-1," + address + ",57000)"}));
    EXPECT_FALSE(ZVideoPlayerLoader::isClockServer());
    // A port of its own: the master serves its clock there and tells the slave it
    setSettings({{"NetworkClockPort", 57123}});
    client.requests.clear();
    EXPECT_EQ(afterConnection("display", true),
              (Calls{"SetRunMode(0)", "SetClockRunMode(0," + address + ",57123)"}));
    ASSERT_FALSE(client.requests.isEmpty());
    EXPECT_EQ(client.requests.last().name, QStringLiteral("display"));
    EXPECT_EQ(client.requests.last().pack.value(QStringLiteral("port")).toInt(), 57123);
    EXPECT_EQ(afterConnection("display", false),
              (Calls{"SetRunMode(-1)", "SetClockRunMode(-1," + address + ",57123)"}));
    setSettings({{"NetworkClockPort", 57000}});
    network->setClient(nullptr);
}

TEST_F(EngineLoaderTest, PlayStatusBecomesMessagesToTheirReceivers)
{
    startLoader();
    auto fileItem = QSharedPointer<MediaItem>::create();
    auto playlistItem = QSharedPointer<MediaItem>::create();
    Inbox program;
    Inbox everyone;
    for (int id : {1105, 1104, 1303, 1302, 2802})
        ZMsgEngine::instance()->subscribe(&everyone, id);
    IZorvaneFile *file = fakePointer<IZorvaneFile>(0x1000);
    void *playlist = fakePointer<void>(0x2000);
    IZorvaneProgram *engineProgram = fakePointer<IZorvaneProgram>(0x3000);
    ZMediaManager::instance()->registerCore(reinterpret_cast<IZorvaneMedia *>(file), fileItem.data());
    ZMediaManager::instance()->registerCore(reinterpret_cast<IZorvaneMedia *>(playlist), playlistItem.data());
    QList<QThread *> lookupThreads;
    ZProgramManager::instance()->setProgramContainer([&](IZorvaneProgram *p) -> QObject * {
        lookupThreads << QThread::currentThread();
        return p == engineProgram ? &program : nullptr;
    });

    ZVideoPlayerLoader::PlaylistRecord record{3, playlist, 7};
    std::vector<EnginePlayStatus> statuses;
    for (int kind = 0; kind <= 16; ++kind)
        statuses.push_back({kind, PSC_FILE, intptr_t(file), 0});
    statuses.push_back({PS_PLAYING, PSC_FILE, intptr_t(0x9999), 0}); // no item: dropped
    statuses.push_back({1, PSC_PLAYLIST, intptr_t(&record), 0});
    statuses.push_back({PS_PAUSED, PSC_PROGRAM, intptr_t(engineProgram), 0});
    statuses.push_back({PS_PAUSED, PSC_PROGRAM, intptr_t(0x7777), 0});
    statuses.push_back({CSK_SECOND_TICK, PSC_CLOCK, intptr_t(123), -456});
    statuses.push_back({CSK_BASE_CHANGED, PSC_CLOCK, intptr_t(1), 2});
    statuses.push_back({CSK_BASE_MISSED, PSC_CLOCK, intptr_t(0x1FFFFFFFF), 0});
    statuses.push_back({CSK_HARD_CLOCK_UNAVAILABLE, PSC_CLOCK, 0, 0});
    statuses.push_back({CSK_NETWORK_SYNCED, PSC_CLOCK, 0, 0});
    statuses.push_back({0, PSC_RENDER_ITEM, intptr_t(0x10), 0});
    statuses.push_back({21, PSC_ENCODE, intptr_t(42), 0});
    statuses.push_back({22, PSC_ENCODE, 0, 0});
    for (int kind : {23, 24, 25, 26})
        statuses.push_back({kind, PSC_STREAM_OUTPUT, 0, 0});
    statuses.push_back({1, 9, 0, 0});
    // From an engine thread, as the engine does
    std::thread engineThread([&]() {
        for (EnginePlayStatus &status : statuses)
            loader->OnPlayStatus(&status);
        loader->OnPlayStatus(nullptr);
    });
    engineThread.join();
    QCoreApplication::processEvents();

    QStringList fileStates;
    for (int kind : {2, 3, 5, 6, 8, 9, 10, 11, 13, 15})
        fileStates << QStringLiteral("1616:%1,%2").arg(kind).arg(quintptr(file));
    EXPECT_EQ(fileItem->received, fileStates);
    EXPECT_EQ(playlistItem->received, QStringList{QStringLiteral("1617:record")});
    ASSERT_EQ(playlistItem->playlistRecords.size(), 1);
    EXPECT_EQ(playlistItem->playlistRecords.first().fileIndex, 7);
    EXPECT_EQ(playlistItem->playlistRecords.first().playlist, playlist);
    EXPECT_EQ(program.received, QStringList{QStringLiteral("1299:8")});
    // The program list is only read on the main thread.
    EXPECT_EQ(lookupThreads, (QList<QThread *>{qApp->thread(), qApp->thread()}));
    EXPECT_EQ(everyone.received, (QStringList{"1105:123,-456", "1105:error,-1", "1104:", "1303:42", "1302:",
                                              "2802:4", "2802:5", "2802:7"}));

    ZMediaManager::instance()->unregisterCore(reinterpret_cast<IZorvaneMedia *>(file));
    ZMediaManager::instance()->unregisterCore(reinterpret_cast<IZorvaneMedia *>(playlist));
    ZProgramManager::instance()->setProgramContainer(nullptr);
}

TEST_F(EngineLoaderTest, ImageRequestsReachTheProducerOfTheFile)
{
    startLoader();
    auto producer = QSharedPointer<ProducerItem>::create();
    auto plainItem = QSharedPointer<MediaItem>::create();
    auto winMaker = QSharedPointer<Maker>::create();
    auto outputMaker = QSharedPointer<Maker>::create();
    IZorvaneFile *produced = fakePointer<IZorvaneFile>(0x100);
    IZorvaneFile *plain = fakePointer<IZorvaneFile>(0x200);
    IZorvaneFile *editor = fakePointer<IZorvaneFile>(0x300);
    IZorvaneFile *output = fakePointer<IZorvaneFile>(0x400);
    ZMediaManager::instance()->registerCore(reinterpret_cast<IZorvaneMedia *>(produced), producer.data());
    ZMediaManager::instance()->registerCore(reinterpret_cast<IZorvaneMedia *>(plain), plainItem.data());
    ZDeforMergeManager::instance()->watchWinRenderCore(editor, winMaker);
    ZDeforMergeManager::instance()->watchOutputRenderCore(editor, outputMaker);
    ZDeforMergeManager::instance()->watchOutputRenderCore(output, outputMaker);
    // A media item wins over the makers of the same file
    ZDeforMergeManager::instance()->watchWinRenderCore(plain, winMaker);

    std::thread sourceThread([&]() {
        loader->OnRequestImage(produced, fakePointer<void>(0x11), fakePointer<CMediaSample>(0x12));
        loader->OnRequestImage(plain, nullptr, nullptr);
        loader->OnRequestImage(editor, nullptr, nullptr);
        loader->OnRequestImage(output, nullptr, nullptr);
        loader->OnRequestImage(fakePointer<IZorvaneFile>(0x500), nullptr, nullptr);
    });
    sourceThread.join();
    EXPECT_EQ(producer->frames, QStringList{QStringLiteral("256,17,18")});
    EXPECT_EQ(winMaker->frames, QStringList{QStringLiteral("768")});
    EXPECT_EQ(outputMaker->frames, QStringList{QStringLiteral("1024")});

    ZMediaManager::instance()->unregisterCore(reinterpret_cast<IZorvaneMedia *>(produced));
    ZMediaManager::instance()->unregisterCore(reinterpret_cast<IZorvaneMedia *>(plain));
    for (IZorvaneFile *file : {plain, editor, output}) {
        // Window side first, then the output side
        ZDeforMergeManager::instance()->removeRenderCore(file);
        ZDeforMergeManager::instance()->removeRenderCore(file);
    }
}

TEST_F(EngineLoaderTest, EngineLogLinesReachTheLogAsEngineEntries)
{
    startLoader();
    QTemporaryDir dir;
    ZLogMsgManage log(dir.path());
    Inbox raw;
    ZMsgEngine::instance()->subscribe(&raw, ZMsg::EngineLogLine);
    std::thread engineThread([&]() { loader->OnLogMessage(2, u"[10:11:12:013] TID = 00000042 render started"); });
    engineThread.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(raw.received, QStringList{QStringLiteral("2303:2*####*[10:11:12:013] TID = 00000042 render started")});
    ASSERT_TRUE(log.flush(5000));
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->level, ZLogWarning);
    EXPECT_EQ(entries.first()->module, 2048);
    EXPECT_EQ(entries.first()->text, QStringLiteral("[10:11:12:013] TID = 00000042 render started"));
}

TEST_F(EngineLoaderTest, RenderNotificationsAndTheFrameAlignedClock)
{
    startLoader();
    RenderNotifyRecord record{};
    record.videoProperty.alpha = 0.25f;
    // No rect of the render-cut controller is queued: nothing changes
    loader->OnRenderNotify(fakePointer<IZorvaneRenderItem>(0x42), 0, 1000, &record);
    loader->OnRenderNotify(fakePointer<IZorvaneRenderItem>(0x42), 0, 1000, nullptr);
    EXPECT_FLOAT_EQ(record.videoProperty.alpha, 0.25f);

    engine->alignedFrameTime = 5000;
    engine->takeCalls();
    // Without a network client there is no frame lead
    EXPECT_EQ(loader->correctClock(2), 5000);
    EXPECT_EQ(withoutReferenceCounting(engine->takeCalls()), Calls{"GetAlignedFrameTime(0)"});
}

TEST_F(EngineLoaderTest, TheCallbackIsWithdrawnBeforeTheEngineCloses)
{
    startLoader();
    loader.reset();
    const Calls calls = withoutReferenceCounting(engine->takeCalls());
    EXPECT_EQ(calls, (Calls{"QueryInterface(IVideoPlayerEx)", "SetCallback(null)", "Close()"}));
    EXPECT_EQ(engine->callback, nullptr);
}

TEST_F(EngineLoaderTest, MediaFileInfoTextsAreFreedThroughTheEngine)
{
    startLoader();
    auto text = [] {
        auto *t = static_cast<char16_t *>(std::malloc(4 * sizeof(char16_t)));
        t[0] = u'a';
        t[1] = 0;
        return t;
    };
    FILE_INFO info{};
    info.fileName = text();
    info.formatName = text();
    info.videoCount = 2;
    for (int i = 0; i < 2; ++i)
        info.video[i] = FILE_VIDEO_INFO{16, 9, 25.0f, 1.0f, text(), text(), text(), i};
    info.audioCount = 1;
    info.audio[0] = FILE_AUDIO_INFO{2, 48000, 16, text(), text(), text(), text(), 2};
    const int before = engine->stringsFreed;
    releaseMediaFileInfo(info, loader.get());
    EXPECT_EQ(engine->stringsFreed - before, 2 + 2 * 3 + 1 * 4);
    EXPECT_EQ(info.fileName, nullptr);
    EXPECT_EQ(info.video[1].reservedText, nullptr);
    EXPECT_EQ(info.audio[0].language, nullptr);

    // A damaged count frees no more than the record holds
    FILE_INFO damaged{};
    damaged.videoCount = 1000;
    damaged.audioCount = -3;
    releaseMediaFileInfo(damaged, loader.get());
    EXPECT_EQ(engine->stringsFreed - before, 12);
}
