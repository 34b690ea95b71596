// Seamless loops: a clip whose every picture carries its own number (a grey level per frame) plays
// on the default renderer, frame by frame on the manual clock with the engine at the clip's rate;
// every frame's picture is read back, so a repeated or missing picture at a loop's seam shows in
// the numbers. The sound side of the seam is checked on the audio renderer, whose output samples
// carry their own positions.

#include "../core/enginehost.h"
#include "engine/playback/caudiorender.h"
#include "engine/playback/cbaseinputsource.h"
#include "engine/core/cfilepasses.h"
#include "engine/core/cfilerender.h"
#include "engine/core/cplaylist.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/cvideorender.h"
#include "soundtestkit.h"

#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneplaylist.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"
#include "zvtestenv.h"

#include <QDir>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

namespace {

constexpr int kSeamW = 64;
constexpr int kSeamH = 48;
constexpr int kSeamFps = 25;
// Grey step between two pictures in luma codes
constexpr int kSeamStep = 8;

// frames pictures at 25 fps, picture n at luma 16 + 8(n + 1), with a 1 kHz tone, PCM in Matroska.
std::string seamClip(const QString &folder, int frames)
{
    const QString path = QDir(folder).filePath(QStringLiteral("numbered-%1.mkv").arg(frames));
    const QString seconds = QString::number(static_cast<double>(frames) / kSeamFps, 'f', 3);
    if (!zvtest::runFfmpeg(
            {"-f", "lavfi", "-i",
                  QStringLiteral("color=c=black:s=%1x%2:r=%3:d=%4,format=yuv420p,geq=lum='16+%5*(N+1)':cb=128:cr=128")
                      .arg(kSeamW)
                      .arg(kSeamH)
                      .arg(kSeamFps)
                      .arg(seconds)
                      .arg(kSeamStep),
                  "-f", "lavfi", "-i", QStringLiteral("sine=frequency=1000:sample_rate=48000:duration=%1").arg(seconds),
                  "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-g", "5", "-bf", "0", "-pix_fmt", "yuv420p",
                  "-c:a", "pcm_s16le", "-ac", "2", "-frames:v", QString::number(frames), path},
            nullptr, 60000))
        return {};
    return path.toStdString();
}

struct SeamlessLoopSeen
{
    int number = -1;   // picture number, -1 when none could be read
    int64_t frame = 0; // the engine frame that left the picture
};

PointRect seamBox()
{
    return PointRect{{{0, 0}, {double(kSeamW), 0}, {0, double(kSeamH)}, {double(kSeamW), double(kSeamH)}}};
}

} // namespace

