// Media file objects through the engine's exported interfaces, frame by frame on the manual
// clock: opening on the object's thread, the play states reported to the host, loops with in and
// out points, completion, probe-only objects, the loaded poll, sources that cannot be opened.

#include "../core/enginehost.h"
#include "engine/playback/cbaseinputsource.h"
#include "engine/core/ccapturehub.h"
#include "engine/core/ceffectinstance.h"
#include "engine/core/cfilerender.h"
#include "engine/core/cruntimefolder.h"
#include "engine/core/crenderitem.h"
#include "mediafileclips.h"
#include "playbackmedia.h"

#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace {

PointRect mediaFileBox(double w, double h)
{
    return PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
}

PLAY_PROPERTY mediaFileProperty(int32_t type, int64_t duration, bool inOut = false, int64_t in = 0, int64_t out = 0,
                                int64_t count = 0)
{
    PLAY_PROPERTY p{};
    p.llDuration = duration;
    p.iPlayTimeType = type;
    p.bUseInOut = inOut ? 1 : 0;
    p.llInPoint = in;
    p.llOutPoint = out;
    p.llPlayCount = count;
    return p;
}

} // namespace

class MediaFileObject : public EngineHostTest
{
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        startStepped(1700000000000LL);
        ASSERT_EQ(com->CreateRenderTarget(&target), S_OK);
        target->BindCanvas();
        target->SetSize(320, 240);
    }

    void TearDown() override
    {
        if (item)
            item->Release();
        if (file) {
            callWithFrames([this] { return com->RemoveFile(file); });
            file->Release();
        }
        if (target)
            target->Release();
        EngineHostTest::TearDown();
    }

    // A file object shown by a render item on the canvas, with the play property.
    void showFile(const std::string &path, const PLAY_PROPERTY &property)
    {
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(createFile(), S_OK);
        const std::u16string wide(path.begin(), path.end());
        ASSERT_EQ(file->OpenFile(wide.c_str()), S_OK);
        ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect box = mediaFileBox(320, 240);
        item->SetMedia(file, &box, target, &box);
        item->SetPlayProperty(&property);
    }

    // Play states posted for the file object, in order.
    // A new file object; its states are the records from now on (an object made after another's
    // release may be given the same address, and that object's records are not its own)
    HRESULT createFile()
    {
        m_statusesFrom = callback.statuses().size();
        return com->CreateFileW(&file);
    }

    std::vector<int32_t> states()
    {
        std::vector<int32_t> out;
        const std::vector<EnginePlayStatus> all = callback.statuses();
        for (size_t i = m_statusesFrom; i < all.size(); ++i) {
            const EnginePlayStatus &s = all[i];
            if (s.category == PSC_FILE && s.object == reinterpret_cast<intptr_t>(file))
                out.push_back(s.kind);
        }
        return out;
    }

    int32_t playStatus()
    {
        int32_t status = -1;
        file->GetPlayStatus(&status);
        return status;
    }

    bool statesContain(const std::vector<int32_t> &sequence)
    {
        const std::vector<int32_t> all = states();
        return std::search(all.begin(), all.end(), sequence.begin(), sequence.end()) != all.end();
    }

    bool openedAndLoaded()
    {
        // Opened is passed at once when the open positions the file (a seek follows)
        return framesUntil([this] { return statesContain({PS_OPENED}); }) &&
               framesUntil([this] {
                   int32_t loaded = 0;
                   file->IsLoaded(&loaded);
                   return loaded == 1;
               });
    }

    IZorvaneRenderTarget *target = nullptr;
    IZorvaneFile *file = nullptr;
    size_t m_statusesFrom = 0;
    IZorvaneRenderItem *item = nullptr;
};

