#include "apps/sidekick/ffmpegcmdtranscoder.h"
#include "apps/sidekick/mediainforeader.h"
#include "sidekickfixture.h"

#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>

using namespace MediaCodec;

namespace {

// Collects a transcoder's reports from its worker thread.
struct Recorder : ITranscodeNotify
{
    std::mutex mutex;
    std::condition_variable cv;
    QList<qint64> progress;
    QList<QByteArray> messages;
    QList<quint32> finished;

    void onProgress(Transcoder *, qint64 ms) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress << ms;
    }
    void onFinished(Transcoder *, quint32 code) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished << code;
        cv.notify_all();
    }
    void onMessage(Transcoder *, const char *text, int count) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages << QByteArray(text, count);
        cv.notify_all();
    }
    bool waitFinished(int seconds = 120)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return !finished.isEmpty(); });
    }
    bool waitMessages(int count, int seconds = 60)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return messages.size() >= count; });
    }
};

struct ArgumentCase
{
    const char *name;
    int video;
    int width, height;
    float fps;
    int bitrate;
    int quality;
    bool noAudio;
    const char *expected;
};

} // namespace

// The argument text is byte for byte what the log shows.
TEST(SidekickTranscoderArguments, TextsForEveryChoice)
{
    const ArgumentCase cases[] = {
        {"copy ignores the rest", 0, 1920, 1080, 25.0f, 4000, 2, false,
         "-y -i \"/in/a b.mov\" -c:v copy -c:a aac -f mp4 \"/out/x.mp4\""},
        {"h264 full", 1, 1920, 1080, 25.0f, 0, 1, false,
         "-y -i \"/in/a b.mov\" -s 1920*1080 -r 25 -c:v h264 -pix_fmt yuv420p -crf 20 -c:a aac -f mp4 \"/out/x.mp4\""},
        {"half size and no rate", 2, 1920, 0, 0.0f, 0, 2, false,
         "-y -i \"/in/a b.mov\" -c:v hevc -pix_fmt yuv420p -crf 25 -c:a aac -f mp4 \"/out/x.mp4\""},
        {"fractional rate", 1, 640, 360, 29.97f, 0, 0, true,
         "-y -i \"/in/a b.mov\" -s 640*360 -r 29.97 -c:v h264 -pix_fmt yuv420p -crf 15 -an -f mp4 \"/out/x.mp4\""},
        {"vp9 crf adds zero bitrate", 3, 0, 0, 30.0f, 0, 0, false,
         "-y -i \"/in/a b.mov\" -r 30 -c:v vp9 -pix_fmt yuv420p -crf 15 -b:v 0 -c:a aac -f mp4 \"/out/x.mp4\""},
        {"vp9 bitrate", 3, 0, 0, 0.0f, 4000, 0, true,
         "-y -i \"/in/a b.mov\" -c:v vp9 -pix_fmt yuv420p -b:v 4000K -an -f mp4 \"/out/x.mp4\""},
    };
    for (const ArgumentCase &c : cases) {
        FFMpegCmdTranscoder t;
        t.setInput(QStringLiteral("/in/a b.mov"));
        t.setOutput(QStringLiteral("/out/x.mp4"));
        t.setVideoCodec(c.video);
        t.setSize(c.width, c.height);
        t.setFrameRate(c.fps);
        t.setBitrate(c.bitrate);
        t.setQuality(c.quality);
        t.setNoAudio(c.noAudio);
        EXPECT_EQ(t.buildArguments().toStdString(), c.expected) << c.name;
        // The child gets the same words, paths unquoted and whole
        const QStringList list = t.buildArgumentList();
        EXPECT_EQ(list.value(2), QStringLiteral("/in/a b.mov")) << c.name;
        EXPECT_EQ(list.last(), QStringLiteral("/out/x.mp4")) << c.name;
    }
}

