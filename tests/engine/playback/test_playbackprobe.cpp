// GetFileInfo and SaveVideoSnapshot through the library's exports, on ffmpeg-made media.

#include "engine/core/cbstr.h"
#include "engine/playback/cfileinfo.h"
#include "engine/playback/cmediainfo.h"
#include "engine/core/ctextconv.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/cvideosnapshot.h"
#include "engine/playback/ffplayer.h"
#include "engine/playback/playbacktypes.h"
#include "playbackmedia.h"
#include "engine/core/reelbox.h"
#include "zvtestenv.h"

#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace {

// A probed record that frees its texts as the host does.
struct ProbeRecord
{
    FILE_INFO info{};
    ~ProbeRecord()
    {
        CBstr::free(info.fileName);
        CBstr::free(info.formatName);
        for (int i = 0; i < info.videoCount; ++i) {
            CBstr::free(info.video[i].codecName);
            CBstr::free(info.video[i].pixelFormatName);
            CBstr::free(info.video[i].reservedText);
        }
        for (int i = 0; i < info.audioCount; ++i) {
            CBstr::free(info.audio[i].codecName);
            CBstr::free(info.audio[i].sampleFormatName);
            CBstr::free(info.audio[i].reservedText);
            CBstr::free(info.audio[i].language);
        }
    }
    int probe(const std::string &path) { return GetFileInfo(CTextConv::toUtf16(path.c_str()).c_str(), &info); }
};

std::string probeText(BSTR text)
{
    return text ? CTextConv::toUtf8(text) : std::string("(null)");
}

bool probeSequence(const char *folder, FILE_INFO *info)
{
    info->fileName = CBstr::fromUtf8(folder);
    info->duration = 200;
    return true;
}

} // namespace

TEST(PlaybackProbe, VideoAndSoundStreamsOfAFile)
{
    ProbeRecord record;
    const std::string path = playbackmedia::h264Aac();
    ASSERT_EQ(record.probe(path), 1);
    const FILE_INFO &info = record.info;
    EXPECT_EQ(probeText(info.fileName), path);
    EXPECT_EQ(probeText(info.formatName), "QuickTime / MOV");
    EXPECT_NEAR(info.duration, 2000, 30);
    ASSERT_EQ(info.videoCount, 1);
    EXPECT_EQ(info.video[0].width, 160);
    EXPECT_EQ(info.video[0].height, 120);
    EXPECT_FLOAT_EQ(info.video[0].frameRate, 25.0f);
    EXPECT_FLOAT_EQ(info.video[0].sampleAspectRatio, 1.0f);
    EXPECT_EQ(probeText(info.video[0].pixelFormatName), "yuv420p");
    EXPECT_NE(probeText(info.video[0].codecName).find("H.264"), std::string::npos);
    EXPECT_EQ(info.video[0].reservedText, nullptr);
    EXPECT_EQ(info.video[0].streamIndex, 0);
    ASSERT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].channels, 2);
    EXPECT_EQ(info.audio[0].sampleRate, 48000);
    EXPECT_EQ(info.audio[0].bitsPerSample, 32);
    EXPECT_EQ(probeText(info.audio[0].sampleFormatName), "fltp");
    EXPECT_EQ(probeText(info.audio[0].codecName), "AAC (Advanced Audio Coding)");
    EXPECT_EQ(probeText(info.audio[0].language), "und");
    EXPECT_EQ(info.audio[0].streamIndex, 1);
}

TEST(PlaybackProbe, TracksCoverPicturesAndDataStreams)
{
    {
        ProbeRecord record;
        ASSERT_EQ(record.probe(playbackmedia::twoTracks("chi")), 1);
        ASSERT_EQ(record.info.audioCount, 2);
        EXPECT_EQ(probeText(record.info.audio[0].language), "eng");
        EXPECT_EQ(probeText(record.info.audio[1].language), "chi");
        EXPECT_EQ(record.info.audio[1].streamIndex, 2);
    }
    {
        // The cover picture is no video stream
        ProbeRecord record;
        ASSERT_EQ(record.probe(playbackmedia::mp3Cover()), 1);
        EXPECT_EQ(record.info.videoCount, 0);
        ASSERT_EQ(record.info.audioCount, 1);
        EXPECT_EQ(record.info.audio[0].sampleRate, 44100);
        EXPECT_EQ(record.info.audio[0].channels, 1);
    }
    {
        // A timecode data stream has no decoder and is not looked at
        ProbeRecord record;
        ASSERT_EQ(record.probe(playbackmedia::withDataStream()), 1);
        EXPECT_EQ(record.info.videoCount, 1);
        EXPECT_EQ(record.info.audioCount, 0);
    }
    {
        ProbeRecord record;
        ASSERT_EQ(record.probe(playbackmedia::hevc()), 1);
        ASSERT_EQ(record.info.videoCount, 1);
        EXPECT_NE(probeText(record.info.video[0].codecName).find("HEVC"), std::string::npos);
    }
}