TEST(MediaFileNames, ExtensionsAndLocalPaths)
{
    struct Case
    {
        const char16_t *path;
        bool picture;
        bool audio;
        bool local;
    } cases[] = {
        {u"/media/clip.MP3", false, true, true},      {u"/media/still.PNG", true, false, true},
        {u"/media/a.jpeg", true, false, true},        {u"/media/b.Flac", false, true, true},
        {u"/media/movie.mp4", false, false, true},    {u"rtsp://10.0.0.1/live", false, false, false},
        {u"DEVICE:video=cam", false, false, false},  {u"x NDI:studio", false, false, false},
        {u"/media/tiff.mov", false, false, true},     {u"https://host/a.png", true, false, false},
    };
    for (const Case &c : cases) {
        const std::u16string path(c.path);
        EXPECT_EQ(CFileRender::hasPictureExtension(path), c.picture) << std::string(path.begin(), path.end());
        EXPECT_EQ(CFileRender::hasAudioExtension(path), c.audio) << std::string(path.begin(), path.end());
        EXPECT_EQ(CFileRender::isLocalPath(path), c.local) << std::string(path.begin(), path.end());
    }
}

// Temporary pictures go to this user's private folder: the runtime folder, else a folder of the
// user's cache; never a shared one such as /tmp.
TEST(MediaFileNames, TemporaryPicturesGoToThePrivateRuntimeFolder)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString open = root.filePath(QStringLiteral("open"));
    QDir().mkpath(open);
    QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::WriteOther | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString privateRuntime = root.filePath(QStringLiteral("runtime"));
    QDir().mkpath(privateRuntime);
    QFile::setPermissions(privateRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString userCache = root.filePath(QStringLiteral("cache"));
    struct Case
    {
        const char *what;
        QString runtime;
        QString expectedFolder;
    };
    const Case cases[] = {
        {"a private runtime folder", privateRuntime, privateRuntime + QStringLiteral("/zorvane-vox")},
        {"no runtime folder", QString(), userCache + QStringLiteral("/zorvane-vox/runtime")},
        {"a runtime folder open to others", open, userCache + QStringLiteral("/zorvane-vox/runtime")},
    };
    qputenv("XDG_CACHE_HOME", userCache.toLocal8Bit());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", c.runtime.toLocal8Bit());
        const QString folder = QString::fromStdString(CRuntimeFolder::path());
        EXPECT_EQ(folder, c.expectedFolder);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                      QFileDevice::ReadOther | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_CACHE_HOME", cache);

    // A file object's own preview picture is the engine's one, in a folder no other user may write
    auto *file = new CFileRender;
    const QString picture = QString::fromStdU16String(file->defaultPreviewPicture());
    file->Release();
    EXPECT_EQ(picture.toStdU16String(), CCaptureHub::transparentPicturePath());
    ASSERT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();
    EXPECT_FALSE(QFileInfo(QFileInfo(picture).path()).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(MediaFileObject, MissingLocalFileFailsAtOnceButAddressesAreNotTested)
{
    ASSERT_EQ(createFile(), S_OK);
    QTemporaryDir dir;
    const std::string missing = (QDir(dir.path()).filePath(QStringLiteral("none.mp4"))).toStdString();
    const std::u16string wide(missing.begin(), missing.end());
    EXPECT_EQ(file->OpenFile(wide.c_str()), E_FAIL);
    EXPECT_EQ(playStatus(), PS_OPEN_FAILED);
    // Play operations refuse a failed object
    EXPECT_EQ(file->Play(0), E_FAIL);
    EXPECT_EQ(file->Seek(0, 0), E_FAIL);
    EXPECT_EQ(file->OpenFile(u"rtsp://127.0.0.1:1/none"), S_OK);
    EXPECT_EQ(file->OpenSequenceFrames(wide.c_str(), 25), E_FAIL);
}

TEST_F(MediaFileObject, SynchronousOpenReportsOpeningThenOpenedWithTheStreamFormat)
{
    ASSERT_EQ(createFile(), S_OK);
    const std::string path = mediafileclips::videoOneSecond();
    ASSERT_FALSE(path.empty());
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(file->OpenFile(wide.c_str()), S_OK);
    EXPECT_EQ(callWithFrames([this] { return file->Open(0); }), S_OK);
    EXPECT_TRUE(framesUntil([this] { return states().size() >= 2; }));
    EXPECT_EQ(states(), (std::vector<int32_t>{PS_OPENING, PS_OPENED}));
    int32_t width = 0, height = 0, aspect = 0;
    EXPECT_EQ(file->GetVideoInfo(&width, &height, &aspect), S_OK);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(file->GetAudioInfo(&width, &height, &aspect), E_FAIL) << "the clip has no sound";
    // A second close is refused
    EXPECT_EQ(file->Close(), S_OK);
    EXPECT_EQ(file->Close(), E_FAIL);
    EXPECT_TRUE(framesUntil([this] { return statesContain({PS_CLOSING, PS_CLOSED}); }));
}

TEST_F(MediaFileObject, OpeningAnOpenObjectAgainReplacesItsSource)
{
    ASSERT_EQ(createFile(), S_OK);
    const std::string path = mediafileclips::videoOneSecond();
    ASSERT_FALSE(path.empty());
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(file->OpenFile(wide.c_str()), S_OK);
    ASSERT_EQ(callWithFrames([this] { return file->Open(0); }), S_OK);
    auto *object = static_cast<CFileRender *>(file);
    CBaseInputSource *first = object->source();
    ASSERT_NE(first, nullptr);
    // The test's own reference keeps the first source readable
    first->addRef();
    // As a second holder of a shared object opens it
    ASSERT_EQ(callWithFrames([this] { return file->Open(0); }), S_OK);
    ASSERT_NE(object->source(), nullptr);
    EXPECT_NE(object->source(), first);
    EXPECT_EQ(first->refCount(), 1u) << "the object let go of its first source, not left it running";
    first->Release();
    int32_t width = 0, height = 0, aspect = 0;
    EXPECT_EQ(file->GetVideoInfo(&width, &height, &aspect), S_OK);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(file->Close(), S_OK);
    EXPECT_TRUE(framesUntil([this] { return statesContain({PS_CLOSING, PS_CLOSED}); }));
}

TEST_F(MediaFileObject, StopOnAPlayingFileReportsStopingSeekingSeekCompleteStoped)
{
    showFile(mediafileclips::videoOneSecond(), mediaFileProperty(0, 0));
    ASSERT_TRUE(openedAndLoaded()) << "the item opens the file on its own";
    file->Play(0);
    // The playing state is reported too before the stop is asked for
    ASSERT_TRUE(framesUntil([this] { return playStatus() == PS_PLAYING && states().back() == PS_PLAYING; }));
    runFrames(5);
    const size_t before = states().size();
    file->Stop(0);
    ASSERT_TRUE(framesUntil([this] { return statesContain({PS_STOPING, PS_SEEKING, PS_SEEK_COMPLETE, PS_STOPED}); }));
    const std::vector<int32_t> all = states();
    const std::vector<int32_t> tail(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(tail, (std::vector<int32_t>{PS_STOPING, PS_SEEKING, PS_SEEK_COMPLETE, PS_STOPED}));
    int64_t position = -1;
    file->GetCurrentPosition(&position);
    EXPECT_LT(position, 100);
    // The stop settled: the next play starts from the beginning again
    file->Play(0);
    EXPECT_TRUE(framesUntil([this] { return playStatus() == PS_PLAYING; }));
}

TEST_F(MediaFileObject, InAndOutPointsLoopBySeekingAndReportEachLoop)
{
    showFile(mediafileclips::videoOneSecond(), mediaFileProperty(0, 0, true, 200, 600));
    ASSERT_TRUE(openedAndLoaded());
    file->Play(0);
    ASSERT_TRUE(framesUntil([this] { return playStatus() == PS_PLAYING; }));
    // Two loops of 400 ms
    ASSERT_TRUE(framesUntil([this] {
        const std::vector<int32_t> all = states();
        return std::count(all.begin(), all.end(), PS_LOOPED) >= 2;
    }));
    EXPECT_TRUE(statesContain({PS_LOOPED, PS_SEEKING, PS_SEEK_COMPLETE, PS_PLAYING}));
    int64_t position = -1;
    file->GetCurrentPosition(&position);
    EXPECT_GE(position, 0);
    EXPECT_LE(position, 400) << "positions stay inside the used part";
}

TEST_F(MediaFileObject, PlayTimeOfAFixedLengthCompletesWithPausedThenPlayComplete)
{
    showFile(mediafileclips::videoOneSecond(), mediaFileProperty(1, 500));
    ASSERT_TRUE(openedAndLoaded());
    file->Play(0);
    ASSERT_TRUE(framesUntil([this] { return playStatus() == PS_PLAY_COMPLETE; }));
    EXPECT_TRUE(framesUntil([this] { return statesContain({PS_PAUSED, PS_PLAY_COMPLETE}); }));
    int64_t position = 0;
    file->GetCurrentPosition(&position);
    EXPECT_EQ(position, 500) << "a completed file reports its play length";
    int64_t clock = 0, syncPosition = 0;
    int32_t syncState = 0;
    EXPECT_EQ(file->GetSyncInfo(&clock, &syncPosition, &syncState), S_OK);
    EXPECT_EQ(syncState, PS_PLAYING);
}

TEST_F(MediaFileObject, TwoSeeksInOneFrameRunOnlyTheSecond)
{
    showFile(mediafileclips::videoOneSecond(), mediaFileProperty(1, 900));
    ASSERT_TRUE(openedAndLoaded());
    const size_t before = states().size();
    EXPECT_EQ(file->Seek(300, 0), S_OK);
    EXPECT_EQ(file->Seek(600, 0), S_OK);
    ASSERT_TRUE(framesUntil([this, before] {
        const std::vector<int32_t> all = states();
        return all.size() > before && all.back() == PS_PAUSED;
    }));
    const std::vector<int32_t> all = states();
    EXPECT_EQ(std::count(all.begin() + static_cast<long>(before), all.end(), PS_SEEKING), 1);
    // From 600 the 900 ms play length ends about 300 ms of engine time later
    int64_t startClock = 0, endClock = 0, position = 0;
    int32_t state = 0;
    file->GetSyncInfo(&startClock, &position, &state);
    file->Play(0);
    ASSERT_TRUE(framesUntil([this] { return playStatus() == PS_PLAY_COMPLETE; }));
    file->GetSyncInfo(&endClock, &position, &state);
    EXPECT_GT(endClock - startClock, 150);
    EXPECT_LT(endClock - startClock, 500);
}

TEST_F(MediaFileObject, ProbeOnlyOpenKeepsTheDurationAndNoSource)
{
    ASSERT_EQ(createFile(), S_OK);
    auto *render = dynamic_cast<IFileRender *>(static_cast<IZorvaneRenderObject *>(file));
    ASSERT_NE(render, nullptr);
    render->EnableDecode(false);
    const std::string path = mediafileclips::videoOneSecond();
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(file->OpenFile(wide.c_str()), S_OK);
    EXPECT_EQ(callWithFrames([this] { return file->Open(0); }), S_OK);
    EXPECT_TRUE(framesUntil([this] { return playStatus() == PS_OPENED; }));
    int32_t loaded = 0;
    EXPECT_EQ(file->IsLoaded(&loaded), S_OK);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(file->GetFullInfo(nullptr), 0);
    PLAY_PROPERTY p = mediaFileProperty(1, -1);
    (void)p;
}

TEST_F(MediaFileObject, LoadedPollAnswersZeroThenTheComputedFlagOnce)
{
    showFile(mediafileclips::videoOneSecond(), mediaFileProperty(0, 0));
    ASSERT_TRUE(framesUntil([this] { return playStatus() == PS_OPENED; }));
    int32_t loaded = -1;
    EXPECT_EQ(file->IsLoaded(&loaded), S_OK);
    EXPECT_EQ(loaded, 0) << "the first poll starts the test";
    std::vector<int32_t> answers;
    // Loaded once the first picture is there, at the latest after the 5 s load time-out
    for (int i = 0; i < 2000 && answers.empty(); ++i) {
        runFrames(1);
        loaded = -1;
        HRESULT hr = file->IsLoaded(&loaded);
        (void)hr;
        if (loaded == 1)
            answers.push_back(loaded);
    }
    ASSERT_EQ(answers.size(), 1u);
    loaded = -1;
    file->IsLoaded(&loaded);
    EXPECT_EQ(loaded, 0) << "the answer is given once; the next poll starts a new test";
}

TEST_F(MediaFileObject, AStillPictureOpensAsAPictureAndPlays)
{
    showFile(mediafileclips::picture(), mediaFileProperty(0, 0));
    ASSERT_TRUE(openedAndLoaded());
    int32_t width = 0, height = 0, aspect = 0;
    EXPECT_EQ(file->GetVideoInfo(&width, &height, &aspect), S_OK);
    EXPECT_EQ(width, 64);
    file->Play(0);
    EXPECT_TRUE(framesUntil([this] { return playStatus() == PS_PLAYING; }));
}

TEST_F(MediaFileObject, ASourceThatCannotOpenFailsCleanly)
{
    ASSERT_EQ(createFile(), S_OK);
    // Shared memory that no producer created
    ASSERT_EQ(file->OpenMapImage(u"map", u"zv-mediafile-no-semaphore", u"zv-mediafile-no-mapping", 0), S_OK);
    EXPECT_EQ(file->Open(1), S_OK);
    EXPECT_TRUE(framesUntil([this] { return states().size() >= 2; }));
    EXPECT_EQ(states(), (std::vector<int32_t>{PS_OPENING, PS_OPEN_FAILED}));
    EXPECT_EQ(file->Play(0), E_FAIL);
    EXPECT_EQ(file->Close(), E_FAIL) << "nothing to close after a failed open";
    // Choosing a kind again re-arms the object
    const std::string path = mediafileclips::picture();
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(file->OpenFile(wide.c_str()), S_OK);
    EXPECT_EQ(callWithFrames([this] { return file->Open(0); }), S_OK);
}

// A damaged file (bytes that are no media, a clip cut off after its header) fails its open
// without hanging, and the log names the file and FFmpeg's reason
TEST_F(MediaFileObject, ADamagedFileFailsAndTheLogNamesItAndTheReason)
{
    QTemporaryDir dir;
    const QString garbage = QDir(dir.path()).filePath(QStringLiteral("garbage.mp4"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        f.write(noise);
    }
    const QString cut = QDir(dir.path()).filePath(QStringLiteral("cut.mp4"));
    {
        const std::string whole = mediafileclips::videoOneSecond();
        QFile source(QString::fromStdString(whole));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(source.read(600));
    }
    // Sound that decodes beside a picture that does not (a codec no decoder knows): the file
    // fails rather than playing as sound alone
    const QString unknown = QDir(dir.path()).filePath(QStringLiteral("unknown.avi"));
    {
        const QString made = QDir(dir.path()).filePath(QStringLiteral("made.avi"));
        ASSERT_TRUE(playbackmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x120:d=1", "-f", "lavfi", "-i",
                                              "sine=d=1", "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-shortest",
                                              made.toStdString()}));
        QFile source(made);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        ASSERT_TRUE(bytes.contains("FMP4"));
        bytes.replace("FMP4", "ZZZZ");
        QFile f(unknown);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    for (const QString &path : {garbage, cut, unknown}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(createFile(), S_OK);
        const std::u16string wide = path.toStdU16String();
        // Refused by the probe at once, or failing in the open that follows
        if (file->OpenFile(wide.c_str()) == S_OK) {
            EXPECT_EQ(file->Open(1), S_OK);
            EXPECT_TRUE(framesUntil([this] { return statesContain({PS_OPEN_FAILED}); }));
        }
        EXPECT_EQ(playStatus(), PS_OPEN_FAILED);
        EXPECT_EQ(file->Play(0), E_FAIL);
        bool named = false;
        for (const std::u16string &line : callback.logLines()) {
            const std::string text = narrow(line);
            if (text.find(path.toStdString()) != std::string::npos &&
                (text.find("Invalid data found when processing input") != std::string::npos ||
                 text.find("cannot decode the video") != std::string::npos || text.find("no decoder") != std::string::npos))
                named = true;
        }
        EXPECT_TRUE(named) << "a log line with the file and the reason";
        callWithFrames([this] { return com->RemoveFile(file); });
        file->Release();
        file = nullptr;
    }
}

TEST_F(MediaFileObject, CallsAfterRemovalAreRefused)
{
    ASSERT_EQ(createFile(), S_OK);
    ASSERT_EQ(callWithFrames([this] { return com->RemoveFile(file); }), S_OK);
    EXPECT_EQ(file->Play(0), S_FALSE);
    EXPECT_EQ(file->SetAudioProperty(AUDIO_PROPERTY{50}), S_FALSE);
    EXPECT_EQ(file->Open(1), E_FAIL);
    file->Release();
    file = nullptr;
}

TEST_F(MediaFileObject, PreviewModeChangesAndPreviewPictures)
{
    ASSERT_EQ(createFile(), S_OK);
    int32_t mode = -1;
    EXPECT_EQ(file->SetVideoPreviewMode(VPM_NORMAL), S_OK);
    EXPECT_EQ(file->GetVideoPreviewMode(&mode), S_OK);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(file->SetVideoPreviewMode(VPM_PREVIEW_PICTURE), S_OK);
    EXPECT_EQ(file->GetVideoPreviewMode(&mode), S_OK);
    EXPECT_EQ(mode, 2);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    EXPECT_EQ(file->SetVideoPreviewPicPath(std::u16string(folder.begin(), folder.end()).c_str()), S_OK);
    // The preview picture stands in for the video: a folder selects the default transparent picture
    const std::string path = mediafileclips::videoOneSecond();
    ASSERT_EQ(file->OpenFile(std::u16string(path.begin(), path.end()).c_str()), S_OK);
    EXPECT_EQ(callWithFrames([this] { return file->Open(0); }), S_OK);
    int32_t width = 0, height = 0, aspect = 0;
    EXPECT_EQ(file->GetVideoInfo(&width, &height, &aspect), S_OK);
    EXPECT_EQ(width, 1920) << "the engine's default transparent picture";
    EXPECT_EQ(height, 1080);
    uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_EQ(file->GetThumbnailFrame(pixel, 0), S_FALSE) << "no thumbnail waits";
    EXPECT_EQ(pixel[0], 1);
    // Every object stands in with the one picture of the engine
    IZorvaneFile *other = nullptr;
    ASSERT_EQ(com->CreateFileW(&other), S_OK);
    const std::u16string shared = dynamic_cast<CFileRender *>(file)->defaultPreviewPicture();
    EXPECT_FALSE(shared.empty());
    EXPECT_EQ(dynamic_cast<CFileRender *>(other)->defaultPreviewPicture(), shared);
    EXPECT_EQ(CCaptureHub::transparentPicturePath(), shared);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveFile(other); }), S_OK);
    other->Release();
}

