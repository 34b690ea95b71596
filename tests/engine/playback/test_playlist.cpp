// Playlists: keys, lengths and positions of the list on media file objects, and sequencing on
// real media made by the ffmpeg program, driven through the engine frame by frame on the manual
// clock (the playlist shown by a render item on a canvas, the recording null renderer).

#include "engine/core/cfilerender.h"
#include "engine/core/cplaylist.h"
#include "engine/core/crenderitem.h"
#include "engine/core/ireelboxtesthooks.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "playbackmedia.h"
#include "engine/core/reelbox.h"
#include "zvtestenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

PLAY_PROPERTY playlistTestProperty(int64_t duration)
{
    PLAY_PROPERTY property{};
    property.llDuration = duration;
    property.iPlayTimeType = 1;
    property.llPlayCount = 1;
    return property;
}

// Media file objects of the list tests: made directly, never opened.
std::vector<CFileRender *> playlistTestFiles(int count)
{
    std::vector<CFileRender *> files;
    for (int i = 0; i < count; ++i)
        files.push_back(new CFileRender);
    return files;
}

} // namespace

TEST(PlaylistList, KeysReachTheirFilesAcrossReplacementAndRemoval)
{
    CPlaylist list;
    std::vector<CFileRender *> files = playlistTestFiles(6);
    const int32_t keys[5] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
        int32_t key = keys[i];
        PLAY_PROPERTY property = playlistTestProperty(1000 * (i + 1));
        ASSERT_EQ(list.AddFile(files[i], &property, &key), S_OK);
    }
    int32_t count = 0;
    list.GetFileCount(&count);
    EXPECT_EQ(count, 5);
    int64_t total = 0;
    list.GetDuration(&total);
    EXPECT_EQ(total, 15000);

    // Removing the second entry: the later keys still reach their files
    EXPECT_EQ(list.RemoveFile(20), S_OK);
    EXPECT_EQ(list.RemoveFile(20), 1) << "a key not in the list";
    for (int i : {0, 2, 3, 4}) {
        IZorvaneFile *file = nullptr;
        ASSERT_EQ(list.GetFile(keys[i], &file), S_OK) << keys[i];
        EXPECT_EQ(file, static_cast<IZorvaneFile *>(files[i]));
        PLAY_PROPERTY property{};
        ASSERT_EQ(list.GetFilePlayProperty(keys[i], &property), S_OK);
        EXPECT_EQ(property.llDuration, 1000 * (i + 1));
    }
    EXPECT_EQ(list.indexOfKey(30), 1);
    EXPECT_EQ(list.indexOfKey(50), 3);
    list.GetDuration(&total);
    EXPECT_EQ(total, 13000);

    // A key already in the list: the old entry goes, the new one is appended
    int32_t key = 30;
    PLAY_PROPERTY property = playlistTestProperty(7000);
    ASSERT_EQ(list.AddFile(files[5], &property, &key), S_OK);
    list.GetFileCount(&count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(list.indexOfKey(30), 3);
    EXPECT_EQ(list.indexOfKey(40), 1);
    IZorvaneFile *file = nullptr;
    list.GetFile(30, &file);
    EXPECT_EQ(file, static_cast<IZorvaneFile *>(files[5]));
    list.GetDuration(&total);
    EXPECT_EQ(total, 1000 + 4000 + 5000 + 7000);

    // A new play property keeps the entry's length in the list
    PLAY_PROPERTY longer = playlistTestProperty(9000);
    EXPECT_EQ(list.SetFilePlayProperty(40, &longer), S_OK);
    EXPECT_EQ(list.SetFilePlayProperty(99, &longer), 1);
    list.GetFilePlayProperty(40, &property);
    EXPECT_EQ(property.llDuration, 9000);
    list.GetDuration(&total);
    EXPECT_EQ(total, 17000);

    // Refusals
    int32_t none = 1;
    EXPECT_EQ(list.AddFile(static_cast<IZorvaneFile *>(nullptr), &property, &none), 1);
    EXPECT_EQ(list.AddFile(files[0], &property, nullptr), 1) << "no key";
    EXPECT_EQ(list.GetFile(99, &file), 1);
    EXPECT_EQ(list.GetFilePlayProperty(99, &property), 1);
    int64_t position = 0;
    EXPECT_EQ(list.GetFilePosition(99, &position), E_FAIL);
    EXPECT_EQ(list.GetFilePosition(40, &position), S_OK);
    EXPECT_EQ(position, 0) << "not the current entry";
    EXPECT_EQ(list.SwitchPlayFile(99), E_FAIL);
    EXPECT_EQ(list.SeekPlayFile(99, 0), 1);
    EXPECT_EQ(list.Open(0), E_FAIL) << "a playlist is never opened as a file";
    int32_t current = 0;
    list.GetCurrentFileKey(&current);
    EXPECT_EQ(current, -1);
}