class SeamlessLoop : public EngineHostTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        EngineHostTest::SetUp();
        if (!startSteppedOnDefaultRenderer())
            GTEST_SKIP() << "no renderer in this engine";
        if (HasFailure())
            return;
        callWithFrames([this] { return com->SetVerticalSync(0); });
        // Without vertical sync the engine keeps to its set rate
        com->SetFPS(kSeamFps);
        com->SetCorrectFPS(static_cast<float>(kSeamFps));
        // The engine takes the rate over at the end of a frame
        ASSERT_TRUE(framesUntil([this] { return engineValue("framePeriod") == 1000 / kSeamFps; }, 100));
        const PointRect box = seamBox();
        ASSERT_EQ(com->CreateRenderTarget(&canvas), S_OK);
        canvas->BindCanvas();
        canvas->SetSize(kSeamW, kSeamH);
        ASSERT_EQ(com->CreateRenderTarget(&output), S_OK);
        output->BindRealTexture();
        output->SetSize(kSeamW, kSeamH);
        ASSERT_EQ(com->CreateRenderItem(&outputItem), S_OK);
        outputItem->SetMedia(canvas, &box, output, &box);
    }

    void TearDown() override
    {
        hooks->SetFrameStepping(false);
        if (item) {
            com->RemoveRenderItem(item);
            item->Release();
        }
        if (file) {
            com->RemoveFile(file);
            file->Release();
        }
        if (outputItem) {
            com->RemoveRenderItem(outputItem);
            outputItem->Release();
        }
        for (IZorvaneRenderTarget *target : {canvas, output})
            if (target) {
                com->RemoveRenderTarget(target);
                target->Release();
            }
        EngineHostTest::TearDown();
    }

    void showFile(const std::string &path, const PLAY_PROPERTY &property)
    {
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(com->CreateFileW(&file), S_OK);
        const std::u16string wide(path.begin(), path.end());
        ASSERT_EQ(file->OpenFile(wide.c_str()), S_OK);
        ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect box = seamBox();
        item->SetMedia(file, &box, canvas, &box);
        item->SetPlayProperty(&property);
    }

    // Removes the shown file and its item; the removals wait for the stepped render thread.
    void removeFile()
    {
        callWithFrames([&] { return com->RemoveRenderItem(item); });
        item->Release();
        item = nullptr;
        callWithFrames([&] { return com->RemoveFile(file); });
        file->Release();
        file = nullptr;
    }

    int32_t playStatus()
    {
        int32_t status = -1;
        file->GetPlayStatus(&status);
        return status;
    }

    // Waits until the condition on the decoders holds; the bound only ends a decoder that hangs.
    static void waitForDecoders(const std::function<bool()> &ready)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ready() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Waits (bounded) until the object's decoder has handed the video renderer its next sample,
    // so a frame never finds the renderer waiting for the decoder.
    void waitForDecoded()
    {
        auto *object = static_cast<CFileRender *>(file);
        CVideoRender *video = object->videoRender();
        // A picture, not only a restart marker (after which the decoder may still be decoding up
        // to the in point). The object's fields are its open thread's while an open or close
        // is in flight: they are read once it is over.
        auto ready = [&] {
            if (object->asyncRefCount() > 0)
                return false;
            CQueue *decoded = object->source() ? object->source()->GetVideoQueue() : nullptr;
            return video->IsEndOfStream() || (video->HasFrame(false) && (!decoded || decoded->dataCount() > 0));
        };
        waitForDecoders(ready);
    }

    // Waits (bounded) until the object's own threads have done what its next frame needs: no
    // open, close or seek in flight, and once cued or playing, its decoder has handed the video
    // renderer its next sample. An object opened but not yet cued moves on only in a frame.
    static void waitForItsFrame(CFileRender *object)
    {
        auto ready = [&] {
            if (object->asyncRefCount() > 0)
                return false;
            int32_t state = -1;
            object->GetPlayStatus(&state);
            CVideoRender *video = object->videoRender();
            return (state != PS_PAUSED && state != PS_PLAYING && state != PS_SEEKING) || video->HasFrame(false) ||
                   video->IsEndOfStream();
        };
        waitForDecoders(ready);
    }

    using Seen = SeamlessLoopSeen;

    // Runs frames until the output was read once (one frame: the read is served at the start of
    // the next frame) and answers the picture number the frame before left there. No frame runs
    // before the read is queued, and none after it was served, however slow the reader thread.
    Seen stepAndRead()
    {
        std::vector<uint8_t> pixels(kSeamW * kSeamH * 4);
        int32_t w = 0, h = 0;
        int64_t presented = 0, frame = 0;
        std::atomic<bool> done{false};
        bool read = false;
        const int64_t queuedBefore = engineValue("queuedCalls");
        std::thread reader([&] {
            read = hooks->ReadTargetFrame(output, pixels.data(), static_cast<int32_t>(pixels.size()), &w, &h,
                                          &presented, &frame);
            done = true;
        });
        // The bounds only end a reader or render thread that hangs
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        auto waitUntil = [&](const std::function<bool()> &condition) {
            while (!condition() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        waitUntil([&] { return done.load() || engineValue("queuedCalls") > queuedBefore; });
        for (int i = 0; i < 50 && !done.load() && std::chrono::steady_clock::now() < deadline; ++i) {
            // Every frame run here finds its picture decoded
            waitForDecoded();
            runFrames(1);
            // The frame took the read off the queue: it is answered without another frame
            if (engineValue("queuedCalls") <= queuedBefore)
                waitUntil([&] { return done.load(); });
        }
        reader.join();
        Seen seen;
        seen.frame = frame;
        if (!read || w != kSeamW || h != kSeamH)
            return seen;
        long sum = 0;
        for (int y = kSeamH / 4; y < kSeamH * 3 / 4; ++y)
            for (int x = kSeamW / 4; x < kSeamW * 3 / 4; ++x)
                sum += pixels[(static_cast<size_t>(y) * kSeamW + x) * 4 + 1];
        const double grey = static_cast<double>(sum) / ((kSeamH / 2) * (kSeamW / 2));
        // Limited-range luma shown at full range
        // (black, nothing drawn, reads -1)
        seen.number = static_cast<int>(std::lround(grey * 219.0 / 255.0 / kSeamStep)) - 1;
        return seen;
    }

    // Plays and reads count frames, from the first frame that shows a picture after the first one
    // (numbered first).
    std::vector<Seen> playAndRead(int count, int first = 0)
    {
        std::vector<Seen> seen;
        file->Play(0);
        // The picture shown at the start stays until the play begins
        for (int i = 0; i < 200 && seen.empty(); ++i) {
            const Seen s = stepAndRead();
            if (s.number > first && playStatus() == PS_PLAYING)
                seen.push_back(s);
        }
        while (!seen.empty() && static_cast<int>(seen.size()) < count)
            seen.push_back(stepAndRead());
        return seen;
    }

    bool openedAndLoaded()
    {
        return framesUntil([this] {
            int32_t loaded = 0;
            file->IsLoaded(&loaded);
            return playStatus() == PS_PAUSED || (loaded == 1 && playStatus() >= PS_OPENED);
        });
    }

    QTemporaryDir dir;
    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *output = nullptr;
    IZorvaneRenderItem *outputItem = nullptr;
    IZorvaneFile *file = nullptr;
    IZorvaneRenderItem *item = nullptr;
};

namespace {

// Describes where a run of pictures leaves the cycle first, first + 1, ..., first + frames - 1,
// first, ... (one picture per engine frame); empty when it never does.
std::string seamFaults(const std::vector<SeamlessLoopSeen> &seen, int frames, int first = 0)
{
    std::string faults;
    for (size_t i = 1; i < seen.size(); ++i) {
        const int64_t step = seen[i].frame - seen[i - 1].frame;
        if (seen[i].number != first + static_cast<int>((seen[i - 1].number - first + step) % frames))
            faults += " " + std::to_string(seen[i - 1].number) + "->" + std::to_string(seen[i].number) + "@frame" +
                      std::to_string(seen[i].frame);
    }
    return faults;
}

} // namespace

TEST_F(SeamlessLoop, AWholeFileLoopShowsEveryPictureOfEachPassOnce)
{
    constexpr int frames = 10;
    PLAY_PROPERTY property{};
    property.llDuration = -1;
    property.bLoop = 1;
    property.iPlayTimeType = 0;
    showFile(seamClip(dir.path(), frames), property);
    ASSERT_TRUE(openedAndLoaded());
    const std::vector<Seen> seen = playAndRead(frames * 4 + 1);
    ASSERT_EQ(static_cast<int>(seen.size()), frames * 4 + 1);
    EXPECT_EQ(seamFaults(seen, frames), "") << "pictures repeated or missing at these places";
    // Each seam was counted as a loop
    int64_t position = -1;
    file->GetCurrentPosition(&position);
    EXPECT_GE(position, 0);
    EXPECT_LT(position, frames * 1000 / kSeamFps);
}

TEST_F(SeamlessLoop, InAndOutPointsLoopShowingEveryPictureOfTheRangeOnce)
{
    // Pictures 7 to 14 of 20; the clip has a key frame every fifth picture, so each pass starts
    // decoding two pictures before its in point
    constexpr int frames = 20, first = 7, count = 8;
    struct Case
    {
        const char *name;
        int32_t type;
        int64_t plays;
    };
    for (const Case &c : {Case{"endless", 0, 0}, Case{"play count 3", 2, 3}}) {
        SCOPED_TRACE(c.name);
        PLAY_PROPERTY property{};
        property.llDuration = -1;
        property.bUseInOut = 1;
        property.llInPoint = first * 1000 / kSeamFps;
        property.llOutPoint = (first + count) * 1000 / kSeamFps;
        property.iPlayTimeType = c.type;
        property.llPlayCount = c.plays;
        property.bHoldLastFrame = 1;
        showFile(seamClip(dir.path(), frames), property);
        ASSERT_TRUE(openedAndLoaded());
        std::vector<Seen> seen = playAndRead(1, first);
        ASSERT_EQ(seen.size(), 1u);
        const int passes = c.plays > 0 ? static_cast<int>(c.plays) : 4;
        for (int i = 0; i < passes * count + 5 && playStatus() != PS_PLAY_COMPLETE; ++i)
            seen.push_back(stepAndRead());
        std::string numbers;
        for (const Seen &s : seen)
            numbers += " " + std::to_string(s.number);
        // (which picture the play's first frame shows is the start's business, not the seams')
        if (c.plays > 0) {
            ASSERT_EQ(playStatus(), PS_PLAY_COMPLETE) << numbers;
            // The frame that completed the play may still show the last picture
            while (seen.size() > 1 && seen.back().number == seen[seen.size() - 2].number)
                seen.pop_back();
            // A read served late covers more than one frame: the frames count the pictures
            EXPECT_EQ(seen.back().frame - seen.front().frame + 1, passes * count - (seen.front().number - first))
                << numbers;
            EXPECT_EQ(seen.back().number, first + count - 1) << numbers;
        }
        EXPECT_EQ(seamFaults(seen, count, first), "") << numbers;
        removeFile();
    }
}

// The pass that completes a play by count stops its pictures before the pass the source read
// ahead: the frame at the limit still reaches the pass's last picture and not the next pass's
// first, in media time (from the file's start) whether the passes are the whole file or in and
// out points. (The boundaries come from the renderers, which count the passes' lengths only.)
TEST(SeamlessPasses, TheCompletingPassStopsBetweenItsLastPictureAndTheNextPassInMediaTime)
{
    constexpr int32_t period = 1000 / kSeamFps;
    constexpr int64_t pictures = 8, pass = pictures * period;
    struct Case
    {
        const char *name;
        int32_t useInOut;
        int64_t in;
    };
    for (const Case &c : {Case{"whole file", 0, 0}, Case{"in and out points", 1, 7 * period}}) {
        SCOPED_TRACE(c.name);
        PLAY_PROPERTY property{};
        property.llDuration = -1;
        property.bUseInOut = c.useInOut;
        property.llInPoint = c.in;
        property.llOutPoint = c.in + pass;
        property.iPlayTimeType = 2;
        property.llPlayCount = 3;
        CFilePasses passes;
        passes.setMediaDuration(c.useInOut ? 20 * period : pass);
        passes.setLoopBounds(property, -1);
        int64_t passMs = 0;
        // Two passes played on through their seams
        for (int64_t seam = 1; seam <= 2; ++seam) {
            ASSERT_TRUE(passes.crossSeam(seam * pass * 1000, c.in + pass, &passMs));
            EXPECT_EQ(passMs, pass);
            EXPECT_FALSE(passes.countPass(passMs, false, period));
        }
        // The media time of the third pass's last picture and of the fourth pass's first
        const int64_t last = passes.baseMs() + c.in + pass - period;
        const int64_t next = passes.baseMs() + pass + c.in;
        const int64_t limit = passes.limitMs(3 * pass * 1000, c.useInOut != 0, period);
        EXPECT_GT(limit + period, last);
        EXPECT_LT(limit + period, next);
        // Once the seam completed the play, its pictures keep to the same limit
        ASSERT_TRUE(passes.crossSeam(3 * pass * 1000, c.in + pass, &passMs));
        EXPECT_TRUE(passes.countPass(passMs, true, period));
        EXPECT_EQ(passes.endLimitMs(), limit);
    }
}

TEST_F(SeamlessLoop, APlayCountShowsEachPassOnceAndEndsAfterTheLast)
{
    constexpr int frames = 10;
    PLAY_PROPERTY property{};
    property.llDuration = -1;
    property.iPlayTimeType = 2;
    property.llPlayCount = 3;
    property.bHoldLastFrame = 1;
    showFile(seamClip(dir.path(), frames), property);
    ASSERT_TRUE(openedAndLoaded());
    std::vector<Seen> seen = playAndRead(1);
    ASSERT_EQ(seen.size(), 1u);
    // Until the play completed, then two frames more: the last picture is held. The play also
    // waits for its sound, which the real-time mixer plays: the frames run until it completed
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (playStatus() != PS_PLAY_COMPLETE && std::chrono::steady_clock::now() < deadline)
        seen.push_back(stepAndRead());
    ASSERT_EQ(playStatus(), PS_PLAY_COMPLETE);
    std::vector<Seen> after;
    for (int i = 0; i < 2; ++i)
        after.push_back(stepAndRead());
    std::string numbers;
    for (const Seen &s : seen)
        numbers += " " + std::to_string(s.number);
    // The frame that completed the play may still show the last picture
    while (seen.size() > 1 && seen.back().number == seen[seen.size() - 2].number)
        seen.pop_back();
    // A read served late covers more than one frame (a busy machine): the frames between two
    // reads count the seams they crossed, not only the places where the number fell
    int seams = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        seams += static_cast<int>((seen[i - 1].number + (seen[i].frame - seen[i - 1].frame)) / frames);
    EXPECT_EQ(seamFaults(seen, frames), "") << numbers;
    EXPECT_EQ(seams, 2) << "three passes: " << numbers;
    EXPECT_EQ(seen.back().number, frames - 1) << "the last picture of the third pass: " << numbers;
    for (const Seen &s : after)
        EXPECT_EQ(s.number, frames - 1) << "held after completion: " << numbers;
}

// The list's play is asked for from another thread, as a host does; the cases differ in how late
// that thread runs (a busy machine runs it late). The frames never run ahead of the entries'
// opens and decoders, which work in real time on their own threads.
TEST_F(SeamlessLoop, APlaylistShowsTheNextEntrysFirstPictureInTheFrameAfterTheLastPictureOfTheOneBefore)
{
    constexpr int frames = 10;
    constexpr int64_t entryMs = frames * 1000 / kSeamFps;
    const std::string clip = seamClip(dir.path(), frames);
    ASSERT_FALSE(clip.empty());
    struct Case
    {
        const char *name;
        int lateMs;
    };
    for (const Case &c :
         {Case{"the play's caller at once", 0}, Case{"the play's caller late to ask and to see the answer", 400}}) {
        SCOPED_TRACE(c.name);
        IZorvanePlaylist *list = nullptr;
        ASSERT_EQ(com->CreatePlayList(&list), S_OK);
        auto *playlist = static_cast<CPlaylist *>(list);
        for (int32_t key = 1; key <= 3; ++key) {
            PLAY_PROPERTY property{};
            property.llDuration = entryMs;
            property.iPlayTimeType = 1;
            property.llPlayCount = 1;
            int32_t value = key;
            IZorvaneFile *entry = nullptr;
            const std::u16string wide(clip.begin(), clip.end());
            EXPECT_EQ(callWithFrames([&] { return list->AddFile(wide.c_str(), &property, &value, &entry); }), S_OK);
        }
        ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect box = seamBox();
        item->SetMedia(list, &box, canvas, &box);
        const PLAY_PROPERTY whole{};
        item->SetPlayProperty(&whole);
        auto listState = [&] {
            int32_t value = -2;
            list->GetPlayStatus(&value);
            return value;
        };
        ASSERT_TRUE(framesUntil([&] { return listState() == PS_PAUSED; }));
        // The frames before the play show the paused list and move nothing; the frame that runs
        // the play is the last one run here, however late its caller sees the answer
        auto played = std::async(std::launch::async, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.lateMs));
            const HRESULT result = list->Play(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(c.lateMs));
            return result;
        });
        ASSERT_TRUE(framesUntil([&] { return listState() == PS_PLAYING; }));
        ASSERT_EQ(played.get(), S_OK);
        ASSERT_EQ(engineValue("framePeriod"), 1000 / kSeamFps);

        // Every frame: the entry on screen and the time of its picture, as one time on the list
        std::vector<int64_t> listTimes;
        std::string trace;
        for (int i = 0; i < 3 * frames + 5 && listState() == PS_PLAYING; ++i) {
            // The next entry opens and is cued on its own thread while the one before plays: no
            // frame is run before what the list has asked of its entries so far is done
            for (const CPlaylist::PlaylistEntry &entry : playlist->entries())
                if (entry.opened)
                    waitForItsFrame(entry.file);
            runFrames(1);
            const int32_t index = playlist->currentIndex();
            if (index < 0)
                break;
            const int64_t pts =
                playlist->entries()[static_cast<size_t>(index)].file->videoRender()->CurrentPicture().pts;
            listTimes.push_back(index * entryMs + pts);
            trace += " " + std::to_string(index) + ":" + std::to_string(pts);
            // The list's last picture: the list ends once the sound of its last entry has played
            // out too, which the real-time mixer decides, not the stepped frames
            if (index == 2 && pts >= entryMs - 1000 / kSeamFps)
                break;
        }
        // One picture per frame across both switches, from the list's first picture on
        ASSERT_GE(listTimes.size(), 2u) << trace;
        EXPECT_LT(listTimes.front(), 2 * 1000 / kSeamFps) << trace;
        std::string faults;
        for (size_t i = 1; i < listTimes.size(); ++i)
            if (listTimes[i] != listTimes[i - 1] + 1000 / kSeamFps)
                faults += " " + std::to_string(listTimes[i - 1]) + "->" + std::to_string(listTimes[i]);
        EXPECT_EQ(faults, "") << trace << "; frame period " << engineValue("framePeriod") << " ms, clock moved "
                              << hooks->ManualSleptMs() << " ms";
        EXPECT_GE(listTimes.back(), 2 * entryMs) << "the third entry was reached: " << trace;
        callWithFrames([&] { return com->RemoveRenderItem(item); });
        item->Release();
        item = nullptr;
        callWithFrames([&] { return list->Clear(); });
        callWithFrames([&] { return com->RemovePlayList(list); });
        list->Release();
    }
}

