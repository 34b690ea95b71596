// Playback and structure commands of program file items, on the show model.
#include <QCoreApplication>

#include "zvgroupmaster.h"
#include "zvtestenv.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "actions/commands/cmdprogramfileclone.h"
#include "actions/commands/cmdprogramfilecopy.h"
#include "actions/commands/cmdprogramfilemovelayer.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "actions/commands/cmdprogramfileremove.h"
#include "actions/commands/cmdprogramfileseek.h"
#include "actions/commands/cmdprogramfilesetmute.h"
#include "actions/commands/cmdplaylistspecifyplaypause.h"
#include "actions/commands/cmdsetplayproperty.h"
#include "actions/commands/cmdfilelookup.h"
#include "filecommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zpointrect.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "actions/user/zusercallerimpl.h"

using namespace filecommandtest;
using namespace CmdImpl::ProgramFile;
using showtest::rectAt;

namespace {
// The command a peer rebuilds from what this host sent.
ZCMD::ZCommandPtr rebuilt(const ZCMD::ZCommandPtr &command)
{
    return ZCMD::createCommand(command->type(), ZDataPack::fromByteArray(command->pack().toByteArray()));
}
} // namespace

TEST_F(FileCommandTest, PlayPauseActsOnTheFoundItemsAtTheClockAlsoWhenRebuilt)
{
    ZProgramFileItemBase *a = place(program->getLayer(0), makeMedia(MT_Video, "a"));
    ZProgramFileItemBase *c = place(program->getLayer(0), makeMedia(MT_Video, "c"));
    const QString b = ZSafeObjectRegistry::createGuid();
    auto command = QSharedPointer<PlayPause>::create(QStringList{a->guid(), b, c->guid()}, QList<bool>{true, false, true},
                                                     4242);
    ZCMD::executeCommand(command);
    EXPECT_EQ(engineCalls(a, "Play"), QStringList{"Play(4242)"});
    EXPECT_EQ(engineCalls(c, "Play"), QStringList{"Play(4242)"});
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.at(0).type, 511);
    EXPECT_EQ(client.sent.at(0).bits, 0x14) << "backup and display hosts";

    auto copy = rebuilt(QSharedPointer<PlayPause>::create(a->guid(), false, 99)).dynamicCast<PlayPause>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->fileGuids(), QStringList{a->guid()});
    EXPECT_EQ(copy->playFlags(), QList<bool>{false});
    ZCMD::executeCommand(copy);
    EXPECT_EQ(engineCalls(a, "Pause").last(), "Pause(99)");
}

// The pre-edit program's items that share an output item's engine object get objects of their
// own before the output item plays, but only for the items the command found.
TEST_F(FileCommandTest, PlayPausePreparesThePreeditHoldersOfTheFoundItemsOnly)
{
    qint64 now = 1000;
    ZUserCallerImpl::setClock([&now] { return now += 20; }); // the short state waits end at once
    ZProgramFileItemBase *a = place(program->getLayer(0), makeMedia(MT_Video, "a"));
    ZProgramFileItemBase *c = place(program->getLayer(0), makeMedia(MT_Video, "c"));
    ZProgramFileItemBase *d = place(program->getLayer(0), makeMedia(MT_Video, "d"));
    ZProgramItem *edit = makeProgram(QStringLiteral("edit"));
    edit->createProgCoreObj();
    edit->open(preedit, true);
    preedit->setRenderCanvas(edit->renderCanvas());
    ASSERT_EQ(preedit->mainProgram(), edit);
    QMap<ZProgramFileItemBase *, ZProgramFileItemBase *> holders;
    for (ZProgramFileItemBase *source : {a, c, d}) {
        holders[source] = edit->getLayer(0)->createFileItem(filePack(source->mediaItem(), rectAt(0, 0, 100, 100)),
                                                           source->coreObj(), true);
        ASSERT_NE(holders[source], nullptr);
        ASSERT_EQ(holders[source]->coreObj(), source->coreObj());
    }
    const QString b = ZSafeObjectRegistry::createGuid();
    {
        // Sent by the master of this backup host, which sees the holders' replacement meet it
        ZvGroupMaster master(4, 4);
        ASSERT_TRUE(master.ready());
        ASSERT_TRUE(master.run(
            QSharedPointer<PlayPause>::create(QStringList{a->guid(), b, c->guid()}, QList<bool>{true, false, true}, 4242)));
        EXPECT_TRUE(master.meetings.contains(QStringLiteral("ZProgFileCoreReplacer::packReplace:259")))
            << qPrintable(master.meetings.join(' '));
    }
    ZUserCallerImpl::setClock({});
    preedit->setRenderCanvas(nullptr);
    for (ZProgramFileItemBase *found : {a, c}) {
        EXPECT_NE(holders[found]->coreObj(), found->coreObj()) << qPrintable(found->guid());
        EXPECT_FALSE(holders[found]->isCoreShared(true));
    }
    EXPECT_EQ(holders[d]->coreObj(), d->coreObj()) << "an item the command did not name keeps sharing";
    EXPECT_EQ(engineCalls(a, "Play"), QStringList{"Play(4242)"});
    EXPECT_EQ(engineCalls(c, "Play"), QStringList{"Play(4242)"});
}

