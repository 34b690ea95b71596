// The background-music manager on the real player: adding files and folders, the play modes at
// the end of an entry and when it fails, progress, seek, volume and mute, hot keys, moving and
// removing entries, and the "AudioPlay" pack read back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>

#include "audiotestkit.h"
#include "model/audio/zaudioplaymanager.h"
#include "model/project/document/zprojectfile.h"
#include "zvtestenv.h"

using namespace audiotest;

namespace {

class AudioPlayManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(media().tone2Mp3.isEmpty());
        manager->stop();
        manager->setGlobalMute(false);
        manager->player()->setClock([this] { return now; });
    }
    void TearDown() override
    {
        manager->stop();
        manager->player()->setClock({});
        manager->setHotKeyWindow(nullptr);
    }
    QString copy(const QString &source, const QString &name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(source, path)) << name.toStdString();
        return path;
    }
    // n entries e0.. of the 2-s tone, each in the given mode.
    void fill(int n, int mode = 1)
    {
        for (int i = 0; i < n; ++i) {
            manager->addAudioItem(QStringLiteral("{e%1}").arg(i), copy(media().tone2Mp3, QStringLiteral("e%1.mp3").arg(i)));
            setMode(i, mode);
        }
        ASSERT_EQ(manager->playList().size(), n);
    }
    void setMode(int index, int mode)
    {
        AudioPlayItem__ item = manager->audioPlayItem(index);
        item.mode = mode;
        manager->setAudioPlayItem(index, item);
    }
    // Lets the steered clock pass the end of the playing file and waits for the manager's answer.
    bool passTheEnd()
    {
        QSignalSpy statuses(manager->player(), &ZAudioPlayer::mediaStatusChanged);
        now += 60000;
        return zvtest::waitUntil(
            [&] {
                for (const QList<QVariant> &s : statuses)
                    if (s.at(0).value<ZAudioPlayer::MediaStatus>() == ZAudioPlayer::EndOfMedia)
                        return true;
                return false;
            },
            20000);
    }
    QStringList guids() const
    {
        QStringList list;
        for (const AudioPlayItem__ &item : manager->playList())
            list << item.guid;
        return list;
    }

    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    QTemporaryDir dir;
    qint64 now = 0;
};

} // namespace

TEST_F(AudioPlayManagerTest, AddFilesWalksFoldersWithoutLinksAndKeepsSupportedSuffixes)
{
    copy(media().tone2Mp3, QStringLiteral("music/a.mp3"));
    copy(media().tone2Mp3, QStringLiteral("music/B.MP3"));
    copy(media().tone2Mp4, QStringLiteral("music/clip.mp4"));
    copy(media().tone2Wav, QStringLiteral("music/deep/d.wav"));
    QFile notes(dir.filePath(QStringLiteral("music/notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // A link back to the top would never end if followed
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("music")), dir.filePath(QStringLiteral("music/deep/loop"))));
    const QString single = copy(media().tone2Wav, QStringLiteral("single.wav"));

    QSignalSpy changed(manager, &ZAudioPlayManager::playListChanged);
    manager->addAudioFiles({dir.filePath(QStringLiteral("music")), single, QStringLiteral(".")});
    EXPECT_GE(changed.count(), 1);
    QStringList names;
    for (const AudioPlayItem__ &item : manager->playList()) {
        names << item.name;
        EXPECT_EQ(item.volume, 100);
        EXPECT_EQ(item.mode, 1);
        EXPECT_FALSE(item.missing);
        EXPECT_FALSE(item.played);
        EXPECT_EQ(item.shortCut, QChar(0));
        EXPECT_NEAR(double(item.duration), 2000.0, 60.0) << item.name.toStdString();
        EXPECT_TRUE(QFileInfo(item.path).isAbsolute());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QStringList{"a", "clip", "d", "single"})) << "capital MP3 and txt are skipped, once each";
    EXPECT_EQ(manager->playList().last().name, QStringLiteral("single"));
    EXPECT_EQ(manager->supportedSuffixes(), manager->audioSuffixes() + manager->videoSuffixes());
    EXPECT_EQ(manager->audioSuffixes().first(), QStringLiteral("mp3"));
    EXPECT_EQ(manager->videoSuffixes().first(), QStringLiteral("mp4"));
}

