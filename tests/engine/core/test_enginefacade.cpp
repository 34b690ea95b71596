// The engine library's exports and its facade, reached as the host reaches them.

#include "enginehost.h"
#include "engine/playback/ibaseplayer.h"

#include "engine/core/iconnectionpointcontainer.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvaneprogram.h"

#include <regex>

namespace {

struct TraceCollector
{
    std::mutex lock;
    std::vector<std::pair<std::string, std::string>> records;
    static void sink(const char *name, const char *arguments, const void *, void *context)
    {
        auto *self = static_cast<TraceCollector *>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        self->records.emplace_back(name, arguments);
    }
    bool has(const std::string &name, const std::string &argumentsPrefix)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto &record : records)
            if (record.first == name && record.second.rfind(argumentsPrefix, 0) == 0)
                return true;
        return false;
    }
};

} // namespace

using EngineFacade = EngineHostTest;

// The collector outlives TearDown, whose closing calls still reach the sink.
class EngineFacadeTraced : public EngineHostTest
{
protected:
    TraceCollector traces;
};

TEST_F(EngineFacade, ExportsResolveAndLaterPartsAnswerTheirFailure)
{
    EXPECT_NE(lib->getVideoPlayerInstance, nullptr);
    EXPECT_NE(lib->extendMonitor, nullptr);
    ASSERT_NE(lib->createPlayer, nullptr);
    ASSERT_NE(lib->getFileInfo, nullptr);
    ASSERT_NE(lib->saveVideoSnapshot, nullptr);
    ASSERT_NE(lib->nvOptimus, nullptr);
    EXPECT_EQ(*lib->nvOptimus, 1);
    // A preview player of the caller's own, and probe and snapshot failures on a missing file
    IBasePlayer *player = lib->createPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetState(), 0);
    EXPECT_EQ(player->Release(), 0u);
    EXPECT_EQ(lib->getFileInfo(u"/nonexistent.mp4", nullptr), 0);
    EXPECT_EQ(lib->saveVideoSnapshot(u"/nonexistent.mp4", 0, 64, 64, u"/tmp/none.jpg"), 0);
}

TEST_F(EngineFacade, OneFacadePerProcessAndANewOneAfterTheLastRelease)
{
    IVideoPlayerCOM *first = lib->getVideoPlayerInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lib->getVideoPlayerInstance(), first);
    // The second call adds no reference: one Release ends the facade
    EXPECT_EQ(first->AddRef(), 2u);
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(first->Release(), 0u);

    com = lib->getVideoPlayerInstance();
    ASSERT_NE(com, nullptr);
    int32_t count = -1;
    EXPECT_EQ(com->GetAdapterCount(&count), S_OK);
    EXPECT_EQ(count, 1);
}

TEST_F(EngineFacade, QueryInterfaceAnswersExactlyItsFourIds)
{
    ASSERT_NE(facade(), nullptr);
    const GUID unknownId = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    struct Case
    {
        GUID id;
        HRESULT result;
    };
    const Case cases[] = {{IID_IVideoPlayerCOM, S_OK},       {IID_IDispatch, S_OK},
                          {IID_IConnectionPointContainer, S_OK}, {IID_IVideoPlayerEx, S_OK},
                          {IID_IUnknown, E_NOINTERFACE},      {unknownId, E_NOINTERFACE}};
    for (const Case &c : cases) {
        void *out = reinterpret_cast<void *>(0x1);
        EXPECT_EQ(com->QueryInterface(c.id, &out), c.result);
        if (c.result == S_OK) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(static_cast<IUnknown *>(out)->Release(), 1u);
        } else {
            EXPECT_EQ(out, nullptr) << "a refused query writes null";
        }
    }
    EXPECT_EQ(com->QueryInterface(IID_IVideoPlayerCOM, nullptr), E_POINTER);

    void *dispatch = nullptr;
    ASSERT_EQ(com->QueryInterface(IID_IDispatch, &dispatch), S_OK);
    EXPECT_EQ(dispatch, static_cast<void *>(com)) << "IDispatch is the same object as IVideoPlayerCOM";
    com->Release();
}

