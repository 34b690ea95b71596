// The background-audio player on the engine's stand-alone player: loading, transport, the end of
// a file found by the position ticks on a steered clock, failures, volume and mute as heard on
// SDL's disk driver, and the logs of a player without an engine.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include "audiotestkit.h"
#include "engine/playback/ibaseplayer.h"
#include "model/audio/zaudioplayer.h"
#include "zvtestenv.h"

using namespace audiotest;

namespace {

class AudioPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir soundDir;
        s_disk = soundDir.filePath(QStringLiteral("player.raw"));
        useDiskAudio(s_disk);
        ASSERT_FALSE(media().tone2Mp3.isEmpty());
    }
    void SetUp() override
    {
        player.setClock([this] { return now; });
    }
    void load(const QString &path) { player.setMedia(QUrl::fromLocalFile(path)); }
    // Waits for the next position tick.
    bool tick()
    {
        QSignalSpy ticks(&player, &ZAudioPlayer::positionChanged);
        QSignalSpy status(&player, &ZAudioPlayer::mediaStatusChanged);
        return zvtest::waitUntil([&] { return ticks.count() > 0 || status.count() > 0; }, 20000);
    }

    static inline QString s_disk;
    qint64 now = 1000;
    ZAudioPlayer player;
};

} // namespace

TEST_F(AudioPlayerTest, LoadsPlaysAndEndsByTheTicksOfItsClock)
{
    QSignalSpy mediaSpy(&player, &ZAudioPlayer::currentMediaChanged);
    QSignalSpy durations(&player, &ZAudioPlayer::durationChanged);
    QSignalSpy statuses(&player, &ZAudioPlayer::mediaStatusChanged);
    load(media().tone2Mp3);
    EXPECT_EQ(mediaSpy.count(), 1);
    EXPECT_EQ(player.mediaStatus(), ZAudioPlayer::LoadedMedia);
    EXPECT_EQ(statuses.count(), 0) << "the status is announced by play";
    EXPECT_TRUE(player.isSeekable());
    const qint64 length = player.metaData(QStringLiteral("Duration")).toLongLong();
    EXPECT_NEAR(double(length), 2000.0, 60.0);
    ASSERT_EQ(durations.count(), 1);
    EXPECT_EQ(player.metaData(QStringLiteral("Title")).toString(), QStringLiteral("tone2"));
    EXPECT_FALSE(player.metaData(QStringLiteral("Artist")).isValid());
    EXPECT_EQ(player.state(), ZAudioPlayer::UnknownState);

    player.play();
    EXPECT_EQ(player.state(), ZAudioPlayer::PlayingState);
    ASSERT_EQ(statuses.count(), 1);
    EXPECT_EQ(statuses.at(0).at(0).value<ZAudioPlayer::MediaStatus>(), ZAudioPlayer::LoadedMedia);

    // A busy main thread: one tick late by 700 ms still moves by the clock, not by 200 ms
    now += 700;
    ASSERT_TRUE(tick());
    EXPECT_EQ(player.position(), 700);
    now += 200;
    ASSERT_TRUE(tick());
    EXPECT_EQ(player.position(), 900);
    // Past the end in one step: the next tick ends the file at its duration
    now += 5000;
    ASSERT_TRUE(tick());
    ASSERT_TRUE(tick());
    EXPECT_EQ(player.mediaStatus(), ZAudioPlayer::EndOfMedia);
    EXPECT_EQ(player.state(), ZAudioPlayer::UnknownState);
    EXPECT_EQ(player.position(), length);
    EXPECT_EQ(statuses.last().at(0).value<ZAudioPlayer::MediaStatus>(), ZAudioPlayer::EndOfMedia);

    // Stopped after the end the position stays at the duration; play starts again from 0
    player.stop();
    EXPECT_EQ(player.state(), ZAudioPlayer::StoppedState);
    EXPECT_EQ(player.position(), length);
    player.play();
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.state(), ZAudioPlayer::PlayingState);
}