TEST(SidekickTranscoderParser, TimesToMilliseconds)
{
    const struct { const char *text; bool ok; qint64 ms; } cases[] = {
        {"00:01:23.45", true, 83450}, {"-00:00:00.02", true, 20}, {"10:00:00.00", true, 36000000},
        {"N/A", false, 0}, {"1:2:3.4", false, 0},
    };
    for (const auto &c : cases) {
        qint64 ms = -1;
        EXPECT_EQ(FFMpegOutputParser::parseTime(c.text, &ms), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(ms, c.ms) << c.text;
    }
}

// A recorded ffmpeg log gives the same lines and fields however its chunks are cut.
TEST(SidekickTranscoderParser, RecordedLogInAnyChunks)
{
    QFile file(QStringLiteral(SIDEKICK_TEST_DATA "/ffmpeg-transcode.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();

    auto feed = [&](int chunk, QList<QByteArray> *lines) {
        FFMpegOutputParser parser;
        parser.logLine = [lines](const QByteArray &line) { *lines << line; };
        for (int at = 0; at < log.size(); at += chunk)
            parser.feed(log.constData() + at, qMin(chunk, log.size() - at));
        parser.feed("\n", 1);
        return parser.fields();
    };
    QList<QByteArray> whole;
    const auto fields = feed(log.size(), &whole);
    EXPECT_EQ(fields.value("size"), QByteArray("202kB"));
    EXPECT_EQ(fields.value("time"), QByteArray("00:00:10.00"));
    EXPECT_EQ(fields.value("frame"), QByteArray("300"));
    EXPECT_FALSE(fields.contains("Lsize"));
    // Banner, input, mapping and the final statistics reach the log; the progress lines do not
    EXPECT_TRUE(whole.first().startsWith("ffmpeg version"));
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const QByteArray &l) { return l.startsWith("Input #0"); }));
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const QByteArray &l) { return l.startsWith("[libx264 @"); }));
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const QByteArray &l) { return l.startsWith("video:"); }));
    EXPECT_FALSE(std::any_of(whole.begin(), whole.end(), [](const QByteArray &l) { return l.startsWith("frame="); }));
    for (const QByteArray &l : whole)
        EXPECT_FALSE(l.isEmpty() || l.contains('\r') || l.contains('\n'));

    for (int chunk : {1, 2, 7, 64, 333, 1023}) {
        QList<QByteArray> lines;
        EXPECT_EQ(feed(chunk, &lines), fields) << chunk;
        EXPECT_EQ(lines, whole) << chunk;
    }
}

TEST(SidekickTranscoderParser, LineEndsAndPendingTail)
{
    FFMpegOutputParser parser;
    QList<QByteArray> lines;
    parser.logLine = [&](const QByteArray &l) { lines << l; };
    const QByteArray text = "a\r\nb\rc\nInput #0\nOutput #0\nframe=  1 time=00:00:01.00\rframe=  2 time=00:00:0";
    parser.feed(text.constData(), text.size());
    EXPECT_EQ(lines, (QList<QByteArray>{"a", "b", "c", "Input #0", "Output #0"}));
    EXPECT_EQ(parser.stage(), 3);
    EXPECT_EQ(parser.fields().value("time"), QByteArray("00:00:01.00"));
    EXPECT_EQ(parser.pendingLine(), QByteArray("frame=  2 time=00:00:0"));
    parser.feed("2.50 Lsize= 3kB\r\n[mp4 @ 0x1] done\n", 34);
    EXPECT_EQ(parser.fields().value("time"), QByteArray("00:00:02.50"));
    EXPECT_EQ(parser.fields().value("size"), QByteArray("3kB"));
    EXPECT_EQ(parser.stage(), 4);
    EXPECT_EQ(lines.last(), QByteArray("[mp4 @ 0x1] done"));

    // A line without end is bounded: past the limit it is handled as a line
    FFMpegOutputParser bounded;
    int logged = 0;
    bounded.logLine = [&](const QByteArray &) { ++logged; };
    const QByteArray junk(FFMpegOutputParser::kMaxPendingLine + 10, 'x');
    bounded.feed(junk.constData(), junk.size());
    EXPECT_EQ(logged, 1);
    EXPECT_TRUE(bounded.pendingLine().isEmpty());
}

class SidekickTranscoderRun : public SidekickFixture
{
};