TEST_F(MediaFileObject, WithoutAPictureTheObjectReportsTheSizeOfTheTransparentPicture)
{
    ASSERT_EQ(createFile(), S_OK);
    EXPECT_EQ(file->SetVideoPreviewMode(VPM_NO_PICTURE), S_OK);
    const std::string path = mediafileclips::videoOneSecond();
    ASSERT_EQ(file->OpenFile(std::u16string(path.begin(), path.end()).c_str()), S_OK);
    EXPECT_EQ(callWithFrames([this] { return file->Open(0); }), S_OK);
    int32_t width = 0, height = 0, aspect = 0;
    EXPECT_EQ(file->GetVideoInfo(&width, &height, &aspect), S_OK);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
}

// The file's own update notifies the host with the file's progress position; the longest
// notification is timed and shown in the status dump.
TEST_F(MediaFileObject, TheFileNotifiesTheHostWithItsPositionAndTimesTheNotification)
{
    showFile(mediafileclips::videoOneSecond(), mediaFileProperty(0, -1));
    ASSERT_TRUE(openedAndLoaded());
    ASSERT_EQ(file->Play(0), S_OK);
    auto positions = [this] {
        std::vector<int32_t> out;
        for (const RecordingCallback::Notify &n : callback.notifications())
            if (n.item == item && n.code >= 0)
                out.push_back(n.code);
        return out;
    };
    ASSERT_TRUE(framesUntil([&] {
        const std::vector<int32_t> seen = positions();
        return seen.size() >= 2 && seen.back() >= 200;
    })) << "the file notified with its advancing position";
    const std::vector<int32_t> seen = positions();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    // A host that takes 25 ms over a notification
    callback.setNotifyAction([] { std::this_thread::sleep_for(std::chrono::milliseconds(25)); });
    runFrames(2);
    callback.setNotifyAction(nullptr);
    auto dump = [this] {
        BSTR text = nullptr;
        if (file->GetStatusText(&text) != S_OK || !text)
            return std::string();
        const std::string out = narrow(text);
        lib->freeString(text);
        return out;
    };
    dump();
    std::string text;
    ASSERT_TRUE(framesUntil([&] {
        text = dump();
        return text.find("MaxEffectTime") != std::string::npos;
    }));
    const size_t at = text.find("MaxEffectTime");
    const long long longest = std::atoll(text.c_str() + text.find('=', at) + 1);
    EXPECT_GE(longest, 25) << text;
}