TEST_F(FileCommandTest, QueuedSeeksMergeOnlyForTheSameFile)
{
    ZProgramFileItemBase *a = place(program->getLayer(0), makeMedia(MT_Video, "a"));
    ZProgramFileItemBase *b = place(program->getLayer(0), makeMedia(MT_Video, "b"));
    log.clear();
    ZCMD::postCommand(QSharedPointer<Seek>::create(a->guid(), 100));
    ZCMD::postCommand(QSharedPointer<Seek>::create(a->guid(), 200));
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1) << "a seek of the same file merges";
    ZCMD::postCommand(QSharedPointer<Seek>::create(b->guid(), 300));
    ZCMD::postCommand(QSharedPointer<PlayPause>::create(b->guid(), true, 1));
    ZCMD::postCommand(QSharedPointer<Seek>::create(b->guid(), 400));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 4) << "another file, or a command between, keeps them apart";
    drainPosted();
    const qint64 aligned = engine->clock + 80;
    EXPECT_EQ(engineCalls(a, "Seek"), QStringList{QStringLiteral("Seek(200,%1)").arg(aligned)});
    EXPECT_EQ(engineCalls(b, "Seek"),
              (QStringList{QStringLiteral("Seek(300,%1)").arg(aligned), QStringLiteral("Seek(400,%1)").arg(aligned)}));
    ASSERT_EQ(client.sent.size(), 4);
    EXPECT_EQ(client.sent.at(0).pack.indexedValue(1).toLongLong(), 200) << "the merged seek is forwarded";
}

TEST_F(FileCommandTest, PlayPropertyAndPlaylistPacksKeepEveryField)
{
    ZPlayProperty property;
    property.offset = 1;
    property.cutStart = 2;
    property.cutEnd = 3;
    property.length = 4;
    property.loop = 5;
    property.holdAtEnd = 6;
    property.reserved1 = 7;
    property.cutEnabled = 1;
    property.playMode = 2;
    property.playCount = (qint64(1) << 40) + 3;
    auto copy = rebuilt(QSharedPointer<SetPlayProperty>::create("{f}", property)).dynamicCast<SetPlayProperty>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->fileGuid(), "{f}");
    const ZPlayProperty read = copy->property();
    EXPECT_EQ((QList<qint64>{read.offset, read.cutStart, read.cutEnd, read.length, read.loop, read.holdAtEnd,
                             read.reserved1, read.cutEnabled, read.playMode, read.playCount}),
              (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 1, 2, (qint64(1) << 40) + 3}));

    auto list = QSharedPointer<PlayListSpecifyPlayPause>::create("{p}", true, 3, 777);
    EXPECT_EQ(list->pack().indexedValue(2).toInt(), 3) << "the entry is written before the clock";
    EXPECT_EQ(list->pack().indexedValue(3).toLongLong(), 777);
    auto listCopy = rebuilt(list).dynamicCast<PlayListSpecifyPlayPause>();
    EXPECT_EQ(listCopy->entry(), 3);
    EXPECT_EQ(listCopy->clock(), 777);

    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    property.length = 0;
    const qint64 before = file->fileInfo()->playtime;
    ZCMD::executeCommand(QSharedPointer<SetPlayProperty>::create(file->guid(), property));
    EXPECT_EQ(file->fileInfo()->playtime, before) << "a play time of 0 keeps the file's";
    EXPECT_TRUE(file->fileInfo()->loop);
}