// A real transcode: log starts with the command, progress rises, the output has the asked size.
TEST_F(SidekickTranscoderRun, TranscodesAClipWithProgress)
{
    const QString in = makeClip(QStringLiteral("in clip.mp4"), 2, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    ASSERT_FALSE(in.isEmpty());
    Recorder rec;
    FFMpegCmdTranscoder t;
    t.setInput(in);
    t.setOutput(path(QStringLiteral("out clip.mp4")));
    t.setNotify(&rec);
    t.setVideoCodec(1);
    t.setSize(160, 120);
    t.setFrameRate(30.0f);
    t.start();
    t.start(); // a second start does nothing
    ASSERT_TRUE(rec.waitFinished());
    t.stop();
    std::lock_guard<std::mutex> lock(rec.mutex);
    EXPECT_EQ(rec.finished, QList<quint32>{0u});
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(rec.messages.first(), (QStringLiteral("ffmepg ") + t.buildArguments() + QLatin1Char('\n')).toUtf8());
    ASSERT_FALSE(rec.progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(rec.progress.begin(), rec.progress.end()));
    EXPECT_GE(rec.progress.last(), 1900);

    MediaInfoReader reader;
    const VideoInfo info = MediaInfoReader::read(reader, path(QStringLiteral("out clip.mp4")));
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
    EXPECT_EQ(info.codec, QStringLiteral("h264"));
    EXPECT_NEAR(info.frameRate, 30.0f, 0.01f);
}

TEST_F(SidekickTranscoderRun, FailuresCarryTheirCodes)
{
    // ffmpeg's own error for an input that is not media
    const QString bad = makeTextFile(QStringLiteral("bad.mp4"), "not a video");
    {
        Recorder rec;
        FFMpegCmdTranscoder t;
        t.setInput(bad);
        t.setOutput(path(QStringLiteral("bad-out.mp4")));
        t.setNotify(&rec);
        t.setVideoCodec(1);
        t.start();
        ASSERT_TRUE(rec.waitFinished());
        t.stop();
        EXPECT_NE(rec.finished.value(0), 0u);
        EXPECT_NE(rec.finished.value(0), kExitTerminated);
        EXPECT_NE(rec.finished.value(0), kExitNotStarted);
        EXPECT_GE(rec.messages.size(), 2); // the command and ffmpeg's complaint
    }
    // No such program
    {
        Recorder rec;
        FFMpegCmdTranscoder t;
        t.setProgram(path(QStringLiteral("no-such-ffmpeg")));
        t.setNotify(&rec);
        t.start();
        ASSERT_TRUE(rec.waitFinished());
        EXPECT_EQ(rec.finished.value(0), kExitNotStarted);
    }
    EXPECT_FALSE(ffmpegAvailable(path(QStringLiteral("no-such-ffmpeg"))));
    EXPECT_TRUE(ffmpegAvailable());
    const QString failing = makeFakeProgram(QStringLiteral("ffmpeg"), "exit 3\n");
    EXPECT_FALSE(ffmpegAvailable(failing + QStringLiteral("/ffmpeg")));
}

// Stop ends a long real run, and a silent child, with the terminated code.
TEST_F(SidekickTranscoderRun, StopTerminates)
{
    const QString in = makeClip(QStringLiteral("long.mp4"), 60, {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                                                 QStringLiteral("-preset"), QStringLiteral("ultrafast")},
                                false, QStringLiteral("640x360"));
    ASSERT_FALSE(in.isEmpty());
    {
        Recorder rec;
        FFMpegCmdTranscoder t;
        t.setInput(in);
        t.setOutput(path(QStringLiteral("long-out.mp4")));
        t.setNotify(&rec);
        t.setVideoCodec(2);
        t.start();
        ASSERT_TRUE(rec.waitMessages(3)); // the command and ffmpeg's first lines
        t.stop();
        ASSERT_EQ(rec.finished.size(), 1);
        EXPECT_EQ(rec.finished.first(), kExitTerminated);
    }
    {
        const QString silent = makeFakeProgram(QStringLiteral("ffmpeg"), "exec sleep 300\n");
        Recorder rec;
        FFMpegCmdTranscoder t;
        t.setProgram(silent + QStringLiteral("/ffmpeg"));
        t.setNotify(&rec);
        t.start();
        ASSERT_TRUE(rec.waitMessages(1));
        t.stop();
        ASSERT_EQ(rec.finished.size(), 1);
        EXPECT_EQ(rec.finished.first(), kExitTerminated);
    }
}