TEST_F(AudioPlayManagerTest, PlayModesAtTheEndOfAnEntry)
{
    struct Case
    {
        int mode;
        int start;
        int playingAfter;
        ZAudioPlayer::State stateAfter;
    };
    const Case cases[] = {{0, 1, 1, ZAudioPlayer::PlayingState},
                          {1, 1, 2, ZAudioPlayer::PlayingState},
                          {1, 2, 0, ZAudioPlayer::PlayingState},
                          {2, 1, 1, ZAudioPlayer::StoppedState},
                          {-1, 1, 1, ZAudioPlayer::UnknownState}};
    for (const Case &c : cases) {
        manager->stop();
        fill(3, c.mode);
        manager->playAudio(c.start);
        manager->startAudio();
        ASSERT_EQ(manager->playingIndex(), c.start);
        ASSERT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
        ASSERT_TRUE(passTheEnd()) << "mode " << c.mode;
        EXPECT_EQ(manager->playingIndex(), c.playingAfter) << "mode " << c.mode << " from " << c.start;
        EXPECT_EQ(manager->playState(), c.stateAfter) << "mode " << c.mode << " from " << c.start;
        if (c.stateAfter == ZAudioPlayer::PlayingState)
            EXPECT_EQ(manager->player()->position(), 0) << "mode " << c.mode;
        EXPECT_TRUE(manager->playList().at(c.playingAfter).played);
    }
}

TEST_F(AudioPlayManagerTest, FailingEntriesAreSkippedInModeOneAndTheLastStops)
{
    fill(1);
    for (int i = 1; i <= 40; ++i)
        manager->addAudioItem(QStringLiteral("{bad%1}").arg(i), copy(media().brokenMp3, QStringLiteral("bad%1.mp3").arg(i)));
    ASSERT_EQ(manager->playList().size(), 41);
    manager->playAudio(1);
    manager->startAudio();
    EXPECT_EQ(manager->playingIndex(), 40) << "a run of broken entries is skipped up to the last";
    EXPECT_EQ(manager->playState(), ZAudioPlayer::StoppedState);

    // Mode 0 and 2 stop at once
    for (int mode : {0, 2}) {
        setMode(5, mode);
        manager->playAudio(5);
        manager->startAudio();
        EXPECT_EQ(manager->playingIndex(), 5) << mode;
        EXPECT_EQ(manager->playState(), ZAudioPlayer::StoppedState) << mode;
    }
    // A missing file plays as invalid media
    const QString gone = copy(media().tone2Mp3, QStringLiteral("gone.mp3"));
    manager->addAudioItem(QStringLiteral("{gone}"), gone);
    ASSERT_TRUE(QFile::remove(gone));
    manager->playAudio(41);
    manager->startAudio();
    EXPECT_EQ(manager->playState(), ZAudioPlayer::StoppedState);
}

TEST_F(AudioPlayManagerTest, ProgressSeekVolumeAndMute)
{
    fill(2);
    AudioPlayItem__ item = manager->audioPlayItem(0);
    item.volume = 55;
    manager->setAudioPlayItem(0, item);
    manager->setGlobalVolume(50);
    manager->playAudio(0);
    EXPECT_EQ(manager->player()->volume(), 27) << "55 x 50 / 100, fraction cut off";
    const qint64 length = manager->duration();
    ASSERT_GT(length, 1900);
    QSignalSpy progress(manager, &ZAudioPlayManager::playProgressChanged);
    manager->seekAudio(333);
    EXPECT_EQ(manager->player()->position(), qint64(std::round(length * 0.333)));
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress.at(0).at(0).toInt(), 333);
    QSignalSpy positions(manager->player(), &ZAudioPlayer::positionChanged);
    manager->seekAudio(333);
    EXPECT_EQ(positions.count(), 0) << "the stored progress is not sought again";
    manager->seekAudio(-5);
    EXPECT_EQ(manager->player()->position(), 0);

    QSignalSpy mutes(manager, &ZAudioPlayManager::globalMuteChanged);
    manager->setGlobalVolume(0);
    EXPECT_TRUE(manager->isGlobalMuted());
    EXPECT_TRUE(manager->player()->isMuted());
    manager->setGlobalVolume(30);
    EXPECT_FALSE(manager->isGlobalMuted());
    EXPECT_EQ(mutes.count(), 2);
    manager->setGlobalMute(true);
    EXPECT_EQ(manager->globalVolume(), 30) << "mute leaves the volume";
    manager->applyItemVolume(80);
    EXPECT_EQ(manager->player()->volume(), 24);
    EXPECT_TRUE(manager->player()->isMuted()) << "the item volume keeps the global mute";
    manager->setGlobalMute(false);
    manager->setGlobalVolume(100);
}