TEST_F(FileCommandTest, UnmutingTakesTheSoundFromTheOtherAudibleItemInSingleAudioMode)
{
    struct Case
    {
        int audioMode;
        bool otherKeepsSound;
    };
    for (const Case &c : {Case{0, false}, Case{1, true}}) {
        ZConfiger::instance()->setConfigValue("AudioMode", c.audioMode);
        ZProgramFileItemBase *heard = place(program->getLayer(0), makeMedia(MT_Video, "heard"));
        ZProgramFileItemBase *muted = place(program->getLayer(0), makeMedia(MT_Video, "muted"));
        heard->setAudioEnabled(true, true);
        muted->setAudioEnabled(false, true);
        ZCMD::executeCommand(QSharedPointer<SetMute>::create(muted->guid(), false));
        EXPECT_TRUE(muted->isAudioEnabled()) << c.audioMode;
        EXPECT_EQ(heard->isAudioEnabled(), c.otherKeepsSound) << c.audioMode;
        ZCMD::executeCommand(QSharedPointer<SetMute>::create(muted->guid(), true));
        EXPECT_FALSE(muted->isAudioEnabled());
        EXPECT_EQ(heard->isAudioEnabled(), c.otherKeepsSound) << "muting never touches the others";
        program->getLayer(0)->clear();
    }
}

TEST_F(FileCommandTest, AddPlacesTheMediaUnderTheBuildersGuidAndPlaysAtTheAgreedClock)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramLayerItem *layer = program->getLayer(1);
    showtest::Probe added({1298});
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto command = QSharedPointer<Add>::create(guid, video->guid(), layer->guid(), rectAt(10.5, 0, 100, 50), 0, true);
    EXPECT_EQ(command->pack().indexedValue(3).toString(), "10.5,0,110.5,0,10.5,50,110.5,50");
    {
        // Sent by the master of this backup host; the group agrees clock 5555, held
        ZvGroupMaster master(4, 4);
        ASSERT_TRUE(master.ready());
        master.answers.insert(149, QVariantList{qint64(5555), false});
        // 98 only reports: unanswered, it holds nothing up
        master.silences << 98;
        ASSERT_TRUE(master.run(command));
        EXPECT_EQ(master.meetingsOf("Add"), (QStringList{"Add:0", "Add:98", "Add:149"}));
    }
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    ASSERT_NE(file, nullptr) << "placed under the builder's GUID";
    EXPECT_EQ(file->layer(), layer);
    EXPECT_TRUE(file->isIndependentPlay());
    EXPECT_EQ(added.count(1298), 1);
    EXPECT_EQ(engineCalls(file, "Pause"), QStringList{"Pause(5555)"}) << "a stopped program holds the item";

    // Run here: only the command travels, the nested play/pause is not forwarded
    ZSDNetwork::instance()->setClient(&client);
    auto here = QSharedPointer<Add>::create(ZSafeObjectRegistry::createGuid(), video->guid(), layer->guid(),
                                            rectAt(0, 0, 10, 10), 0, true);
    ZCMD::executeCommand(here);
    ASSERT_NE(here->getResult().value<ZProgramFileItemBase *>(), nullptr);
    ASSERT_EQ(client.sent.size(), 1) << "the nested play/pause is not forwarded";
    EXPECT_EQ(client.sent.at(0).type, 501);

    auto peer = rebuilt(command).dynamicCast<Add>();
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->guid(), guid) << "a peer places the item under the same GUID";

    auto missing = QSharedPointer<Add>::create(ZSafeObjectRegistry::createGuid(), "{no-media}", layer->guid(),
                                               rectAt(0, 0, 1, 1), 0, false);
    ZCMD::executeCommand(missing);
    EXPECT_EQ(missing->getResult().value<ZProgramFileItemBase *>(), nullptr);
}

TEST_F(FileCommandTest, AddGivesADisabledBorderUnlessTheProgramIsOfDataTypeOne)
{
    ZPrePlanMediaItem *preplan = makePreplan({});
    for (int dataType : {0, 2, 1}) {
        preplan->setDataType(dataType);
        program->setFromPreplan(dataType == 0 ? nullptr : preplan);
        ASSERT_EQ(program->dataType(), dataType);
        showtest::Probe added({1295, 1298});
        auto command = QSharedPointer<Add>::create(ZSafeObjectRegistry::createGuid(), makeMedia(MT_Video, "v")->guid(),
                                                   program->getLayer(0)->guid(), rectAt(0, 0, 10, 10), 0, false);
        ZCMD::executeCommand(command);
        auto *file = command->getResult().value<ZProgramFileItemBase *>();
        ASSERT_NE(file, nullptr) << dataType;
        ZRenderEffectObj *border = file->renderRect()->renderEffectObj(ZRenderEffects::Border);
        if (dataType == 1) {
            EXPECT_EQ(border, nullptr);
            EXPECT_EQ(added.ids(), QList<int>{1298});
            continue;
        }
        ASSERT_NE(border, nullptr) << dataType;
        EXPECT_FALSE(border->getEffectEnabled()) << dataType;
        EXPECT_EQ(border->getParams().size(), effectDefaultParams(ZRenderEffects::Border).size());
        ASSERT_EQ(file->fileInfo()->Effects.childCount(), 1) << "saved with the item";
        EXPECT_EQ(file->fileInfo()->Effects.child(0).value("type").toInt(), ZRenderEffects::Border);
        EXPECT_EQ(added.ids(), (QList<int>{1295, 1298})) << dataType;
    }
    program->setFromPreplan(nullptr);
}