TEST(PlaylistList, EntryLengthsFollowThePlayTimeType)
{
    struct Case
    {
        int32_t type;
        int64_t duration;
        int64_t count;
        int64_t length;
    };
    const Case cases[] = {{1, 4000, 3, 4000}, {2, 4000, 3, 12000}, {0, 4000, 2, 8000}, {0, 0, 0, 0}};
    for (const Case &c : cases) {
        PLAY_PROPERTY property{};
        property.iPlayTimeType = c.type;
        property.llDuration = c.duration;
        property.llPlayCount = c.count;
        EXPECT_EQ(CPlaylist::entryDuration(property), c.length) << c.type;
    }
}

TEST(PlaylistList, PositionsLandInTheirEntriesAndWrapAroundTheTotal)
{
    CPlaylist list;
    std::vector<CFileRender *> files = playlistTestFiles(3);
    const int64_t lengths[3] = {2000, 3000, 5000};
    for (int i = 0; i < 3; ++i) {
        int32_t key = i + 1;
        PLAY_PROPERTY property = playlistTestProperty(lengths[i]);
        list.AddFile(files[i], &property, &key);
    }
    struct Case
    {
        int64_t position;
        int32_t index;
        int64_t offset;
    };
    const int64_t total = 10000;
    const Case cases[] = {
        {0, 0, 0},           {1000, 0, 1000},  {2000, 0, 2000},          {2001, 1, 1},
        {4999, 1, 2999},     {5001, 2, 1},     {9999, 2, 4999},          {total, 0, 0},
        {2 * total + 1000, 0, 1000},           {3 * total + 6000, 2, 1000}, {-500, 0, 0},
    };
    for (const Case &c : cases) {
        int32_t index = -9;
        int64_t offset = -9;
        list.locate(c.position, &index, &offset);
        EXPECT_EQ(index, c.index) << c.position;
        EXPECT_EQ(offset, c.offset) << c.position;
    }
}

TEST(PlaylistList, TheItemsDurationReplacesTheSumAndTheEncodeRunFindsItsStop)
{
    CPlaylist list;
    std::vector<CFileRender *> files = playlistTestFiles(2);
    for (int i = 0; i < 2; ++i) {
        int32_t key = i + 1;
        PLAY_PROPERTY property = playlistTestProperty(2000);
        list.AddFile(files[i], &property, &key);
    }
    // The item's play property reaches the list through an update the run filter stops early
    auto *item = new CRenderItem;
    RenderItemProperties state;
    state.playProperty.llDuration = 3000;
    state.playProperty.bLoop = 1;
    int32_t asked = -1;
    list.setRunFilter([&asked](int32_t count) {
        asked = count;
        return false;
    });
    bool redraw = true;
    list.Update(item, -1, 0, 1, &state, &redraw, 0, 40);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(redraw);
    EXPECT_FALSE(list.entries()[0].opened) << "a refused frame opens nothing";

    int32_t index = -1;
    int64_t offset = -1;
    list.locate(3500, &index, &offset);
    EXPECT_EQ(index, 0) << "3500 wraps at the item's 3000";
    EXPECT_EQ(offset, 500);

    // 2.5 entries' length on a looping list of two: the second pass, in the first entry, at half
    list.BeginEncode(1, 5000);
    int32_t stopEntry = -1;
    int64_t stopOffset = -1;
    int32_t passes = -1;
    list.encodeStop(&stopEntry, &stopOffset, &passes);
    EXPECT_EQ(stopEntry, 0);
    EXPECT_EQ(stopOffset, 1000);
    EXPECT_EQ(passes, 1);
    int64_t length = 0;
    list.GetPlayLength(&length);
    EXPECT_EQ(length, 4000);
    list.EndEncode();
    list.encodeStop(&stopEntry, nullptr, nullptr);
    EXPECT_EQ(stopEntry, -1);

    // Not looping: a run longer than the list stops in the last entry
    state.playProperty.bLoop = 0;
    list.Update(item, -1, 0, 1, &state, &redraw, 0, 40);
    list.BeginEncode(1, 9000);
    list.encodeStop(&stopEntry, &stopOffset, &passes);
    EXPECT_EQ(stopEntry, 1);
    EXPECT_EQ(passes, 0);
    list.EndEncode();
    item->Release();
}