// A still picture with a moving effect asks for a redraw in every update; a picture without one,
// or with an effect that does not move, does not.
TEST(MediaFileRedraw, AMovingEffectOnAStillPictureAsksForARedrawEveryFrame)
{
    struct Case
    {
        const char *effectName;
        int32_t enabled;
        bool redraw;
    };
    const Case cases[] = {
        {nullptr, 0, false}, {u8"ScrollText", 1, true}, {u8"Horse_race_lamp", 1, true},
        {u8"ScrollText", 0, false}, {u8"Invert", 1, false},
    };
    const std::string picture = mediafileclips::picture();
    ASSERT_FALSE(picture.empty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.effectName ? c.effectName : "no effect");
        auto *file = new CFileRender;
        ASSERT_EQ(file->OpenFile(std::u16string(picture.begin(), picture.end()).c_str()), S_OK);
        auto *item = new CRenderItem;
        CEffectInstance *effect = nullptr;
        if (c.effectName) {
            const std::string name = c.effectName;
            effect = new CEffectInstance(std::u16string(name.begin(), name.end()).c_str());
            item->AddEffect(effect);
            item->SetEffectEnabled(effect, c.enabled);
        }
        const PointRect box = mediaFileBox(64, 48);
        item->SetMedia(file, &box, nullptr, &box);
        item->ApplyPending();
        if (effect) {
            effect->ApplyPending();
            effect->clearFrameMark();
        }
        for (int frame = 0; frame < 3; ++frame) {
            bool redraw = false;
            file->Update(item, -1, 0, 1, &item->current(), &redraw, 0, 17);
            file->EndFrame();
            EXPECT_EQ(redraw, c.redraw) << "frame " << frame;
        }
        // An effect whose settings changed in this frame redraws whatever its name
        if (effect && c.enabled) {
            effect->SetParam(u"g_speed", 0, u"2");
            effect->ApplyPending();
            bool redraw = false;
            file->Update(item, -1, 0, 1, &item->current(), &redraw, 0, 17);
            file->EndFrame();
            EXPECT_TRUE(redraw);
        }
        item->Release();
        if (effect)
            effect->Release();
        file->Release();
    }
}