TEST_F(AudioPlayerTest, AShortFileEndsWithinOneTickOfItsDuration)
{
    load(media().shortMp3);
    ASSERT_EQ(player.mediaStatus(), ZAudioPlayer::LoadedMedia);
    const qint64 length = player.duration();
    ASSERT_GT(length, 250);
    player.play();
    now += length - 199;
    ASSERT_TRUE(tick());
    EXPECT_EQ(player.mediaStatus(), ZAudioPlayer::LoadedMedia);
    EXPECT_EQ(player.position(), length - 199);
    ASSERT_TRUE(tick());
    EXPECT_EQ(player.mediaStatus(), ZAudioPlayer::EndOfMedia) << "199 ms before the end is within one tick";
    EXPECT_EQ(player.position(), length);
}

TEST_F(AudioPlayerTest, SameFileRewindsNewFileReplacesTheEnginePlayer)
{
    load(media().tone2Mp3);
    IBasePlayer *first = player.enginePlayer();
    ASSERT_NE(first, nullptr);
    player.setPosition(1500);
    EXPECT_EQ(player.position(), 1500);
    QSignalSpy durations(&player, &ZAudioPlayer::durationChanged);
    load(media().tone2Mp3);
    EXPECT_EQ(player.enginePlayer(), first) << "the same file only rewinds";
    EXPECT_EQ(player.position(), 0);
    ASSERT_EQ(durations.count(), 2) << "announced as 0, then with its value";
    EXPECT_EQ(durations.at(0).at(0).toLongLong(), 0);
    load(media().tone2Wav);
    EXPECT_EQ(player.metaData(QStringLiteral("Title")).toString(), QStringLiteral("tone2"));
    EXPECT_EQ(player.mediaStatus(), ZAudioPlayer::LoadedMedia);
}

TEST_F(AudioPlayerTest, SeekAndStopRules)
{
    load(media().tone2Mp3);
    QSignalSpy positions(&player, &ZAudioPlayer::positionChanged);
    QSignalSpy states(&player, &ZAudioPlayer::stateChanged);
    player.play();
    player.stop();
    EXPECT_EQ(player.state(), ZAudioPlayer::StoppedState);
    states.clear();
    positions.clear();
    player.setPosition(0);
    EXPECT_EQ(positions.count(), 0) << "the current position emits nothing";
    player.setPosition(800);
    EXPECT_EQ(positions.count(), 1);
    EXPECT_EQ(player.state(), ZAudioPlayer::PausedState);
    EXPECT_EQ(states.count(), 0) << "stopped turns paused without a signal";
}

TEST_F(AudioPlayerTest, BrokenAndInvalidMediaFailWithResourceError)
{
    struct Case
    {
        const char *what;
        QUrl url;
    };
    const Case cases[] = {{"broken file", QUrl::fromLocalFile(media().brokenMp3)},
                          {"absent file", QUrl::fromLocalFile(media().folder + QStringLiteral("/none.mp3"))},
                          {"empty url", QUrl()}};
    for (const Case &c : cases) {
        ZAudioPlayer failing;
        QSignalSpy errors(&failing, &ZAudioPlayer::error);
        QSignalSpy states(&failing, &ZAudioPlayer::stateChanged);
        QSignalSpy statuses(&failing, &ZAudioPlayer::mediaStatusChanged);
        failing.setMedia(c.url);
        EXPECT_EQ(failing.mediaStatus(), ZAudioPlayer::InvalidMedia) << c.what;
        EXPECT_FALSE(failing.isSeekable()) << c.what;
        ASSERT_EQ(errors.count(), 1) << c.what;
        EXPECT_EQ(errors.at(0).at(0).value<ZAudioPlayer::Error>(), ZAudioPlayer::ResourceError);
        failing.play();
        ASSERT_EQ(states.count(), 2) << c.what << ": playing, then stopped";
        EXPECT_EQ(states.at(0).at(0).value<ZAudioPlayer::State>(), ZAudioPlayer::PlayingState);
        EXPECT_EQ(states.at(1).at(0).value<ZAudioPlayer::State>(), ZAudioPlayer::StoppedState);
        EXPECT_EQ(errors.count(), 2) << c.what;
        ASSERT_EQ(statuses.count(), 1) << c.what;
        EXPECT_EQ(statuses.at(0).at(0).value<ZAudioPlayer::MediaStatus>(), ZAudioPlayer::InvalidMedia);
        EXPECT_TRUE(failing.errorString().isEmpty());
    }
}