TEST(PlaylistList, AnItemBeforeItsStartOpensNothing)
{
    CPlaylist list;
    std::vector<CFileRender *> files = playlistTestFiles(1);
    int32_t key = 5;
    PLAY_PROPERTY property = playlistTestProperty(1000);
    list.AddFile(files[0], &property, &key);
    auto *item = new CRenderItem;
    RenderItemProperties state;
    state.playProperty.llStartTime = 5000;
    bool redraw = true;
    list.Update(item, 4999, 0, 1, &state, &redraw, 0, 40);
    EXPECT_FALSE(redraw);
    EXPECT_FALSE(list.entries()[0].opened);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(list.nextIndex(), -1);
    int32_t status = 0;
    list.GetPlayStatus(&status);
    EXPECT_EQ(status, -1);
    item->Release();
}

struct PlaylistTestEvent
{
    int32_t kind;
    int32_t key;
};

class PlaylistTestHost : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *status) override
    {
        if (status->category != PSC_PLAYLIST || !status->object)
            return;
        const auto *record = reinterpret_cast<const PLAYLIST_EVENT *>(status->object);
        std::lock_guard<std::mutex> guard(lock);
        events.push_back({record->kind, record->key});
    }
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}

    std::vector<PlaylistTestEvent> copy()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        events.clear();
    }
    bool has(int32_t kind, int32_t key = -1)
    {
        for (const PlaylistTestEvent &e : copy())
            if (e.kind == kind && (key == -1 || e.key == key))
                return true;
        return false;
    }
    int count(int32_t kind)
    {
        int n = 0;
        for (const PlaylistTestEvent &e : copy())
            n += e.kind == kind;
        return n;
    }

    std::mutex lock;
    std::vector<PlaylistTestEvent> events;
};