TEST_F(AudioPlayManagerTest, HotKeysOfTheMainWindowStartTheirEntry)
{
    fill(3);
    for (const auto &key : {std::make_pair(1, '7'), std::make_pair(2, 'K')}) {
        AudioPlayItem__ item = manager->audioPlayItem(key.first);
        item.shortCut = QLatin1Char(key.second);
        manager->setAudioPlayItem(key.first, item);
    }
    EXPECT_TRUE(manager->isShortCutUsed('7'));
    EXPECT_FALSE(manager->isShortCutUsed('8'));
    EXPECT_FALSE(manager->isShortCutUsed('k'));
    QWidget window;
    QWidget other;
    manager->setHotKeyWindow(&window);
    auto press = [](QWidget *target, int key, Qt::KeyboardModifiers mods, bool repeat) {
        QKeyEvent event(QEvent::ShortcutOverride, key, mods, QString(QChar(key)), repeat);
        QCoreApplication::sendEvent(target, &event);
    };
    press(&other, '7', Qt::NoModifier, false);
    EXPECT_EQ(manager->playingIndex(), -1) << "another receiver is not the main window";
    press(&window, 'K', Qt::NoModifier, true);
    EXPECT_EQ(manager->playingIndex(), -1) << "auto-repeat is ignored";
    press(&window, 'Q', Qt::NoModifier, false);
    EXPECT_EQ(manager->playingIndex(), -1) << "a key no entry uses";
    press(&window, '7', Qt::ControlModifier, false);
    EXPECT_EQ(manager->playingIndex(), 1) << "modifiers are not looked at";
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
    press(&window, 'K', Qt::NoModifier, false);
    EXPECT_EQ(manager->playingIndex(), 2);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
}

TEST_F(AudioPlayManagerTest, MoveItemsKeepsThePlayingEntry)
{
    struct Case
    {
        int insert;
        QList<int> rows;
        QStringList order;
        QList<int> result;
    };
    const QList<Case> cases = {
        {0, {2, 5}, {"{e2}", "{e5}", "{e0}", "{e1}", "{e3}", "{e4}"}, {0, 1}},
        {6, {0}, {"{e1}", "{e2}", "{e3}", "{e4}", "{e5}", "{e0}"}, {5}},
        {3, {5, 0}, {"{e1}", "{e2}", "{e5}", "{e0}", "{e3}", "{e4}"}, {2, 3}},
        {2, {2, 3}, {"{e0}", "{e1}", "{e2}", "{e3}", "{e4}", "{e5}"}, {2, 3}},
        {2, {0, 2}, {"{e1}", "{e0}", "{e2}", "{e3}", "{e4}", "{e5}"}, {1, 2}},
        {4, {4, 5}, {"{e0}", "{e1}", "{e2}", "{e3}", "{e4}", "{e5}"}, {4, 5}},
        {-1, {4, 9}, {"{e4}", "{e0}", "{e1}", "{e2}", "{e3}", "{e5}"}, {0}},
    };
    for (const Case &c : cases) {
        manager->stop();
        fill(6);
        manager->playAudio(4);
        ASSERT_EQ(manager->playingIndex(), 4);
        const QList<int> moved = manager->moveItems(c.insert, c.rows);
        EXPECT_EQ(guids(), c.order) << "insert " << c.insert;
        EXPECT_EQ(moved, c.result) << "insert " << c.insert;
        EXPECT_EQ(manager->playList().at(manager->playingIndex()).guid, QStringLiteral("{e4}"));
    }
}