// A file placed in a program (as the canvas does with a dropped clip) plays its pictures in turn
// on the canvas and its output, whether the program's play comes before the file has opened and
// loaded or after.
TEST_F(SeamlessLoop, AFileOfAProgramShowsItsPicturesInTurn)
{
    constexpr int frames = 20;
    const std::string clip = seamClip(dir.path(), frames);
    ASSERT_FALSE(clip.empty());
    struct Case
    {
        const char *name;
        bool playOnceLoaded;
    };
    for (const Case &c : {Case{"play at once", false}, Case{"play once loaded", true}}) {
        SCOPED_TRACE(c.name);
        PLAY_PROPERTY property{};
        property.llDuration = -1;
        property.bLoop = 1;
        showFile(clip, property);
        IZorvaneProgram *program = nullptr;
        ASSERT_EQ(com->CreateProgram(&program), S_OK);
        EXPECT_EQ(program->AddRenderItem(item), S_OK);
        if (c.playOnceLoaded)
            ASSERT_TRUE(openedAndLoaded());
        EXPECT_EQ(program->Play(0), S_OK);
        // The program opens its file in a frame and starts its decoding in a later one
        ASSERT_TRUE(framesUntil([&] {
            int32_t loaded = 0;
            file->IsLoaded(&loaded);
            return loaded == 1;
        }));
        // The first picture shows at the open; the play moves on from it
        std::vector<Seen> seen;
        std::string trace;
        for (int i = 0; i < 200 && seen.size() < 12; ++i) {
            const Seen s = stepAndRead();
            trace += " " + std::to_string(s.number);
            if (s.number > 0 || !seen.empty())
                seen.push_back(s);
        }
        ASSERT_EQ(seen.size(), 12u) << "the picture never moved on from the first:" << trace
                                    << "; file state " << playStatus();
        EXPECT_EQ(seamFaults(seen, frames), "") << "one picture after the other:" << trace;

        EXPECT_EQ(callWithFrames([&] { return program->DeleteRenderItem(item); }), S_OK);
        removeFile();
        callWithFrames([&] { return com->RemoveProgram(program); });
        program->Release();
    }
}