namespace {

PointRect playlistTestBox(double w, double h)
{
    return PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
}

// A clip of testsrc pictures (no sound), seconds long, made once in the shared media folder
// (written under a temporary name, then renamed).
std::string playlistTestClip(const char *name, double seconds)
{
    const QString folder = zvtest::binaryPath(QStringLiteral(ZV_PLAYBACK_MEDIA_DIR));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/playlist_") + QLatin1String(name);
    if (QFileInfo::exists(path))
        return path.toStdString();
    const QString temporary = path + QStringLiteral(".%1.part.mp4").arg(QCoreApplication::applicationPid());
    const std::string source = "testsrc=size=96x64:rate=25:duration=" + std::to_string(seconds);
    const bool made = playbackmedia::runFfmpeg({"-f", "lavfi", "-i", source, "-c:v", "libx264", "-g", "5", "-pix_fmt",
                                                "yuv420p", temporary.toStdString()});
    if (!made || !QFile::rename(temporary, path))
        QFile::remove(temporary);
    return QFileInfo::exists(path) ? path.toStdString() : std::string();
}

std::u16string playlistTestWide(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

class PlaylistEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hooks = ReelboxTestHooks();
        ASSERT_NE(hooks, nullptr);
        hooks->UseNullRenderer(1);
        hooks->UseManualClock(1700000000000LL);
        hooks->SetFrameStepping(true);
        com = GetVideoPlayerInstance();
        ASSERT_NE(com, nullptr);
        IVideoPlayerEx *ex = nullptr;
        ASSERT_EQ(com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex)), S_OK);
        ex->SetCallback(&host);
        ex->Release();
        ASSERT_EQ(com->SetAdapter(0), S_OK);
        ASSERT_EQ(com->CreateRenderTarget(&canvas), S_OK);
        canvas->BindCanvas();
        canvas->SetSize(320, 240);
        // The canvas is composed when it reaches an output
        ASSERT_EQ(com->CreateRenderTarget(&output), S_OK);
        output->BindRealTexture();
        output->SetSize(320, 240);
        ASSERT_EQ(com->CreateRenderItem(&outputItem), S_OK);
        const PointRect box = playlistTestBox(320, 240);
        outputItem->SetMedia(canvas, &box, output, &box);
        ASSERT_EQ(com->CreatePlayList(&list), S_OK);
        playlist = dynamic_cast<CPlaylist *>(list);
        ASSERT_NE(playlist, nullptr);
    }

    void TearDown() override
    {
        hooks->SetFrameStepping(false);
        if (item) {
            com->RemoveRenderItem(item);
            item->Release();
        }
        if (list) {
            list->Clear();
            com->RemovePlayList(list);
            list->Release();
        }
        if (outputItem) {
            com->RemoveRenderItem(outputItem);
            outputItem->Release();
        }
        for (IZorvaneRenderTarget *target : {canvas, output}) {
            if (target) {
                com->RemoveRenderTarget(target);
                target->Release();
            }
        }
        com->Close();
        com->Release();
        hooks->UseRealClock();
        hooks->UseDefaultRenderer();
    }

    // Runs a call that waits for the render thread while frames are stepped.
    HRESULT withFrames(const std::function<HRESULT()> &call)
    {
        HRESULT result = E_FAIL;
        std::atomic<bool> done{false};
        std::thread caller([&] {
            result = call();
            done = true;
        });
        // Until the call is answered: a slow caller thread must not find the frames run out and
        // wait for ever on a render thread that waits for a frame
        while (!done.load()) {
            hooks->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        caller.join();
        return result;
    }

    void add(int32_t key, const std::string &path, int64_t duration)
    {
        PLAY_PROPERTY property = playlistTestProperty(duration);
        int32_t value = key;
        IZorvaneFile *file = nullptr;
        const std::u16string wide = playlistTestWide(path);
        EXPECT_EQ(withFrames([&] { return list->AddFile(wide.c_str(), &property, &value, &file); }), S_OK);
        EXPECT_NE(file, nullptr);
    }

    // Shows the list on the canvas with the item's play property.
    void show(const PLAY_PROPERTY &property)
    {
        ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect box = playlistTestBox(320, 240);
        item->SetMedia(list, &box, canvas, &box);
        item->SetPlayProperty(&property);
    }
    // Shown so, once the list reports its first entry ready (paused).
    void showReady(const PLAY_PROPERTY &property = PLAY_PROPERTY{})
    {
        ASSERT_NO_FATAL_FAILURE(show(property));
        ASSERT_TRUE(runUntil([&] { return host.has(PS_PAUSED); }));
    }
    // Clips of a second, "a.mp4", "b.mp4" ..., added as the entries 1, 2 ... of 1000 ms each.
    void addClips(int count)
    {
        for (int i = 0; i < count; ++i)
            add(i + 1, playlistTestClip((std::string(1, char('a' + i)) + ".mp4").c_str(), 1.0), 1000);
    }

    // Runs frames (with a short real pause for the decoders) until the condition holds; the
    // check also runs after every frame.
    bool runUntil(const std::function<bool()> &condition, int maxFrames = 400,
                  const std::function<void()> &eachFrame = nullptr)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition())
                return true;
            hooks->RunFrames(1);
            if (eachFrame)
                eachFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return condition();
    }

    int32_t currentKey()
    {
        int32_t key = -2;
        list->GetCurrentFileKey(&key);
        return key;
    }

    int32_t state()
    {
        int32_t value = -2;
        list->GetPlayStatus(&value);
        return value;
    }

    IReelboxTestHooks *hooks = nullptr;
    IVideoPlayerCOM *com = nullptr;
    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *output = nullptr;
    IZorvaneRenderItem *outputItem = nullptr;
    IZorvanePlaylist *list = nullptr;
    CPlaylist *playlist = nullptr;
    IZorvaneRenderItem *item = nullptr;
    PlaylistTestHost host;
};

TEST_F(PlaylistEngine, AShownListPreparesItsFirstEntryWithoutPlay)
{
    const std::string a = playlistTestClip("a.mp4", 1.0);
    const std::string b = playlistTestClip("b.mp4", 1.0);
    ASSERT_FALSE(a.empty());
    add(1, a, 1000);
    add(2, b, 1000);
    ASSERT_NO_FATAL_FAILURE(showReady());
    const std::vector<PlaylistTestEvent> events = host.copy();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, PS_OPENED);
    EXPECT_EQ(events[1].kind, PS_PAUSED);
    EXPECT_EQ(state(), PS_PAUSED);
    EXPECT_EQ(currentKey(), 1);
    EXPECT_TRUE(playlist->entries()[0].opened);
    EXPECT_FALSE(playlist->entries()[1].opened) << "the following entry opens once the list plays";
    int32_t fileState = 0;
    playlist->entries()[0].file->GetPlayStatus(&fileState);
    EXPECT_EQ(fileState, PS_PAUSED);
}