TEST_F(AudioPlayerTest, DiskSamplesFollowPlayPauseVolumeAndMute)
{
    load(media().tone6Wav);
    // Paused after the open: silence
    ASSERT_TRUE(zvtest::waitUntil([] { return fileSize(s_disk) > 16384; }, 20000));
    EXPECT_EQ(peak(samplesFrom(s_disk, 0)), 0);
    player.play();
    qint64 mark = fileSize(s_disk);
    ASSERT_TRUE(zvtest::waitUntil([&] { return peak(samplesFrom(s_disk, mark)) > 1000; }, 20000))
        << "playing gives sound";

    // Muted: the engine gets 0 and setVolume while muted keeps it silent
    player.setMuted(true);
    player.setVolume(40);
    EXPECT_TRUE(player.isMuted());
    EXPECT_EQ(player.volume(), 40);
    // Samples already queued before the mute drain first; then only silence
    mark = fileSize(s_disk) + 32768;
    ASSERT_TRUE(zvtest::waitUntil([&] { return fileSize(s_disk) > mark + 16384; }, 20000));
    EXPECT_EQ(peak(samplesFrom(s_disk, mark)), 0) << "muted is silent whatever the volume";

    player.setMuted(false);
    mark = fileSize(s_disk);
    ASSERT_TRUE(zvtest::waitUntil([&] { return peak(samplesFrom(s_disk, mark)) > 1000; }, 20000));
    player.pause();
    EXPECT_EQ(player.state(), ZAudioPlayer::PausedState);
    mark = fileSize(s_disk) + 32768;
    ASSERT_TRUE(zvtest::waitUntil([&] { return fileSize(s_disk) > mark + 16384; }, 20000));
    EXPECT_EQ(peak(samplesFrom(s_disk, mark)), 0) << "paused is silent";
}

namespace {
QStringList g_logged;
void collectLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_logged << text;
}
} // namespace

TEST(AudioPlayerWithoutEngine, EveryOperationLogsAndChangesNothing)
{
    ZAudioPlayer::setEngineFactory([]() -> IBasePlayer * { return nullptr; });
    ZAudioPlayer player;
    g_logged.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectLog);
    player.setMedia(QUrl::fromLocalFile(audiotest::media().tone2Mp3));
    player.play();
    player.pause();
    player.stop();
    player.setPosition(100);
    player.setVolume(30);
    player.setMuted(true);
    qInstallMessageHandler(previous);
    ZAudioPlayer::setEngineFactory({});
    for (const char *name : {"setMedia", "play", "pause", "stop", "setPosition", "setVolume", "setMuted"})
        EXPECT_TRUE(g_logged.contains(QStringLiteral("ZAudioPlayer::%1 -> palyer is null!").arg(QLatin1String(name))))
            << name << " in " << g_logged.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(player.mediaStatus(), ZAudioPlayer::InvalidMedia);
    EXPECT_EQ(player.position(), 0);
}

TEST(AudioPlayerProbe, NamesAndLengths)
{
    qint64 duration = 0;
    QString name;
    EXPECT_TRUE(ZAudioPlayer::probeFile(audiotest::media().tone2Mp4, duration, name));
    EXPECT_EQ(name, QStringLiteral("tone2"));
    EXPECT_NEAR(double(duration), 2000.0, 60.0);
    EXPECT_FALSE(ZAudioPlayer::probeFile(audiotest::media().brokenMp3, duration, name));
    EXPECT_EQ(duration, -1);
    EXPECT_EQ(name, QStringLiteral("broken"));
    EXPECT_FALSE(ZAudioPlayer::probeFile(audiotest::media().folder + QStringLiteral("/none.wav"), duration, name));
    EXPECT_EQ(duration, -1);
}