TEST_F(EngineFacade, DispatchAndConnectionPointSlotsOfferNothing)
{
    ASSERT_NE(facade(), nullptr);
    uint32_t count = 0;
    EXPECT_EQ(com->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    void *typeInfo = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(com->GetTypeInfo(0, 0, &typeInfo), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(typeInfo, nullptr);
    EXPECT_EQ(com->GetIDsOfNames(IID_IUnknown, nullptr, 0, 0, nullptr), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(com->Invoke(1, IID_IUnknown, 0, 0, nullptr, nullptr, nullptr, nullptr), TYPE_E_CANTLOADLIBRARY);

    IConnectionPointContainer *container = nullptr;
    ASSERT_EQ(com->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void **>(&container)), S_OK);
    void *point = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(container->FindConnectionPoint(IID_IVideoPlayerEx, &point), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    container->Release();
}

TEST_F(EngineFacade, OperationsThatNeedTheDeviceFailBeforeSetAdapter)
{
    ASSERT_NE(facade(), nullptr);
    IZorvaneFile *file = nullptr;
    IZorvaneProgram *program = nullptr;
    IZorvanePlaylist *playlist = nullptr;
    IZorvaneRenderItem *item = nullptr;
    IZorvaneRenderTarget *target = nullptr;
    IZorvaneOutput *output = nullptr;
    IZorvaneOutput *ndi = nullptr;
    IZorvaneEffectInstance *effect = nullptr;
    int32_t level = -7;
    int32_t layer = -7;
    BSTR address = lib->allocString(u"127.0.0.1");
    BSTR url = nullptr;
    const std::vector<std::pair<const char *, std::function<HRESULT()>>> calls = {
        {"CreateFileW", [&] { return com->CreateFileW(&file); }},
        {"CreateProgram", [&] { return com->CreateProgram(&program); }},
        {"CreatePlayList", [&] { return com->CreatePlayList(&playlist); }},
        {"CreateRenderItem", [&] { return com->CreateRenderItem(&item); }},
        {"CreateRenderTarget", [&] { return com->CreateRenderTarget(&target); }},
        {"CreateOutput2", [&] { return com->CreateOutput2(&output); }},
        {"CreateNdiOutput", [&] { return com->CreateNdiOutput(&ndi); }},
        {"CreateEffectInstance", [&] { return com->CreateEffectInstance(u"Invert", &effect); }},
        {"CreateOutput", [&] { return com->CreateOutput(&address, &url); }},
        {"Close", [&] { return com->Close(); }},
        {"GetAntiAliasMax", [&] { return com->GetAntiAliasMax(&level); }},
        {"SetAntiAlias", [&] { return com->SetAntiAlias(4); }},
        {"GetAntiAlias", [&] { return com->GetAntiAlias(&level); }},
        {"SetVerticalSync", [&] { return com->SetVerticalSync(0); }},
        {"EnableDecode", [&] { return com->EnableDecode(1); }},
        {"EnableRender", [&] { return com->EnableRender(1); }},
        {"ProgramSetLayer", [&] { return com->ProgramSetLayer(nullptr, 0); }},
        {"ProgramGetLayer", [&] { return com->ProgramGetLayer(nullptr, &layer); }},
        {"GetCanvasToWinRenderItemLayer", [&] { return com->GetCanvasToWinRenderItemLayer(nullptr, &layer); }},
        {"Capture", [&] { return com->Capture(nullptr, nullptr, 0, 0, 0, nullptr); }},
    };
    for (const auto &call : calls)
        EXPECT_EQ(call.second(), E_FAIL) << call.first;
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(playlist, nullptr);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(ndi, nullptr);
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(url, nullptr);
    EXPECT_EQ(level, -7);
    EXPECT_EQ(layer, -7);
    lib->freeString(address);
}

TEST_F(EngineFacade, FramesWorkWithoutEngineAndRemoveFrameLeavesThemAlive)
{
    ASSERT_NE(facade(), nullptr);
    EXPECT_EQ(com->CreateFrame(nullptr), E_FAIL);
    const int32_t before = hooks->LiveObjectCount();
    IZorvaneFrame *frame = nullptr;
    ASSERT_EQ(com->CreateFrame(&frame), S_OK);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hooks->LiveObjectCount(), before + 1);
    EXPECT_EQ(com->RemoveFrame(frame), E_NOTIMPL);
    EXPECT_EQ(hooks->LiveObjectCount(), before + 1) << "RemoveFrame must not free the frame";
    EXPECT_EQ(frame->AddRef(), 2u);
    EXPECT_EQ(frame->Release(), 1u);
    EXPECT_EQ(frame->Release(), 0u);
    EXPECT_EQ(hooks->LiveObjectCount(), before);
}

TEST_F(EngineFacade, AdapterQueries)
{
    render = hooks->UseNullRenderer(2);
    ASSERT_NE(facade(), nullptr);
    int32_t count = -1;
    EXPECT_EQ(com->GetAdapterCount(&count), S_OK);
    EXPECT_EQ(count, 2);

    ADAPTER_INFO info{};
    ASSERT_EQ(com->GetAdapterInfo(1, &info), S_OK);
    ASSERT_NE(info.Description, nullptr);
    EXPECT_EQ(std::u16string(info.Description), u"Reelbox null adapter 1");
    EXPECT_EQ(lib->stringLen(info.Description), std::u16string(info.Description).size());
    ASSERT_NE(info.DeviceId, nullptr);
    EXPECT_EQ(info.DeviceId[0], u'{');
    EXPECT_EQ(info.Width, 1920u);
    EXPECT_EQ(info.Height, 1080u);
    EXPECT_EQ(info.MaxTextureWidth, 8192u);
    EXPECT_EQ(info.RefreshRate, 60u);
    lib->freeString(info.Description);
    lib->freeString(info.DeviceId);

    for (int32_t index : {-1, 2, 100})
        EXPECT_EQ(com->GetAdapterInfo(index, &info), E_FAIL) << index;
    EXPECT_EQ(com->GetAdapterInfo(0, nullptr), E_FAIL);

    int32_t adapter = -1;
    EXPECT_EQ(com->GetAdapter(nullptr), E_FAIL);
    EXPECT_EQ(com->GetAdapter(&adapter), S_OK);
    EXPECT_EQ(adapter, 0);
    EXPECT_EQ(com->GetAntiAlias(nullptr), E_FAIL);
}

TEST_F(EngineFacade, EngineStringsCarryTheirLength)
{
    BSTR text = lib->allocString(u"显示 engine");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(lib->stringLen(text), 9u);
    EXPECT_EQ(std::u16string(text), u"显示 engine");
    lib->freeString(text);
    EXPECT_EQ(lib->allocString(nullptr), nullptr);
    EXPECT_EQ(lib->stringLen(nullptr), 0u);
    lib->freeString(nullptr);
}

TEST_F(EngineFacade, LogLinesReachHostAndDebugOutputWithTimeAndThreadPrefix)
{
    ASSERT_NE(facade(), nullptr);
    EXPECT_EQ(com->StartHibernation(1, 2, 3), S_OK);
    EXPECT_EQ(com->CancelHibernation(1, 2, 3), S_OK);
    ASSERT_TRUE(callback.hasLogContaining(u"CProgramListRender::StartHibernation"));
    ASSERT_TRUE(callback.hasLogContaining(u"CProgramListRender::CancelHibernation"));
    const std::regex prefix(R"(^\[\d\d:\d\d:\d\d:\d\d\d\] TID = \d{8} CProgramListRender::StartHibernation$)");
    bool matched = false;
    for (const std::u16string &line : callback.logLines())
        matched = matched || std::regex_match(narrow(line), prefix);
    EXPECT_TRUE(matched) << "host lines carry the prefix and no added line feed";
    for (int32_t level : callback.logLevels())
        EXPECT_EQ(level, 2);
    bool debugSeen = false;
    for (const std::u16string &line : debugLines())
        debugSeen = debugSeen || (line.find(u"StartHibernation") != std::u16string::npos && line.back() == u'\n');
    EXPECT_TRUE(debugSeen) << "the debug output gets the line with its line feed";
}

TEST_F(EngineFacade, LogLinesBeforeTheCallbackReachOnlyTheDebugOutput)
{
    com = lib->getVideoPlayerInstance();
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->StartHibernation(0, 0, 0), S_OK);
    EXPECT_FALSE(callback.hasLogContaining(u"StartHibernation"));
    bool debugSeen = false;
    for (const std::u16string &line : debugLines())
        debugSeen = debugSeen || line.find(u"CProgramListRender::StartHibernation") != std::u16string::npos;
    EXPECT_TRUE(debugSeen);

    // Registering later takes effect at once
    IVideoPlayerEx *ex = nullptr;
    ASSERT_EQ(com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex)), S_OK);
    EXPECT_EQ(ex->SetCallback(&callback), S_OK);
    ex->Release();
    com->CancelHibernation(0, 0, 0);
    EXPECT_TRUE(callback.hasLogContaining(u"CProgramListRender::CancelHibernation"));
}