TEST_F(PlaylistEngine, EntriesFollowWithoutAGapAndCrossFade)
{
    addClips(3);
    ASSERT_NO_FATAL_FAILURE(showReady());
    EXPECT_EQ(withFrames([&] { return list->Play(0); }), S_OK);
    EXPECT_TRUE(host.has(PS_PLAYING, 1));

    int maxOpen = 0;
    bool emptyFrame = false;
    auto watch = [&] {
        int open = 0;
        for (const CPlaylist::PlaylistEntry &entry : playlist->entries())
            open += entry.opened;
        maxOpen = std::max(maxOpen, open);
        if (playlist->currentIndex() < 0 && state() == PS_PLAYING)
            emptyFrame = true;
    };
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAYING, 2); }, 400, watch));
    // The switch happened; the outgoing entry fades out while the incoming one fades in
    EXPECT_EQ(playlist->outgoingIndex(), 0);
    EXPECT_LT(playlist->fadeIn(), 0.2f);
    EXPECT_GT(playlist->fadeOut(), 0.8f);
    int framesToFade = 0;
    ASSERT_TRUE(runUntil(
        [&] { return playlist->outgoingIndex() < 0; }, 60, [&] {
            ++framesToFade;
            watch();
        }));
    EXPECT_GE(framesToFade, 29);
    EXPECT_LE(framesToFade, 32) << "one step per drawn frame over 30 frames";
    EXPECT_EQ(playlist->fadeIn(), 1.0f) << "the incoming entry reached full opacity and stays there";
    EXPECT_FALSE(playlist->entries()[0].opened) << "the faded-out entry is closed";
    // The next switch fades out from full opacity again, over the same number of frames
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAYING, 3); }, 400, watch));
    EXPECT_EQ(playlist->outgoingIndex(), 1);
    EXPECT_LE(playlist->fadeOut(), 1.0f);
    EXPECT_GT(playlist->fadeOut(), 0.9f);
    framesToFade = 0;
    ASSERT_TRUE(runUntil([&] { return playlist->outgoingIndex() < 0; }, 60, [&] {
        ++framesToFade;
        watch();
    }));
    EXPECT_GE(framesToFade, 29);
    EXPECT_LE(framesToFade, 32);

    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAY_COMPLETE); }, 400, watch));
    EXPECT_TRUE(host.has(PS_PLAYING, 3));
    EXPECT_FALSE(emptyFrame) << "no frame without an entry on screen while playing";
    EXPECT_LE(maxOpen, 3);
    EXPECT_EQ(state(), PS_PLAY_COMPLETE);
    EXPECT_EQ(currentKey(), -1) << "without the hold flag the screen clears";
    int64_t position = 0;
    EXPECT_EQ(withFrames([&] { return list->GetCurrentPosition(&position); }), S_OK);
    EXPECT_EQ(position, 3000) << "after the end the position is the total";
}

TEST_F(PlaylistEngine, ALoopingListOfOneSeeksBackWithoutCrossFade)
{
    const std::string a = playlistTestClip("a.mp4", 1.0);
    add(7, a, 1000);
    PLAY_PROPERTY looping{};
    looping.bLoop = 1;
    ASSERT_NO_FATAL_FAILURE(showReady(looping));
    withFrames([&] { return list->Play(0); });
    ASSERT_TRUE(runUntil([&] { return host.count(PS_LOOPED) >= 2; }, 600, [&] {
        EXPECT_EQ(playlist->outgoingIndex(), -1);
        EXPECT_GE(playlist->currentIndex(), 0);
    }));
    EXPECT_TRUE(host.has(PS_LOOPED, 7));
    EXPECT_TRUE(runUntil([&] { return host.count(PS_PLAYING) >= 3; })) << "played again after each loop";
    EXPECT_FALSE(host.has(PS_PLAY_COMPLETE));
    EXPECT_EQ(playlist->loopCount(), 2);
}

TEST_F(PlaylistEngine, HoldingTheLastFrameKeepsTheLastEntryPaused)
{
    addClips(2);
    PLAY_PROPERTY hold{};
    hold.iEndMode = 1;
    ASSERT_NO_FATAL_FAILURE(showReady(hold));
    withFrames([&] { return list->Play(0); });
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAY_COMPLETE); }, 500));
    runUntil([] { return false; }, 3);
    EXPECT_EQ(currentKey(), 2);
    int32_t fileState = 0;
    playlist->entries()[1].file->GetPlayStatus(&fileState);
    EXPECT_EQ(fileState, PS_PAUSED);
    EXPECT_TRUE(playlist->entries()[1].opened);

    // Play again starts from the first entry
    host.clear();
    withFrames([&] { return list->Play(0); });
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAYING, 1); }));
}