TEST_F(AudioPlayManagerTest, RemovingThePlayingEntryUnloadsOthersShiftIt)
{
    fill(4);
    manager->playAudio(2);
    manager->startAudio();
    QSignalSpy playing(manager, &ZAudioPlayManager::playingChanged);
    manager->removeAudioItems({0});
    EXPECT_EQ(manager->playingIndex(), 1);
    ASSERT_EQ(playing.count(), 1);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
    manager->removeAudioItems({1, 7});
    EXPECT_EQ(manager->playingIndex(), -1);
    EXPECT_EQ(manager->currentIndex(), -1);
    EXPECT_FALSE(manager->isSeekable());
    EXPECT_EQ(guids(), (QStringList{"{e1}", "{e3}"}));
}

TEST_F(AudioPlayManagerTest, PackReadBackRestoresListAndPausedPosition)
{
    fill(3);
    AudioPlayItem__ item = manager->audioPlayItem(1);
    item.volume = 35;
    item.shortCut = QLatin1Char('B');
    item.mode = 2;
    manager->setAudioPlayItem(1, item);
    manager->setGlobalVolume(70);
    manager->playAudio(1);
    manager->startAudio();
    manager->seekAudio(500);
    manager->pauseAudio();
    const ZDataPack pack = manager->saveToPack();
    EXPECT_EQ(pack.name(), QStringLiteral("AudioPlay"));
    EXPECT_EQ(pack.children().size(), 3);
    EXPECT_EQ(pack.runtimeValue(QStringLiteral("runtime_curPlayGuid")).toString(), QStringLiteral("{e1}"));
    EXPECT_FALSE(pack.runtimeValue(QStringLiteral("runtime_bPlay")).toBool());
    EXPECT_EQ(pack.runtimeValue(QStringLiteral("runtime_llCurPos")).toInt(), 500);
    EXPECT_EQ(pack.runtimeValue(QStringLiteral("runtime_iVolume")).toInt(), 70);
    const QList<AudioPlayItem__> saved = manager->playList();

    manager->stop();
    EXPECT_TRUE(manager->playList().isEmpty());
    EXPECT_EQ(manager->globalVolume(), 100);
    ZDataPack other;
    other.setName(QStringLiteral("Other"));
    manager->loadFromPack(other);
    EXPECT_TRUE(manager->playList().isEmpty()) << "another pack is ignored";

    ASSERT_TRUE(QFile::remove(saved.at(2).path));
    manager->loadFromPack(pack);
    const QList<AudioPlayItem__> read = manager->playList();
    ASSERT_EQ(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.at(i).guid, saved.at(i).guid);
        EXPECT_EQ(read.at(i).path, saved.at(i).path);
        EXPECT_EQ(read.at(i).name, saved.at(i).name);
        EXPECT_EQ(read.at(i).duration, saved.at(i).duration);
        EXPECT_EQ(read.at(i).volume, saved.at(i).volume);
        EXPECT_EQ(read.at(i).shortCut, saved.at(i).shortCut);
        EXPECT_EQ(read.at(i).mode, saved.at(i).mode);
    }
    EXPECT_TRUE(read.at(2).missing) << "the removed file is marked";
    EXPECT_FALSE(read.at(0).missing);
    EXPECT_EQ(manager->playingIndex(), 1);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PausedState);
    EXPECT_EQ(manager->player()->position(), qint64(std::round(manager->duration() / 2.0)));
    EXPECT_EQ(manager->globalVolume(), 70);
    EXPECT_EQ(manager->player()->volume(), 24) << "35 x 70 / 100";
}