TEST_F(EngineFacadeTraced, PublicCallsOpenCallRecordsWithTheirArguments)
{
    hooks->SetTraceSink(&TraceCollector::sink, &traces);
    ASSERT_NE(facade(), nullptr);
    com->SetVolume(55);
    IZorvaneFile *file = nullptr;
    com->CreateFileW(&file);
    com->SetAdapter(0);
    EXPECT_TRUE(traces.has("CVideoPlayerCOM::SetVolume", "lVolume[55]"));
    EXPECT_TRUE(traces.has("CVideoPlayerCOM::CreateFileW", "ppFile[0x"));
    EXPECT_TRUE(traces.has("CVideoPlayerCOM::SetAdapter", "adapter[0]"));
    EXPECT_TRUE(traces.has("CVideoPlayerCOM::SetCallback", "pCallback[0x"));
}

TEST_F(EngineFacade, ClockQueriesFollowTheEngineClock)
{
    startStepped(5000000);
    int64_t time = 0;
    EXPECT_EQ(com->GetClockTime(&time), S_OK);
    EXPECT_EQ(time, 5000000);
    hooks->AdvanceClock(250);
    EXPECT_EQ(com->GetClockTime(&time), S_OK);
    EXPECT_EQ(time, 5000250);

    int32_t synced = -1;
    EXPECT_EQ(com->IsClockSynced(&synced), S_OK);
    EXPECT_EQ(synced, 0) << "a stand-alone network clock is never synchronised";

    // The hardware clock has no time: reported once, then the network clock is read
    EXPECT_EQ(com->SetClockSource(0), S_OK);
    EXPECT_EQ(com->GetClockTime(&time), S_OK);
    EXPECT_EQ(time, -1);
    EXPECT_EQ(com->GetClockTime(&time), S_OK);
    EXPECT_EQ(time, 5000250);
    EXPECT_TRUE(callback.waitForStatus([](const EnginePlayStatus &s) { return s.category == 3 && s.kind == 19; }));
    int kind19 = 0;
    for (const EnginePlayStatus &status : callback.statuses())
        kind19 += status.category == 3 && status.kind == 19;
    EXPECT_EQ(kind19, 1);
}