TEST_F(PlaylistEngine, EntriesThatCannotOpenAreSkipped)
{
    const std::string a = playlistTestClip("a.mp4", 1.0);
    const std::string c = playlistTestClip("c.mp4", 1.0);
    const std::string missing = (zvtest::privateRoot() + QStringLiteral("/missing.mp4")).toStdString();
    add(1, a, 1000);
    add(2, missing, 1000);
    add(3, c, 1000);
    ASSERT_NO_FATAL_FAILURE(showReady());
    withFrames([&] { return list->Play(0); });
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAY_COMPLETE); }, 500));
    EXPECT_TRUE(host.has(PS_PLAYING, 1));
    EXPECT_FALSE(host.has(PS_PLAYING, 2));
    EXPECT_TRUE(host.has(PS_PLAYING, 3));
}

TEST_F(PlaylistEngine, AListWhoseOnlyEntryCannotOpenEnds)
{
    const std::string missing = (zvtest::privateRoot() + QStringLiteral("/none.mp4")).toStdString();
    add(4, missing, 1000);
    show(PLAY_PROPERTY{});
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAY_COMPLETE); }, 50));
    EXPECT_EQ(state(), PS_PLAY_COMPLETE);
    EXPECT_FALSE(host.has(PS_OPENED));
    EXPECT_FALSE(playlist->entries()[0].opened);
}

TEST_F(PlaylistEngine, ForcedSyncFineTunesNearAndSwitchesFar)
{
    const std::string a = playlistTestClip("long.mp4", 3.0);
    const std::string b = playlistTestClip("b.mp4", 1.0);
    add(1, a, 3000);
    add(2, b, 1000);
    ASSERT_NO_FATAL_FAILURE(showReady());
    int64_t clock = 0;
    com->GetRenderClock(&clock);

    auto seeks = [&](const std::string &text) {
        int n = 0;
        for (const std::string &line : playlist->historyLines())
            n += line.find("CPlaylist::seekFile") != std::string::npos && line.find(text) != std::string::npos;
        return n;
    };

    // 500 ms from where the entry stands: the entry fine-tunes itself, the list does not seek
    EXPECT_EQ(list->SetForceSyncInfo(clock, 500, PS_PAUSED), S_OK);
    hooks->RunFrames(1);
    EXPECT_FALSE(playlist->switchPending());
    EXPECT_EQ(playlist->nextIndex(), -1);
    EXPECT_EQ(currentKey(), 1);
    EXPECT_EQ(seeks("pos=500"), 0);

    // 1500 ms away: the list switches its entry to the position
    EXPECT_EQ(list->SetForceSyncInfo(clock, 1500, PS_PAUSED), S_OK);
    hooks->RunFrames(1);
    EXPECT_EQ(seeks("index=0,pos=1500"), 1);
    ASSERT_TRUE(runUntil([&] { return !playlist->switchPending(); }));
    // The entry settles at the position
    int64_t position = 0;
    EXPECT_TRUE(runUntil([&] {
        int64_t syncClock = 0;
        int32_t syncState = 0;
        list->GetSyncInfo(&syncClock, &position, &syncState);
        return std::llabs(position - 1500) < 100;
    }, 100)) << position;

    // Into the second entry
    EXPECT_EQ(list->SetForceSyncInfo(clock, 3500, PS_PAUSED), S_OK);
    ASSERT_TRUE(runUntil([&] { return currentKey() == 2 && !playlist->switchPending(); }));
}