// The audio renderer across a loop restart marker: the sound of the next pass follows the last
// sample of the one before, with nothing left out, doubled or inserted.
TEST(SeamlessSound, TheNextPassFollowsTheLastSampleOfThePassBefore)
{
    using namespace soundtestkit;
    CQueue queue;
    ASSERT_TRUE(queue.open("AudioRenderInput", CQueue::kUnlimited));
    CAudioRender render;
    render.SetQueue(&queue);
    render.Open(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_STEREO, 2, kRate);
    render.SetOutputFormat(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_STEREO, 2, kRate);
    ManualClock clock;
    render.SetFileClock(&clock);
    render.Play();
    // Three passes of 100 ms in frames of 20 ms
    for (int pass = 0; pass < 3; ++pass) {
        for (int64_t t = 0; t < 100; t += 20)
            queue.push(positionFrame(t, 20));
        auto *restart = new CMediaSample;
        restart->setFlush(true, false, 1);
        restart->setFlushPosition(100000);
        queue.push(restart);
    }
    std::vector<int16_t> left;
    std::vector<uint8_t> block(4 * 480);
    for (int i = 0; i < 30; ++i) {
        bool end = false;
        clock.now = static_cast<int64_t>(left.size()) * 1000 / kRate;
        const int32_t got = render.Fill(block.data(), static_cast<int32_t>(block.size()), &end);
        ASSERT_EQ(got, static_cast<int32_t>(block.size()));
        for (size_t s = 0; s < block.size(); s += 4)
            left.push_back(static_cast<int16_t>(block[s] | block[s + 1] << 8));
    }
    ASSERT_EQ(left.size(), 30u * 480u);
    // 4800 samples per pass, each pass numbered from 0 again
    std::string faults;
    for (size_t n = 0; n < left.size(); ++n)
        if (left[n] != leftValue(static_cast<int64_t>(n % 4800)) && faults.size() < 200)
            faults += " " + std::to_string(n) + ":" + std::to_string(left[n]);
    EXPECT_EQ(faults, "");
    EXPECT_EQ(render.NextPassBoundaryUs(0), 100000);
    EXPECT_EQ(render.NextPassBoundaryUs(100000), 200000);
    EXPECT_EQ(render.GetMaxEnd(), 100) << "the duration stays the first pass's length";
}