TEST(PlaybackProbe, DurationFromMediaInfoWhenTheContainerHasNone)
{
    ProbeRecord record;
    ASSERT_EQ(record.probe(playbackmedia::noDuration()), 1);
    EXPECT_NEAR(record.info.duration, 2000, 50);
    // MediaInfo is asked for the video duration: a sound-only file of that kind has none
    ProbeRecord sound;
    ASSERT_EQ(sound.probe(playbackmedia::noDurationAudio()), 1);
    EXPECT_EQ(sound.info.duration, 0);
    EXPECT_EQ(sound.info.audioCount, 1);
}

TEST(PlaybackProbe, MediaInfoDurationTextConversion)
{
    EXPECT_EQ(CMediaInfo::parseDuration(L"2040"), 2040);
    EXPECT_EQ(CMediaInfo::parseDuration(L"  1500.000"), 1500);
    EXPECT_EQ(CMediaInfo::parseDuration(L""), 0);
    EXPECT_EQ(CMediaInfo::parseDuration(L"abc"), 0);
    EXPECT_EQ(CMediaInfo::parseDuration(L"99999999999999"), 2147483647);
    EXPECT_EQ(CMediaInfo::durationMs("/nonexistent/file.mkv"), 0);
}

TEST(PlaybackProbe, FoldersMissingPathsAndUnreadableFiles)
{
    const std::string folder = playbackmedia::pictureFolder();
    CFileInfo::setSequenceProbe(nullptr);
    {
        ProbeRecord record;
        // Without a picture-sequence source nothing can be said about a folder
        EXPECT_EQ(record.probe(folder), 0);
    }
    CFileInfo::setSequenceProbe(&probeSequence);
    {
        ProbeRecord record;
        EXPECT_EQ(record.probe(folder), 1);
        EXPECT_EQ(probeText(record.info.fileName), folder);
    }
    CFileInfo::setSequenceProbe(nullptr);
    ProbeRecord missing;
    EXPECT_EQ(missing.probe("/nonexistent/clip.mp4"), 0);
    EXPECT_EQ(GetFileInfo(nullptr, &missing.info), 0);

    QTemporaryDir dir;
    const QString junk = dir.path() + QStringLiteral("/junk.mp4");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x17'));
    file.close();
    ProbeRecord record;
    EXPECT_EQ(record.probe(junk.toStdString()), 0);
}

TEST(PlaybackProbe, AFifoOrADeviceAsMediaIsRefusedWithoutWaiting)
{
    // Opening a FIFO for reading waits for a writer: the probe must not open it at all
    QTemporaryDir dir;
    const std::string fifo = dir.path().toStdString() + "/clip.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        auto probed = std::async(std::launch::async, [path] {
            ProbeRecord record;
            return record.probe(path);
        });
        if (probed.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked open go before failing
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            ADD_FAILURE() << "the probe waits on " << path;
            probed.wait();
            ::close(writer);
            continue;
        }
        EXPECT_EQ(probed.get(), 0);
    }
}

