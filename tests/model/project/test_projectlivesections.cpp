// The time-code sequences and the background-music play list travel with the project: written
// from the live managers when saved, read back into them when opened.
#include <QFile>
#include <memory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "projecttestutil.h"
#include "model/audio/zaudioplaymanager.h"
#include "zvscriptedclient.h"
#include "zvtestenv.h"
#include "platform/zconfig/zconfiger.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "surfaces/timecode/ztimecodetoolboxbutton.h"
#include "surfaces/timecode/ztimecodetoolbox.h"
#include "surfaces/timecode/ztimecodewidget.h"

namespace livesectionstest {

TimeCodePreplan__ entry(const QString &resourceId, const QString &moment)
{
    TimeCodePreplan__ preplan;
    preplan.resourceId = resourceId;
    preplan.unmomentString(moment);
    return preplan;
}

class ProjectLiveSections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        projecttest::plainProgramSettings(config);
        file = folder.filePath(QStringLiteral("show.Vox"));
        song = zvtest::makeToneClip(folder.path(), QStringLiteral("song.mp3"), 2.0);
        ASSERT_FALSE(song.isEmpty());
    }
    void TearDown() override
    {
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Vox"));
    }

    // A saved project, opened again from its file.
    void openedProject()
    {
        projects->newProject(file, QStringLiteral("空白工程"));
        ZTimeCodeManager::instance()->addTimeCodePreplansOrder(order);
        ASSERT_TRUE(projects->saveProject());
        ASSERT_TRUE(projects->openProject(file));
        timeCode->clearTimeCodePreplans();
        audio->stop();
        ASSERT_TRUE(projects->saveProject()) << "emptied managers write a changed project";
    }

    // The live state changed after opening: two sequences, the first in use, and a playing entry.
    void changeLiveState()
    {
        timeCode->addTimeCodePreplansOrder(order);
        TimeCodePreplansOrder__ second;
        second.name = QStringLiteral("预案序列2");
        second.guid = ZSafeObjectRegistry::createGuid();
        timeCode->addTimeCodePreplansOrder(second);
        timeCode->setCurrentUseOrderIndex(0);
        audio->addAudioItem(songGuid, song);
        AudioPlayItem__ item = audio->playList().value(0);
        item.volume = 40;
        item.shortCut = QLatin1Char('A');
        item.mode = 0;
        audio->setAudioPlayItem(0, item);
        audio->playAudio(0);
        audio->startAudio();
        audio->setGlobalVolume(70);
    }

    QTemporaryDir folder;
    QString file;
    QString song;
    const QString songGuid = ZSafeObjectRegistry::createGuid();
    ZConfiger *config = ZConfiger::instance();
    ZProjectManager *projects = ZProjectManager::instance();
    ZTimeCodeManager *timeCode = ZTimeCodeManager::instance();
    ZAudioPlayManager *audio = ZAudioPlayManager::instance();
    const TimeCodePreplansOrder__ order = [] {
        TimeCodePreplansOrder__ made;
        made.name = QStringLiteral("预案序列1");
        made.guid = ZSafeObjectRegistry::createGuid();
        // Stored out of order; opening sorts by moment
        made.preplans = {entry(QStringLiteral("{B}"), QStringLiteral("12:00:05:000")),
                         entry(QStringLiteral("{A}"), QStringLiteral("08:30:00:250"))};
        return made;
    }();
};

