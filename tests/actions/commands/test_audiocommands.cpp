// Background audio commands over the play-list manager, rebuilt from their packs as peers do.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "actions/commands/cmdaddaudioitem.h"
#include "actions/commands/cmdaudioglobalmuteset.h"
#include "actions/commands/cmdaudioglobalvolumeset.h"
#include "actions/commands/cmdaudioitembaseset.h"
#include "actions/commands/cmdaudioitemplaypause.h"
#include "actions/commands/cmdaudioitemseek.h"
#include "actions/commands/cmdaudioitemselect.h"
#include "actions/commands/cmdaudioitemstop.h"
#include "actions/commands/cmdaudioresetplayedstate.h"
#include "actions/commands/cmdremoveaudioitem.h"
#include "commandfixture.h"
#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "zvtestenv.h"

#include <cmath>

using namespace commandtest;
using namespace CmdImpl::AudioPlay;

namespace audiocmdtest {

class AudioCommandTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        manager->stop();
        manager->setGlobalVolume(100);
        manager->setGlobalMute(false);
    }
    void TearDown() override
    {
        manager->stop();
        manager->setGlobalVolume(100);
        CommandTest::TearDown();
    }
    // A copy of one 2-s tone made by ffmpeg under the name (the suffix only names the file).
    QString file(const QString &name, bool create = true) const
    {
        const QString path = dir.filePath(name);
        if (create) {
            static QTemporaryDir media;
            static const QString tone = zvtest::makeToneClip(media.path(), QStringLiteral("tone.mp3"), 2.0);
            EXPECT_FALSE(tone.isEmpty());
            EXPECT_TRUE(QFile::copy(tone, path));
        }
        return path;
    }
    // Five entries g0..g4 from supported files.
    void fillList()
    {
        QStringList paths;
        for (int i = 0; i < 5; ++i) {
            guids << QStringLiteral("{g%1}").arg(i);
            paths << file(QStringLiteral("song%1.mp3").arg(i));
        }
        run(new AddAudioItem(guids, paths));
        ASSERT_EQ(manager->playList().size(), 5);
    }
    // Runs the command, then its pack rebuilt as a peer would.
    static void run(ZCMD::ZCommandBase *command)
    {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(command));
    }
    static void runRebuilt(ZCMD::ZCommandBase *command)
    {
        const ZCMD::ZCommandPtr sent(command);
        const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(sent->type(), sent->pack().clone());
        ASSERT_TRUE(rebuilt);
        ZCMD::ZCommandManager::instance()->executeReceived(rebuilt, {QStringLiteral("master"), 2, true});
    }
    QStringList listGuids() const
    {
        QStringList list;
        for (const AudioPlayItem__ &item : manager->playList())
            list << item.guid;
        return list;
    }

    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    QTemporaryDir dir;
    QStringList guids;
};

} // namespace audiocmdtest

using namespace audiocmdtest;

