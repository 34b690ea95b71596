#include "apps/sidekick/mediainforeader.h"
#include "sidekickfixture.h"

#include <QFileInfo>

class SidekickMediaInfo : public SidekickFixture
{
};

TEST_F(SidekickMediaInfo, ReadsCodecsSizesAndRates)
{
    const struct { const char *file; QStringList args; const char *codec; bool hasBitRate; } cases[] = {
        {"a.mp4", {"-c:v", "libx264"}, "h264", true},
        {"b.mp4", {"-c:v", "libx265", "-x265-params", "log-level=error"}, "h265", true},
        {"c.webm", {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus"}, "VP9", false},
    };
    for (const auto &c : cases) {
        const QString clip = makeClip(QString::fromLatin1(c.file), 2, c.args);
        ASSERT_FALSE(clip.isEmpty()) << c.file;
        MediaInfoReader reader;
        const VideoInfo info = MediaInfoReader::read(reader, clip);
        EXPECT_EQ(info.codec, QString::fromLatin1(c.codec)) << c.file;
        EXPECT_EQ(info.width, 320) << c.file;
        EXPECT_EQ(info.height, 240) << c.file;
        EXPECT_NEAR(info.frameRate, 25.0f, 0.01f) << c.file;
        EXPECT_NEAR(double(info.duration), 2000.0, 100.0) << c.file;
        EXPECT_EQ(info.fileSize, quint64(QFileInfo(clip).size())) << c.file;
        EXPECT_EQ(info.bitRate > 0, c.hasBitRate) << c.file;
    }
}

TEST_F(SidekickMediaInfo, AudioOnlyAndUnreadableFiles)
{
    const QString audio = makeAudioClip(QStringLiteral("tone.m4a"), 2);
    ASSERT_FALSE(audio.isEmpty());
    MediaInfoReader reader;
    ASSERT_TRUE(reader.open(audio));
    qint64 ms = 0;
    EXPECT_TRUE(reader.duration(&ms));
    EXPECT_NEAR(double(ms), 2000.0, 100.0);
    qint32 w = -1, h = -1;
    QString codec = QStringLiteral("unchanged");
    EXPECT_FALSE(reader.size(&w, &h));
    EXPECT_FALSE(reader.format(&codec));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(codec, QStringLiteral("unchanged"));

    // A second open drops the first file: a missing file leaves no values behind
    EXPECT_FALSE(reader.open(path(QStringLiteral("missing.mp4"))));
    EXPECT_FALSE(reader.duration(&ms));
    const VideoInfo none = MediaInfoReader::read(reader, makeTextFile(QStringLiteral("x.txt"), "hello"));
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.duration, 0);
    EXPECT_TRUE(none.codec.isEmpty());
    EXPECT_EQ(MediaCodec::MediaInfoWrap::open(path(QStringLiteral("missing.mp4"))), nullptr);
}