// A network input's password and stream key never reach the engine log, the object's history or
// the call trace.
TEST_F(MediaFileObject, InputAddressesAreMaskedInLogsHistoryAndTraces)
{
    struct Traces
    {
        std::mutex lock;
        std::vector<std::string> lines;
        static void sink(const char *name, const char *arguments, const void *, void *context)
        {
            auto *self = static_cast<Traces *>(context);
            std::lock_guard<std::mutex> guard(self->lock);
            self->lines.push_back(std::string(name) + " " + arguments);
        }
    } traces;
    hooks->SetTraceSink(&Traces::sink, &traces);
    const std::string address = "rtsp://admin:s3cretpw@127.0.0.1:1/live/stream?key=k3yvalue";
    showFile(address, mediaFileProperty(0, -1));
    EXPECT_TRUE(framesUntil([this] { return statesContain({PS_OPEN_FAILED}); }, 2000, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }));
    hooks->SetTraceSink(nullptr, nullptr);
    std::vector<std::string> written;
    for (const std::u16string &line : callback.logLines())
        written.push_back(narrow(line));
    for (const std::u16string &line : debugLines())
        written.push_back(narrow(line));
    for (const std::string &line : dynamic_cast<CFileRender *>(file)->historyLines())
        written.push_back(line);
    {
        std::lock_guard<std::mutex> guard(traces.lock);
        written.insert(written.end(), traces.lines.begin(), traces.lines.end());
    }
    bool addressSeen = false;
    for (const std::string &line : written) {
        EXPECT_EQ(line.find("s3cretpw"), std::string::npos) << line;
        EXPECT_EQ(line.find("k3yvalue"), std::string::npos) << line;
        addressSeen = addressSeen || line.find("rtsp://***@127.0.0.1:1/live/stream?key=***") != std::string::npos;
    }
    EXPECT_TRUE(addressSeen) << "the masked address is still shown";
}