TEST_F(ProjectLiveSections, ChangesAfterOpeningAreWrittenInTheirFormat)
{
    openedProject();
    changeLiveState();
    ASSERT_TRUE(projects->hasUnsavedChanges());
    ASSERT_TRUE(projects->saveProject());

    const ZDataPack document = ZProjectFile::readDocument(file);
    ASSERT_EQ(document.childCount(), 12);
    const ZDataPack timeCodePack = document.child(9);
    EXPECT_EQ(timeCodePack.name(), QStringLiteral("TimeCode"));
    ASSERT_EQ(timeCodePack.childCount(), 2);
    const ZDataPack first = timeCodePack.child(0);
    EXPECT_EQ(first.name(), QStringLiteral("PrePlansOrder"));
    EXPECT_EQ(first.attributes().keys(), (QStringList{"name", "guid"}));
    EXPECT_EQ(first.value("guid").toString(), order.guid);
    ASSERT_EQ(first.childCount(), 2);
    EXPECT_EQ(first.child(0).attributes().keys(), (QStringList{"resourceid", "moment"}));
    EXPECT_EQ(first.child(0).value("moment").toString(), QStringLiteral("12:00:05:000"));
    EXPECT_EQ(timeCodePack.child(1).value("name").toString(), QStringLiteral("预案序列2"));

    const ZDataPack audioPack = document.child(10);
    EXPECT_EQ(audioPack.name(), QStringLiteral("AudioPlay"));
    ASSERT_EQ(audioPack.childCount(), 1);
    const ZDataPack song0 = audioPack.child(0);
    EXPECT_EQ(song0.name(), QStringLiteral("playlistItem"));
    EXPECT_EQ(song0.attributes().keys(),
              (QStringList{"guid", "name", "path", "duration", "volume", "shortCut", "mode"}));
    EXPECT_EQ(song0.value("guid").toString(), songGuid);
    EXPECT_EQ(song0.value("path").toString(), song);
    EXPECT_EQ(song0.value("volume").toString(), QStringLiteral("40"));
    EXPECT_EQ(song0.value("shortCut").toString(), QStringLiteral("65"));
    EXPECT_EQ(song0.value("mode").toString(), QStringLiteral("0"));

    // Run-time values stay out of the file, but for the music's playback state, which the AudioPlay
    // element keeps so the music plays on after a reopen; reading takes it back to the run-time list
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray xml = written.readAll();
    EXPECT_FALSE(xml.contains("runtime_curUseOrderGuid"));
    for (const char *runtime : {"runtime_curPlayGuid", "runtime_bPlay", "runtime_iVolume"})
        EXPECT_TRUE(xml.contains(runtime)) << runtime;
    EXPECT_EQ(audioPack.runtimeValue("runtime_curPlayGuid").toString(), songGuid);
    EXPECT_FALSE(audioPack.contains("runtime_curPlayGuid"));
}

TEST_F(ProjectLiveSections, OpeningRebuildsTheManagersFromTheFile)
{
    openedProject();
    changeLiveState();
    ASSERT_TRUE(projects->saveProject());
    ASSERT_TRUE(projects->openProject(file));

    const QList<TimeCodePreplansOrder__> orders = timeCode->timeCodePreplansOrders();
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders.at(0).guid, order.guid);
    ASSERT_EQ(orders.at(0).preplans.size(), 2);
    EXPECT_EQ(orders.at(0).preplans.at(0).resourceId, QStringLiteral("{A}")) << "sorted by moment";
    EXPECT_EQ(orders.at(0).preplans.at(1).resourceId, QStringLiteral("{B}"));
    EXPECT_EQ(timeCode->currentUseOrderIndex(), -1) << "a file keeps no sequence in use";

    const QList<AudioPlayItem__> list = audio->playList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).guid, songGuid);
    EXPECT_EQ(list.at(0).volume, 40);
    EXPECT_EQ(list.at(0).shortCut, QLatin1Char('A'));
    EXPECT_EQ(list.at(0).mode, 0);
    EXPECT_FALSE(list.at(0).missing);
    EXPECT_EQ(audio->playingIndex(), 0) << "the entry playing at the save plays again";
    EXPECT_EQ(audio->playState(), ZAudioPlayer::PlayingState);
    EXPECT_EQ(audio->globalVolume(), 70);
    // Sorting changed the sequence; once written sorted, what is read is what would be written
    EXPECT_TRUE(projects->hasUnsavedChanges());
    ASSERT_TRUE(projects->saveProject());
    ASSERT_TRUE(projects->openProject(file));
    EXPECT_FALSE(projects->hasUnsavedChanges());
}

TEST_F(ProjectLiveSections, InMemoryThePlayingEntryAndTheSequenceInUseSurvive)
{
    openedProject();
    changeLiveState();
    audio->seekAudio(500);
    const ZDataPack pack = ZDataPack::fromByteArray(projects->currentProject()->buildPack().toByteArray());
    timeCode->clearTimeCodePreplans();
    audio->stop();
    timeCode->loadTimeCodePreplans(pack.child(9));
    audio->loadFromPack(pack.child(10));

    EXPECT_EQ(timeCode->timeCodePreplansOrders().size(), 2);
    EXPECT_EQ(timeCode->currentUseOrderIndex(), 0);
    EXPECT_EQ(audio->playingIndex(), 0);
    EXPECT_EQ(audio->playState(), ZAudioPlayer::PlayingState);
    EXPECT_EQ(audio->globalVolume(), 70);
    EXPECT_FALSE(audio->isGlobalMuted());
    EXPECT_EQ(audio->saveToPack().runtimeValue("runtime_llCurPos").toInt(), 500);
}