TEST_F(AudioCommandTest, AddKeepsSupportedFilesAndWalksToTheShorterList)
{
    const QStringList paths{file("a.mp3"), file("b.wav"), file("notes.txt"), file("loud.MP3"), file("gone.flac", false),
                            file("extra.mp3")};
    runRebuilt(new AddAudioItem({"{a}", "{b}", "{t}", "{u}", "{gone}"}, paths));
    const QList<AudioPlayItem__> list = manager->playList();
    ASSERT_EQ(listGuids(), (QStringList{"{a}", "{b}", "{gone}"}));
    EXPECT_EQ(list.at(0).name, QStringLiteral("a"));
    EXPECT_EQ(list.at(0).volume, 100);
    EXPECT_EQ(list.at(0).mode, 1);
    EXPECT_EQ(list.at(0).shortCut, QChar(0));
    EXPECT_FALSE(list.at(0).missing);
    EXPECT_NEAR(double(list.at(0).duration), 2000.0, 60.0) << "the duration comes from the probe";
    EXPECT_TRUE(list.at(2).missing);
    EXPECT_EQ(list.at(2).duration, -1);

    QSignalSpy changed(manager, &ZAudioPlayManager::playListChanged);
    run(new AddAudioItem({}, {}));
    run(new RemoveAudioItem(QStringList{}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(manager->playList().size(), 3);
}

TEST_F(AudioCommandTest, RemoveHandsPositionsInListOrder)
{
    fillList();
    run(new AudioItemSelect("{g4}"));
    ASSERT_EQ(manager->playingIndex(), 4);
    QSignalSpy playing(manager, &ZAudioPlayManager::playingChanged);
    runRebuilt(new RemoveAudioItem({"{g3}", "{unknown}", "{g1}"}));
    EXPECT_EQ(listGuids(), (QStringList{"{g0}", "{g2}", "{g4}"}));
    EXPECT_EQ(manager->playingIndex(), 2) << "the playing entry is found again by GUID";
    ASSERT_EQ(playing.count(), 1);

    // Removing the playing entry stops and unloads the player
    run(new AudioItemPlayPause("{g4}", true));
    run(new RemoveAudioItem(QStringLiteral("{g4}")));
    EXPECT_EQ(manager->playingIndex(), -1);
    EXPECT_EQ(manager->currentIndex(), -1);
    EXPECT_FALSE(manager->isSeekable()) << "the player is unloaded";
    EXPECT_EQ(manager->playState(), ZAudioPlayer::UnknownState);
}

TEST_F(AudioCommandTest, PlayStartsTheCurrentEntryNotTheNamedOne)
{
    fillList();
    run(new AudioItemPlayPause("{nope}", true));
    EXPECT_EQ(manager->playState(), ZAudioPlayer::UnknownState) << "an unknown GUID does nothing";
    runRebuilt(new AudioItemPlayPause("{g3}", true));
    EXPECT_EQ(manager->currentIndex(), 0) << "the first entry when none was current";
    EXPECT_EQ(manager->player()->metaData("Title").toString(), QStringLiteral("song0"));
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
    EXPECT_TRUE(manager->playList().at(0).played);
    runRebuilt(new AudioItemPlayPause("{g2}", false));
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PausedState);
}

TEST_F(AudioCommandTest, StopLoadsANamedEntryThatIsNotPlaying)
{
    fillList();
    run(new AudioItemPlayPause("{g0}", true));
    runRebuilt(new AudioItemStop(ZCMD::ZCommandAction::nullGuid()));
    EXPECT_EQ(manager->playingIndex(), 0);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::StoppedState);
    run(new AudioItemPlayPause("{g0}", true));
    runRebuilt(new AudioItemStop("{g2}"));
    EXPECT_EQ(manager->playingIndex(), 2);
    EXPECT_EQ(manager->player()->metaData("Title").toString(), QStringLiteral("song2"));
    EXPECT_NE(manager->playState(), ZAudioPlayer::PlayingState) << "the named entry is loaded, not started";
}

TEST_F(AudioCommandTest, SeekLoadsTheEntryThenSeeks)
{
    fillList();
    run(new AudioItemSelect("{g1}"));
    runRebuilt(new AudioItemSeek("{g3}", 250));
    EXPECT_EQ(manager->playingIndex(), 3);
    const qint64 length = manager->duration();
    ASSERT_GT(length, 1900);
    EXPECT_EQ(manager->player()->position(), qint64(std::round(length * 0.25)));
    EXPECT_EQ(manager->progress(), 250);
    run(new AudioItemSeek("{g3}", 5000));
    EXPECT_EQ(manager->player()->position(), length) << "progress is clamped to 1000";
    run(new AudioItemSeek("{nope}", 0));
    EXPECT_EQ(manager->player()->position(), length);
}