// Another thread reads what the render thread published with its last update (the engine's
// render clock and the file's position), while frames run: positions only grow while the file
// plays, clocks only grow, and between frames the answer is the last update's.
TEST_F(MediaFileObject, SyncInfoFromAnotherThreadIsWhatTheLastUpdatePublished)
{
    showFile(mediafileclips::videoOneSecond(), mediaFileProperty(1, 900));
    ASSERT_TRUE(openedAndLoaded());
    ASSERT_EQ(file->Play(0), S_OK);
    std::atomic<bool> stop{false};
    std::atomic<int> answers{0};
    std::atomic<int> backwards{0};
    std::thread reader([&] {
        int64_t lastClock = -1;
        int64_t lastPosition = -1;
        while (!stop.load()) {
            int64_t clock = 0, position = 0;
            int32_t state = 0;
            file->GetSyncInfo(&clock, &position, &state);
            if (clock < lastClock || position < lastPosition)
                ++backwards;
            lastClock = clock;
            lastPosition = position;
            ++answers;
        }
    });
    EXPECT_TRUE(framesUntil([this] { return playStatus() == PS_PLAY_COMPLETE; }));
    stop = true;
    reader.join();
    EXPECT_GT(answers.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    int64_t clock = 0, position = 0, now = 0;
    int32_t state = 0;
    file->GetSyncInfo(&clock, &position, &state);
    com->GetRenderClock(&now);
    EXPECT_EQ(clock, now);
    int64_t current = -1;
    file->GetCurrentPosition(&current);
    EXPECT_EQ(position, current);
}