TEST_F(FileCommandTest, AddTakesTheAgreedPlayFlagAndClockAtStep149)
{
    struct Case
    {
        const char *what;
        bool ownPlaying;
        bool agreedPlay;
        const char *expected;
        const char *unexpected;
    };
    const QString point = QStringLiteral("?redo@Add@ProgramFile@CmdImpl@@UEAAXXZ");
    const Case cases[] = {Case{"stopped here, playing on the master", false, true, "Play(7777)", "Pause"},
                          Case{"playing here, held on the master", true, false, "Pause(7777)", "Play"},
                          Case{"playing everywhere", true, true, "Play(7777)", "Pause"}};
    // A backup whose program stopped adopts the master's play flag, and the other way round
    {
        ZvGroupMaster master(4, 4);
        ASSERT_TRUE(master.ready());
        for (const Case &c : cases) {
            program->setProgramPlaying(c.ownPlaying);
            master.answers.insert(149, QVariantList{qint64(7777), c.agreedPlay});
            const QString guid = ZSafeObjectRegistry::createGuid();
            ASSERT_TRUE(master.run(QSharedPointer<Add>::create(guid, makeMedia(MT_Video, "v")->guid(),
                                                               program->getLayer(0)->guid(), rectAt(0, 0, 10, 10), 0, false)));
            auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
            ASSERT_NE(file, nullptr) << c.what;
            EXPECT_EQ(engineCalls(file, QString(c.expected).section('(', 0, 0)), QStringList{c.expected}) << c.what;
            EXPECT_TRUE(engineCalls(file, c.unexpected).isEmpty()) << c.what;
            program->getLayer(0)->clear();
        }
    }
    // As the master, this host wakes its backup with its own [clock, play]
    ZvGroupSlave backup(4);
    ASSERT_TRUE(backup.ready());
    backup.aheadIn(point);
    for (bool ownPlaying : {false, true}) {
        program->setProgramPlaying(ownPlaying);
        backup.wakes.clear();
        auto command = QSharedPointer<Add>::create(ZSafeObjectRegistry::createGuid(), makeMedia(MT_Video, "v")->guid(),
                                                   program->getLayer(0)->guid(), rectAt(0, 0, 10, 10), 0, false);
        ZCMD::executeCommand(command);
        ASSERT_NE(command->getResult().value<ZProgramFileItemBase *>(), nullptr) << ownPlaying;
        ASSERT_TRUE(zvtest::waitUntil([&] { return backup.wokenWith(point, 149).isValid(); }, 10000)) << ownPlaying;
        const QVariantList own = backup.wokenWith(point, 149).toList();
        ASSERT_EQ(own.size(), 2) << ownPlaying << ": this host offers [clock, play]";
        EXPECT_EQ(own.at(0).userType(), QMetaType::LongLong) << ownPlaying;
        EXPECT_EQ(own.at(1).toBool(), ownPlaying);
        program->getLayer(0)->clear();
    }
}

TEST_F(FileCommandTest, AddOnAPlayingProgramPlaysTheNewItem)
{
    program->setProgramPlaying(true);
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    auto command = QSharedPointer<Add>::create(ZSafeObjectRegistry::createGuid(), video->guid(),
                                               program->getLayer(0)->guid(), rectAt(0, 0, 10, 10), 0, false);
    ZCMD::executeCommand(command);
    auto *file = command->getResult().value<ZProgramFileItemBase *>();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(engineCalls(file, "Play").size(), 1);
    EXPECT_TRUE(engineCalls(file, "Pause").isEmpty());
}