TEST_F(AudioCommandTest, BaseSetAppliesTheSelectedFields)
{
    fillList();
    const AudioPlayItem__ before = manager->playList().at(1);
    AudioPlayItem__ item;
    item.guid = QStringLiteral("{new}");
    item.name = QStringLiteral("Renamed");
    item.path = file("other.wav");
    item.duration = 1234;
    item.volume = 40;
    item.mode = 3;
    item.shortCut = QLatin1Char('K');

    runRebuilt(new AudioItemBaseSet("{g1}", 0xFFFFFF7, item));
    AudioPlayItem__ after = manager->playList().at(1);
    EXPECT_EQ(after.volume, 40);
    EXPECT_EQ(after.mode, 3);
    EXPECT_EQ(after.shortCut, QLatin1Char('K'));
    EXPECT_EQ(after.path, before.path);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.duration, before.duration);
    EXPECT_EQ(after.guid, QStringLiteral("{g1}"));

    runRebuilt(new AudioItemBaseSet("{g1}", AudioItemBaseSet::Whole, item));
    after = manager->playList().at(1);
    EXPECT_EQ(after.guid, QStringLiteral("{new}"));
    EXPECT_EQ(after.path, item.path);
    EXPECT_EQ(after.name, QStringLiteral("other")) << "a new path reads the name from the file";

    // Parallel lists walked to the shorter one; unknown GUIDs skipped
    AudioPlayItem__ quiet;
    quiet.volume = 5;
    quiet.mode = 0;
    runRebuilt(new AudioItemBaseSet({"{g0}", "{nope}", "{g2}", "{g4}"}, AudioItemBaseSet::Volume | AudioItemBaseSet::Mode,
                                    {quiet, quiet, quiet}));
    const QList<AudioPlayItem__> list = manager->playList();
    EXPECT_EQ(list.at(0).volume, 5);
    EXPECT_EQ(list.at(0).mode, 0);
    EXPECT_EQ(list.at(2).volume, 5);
    EXPECT_EQ(list.at(4).volume, 100) << "no item for the fourth GUID";
}

TEST_F(AudioCommandTest, PlayingEntryFollowsItsChanges)
{
    fillList();
    run(new AudioItemPlayPause("{g0}", true));
    AudioPlayItem__ item = manager->playList().at(0);
    item.volume = 50;
    run(new AudioItemBaseSet("{g0}", AudioItemBaseSet::Volume, item));
    EXPECT_EQ(manager->player()->volume(), 50);
    run(new AudioGlobalVolumeSet(60));
    EXPECT_EQ(manager->player()->volume(), 30);
    run(new AudioItemPlayPause("{g0}", false));
    item.path = file("next.mp3");
    run(new AudioItemBaseSet("{g0}", AudioItemBaseSet::Path, item));
    EXPECT_EQ(manager->player()->metaData("Title").toString(), QStringLiteral("next"));
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PlayingState) << "a new path plays even after a pause";
}

TEST_F(AudioCommandTest, GlobalVolumeZeroMutesAndAboveUnmutes)
{
    QSignalSpy mute(manager, &ZAudioPlayManager::globalMuteChanged);
    runRebuilt(new AudioGlobalVolumeSet(0));
    EXPECT_TRUE(manager->isGlobalMuted());
    runRebuilt(new AudioGlobalVolumeSet(40));
    EXPECT_FALSE(manager->isGlobalMuted());
    EXPECT_EQ(manager->globalVolume(), 40);
    runRebuilt(new AudioGlobalVolumeSet(250));
    EXPECT_EQ(manager->globalVolume(), 100);
    EXPECT_EQ(mute.count(), 2);
    runRebuilt(new AudioGlobalMuteSet(true));
    EXPECT_TRUE(manager->isGlobalMuted());
    EXPECT_TRUE(manager->player()->isMuted());
}

TEST_F(AudioCommandTest, ResetPlayedKeepsThePlayingEntry)
{
    fillList();
    run(new AudioItemPlayPause("{g0}", true));
    run(new AudioItemSelect("{g2}"));
    run(new AudioItemPlayPause("{g2}", true));
    ASSERT_TRUE(manager->playList().at(0).played);
    runRebuilt(new AudioResetPlayedState);
    EXPECT_FALSE(manager->playList().at(0).played);
    EXPECT_TRUE(manager->playList().at(2).played);
}

TEST_F(AudioCommandTest, EveryCommandGoesToBackupAndDisplayHosts)
{
    fillList();
    client.sent.clear();
    run(new AudioItemSelect("{g1}"));
    run(new AudioResetPlayedState);
    ASSERT_EQ(client.sent.size(), 2);
    EXPECT_EQ(client.sent.at(0).type, 803);
    EXPECT_EQ(client.sent.at(0).bits, 0x14);
    EXPECT_EQ(client.sent.at(1).type, 810);
}