TEST_F(EngineFacade, AlignedFrameTimeIsTheMiddleOfAFrameSlot)
{
    startStepped(1000000);
    runFrames(1);
    int64_t renderClock = 0;
    ASSERT_EQ(com->GetRenderClock(&renderClock), S_OK);
    int64_t now = 0;
    com->GetClockTime(&now);
    ASSERT_EQ(now, renderClock) << "the render clock is the clock read at the end of the frame";

    struct Case
    {
        int64_t elapsed;
        uint16_t framesAhead;
        int64_t expected;
    };
    // 60 frames per second: P = 16; the current slot counts as passed after 8 ms
    const Case cases[] = {{0, 0, 8}, {7, 0, 8}, {10, 0, 24}, {10, 2, 56}, {3, 1, 24}};
    int64_t elapsedSoFar = 0;
    for (const Case &c : cases) {
        hooks->AdvanceClock(c.elapsed - elapsedSoFar);
        elapsedSoFar = c.elapsed;
        int64_t time = 0;
        ASSERT_EQ(com->GetAlignedFrameTime(c.framesAhead, &time), S_OK);
        EXPECT_EQ(time, renderClock + c.expected) << "elapsed " << c.elapsed << " ahead " << c.framesAhead;
    }
    com->SetFPS(0);
    int64_t time = 0;
    EXPECT_EQ(com->GetAlignedFrameTime(0, &time), E_FAIL);
}