TEST_F(PlaylistEngine, SeekingTheListAndRepeatedStops)
{
    const std::string a = playlistTestClip("a.mp4", 1.0);
    const std::string b = playlistTestClip("b.mp4", 1.0);
    add(1, a, 1000);
    add(2, b, 1000);
    ASSERT_NO_FATAL_FAILURE(showReady());

    // Twice the total plus 1000 lands 1000 ms into the first entry
    host.clear();
    EXPECT_EQ(withFrames([&] { return list->Seek(2 * 2000 + 1000, 0); }), S_OK);
    ASSERT_TRUE(runUntil([&] { return host.has(PS_SEEK_COMPLETE); }));
    EXPECT_TRUE(host.has(PS_SEEK_COMPLETE, 1));
    EXPECT_EQ(currentKey(), 1);

    EXPECT_EQ(withFrames([&] { return list->Seek(1500, 0); }), S_OK);
    ASSERT_TRUE(runUntil([&] { return host.has(PS_SEEK_COMPLETE, 2); }));
    EXPECT_EQ(currentKey(), 2);

    // Pause on a paused list changes nothing; Stop on a stopped list reports again
    host.clear();
    EXPECT_EQ(withFrames([&] { return list->Pause(0); }), S_OK);
    EXPECT_TRUE(host.copy().empty());
    EXPECT_EQ(withFrames([&] { return list->Stop(0); }), S_OK);
    ASSERT_TRUE(runUntil([&] { return host.has(PS_STOPED); }));
    EXPECT_EQ(state(), PS_PAUSED) << "a stop settles paused at the start";
    EXPECT_EQ(currentKey(), 1);

    // Close once; a second Close does nothing
    EXPECT_EQ(withFrames([&] { return list->Close(); }), S_OK);
    EXPECT_EQ(state(), PS_CLOSED);
    EXPECT_EQ(withFrames([&] { return list->Close(); }), S_OK);
    EXPECT_EQ(state(), PS_CLOSED);
}

TEST_F(PlaylistEngine, SyncInfoCountsTheEntriesBeforeTheCurrentOne)
{
    addClips(2);
    int64_t clock = -1;
    int64_t position = -1;
    int32_t syncState = -1;
    EXPECT_EQ(list->GetSyncInfo(&clock, &position, &syncState), 1) << "nothing to align before the list is ready";
    ASSERT_NO_FATAL_FAILURE(showReady());
    EXPECT_EQ(list->GetSyncInfo(&clock, &position, &syncState), S_OK);
    EXPECT_EQ(syncState, PS_PAUSED);
    EXPECT_LT(position, 1000);

    withFrames([&] { return list->Play(0); });
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAYING, 2); }, 400));
    runUntil([] { return false; }, 5);
    EXPECT_EQ(list->GetSyncInfo(&clock, &position, &syncState), S_OK);
    EXPECT_EQ(syncState, PS_PLAYING);
    EXPECT_GE(position, 1000) << "the first entry's length comes first";
    EXPECT_LT(position, 2000);
    int64_t renderClock = 0;
    com->GetRenderClock(&renderClock);
    EXPECT_EQ(clock, renderClock);

    ASSERT_TRUE(runUntil([&] { return host.has(PS_PLAY_COMPLETE); }, 400));
    EXPECT_EQ(list->GetSyncInfo(&clock, &position, &syncState), S_OK);
    EXPECT_EQ(syncState, PS_PLAY_COMPLETE);
    EXPECT_EQ(position, 2000);
}

TEST_F(PlaylistEngine, RemovingTheEntryOnScreenStartsTheListAgain)
{
    addClips(3);
    ASSERT_NO_FATAL_FAILURE(showReady());

    // A later entry goes: the one on screen stays
    EXPECT_EQ(withFrames([&] { return list->RemoveFile(3); }), S_OK);
    EXPECT_EQ(currentKey(), 1);
    EXPECT_EQ(state(), PS_PAUSED);

    // The entry on screen goes: the list prepares its new first entry
    host.clear();
    EXPECT_EQ(withFrames([&] { return list->RemoveFile(1); }), S_OK);
    ASSERT_TRUE(runUntil([&] { return host.has(PS_PAUSED); }));
    EXPECT_EQ(currentKey(), 2);
    EXPECT_TRUE(host.has(PS_OPENED));
    int32_t count = 0;
    list->GetFileCount(&count);
    EXPECT_EQ(count, 1);
}