TEST_F(ProjectLiveSections, AnOpenPanelShowsTheLoadedSequencesAndTheOneInUse)
{
    ZTimecodeWidget panel;
    timeCode->addTimeCodePreplansOrder(order);
    TimeCodePreplansOrder__ second = order;
    second.name = QStringLiteral("预案序列2");
    second.guid = ZSafeObjectRegistry::createGuid();
    timeCode->addTimeCodePreplansOrder(second);
    timeCode->setCurrentUseOrderIndex(1);
    const ZDataPack pack = timeCode->packTimeCodePreplans();
    EXPECT_EQ(pack.runtimeValue("runtime_curUseOrderGuid").toString(), second.guid);
    timeCode->addTimeCodePreplansOrder(order);
    ASSERT_EQ(panel.toolBox()->count(), 3);

    QSignalSpy loaded(timeCode, &ZTimeCodeManager::timeCodePrreplansLoaded);
    timeCode->loadTimeCodePreplans(pack);
    EXPECT_EQ(loaded.count(), 1);
    ASSERT_EQ(panel.toolBox()->count(), 2) << "the pages are rebuilt";
    EXPECT_TRUE(panel.toolBox()->button(1)->title().startsWith(QStringLiteral("预案序列2[")));
    EXPECT_EQ(panel.toolBox()->usefulItemIndex(), 1);
    EXPECT_EQ(panel.toolBox()->currentIndex(), 1);
    EXPECT_EQ(timeCode->currentUseOrderIndex(), 1) << "the panel passes the index in use on";
    timeCode->clearTimeCodePreplans();
}

TEST_F(ProjectLiveSections, OtherNodesAndTheDisplayProgramLeaveTheManagersAlone)
{
    openedProject();
    changeLiveState();
    ZDataPack other;
    other.setName(QStringLiteral("Other"));
    timeCode->loadTimeCodePreplans(other);
    audio->loadFromPack(other);
    EXPECT_EQ(timeCode->timeCodePreplansOrders().size(), 2);
    EXPECT_EQ(audio->playList().size(), 1);

    ASSERT_TRUE(projects->saveProject());
    timeCode->clearTimeCodePreplans();
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    ASSERT_TRUE(projects->openProject(file));
    EXPECT_TRUE(timeCode->timeCodePreplansOrders().isEmpty()) << "the display program keeps no sequences";
    EXPECT_EQ(audio->playList().size(), 1);
}

// A control host (role 1) plays no background audio, so it does not take the project's list; it
// must still hand the list on as it was read: a save there keeps it and a close asks nothing
TEST_F(ProjectLiveSections, AHostThatPlaysNoAudioKeepsTheProjectsListThroughASave)
{
    openedProject();
    changeLiveState();
    ASSERT_TRUE(projects->saveProject());
    // Written once more as read (the sequence sorted), so nothing but the host differs below
    ASSERT_TRUE(projects->openProject(file));
    ASSERT_TRUE(projects->saveProject());
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    ZDataPack none;
    none.setName(QStringLiteral("AudioPlay"));
    audio->loadFromPack(none);

    ZvScriptedClient control;
    control.own.role = 1;
    struct Client
    {
        explicit Client(ZClient *client) : former(ZSDNetwork::instance()->client()) { ZSDNetwork::instance()->setClient(client); }
        ~Client() { ZSDNetwork::instance()->setClient(former); }
        ZClient *former;
    };
    auto client = std::make_unique<Client>(&control);
    ASSERT_TRUE(projects->openProject(file));
    EXPECT_TRUE(audio->playList().isEmpty()) << "a control host plays none";
    EXPECT_FALSE(projects->hasUnsavedChanges()) << "nothing changed since the open";
    timeCode->clearTimeCodePreplans();
    ASSERT_TRUE(projects->saveProject());
    client.reset();

    EXPECT_EQ(ZProjectFile::readDocument(file).child(10).childCount(), 1) << "the saved file keeps the list";
    ASSERT_TRUE(projects->openProject(file));
    ASSERT_EQ(audio->playList().size(), 1) << "a playing host reads it back";
    EXPECT_EQ(audio->playList().at(0).guid, songGuid);
    EXPECT_EQ(audio->playList().at(0).volume, 40);
}

} // namespace livesectionstest