TEST_F(EngineFacade, PlainSettersAnswerAtOnce)
{
    startStepped();
    EXPECT_EQ(com->SetHardwareDecoding(1), S_OK);
    EXPECT_EQ(engineValue("hardDecode"), 1);
    EXPECT_EQ(com->SetDropFrame(0), S_OK);
    EXPECT_EQ(engineValue("dropFrame"), 0);
    EXPECT_EQ(com->SetDropFrame(5), S_OK);
    EXPECT_EQ(engineValue("dropFrame"), 1);
    EXPECT_EQ(com->SetDeviceCount(3), S_OK);
    EXPECT_EQ(com->SetAdapterForDevice(1, 1), S_OK);
    EXPECT_EQ(com->Reserved(), S_OK);
    EXPECT_EQ(com->SetReservedFlag(1), S_OK);
    EXPECT_EQ(com->OnWindowSizeChange(1, 2, 3), S_OK);
    EXPECT_EQ(com->SetMessageWindow(0x1234), S_OK);
    IZorvaneAudioMixer *mixer = reinterpret_cast<IZorvaneAudioMixer *>(0x1);
    EXPECT_EQ(com->GetAudioMixer(&mixer), S_OK);
    EXPECT_NE(mixer, nullptr) << "the engine's own mixer";

    // A rate whose magnitude is below 0.01 switches the correction off and keeps the target
    EXPECT_EQ(com->SetCorrectFPS(50.0f), S_OK);
    EXPECT_EQ(engineValue("correctFps100"), 5000);
    EXPECT_EQ(engineValue("correctFpsFixed"), 1);
    EXPECT_EQ(com->SetCorrectFPS(0.005f), S_OK);
    EXPECT_EQ(engineValue("correctFpsFixed"), 0);
    EXPECT_EQ(engineValue("correctFps100"), 5000);
    EXPECT_EQ(com->SetCorrectFPS(-0.009f), S_OK);
    EXPECT_EQ(engineValue("correctFps100"), 5000);

    // Base time: refused on a main host, kept on a member host
    int64_t base = -1;
    EXPECT_EQ(com->SetRunMode(1), S_OK);
    EXPECT_EQ(com->SetBaseTime(777), S_OK);
    EXPECT_EQ(com->SetRunMode(0), S_OK);
    EXPECT_EQ(com->SetBaseTime(999), E_FAIL);
    EXPECT_EQ(com->GetBaseTime(&base), S_OK);
    EXPECT_EQ(base, 777);
}

// The master volume acts on the machine's sound mixer; without one every call fails and the
// engine log says why.
TEST_F(EngineFacade, MasterVolumeWithoutAMixerFailsWithTheReason)
{
    ASSERT_NE(facade(), nullptr);
    hooks->SetVolumeMixerCard("hw:97");
    TraceCollector traces;
    hooks->SetTraceSink(&TraceCollector::sink, &traces);
    EXPECT_EQ(com->SetVolume(50), E_FAIL);
    EXPECT_TRUE(traces.has("CVideoPlayerCOM::SetVolume", "lVolume[50]"));
    hooks->SetTraceSink(nullptr, nullptr);
    int32_t volume = -1;
    EXPECT_EQ(com->GetVolume(&volume), E_FAIL);
    EXPECT_EQ(volume, -1);
    EXPECT_EQ(com->GetVolume(nullptr), E_POINTER);
    EXPECT_EQ(com->SetMute(1), E_FAIL);
    int32_t mute = -1;
    EXPECT_EQ(com->GetMute(&mute), E_FAIL);
    EXPECT_EQ(mute, -1);
    EXPECT_EQ(com->GetMute(nullptr), E_POINTER);
    for (const char *operation : {"SetVolume", "GetVolume", "SetMute", "GetMute"}) {
        const std::string expected = std::string("CVideoPlayerCOM::") + operation + " failed: no sound mixer \"hw:97\"";
        EXPECT_TRUE(callback.hasLogContaining(std::u16string(expected.begin(), expected.end()))) << expected;
    }
    hooks->SetVolumeMixerCard(nullptr);
}