TEST_F(FileCommandTest, CloneCopiesTheSourceOrPlacesTheMediaWhenTheSourceIsGone)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramFileItemBase *source = place(program->getLayer(1), video, rectAt(0, 0, 100, 100));
    auto shifted = QSharedPointer<Clone>::create("{clone-1}", source->guid(), video->guid(), "invalid", true, "invalid");
    ZCMD::executeCommand(shifted);
    auto *copy = shifted->getResult().value<ZProgramFileItemBase *>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layer(), source->layer()) << "an unknown layer means the source's own";
    EXPECT_EQ(pointRectToString(copy->destinationRect()), pointRectToString(rectAt(100, 100, 100, 100)));
    EXPECT_EQ(copy->cloneID(), source->cloneID());

    auto unknown = QSharedPointer<Clone>::create("{clone-2}", "{gone}", video->guid(), "invalid", true, "invalid");
    EXPECT_FALSE(unknown->pack().contains(ZDataPack::indexedKey(0))) << "nothing is written without a source";

    auto fallback = QSharedPointer<Clone>::create("{clone-3}", "{gone}", video->guid(), rectAt(1, 2, 3, 4),
                                                  program->getLayer(0)->guid(), true, "{group}");
    ZCMD::executeCommand(fallback);
    auto *placed = fallback->getResult().value<ZProgramFileItemBase *>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->guid(), "{clone-3}");
    EXPECT_EQ(placed->layer(), program->getLayer(0));
    EXPECT_EQ(placed->cloneID(), "{group}");

    auto nothing = QSharedPointer<Clone>::create("{clone-4}", "{gone}", "{no-media}", rectAt(1, 2, 3, 4));
    ZCMD::executeCommand(nothing);
    EXPECT_EQ(nothing->getResult().value<ZProgramFileItemBase *>(), nullptr);
}

TEST_F(FileCommandTest, CopyHasAFactoryAndPastesFilesAndControls)
{
    ZProgramFileItemBase *source = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZDataPack content = source->pack().clone();
    ZProgramLayerItem *target = program->getLayer(1);
    auto command = QSharedPointer<Copy>::create(target, content);
    auto peer = rebuilt(command);
    ASSERT_TRUE(peer) << "a peer rebuilds the paste";
    ZCMD::executeCommand(peer);
    ASSERT_EQ(target->fileCount(), 1);
    const QString pasted = target->files().at(0)->guid();
    EXPECT_NE(pasted, source->guid());
    EXPECT_EQ(pasted, command->pack().child(0).child(0).value("guid").toString()) << "the same GUID on every host";

    showtest::Probe controls({1268});
    ZDataPack ctrl;
    ctrl.setName("ctrl");
    ctrl.setValue("name", "mark");
    ZCMD::executeCommand(QSharedPointer<Copy>::create(target, ctrl));
    EXPECT_EQ(controls.count(1268), 1);
    EXPECT_EQ(target->controls().size(), 1);
}

TEST_F(FileCommandTest, RemoveMoveLayerAndLockByGuid)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    showtest::Probe moved({1263});
    ZCMD::executeCommand(QSharedPointer<MoveLayer>::create(file, program->getLayer(1)));
    EXPECT_EQ(file->layer(), program->getLayer(1));
    ZCMD::executeCommand(QSharedPointer<MoveLayer>::create(file, program->getLayer(1)));
    ASSERT_EQ(moved.count(1263), 2) << "also when the move changes nothing";
    using Moved = QPair<ZProgramFileItemBase *, ZProgramLayerItem *>;
    EXPECT_EQ(moved.payload<Moved>(0).second, program->getLayer(0));
    EXPECT_EQ(moved.payload<Moved>(1).second, program->getLayer(1));

    ZCMD::executeCommand(rebuilt(QSharedPointer<CmdImpl::ProgramFile::Remove>::create("{nothing}")));
    EXPECT_EQ(program->getLayer(1)->fileCount(), 1);
    ZCMD::executeCommand(rebuilt(QSharedPointer<CmdImpl::ProgramFile::Remove>::create(file->guid())));
    EXPECT_EQ(program->getLayer(1)->fileCount(), 0);
}

TEST_F(FileCommandTest, ShortRectangleTexts)
{
    EXPECT_EQ(CmdImpl::pointRectToShortText(rectAt(0, 0, 1920, 1080)), "0,0,1920,0,0,1080,1920,1080");
    EXPECT_EQ(CmdImpl::pointRectToShortText(rectAt(10.5, 0.25, 1, 1)), "10.5,0.25,11.5,0.25,10.5,1.25,11.5,1.25");
}