class PlaybackSnapshot : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CVideoSnapshot::setProgram("");
        CVideoSnapshot::setTimeoutMs(0);
    }
    // A stand-in program that records its arguments, one a line.
    QString recorder(const QString &extra = QString())
    {
        const QString path = dir.path() + QStringLiteral("/ffmpeg");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"%1/args\"\npwd > \"%1/cwd\"\n%2\n")
                         .arg(dir.path(), extra)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QStringList recorded()
    {
        QFile file(dir.path() + QStringLiteral("/args"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

TEST_F(PlaybackSnapshot, SavesTheFrameAtTheTimeWithAndWithoutASize)
{
    // The real program on a loaded machine: allow it more than the production time-out
    CVideoSnapshot::setTimeoutMs(60000);
    const std::u16string video = CTextConv::toUtf16(playbackmedia::h264Aac().c_str());
    struct Case
    {
        int width;
        int height;
        int expectWidth;
        int expectHeight;
    };
    for (const Case &c : {Case{0, 0, 160, 120}, Case{80, 60, 80, 60}}) {
        const QString image = dir.path() + QStringLiteral("/shot %1.png").arg(c.width);
        const std::u16string wide = image.toStdU16String();
        ASSERT_EQ(SaveVideoSnapshot(video.c_str(), 1000, c.width, c.height, wide.c_str()), 1);
        ProbeRecord record;
        ASSERT_EQ(record.probe(image.toStdString()), 1);
        ASSERT_EQ(record.info.videoCount, 1);
        EXPECT_EQ(record.info.video[0].width, c.expectWidth);
        EXPECT_EQ(record.info.video[0].height, c.expectHeight);
    }
    // A video that cannot be read saves nothing
    const std::u16string missing = u"/nonexistent/clip.mp4";
    const std::u16string image = (dir.path() + QStringLiteral("/none.png")).toStdU16String();
    EXPECT_EQ(SaveVideoSnapshot(missing.c_str(), 0, 0, 0, image.c_str()), 0);
    EXPECT_EQ(SaveVideoSnapshot(nullptr, 0, 0, 0, image.c_str()), 0);
    EXPECT_EQ(SaveVideoSnapshot(missing.c_str(), 0, 0, 0, nullptr), 0);
}

// A phone clip turned a quarter by its display matrix: probed with its shown (portrait) size,
// and its thumbnail keeps that shape inside the box, bars at the sides
TEST_F(PlaybackSnapshot, APortraitClipIsProbedAndPicturedUpright)
{
    CVideoSnapshot::setTimeoutMs(60000);
    const QString clip = dir.path() + QStringLiteral("/phone.mp4");
    // Red on the left of the stored (landscape) picture, blue on the right
    ASSERT_TRUE(playbackmedia::runFfmpeg({"-f", "lavfi", "-i",
                                          "color=c=red:s=160x120:d=0.2,drawbox=x=80:y=0:w=80:h=120:c=blue:t=fill",
                                          "-c:v", "libx264", "-pix_fmt", "yuv420p", clip.toStdString()}));
    // The track's matrix turned a quarter clockwise, as phones write it
    const QString turned = zvtest::turnMp4QuarterClockwise(clip);
    ASSERT_TRUE(turned.isEmpty()) << qPrintable(turned);
    ProbeRecord record;
    ASSERT_EQ(record.probe(clip.toStdString()), 1);
    ASSERT_EQ(record.info.videoCount, 1);
    EXPECT_EQ(record.info.video[0].width, 120);
    EXPECT_EQ(record.info.video[0].height, 160);

    // Played: the source reports the shown size and its pictures come turned, the stored left
    // (red) on top
    {
        FFPlayer player;
        const std::u16string url = clip.toStdU16String();
        ASSERT_TRUE(player.Open(url.c_str()));
        int32_t format = 0, width = 0, height = 0;
        float aspect = 0.0f;
        ASSERT_TRUE(player.GetVideoFormat(&format, &width, &height, &aspect));
        EXPECT_EQ(width, 120);
        EXPECT_EQ(height, 160);
        player.EnableStream(true, false);
        CQueue *queue = player.GetVideoQueue();
        ASSERT_NE(queue, nullptr);
        player.Play();
        CMediaSample *sample = nullptr;
        while ((sample = queue->pop()) && !sample->frame() && !sample->isEndOfStream())
            delete sample;
        ASSERT_NE(sample, nullptr);
        const AVFrame *frame = sample->frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width, 120);
        EXPECT_EQ(frame->height, 160);
        // Luma of red (about 81) at the top, of blue (about 41) at the bottom
        EXPECT_NEAR(frame->data[0][10 * frame->linesize[0] + 60], 81, 12);
        EXPECT_NEAR(frame->data[0][150 * frame->linesize[0] + 60], 41, 12);
        delete sample;
        player.Close();
    }

    const QString image = dir.path() + QStringLiteral("/phone.png");
    const std::u16string video = clip.toStdU16String();
    const std::u16string wide = image.toStdU16String();
    ASSERT_EQ(SaveVideoSnapshot(video.c_str(), 0, 80, 60, wide.c_str()), 1);
    QImage shot(image);
    ASSERT_EQ(shot.size(), QSize(80, 60));
    // The picture stands 45 wide in the middle: bars at the sides; turned a quarter clockwise
    // the stored left (red) comes on top
    EXPECT_EQ(qGray(shot.pixel(3, 30)), 0);
    EXPECT_EQ(qGray(shot.pixel(76, 30)), 0);
    const QRgb top = shot.pixel(40, 10);
    const QRgb bottom = shot.pixel(40, 50);
    EXPECT_GT(qRed(top), 200);
    EXPECT_LT(qBlue(top), 60);
    EXPECT_GT(qBlue(bottom), 200);
    EXPECT_LT(qRed(bottom), 60);
}

// A VP9 clip with alpha is pictured by the decoder that keeps its alpha plane: the transparent
// half stays transparent in the thumbnail, and so do the bars
TEST_F(PlaybackSnapshot, AVp9ClipWithAlphaKeepsItsAlphaInTheThumbnail)
{
    CVideoSnapshot::setTimeoutMs(60000);
    const QString clip = dir.path() + QStringLiteral("/keyed.webm");
    // Transparent on the left, opaque red on the right
    ASSERT_TRUE(playbackmedia::runFfmpeg({"-f", "lavfi", "-i",
                                          "color=c=red:s=160x120:d=0.2,format=yuva420p,geq=lum='lum(X,Y)':cb='cb(X,Y)':"
                                          "cr='cr(X,Y)':a='if(lt(X,80),0,255)'",
                                          "-c:v", "libvpx-vp9", "-pix_fmt", "yuva420p", clip.toStdString()}));
    EXPECT_EQ(CVideoSnapshot::decoderFor(clip.toStdString()), "libvpx-vp9");
    EXPECT_EQ(CVideoSnapshot::decoderFor(playbackmedia::h264Aac()), "");
    EXPECT_EQ(CVideoSnapshot::decoderFor("/nonexistent/clip.webm"), "");
    struct Case
    {
        int width, height;
        int left, right, bar;
    };
    // Unsized: the picture itself; in a 160 x 60 box: 80 wide in the middle, bars at the sides
    for (const Case &c : {Case{0, 0, 20, 140, -1}, Case{160, 60, 60, 100, 10}}) {
        SCOPED_TRACE(c.width);
        const QString image = dir.path() + QStringLiteral("/keyed %1.png").arg(c.width);
        const std::u16string video = clip.toStdU16String();
        const std::u16string wide = image.toStdU16String();
        ASSERT_EQ(SaveVideoSnapshot(video.c_str(), 0, c.width, c.height, wide.c_str()), 1);
        QImage shot(image);
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.hasAlphaChannel());
        const int y = shot.height() / 2;
        EXPECT_EQ(qAlpha(shot.pixel(c.left, y)), 0);
        EXPECT_EQ(qAlpha(shot.pixel(c.right, y)), 255);
        EXPECT_GT(qRed(shot.pixel(c.right, y)), 200);
        if (c.bar >= 0) {
            EXPECT_EQ(qAlpha(shot.pixel(c.bar, y)), 0);
        }
    }
}

TEST_F(PlaybackSnapshot, ArgumentsAreAListWithSixDecimalSeconds)
{
    CVideoSnapshot::setProgram(recorder().toStdString());
    const std::u16string video = u"/media/clip with \"quotes\" $(x).mp4";
    const std::u16string image = u"/tmp/out; rm -rf x.png";
    ASSERT_EQ(SaveVideoSnapshot(video.c_str(), 12345, 0, 0, image.c_str()), 1);
    EXPECT_EQ(recorded(), (QStringList{"-y", "-ss", "12.345000", "-i", "/media/clip with \"quotes\" $(x).mp4", "-frames",
                                       "1", "-f", "image2", "/tmp/out; rm -rf x.png"}));
    QFile cwd(dir.path() + QStringLiteral("/cwd"));
    ASSERT_TRUE(cwd.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(cwd.readAll()).trimmed(), QFileInfo(dir.path()).canonicalFilePath());

    ASSERT_EQ(SaveVideoSnapshot(video.c_str(), 12345, 320, 180, image.c_str()), 1);
    const QStringList args = recorded();
    ASSERT_EQ(args.size(), 12);
    EXPECT_EQ(args[9], "-vf");
    EXPECT_EQ(args[10], "scale=320:180:force_original_aspect_ratio=decrease,pad=320:180:-1:-1");
    // A size with a zero side is no size
    ASSERT_EQ(SaveVideoSnapshot(video.c_str(), 500, 320, 0, image.c_str()), 1);
    EXPECT_EQ(recorded().size(), 10);
    EXPECT_EQ(recorded()[2], "0.500000");
}

TEST_F(PlaybackSnapshot, FailingMissingAndHangingProgramsAnswerZero)
{
    const std::u16string video = u"/media/clip.mp4";
    const std::u16string image = u"/tmp/out.png";
    CVideoSnapshot::setProgram(recorder(QStringLiteral("exit 3")).toStdString());
    EXPECT_EQ(SaveVideoSnapshot(video.c_str(), 0, 0, 0, image.c_str()), 0);
    CVideoSnapshot::setProgram((dir.path() + QStringLiteral("/missing/ffmpeg")).toStdString());
    EXPECT_EQ(SaveVideoSnapshot(video.c_str(), 0, 0, 0, image.c_str()), 0);
    // A program that would never end is stopped at the limit, reaped, and the snapshot fails
    const QString pid = dir.path() + QStringLiteral("/pid");
    CVideoSnapshot::setProgram(recorder(QStringLiteral("echo $$ > \"%1\"\nexec sleep infinity").arg(pid)).toStdString());
    CVideoSnapshot::setTimeoutMs(200);
    EXPECT_EQ(SaveVideoSnapshot(video.c_str(), 0, 0, 0, image.c_str()), 0);
    QFile noted(pid);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    const int id = noted.readAll().trimmed().toInt();
    ASSERT_GT(id, 0);
    errno = 0;
    EXPECT_EQ(kill(id, 0), -1) << "the program is gone, not even a zombie";
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(PlaybackSnapshot, CancellingEndsTheRunningProgramsAtOnceAndLeavesNoChild)
{
    // A real ffmpeg that would run for good; each notes its process id first
    const QString pids = dir.path() + QStringLiteral("/pids");
    CVideoSnapshot::setProgram(
        recorder(QStringLiteral("echo $$ >> \"%1\"\nexec /usr/bin/ffmpeg -v quiet -re -f lavfi -i testsrc2 -f null -").arg(pids))
            .toStdString());
    CVideoSnapshot::setTimeoutMs(600000);
    const std::u16string video = u"/media/clip.mp4";
    const std::u16string image = (dir.path() + QStringLiteral("/out.jpg")).toStdU16String();
    constexpr int count = 4;
    std::vector<std::future<int>> calls;
    for (int i = 0; i < count; ++i)
        calls.push_back(std::async(std::launch::async, [&] { return SaveVideoSnapshot(video.c_str(), 0, 0, 0, image.c_str()); }));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto startedIds = [&] {
        QFile file(pids);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    while ((CVideoSnapshot::runningCount() < count || startedIds().size() < count)
           && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_EQ(CVideoSnapshot::runningCount(), count);
    const QStringList ids = startedIds();
    ASSERT_EQ(ids.size(), count);

    // The programs run for good: each call returns only because the cancel ended its program
    CancelVideoSnapshots();
    for (auto &call : calls)
        EXPECT_EQ(call.get(), 0) << "a cancelled snapshot fails";
    EXPECT_EQ(CVideoSnapshot::runningCount(), 0);
    // Every program was killed and reaped: not even a zombie answers its id
    for (const QString &id : ids) {
        errno = 0;
        EXPECT_EQ(kill(id.toInt(), 0), -1) << id.toStdString();
        EXPECT_EQ(errno, ESRCH) << id.toStdString();
    }

    // Later snapshots run as before
    CVideoSnapshot::setProgram(recorder().toStdString());
    EXPECT_EQ(SaveVideoSnapshot(video.c_str(), 0, 0, 0, image.c_str()), 1);
}