// The project file (the XML form, which drops run-time lists) brings an entry that played at the
// save back playing, at its progress, with the global volume and mute
TEST_F(AudioPlayManagerTest, AnEntryPlayingAtTheSavePlaysAgainFromTheProjectFile)
{
    fill(2);
    manager->setGlobalVolume(60);
    manager->playAudio(1);
    manager->startAudio();
    manager->seekAudio(250);
    ASSERT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
    ZDataPack root;
    root.setName(QStringLiteral("Project"));
    root.appendChild(manager->saveToPack());
    const QString path = dir.filePath(QStringLiteral("show/Project.Vox"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("show"))));
    QString error;
    ASSERT_TRUE(ZProjectFile::writeDocument(root, {}, dir.filePath(QStringLiteral("show")), path, &error))
        << error.toStdString();
    manager->stop();
    ASSERT_EQ(manager->playingIndex(), -1);

    bool ok = false;
    const ZDataPack read = ZProjectFile::readDocument(path, &ok);
    ASSERT_TRUE(ok);
    ZDataPack audio;
    for (const ZDataPack &child : read.children()) {
        if (child.name() == QLatin1String("AudioPlay"))
            audio = child;
    }
    ASSERT_TRUE(audio.isValid());
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("runtime_curPlayGuid=\"{e1}\"")) << "the file keeps the playing entry";
    EXPECT_FALSE(audio.contains(QStringLiteral("runtime_bPlay"))) << "read back into the run-time list";
    manager->loadFromPack(audio);
    EXPECT_EQ(manager->playingIndex(), 1);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
    EXPECT_EQ(manager->player()->position(), qint64(std::round(manager->duration() / 4.0)));
    EXPECT_EQ(manager->globalVolume(), 60);
    EXPECT_FALSE(manager->isGlobalMuted());
    manager->seekAudio(600);
    EXPECT_TRUE(manager->saveToPack() == audio) << "playing on is no change of the project";

    // Saved idle and muted, it comes back idle and muted
    manager->stop();
    manager->setGlobalMute(true);
    root = ZDataPack();
    root.setName(QStringLiteral("Project"));
    root.appendChild(manager->saveToPack());
    ASSERT_TRUE(ZProjectFile::writeDocument(root, {}, dir.filePath(QStringLiteral("show")), path, &error));
    manager->setGlobalMute(false);
    manager->loadFromPack(ZProjectFile::readDocument(path).child(0));
    EXPECT_EQ(manager->playingIndex(), -1);
    EXPECT_TRUE(manager->isGlobalMuted());
}

TEST(AudioPlayItemPack, ReadsLengthsVolumesAndKeysDefensively)
{
    struct Case
    {
        const char *duration;
        int volume;
        int key;
        qint64 durationRead;
        int volumeRead;
        QChar keyRead;
    };
    const Case cases[] = {{"-1", 50, 'A', -1, 50, QLatin1Char('A')},
                          {nullptr, 250, 0x141, -1, 100, QLatin1Char('A')},
                          {"1500", -3, '9', 1500, 0, QLatin1Char('9')},
                          {"many", 7, 0, -1, 7, QChar(0)}};
    for (const Case &c : cases) {
        ZDataPack pack;
        pack.setName(QStringLiteral("playlistItem"));
        pack.setValue(QStringLiteral("guid"), QStringLiteral("{x}"));
        pack.setValue(QStringLiteral("path"), QStringLiteral("/nowhere/x.mp3"));
        if (c.duration)
            pack.setValue(QStringLiteral("duration"), QString::fromLatin1(c.duration));
        pack.setValue(QStringLiteral("volume"), c.volume);
        pack.setValue(QStringLiteral("shortCut"), c.key);
        AudioPlayItem__ item;
        item.kunpack(pack);
        EXPECT_EQ(item.duration, c.durationRead) << c.duration;
        EXPECT_EQ(item.volume, c.volumeRead);
        EXPECT_EQ(item.shortCut, c.keyRead);
        EXPECT_TRUE(item.missing);
        EXPECT_EQ(item.guid, QStringLiteral("{x}"));
    }
    AudioPlayItem__ untouched;
    untouched.name = QStringLiteral("kept");
    ZDataPack wrong;
    wrong.setName(QStringLiteral("other"));
    untouched.kunpack(wrong);
    EXPECT_EQ(untouched.name, QStringLiteral("kept"));
}