TEST_F(PlaylistEngine, FilesAddedTogetherAreRenamedAndClearedFromTheEngine)
{
    const std::string a = playlistTestClip("a.mp4", 1.0);
    const std::string b = playlistTestClip("b.mp4", 1.0);
    const std::u16string wa = playlistTestWide(a);
    const std::u16string wb = playlistTestWide(b);
    const char16_t *paths[2] = {wa.c_str(), wb.c_str()};
    PLAY_PROPERTY properties[2] = {playlistTestProperty(1000), playlistTestProperty(1000)};
    const int32_t keys[2] = {11, 12};
    IZorvaneFile *files[2] = {nullptr, nullptr};
    auto engineMedia = [&] {
        int64_t value = -1;
        hooks->EngineValue("media", &value);
        return value;
    };
    hooks->RunFrames(1);
    const int64_t before = engineMedia();
    EXPECT_EQ(before, 1) << "the list itself";
    EXPECT_EQ(withFrames([&] {
                  return list->AddMultiFilePathWithPlayProperty(paths, properties, 0, nullptr, keys, files, 2);
              }),
              S_OK);
    ASSERT_NE(files[0], nullptr);
    ASSERT_NE(files[1], nullptr);
    IZorvaneFile *second = nullptr;
    list->GetFile(12, &second);
    EXPECT_EQ(second, files[1]);
    hooks->RunFrames(1);
    EXPECT_EQ(engineMedia(), before + 2);

    // Every entry playing the old path plays the new one
    EXPECT_EQ(withFrames([&] { return list->ReplaceFileW(wa.c_str(), wb.c_str()); }), S_OK);
    BSTR name = nullptr;
    static_cast<CFileRender *>(files[1])->GetName(&name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name, ReelboxStringLen(name)), wa);
    ReelboxFreeString(name);

    // Cleared: the engine lets go of the files
    EXPECT_EQ(withFrames([&] { return list->Clear(); }), S_OK);
    int32_t count = -1;
    list->GetFileCount(&count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(runUntil([&] { return engineMedia() == before; }, 20));
}

TEST_F(PlaylistEngine, SwitchingAndSeekingByKey)
{
    const std::string a = playlistTestClip("a.mp4", 1.0);
    const std::string b = playlistTestClip("b.mp4", 1.0);
    add(1, a, 1000);
    add(2, b, 1000);
    ASSERT_NO_FATAL_FAILURE(showReady());

    // A switch by key cross-fades; only the incoming entry keeps its sound
    EXPECT_EQ(list->SwitchPlayFile(2), S_OK);
    ASSERT_TRUE(runUntil([&] { return currentKey() == 2; }));
    EXPECT_EQ(playlist->outgoingIndex(), 0);
    EXPECT_FALSE(playlist->entries()[0].file->IsAudioEnabled());
    EXPECT_TRUE(playlist->entries()[1].file->IsAudioEnabled());
    EXPECT_EQ(state(), PS_PAUSED) << "a switch while not playing leaves the list paused";

    // A seek inside an entry by key reports the key once it stands there
    host.clear();
    EXPECT_EQ(list->SeekPlayFile(1, 400), S_OK);
    ASSERT_TRUE(runUntil([&] { return host.has(PS_SEEK_COMPLETE); }));
    EXPECT_TRUE(host.has(PS_SEEK_COMPLETE, 1));
    EXPECT_EQ(currentKey(), 1);
    int64_t position = -1;
    EXPECT_TRUE(runUntil([&] {
        list->GetFilePosition(1, &position);
        return std::llabs(position - 400) < 100;
    }, 100)) << position;
    list->GetFilePosition(2, &position);
    EXPECT_EQ(position, 0) << "not the current entry";
}

TEST_F(PlaylistEngine, TheOutgoingEntryKeepsPlayingUnderTheIncomingOne)
{
    const std::string a = playlistTestClip("long.mp4", 3.0);
    const std::string b = playlistTestClip("b.mp4", 1.0);
    add(1, a, 3000);
    add(2, b, 1000);
    ASSERT_NO_FATAL_FAILURE(showReady());
    withFrames([&] { return list->Play(0); });
    runUntil([] { return false; }, 10);

    // Switched while the first entry plays: it goes on during the cross-fade
    EXPECT_EQ(list->SwitchPlayFile(2), S_OK);
    ASSERT_TRUE(runUntil([&] { return currentKey() == 2; }));
    ASSERT_EQ(playlist->outgoingIndex(), 0);
    CFileRender *outgoing = playlist->entries()[0].file;
    int64_t start = 0;
    outgoing->GetCurrentPosition(&start);
    // Frames with time for the decoders between them, while the fade lasts
    int64_t later = start;
    for (int i = 0; i < 20 && later <= start && playlist->outgoingIndex() == 0; ++i) {
        hooks->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        outgoing->GetCurrentPosition(&later);
    }
    EXPECT_GT(later, start) << "the outgoing picture moves on";
    int32_t outgoingState = 0;
    outgoing->GetPlayStatus(&outgoingState);
    EXPECT_EQ(outgoingState, PS_PLAYING);
    EXPECT_FALSE(outgoing->IsAudioEnabled()) << "only the incoming entry is heard";
    ASSERT_TRUE(runUntil([&] { return playlist->outgoingIndex() < 0; }, 60));
    EXPECT_FALSE(playlist->entries()[0].opened);
}
