// The media manager: type tables, fixed groups, batches, names, removal, clearing, the GUID rule
// and the sources that follow the disk.
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>

#include "mediafixture.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/preplan/zpreplanshortcuts.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvsettingschange.h"

using namespace mediatest;

namespace {

class MediaManager : public MediaTest
{
protected:
    ZMediaManager *manager = ZMediaManager::instance();
};

} // namespace

TEST_F(MediaManager, TypeTables)
{
    EXPECT_EQ(ZMediaManager::mediaTypeOfFile("/x/movie.MP4"), 1);
    EXPECT_EQ(ZMediaManager::mediaTypeOfFile("/x/report.pdf"), 0x4000);
    EXPECT_EQ(ZMediaManager::extensionsOfType(0x4000), QStringList{"pdf"});
    EXPECT_TRUE(ZMediaManager::extensionsOfType(0x10).isEmpty());
    const QStringList all = ZMediaManager::allExtensions();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), "*.mp4");
    EXPECT_EQ(all.last(), "*.wks");
    const QList<QPair<int, int>> flags = {{1, 235}, {2, 40}, {4, 75},    {0x100, 0},   {0x3, 0},
                                          {0x400, 235}, {0x80, 227}, {0x4000000, 67}, {0x20000, 0}};
    for (const auto &entry : flags)
        EXPECT_EQ(ZMediaManager::typeFlags(entry.first), entry.second) << entry.first;
    EXPECT_FALSE(ZMediaManager::typeFlag0(0x2));
    EXPECT_TRUE(ZMediaManager::typeFlag0(0x4));
    EXPECT_EQ(ZMediaManager::typeName(0x10000), QString());
    EXPECT_EQ(ZMediaManager::typeName(0x800000), "NDI");
}

TEST_F(MediaManager, UnknownSuffixesAreProbed)
{
    const QString video = makeClip("moving.mp4", "silent");
    const QString renamedVideo = folder.filePath("moving.xyz");
    ASSERT_TRUE(QFile::rename(video, renamedVideo));
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", "-f", "wav", folder.filePath("tone.xyz")}));
    QFile junk(folder.filePath("junk.xyz"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not media at all");
    junk.close();
    EXPECT_EQ(ZMediaManager::mediaTypeOfFile(renamedVideo), 1);
    EXPECT_EQ(ZMediaManager::mediaTypeOfFile(folder.filePath("tone.xyz")), 2);
    EXPECT_EQ(ZMediaManager::mediaTypeOfFile(junk.fileName()), 0);
}

TEST_F(MediaManager, DefaultGroupsOfAnOpenedProject)
{
    Recorder recorder({1606});
    manager->createDefaultGroups(false);
    manager->createDefaultGroups(false);
    ZMediaGroup *root = manager->root();
    EXPECT_EQ(childNames(root), QStringList({QString::fromUtf8("素材"), QString::fromUtf8("小工具"),
                                             QString::fromUtf8("播放列表"), QString::fromUtf8("临时库"),
                                             QString::fromUtf8("播放预案"), QString::fromUtf8("节目")}))
        << "each once, no effects library without a catalogue";
    EXPECT_EQ(recorder.count(1606), 6);
    ZMediaGroup *media = manager->topGroup(1);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->guid(), "{B7CB8181-E686-4D41-A7EC-7D686417FCDF}");
    EXPECT_EQ(manager->topGroup(512)->guid(), "{727B2C7C-4CE1-4429-85B0-49901F8E1EB8}");
    EXPECT_FALSE(manager->topGroup(512)->isVisible());
    EXPECT_EQ(manager->topGroup(8)->guid(), "{C8F8FDB3-7CFB-4CFC-95BA-21AA0FB72652}");
    EXPECT_TRUE(manager->topGroup(8)->isEmpty());
    ZMediaGroup *programs = manager->topGroup(ZMediaManager::ProgramGroupType);
    ASSERT_NE(programs, nullptr) << "the program library, home of the stored program folders";
    EXPECT_TRUE(programs->isVisible());
    EXPECT_TRUE(programs->isEmpty());
    EXPECT_TRUE(media->acceptTypes() & 0x800000) << "NDI";
    for (int refused : {0x1000000, 0x8000000, 0x10000000, 0x20000000, 0x40000000})
        EXPECT_FALSE(media->acceptTypes() & refused) << refused;
    EXPECT_EQ(manager->topGroup(2)->acceptTypes(), 0x400);
    EXPECT_EQ(manager->topGroup(512)->acceptTypes(), -1);
    EXPECT_EQ(manager->topGroupByName(QString::fromUtf8("播放预案")), manager->topGroup(8));
    EXPECT_FALSE(manager->hasTopGroupNamed("nothing"));
}

TEST_F(MediaManager, DefaultGroupsOfANewProjectAndTheSwitchLength)
{
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 500);
    manager->createDefaultGroups(true);
    ZMediaGroup *preplans = manager->topGroup(8);
    ASSERT_EQ(childNames(preplans), QStringList({QString::fromUtf8("主ZV"), QString::fromUtf8("预案组1")}));
    EXPECT_TRUE(preplans->childGroupAt(0)->isKVGroup());
    EXPECT_EQ(preplans->childGroupAt(1)->guid(), "{1C814772-A9C1-4AEF-AF09-D5E50CFE3989}");
    EXPECT_TRUE(preplans->childGroupAt(1)->isUnfold());
    ZMediaGroup *temporary = manager->topGroup(512);
    ASSERT_EQ(childNames(temporary), QStringList({QString::fromUtf8("实时节目"), QString::fromUtf8("预编节目")}));
    auto *real = qobject_cast<ZPrePlanMediaItem *>(temporary->children().at(0));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->guid(), "Default_Preplan_Real");
    EXPECT_EQ(manager->findItem("Default_Preplan_Preedit"), temporary->children().at(1));
    auto *record = dynamic_cast<st_PreplanMediaStru *>(&real->info());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->inDuration, 500);
    EXPECT_EQ(record->programs.childCount(), 1);
    EXPECT_TRUE(manager->itemsOfTypes(0x20000).isEmpty()) << "the temporary library's items are left out";

    ZPrePlanMediaItem *clone = manager->clonePrePlan(real, temporary);
    ASSERT_NE(clone, nullptr);
    ZPrePlanMediaItem *elsewhere = manager->clonePrePlan(real, preplans->childGroupAt(1));
    elsewhere->setCloneSource(nullptr);
    zvtest::changeSettings({{"SwitchEffLen", 800}});
    EXPECT_EQ(record->inDuration, 800);
    EXPECT_EQ(record->outDuration, 800);
    EXPECT_EQ(dynamic_cast<st_PreplanMediaStru *>(&clone->info())->inDuration, 500) << "clones keep theirs";
    EXPECT_EQ(dynamic_cast<st_PreplanMediaStru *>(&elsewhere->info())->inDuration, 500) << "other groups too";
    EXPECT_EQ(manager->prePlanGroups().size(), 1);
    EXPECT_EQ(manager->prePlanGroups().at(0).first, QString::fromUtf8("预案组1-") + elsewhere->name());

    ASSERT_TRUE(manager->removeItem(real));
    EXPECT_EQ(clone->cloneSource(), nullptr) << "the clone of a removed pre-plan takes its source's source";
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 0);
}

TEST_F(MediaManager, BatchesAndNames)
{
    Recorder recorder({1620, 1621});
    manager->beginBatch();
    manager->beginBatch();
    EXPECT_TRUE(manager->isBatchUpdating());
    manager->endBatch();
    manager->endBatch();
    EXPECT_EQ(recorder.ids(), QList<int>({1620, 1621}));
    manager->endBatch();
    EXPECT_EQ(recorder.ids(), QList<int>({1620, 1621, 1621})) << "an extra end sends 1621 again";
    EXPECT_FALSE(manager->isBatchUpdating());
    EXPECT_EQ(manager->endModeName(4), QString::fromUtf8(" 循环播放"));
    EXPECT_TRUE(manager->endModeIcon(4).isEmpty());
    EXPECT_TRUE(manager->playTimeTypeName(3).isEmpty());
    manager->createDefaultGroups(false);
    EXPECT_EQ(manager->nextPlaylistName(), QString::fromUtf8("播放列表1"));
}

TEST_F(MediaManager, RemovalLooksTheItemUpAndRefusesItemsInUse)
{
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(1);
    const QString clip = makeClip("held.mp4", "video");
    ZMediaItemBase *held = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, clip);
    ZMediaItemBase *free = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, clip);
    ASSERT_TRUE(held && free);
    EXPECT_EQ(manager->createFileItem(media, held->guid(), 1, clip), nullptr) << "no item under a GUID in use";
    EXPECT_EQ(manager->findItem(held->guid()), held);
    EXPECT_EQ(media->childCount(), 2);

    Recorder recorder({1602, 1603, 1607});
    Holder program;
    IZorvaneMedia *core = program.createCore(held, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(manager->removeItem(held));
    EXPECT_TRUE(recorder.ids().isEmpty()) << "an item in use is left alone";
    EXPECT_FALSE(manager->deleteGroup(media)) << "a group with an item in use stays";
    EXPECT_EQ(media->parentNode(), manager->root());
    EXPECT_EQ(recorder.payloads(1602), QList<const void *>{free}) << "the free item went before the failure";
    EXPECT_EQ(media->children(), QList<ZMediaNode *>{held});
    recorder.clear();

    PlainFileItem stranger(1, ZSafeObjectRegistry::createGuid(), "stranger");
    media->addChild(&stranger, -1, false);
    EXPECT_FALSE(manager->removeItem(&stranger)) << "not in the map";
    EXPECT_EQ(stranger.parentNode(), media) << "looked up before anything is detached";
    EXPECT_TRUE(ZSafeObjectRegistry::instance()->isAlive(&stranger));
    media->removeChild(&stranger, false);

    program.releaseCore(held, core);
    const QString heldGuid = held->guid();
    EXPECT_TRUE(manager->removeItem(held));
    EXPECT_EQ(recorder.ids(), QList<int>({1602, 1603}));
    EXPECT_EQ(recorder.payloads(1603), QList<const void *>{held});
    EXPECT_EQ(manager->findItem(heldGuid), nullptr);

    manager->setCurrentGroup(media);
    EXPECT_TRUE(manager->deleteGroup(media));
    EXPECT_EQ(manager->currentGroup(), nullptr);
    EXPECT_EQ(manager->topGroup(1), nullptr);
    EXPECT_EQ(manager->itemCount(), 0);
}

TEST_F(MediaManager, ClearWaitsForRunningProbes)
{
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(1);
    const QString clip = makeClip("many.mp4", "video");
    QList<ZMediaItemBase *> items;
    for (int i = 0; i < 12; ++i)
        items << manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, clip);
    g_KVShortcutItems["Alt+2"] = items.first()->guid();
    Recorder recorder({1707});
    manager->clear();
    EXPECT_EQ(manager->activeInits(), 0) << "clear returned after the running probes";
    EXPECT_TRUE(g_KVShortcutItems.value("Alt+2").isEmpty()) << "shortcuts let go";
    EXPECT_TRUE(waitFor([&recorder] { return recorder.count(1707) == 1; }));
    EXPECT_EQ(manager->itemCount(), 0);
    EXPECT_TRUE(waitFor([this] { return manager->pendingInits() == 0; })) << "the jobs' references go too";
    EXPECT_TRUE(manager->topGroups().isEmpty());
}

TEST_F(MediaManager, SourcesFollowTheDisk)
{
    manager->createDefaultGroups(false);
    const QString clip = makeClip("watched.mp4", "video");
    ZMediaItemBase *item = manager->createFileItem(manager->topGroup(1), ZSafeObjectRegistry::createGuid(), 1, clip);
    ASSERT_TRUE(waitFor([item] { return item->initState() == 3; }));
    const QString keep = clip + ".kept";
    ASSERT_TRUE(QFile::rename(clip, keep));
    ASSERT_TRUE(waitFor([item] { return item->sourceState() == 6; }));
    ASSERT_TRUE(QFile::rename(keep, clip));
    ASSERT_TRUE(waitFor([item] { return item->sourceState() == 7; }));
}

TEST_F(MediaManager, KeyPictureGroupIsReKeyedNotDuplicated)
{
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(1);
    ZMediaGroup *old = manager->createGroup(ZSafeObjectRegistry::createGuid(), QString::fromUtf8("主ZV2019214"), 1,
                                            media, -1, false, true);
    EXPECT_EQ(manager->keyPictureGroup(), old);
    EXPECT_EQ(old->guid(), "{L5E17BEA-B0BW-4CC6-81F8-F22B9D9F2EB0}");
    EXPECT_EQ(media->childCount(), 1);
}

TEST_F(MediaManager, PastingAPrePlanGroupCopiesItsPrePlansAndSubGroupsInside)
{
    manager->createDefaultGroups(true);
    ZMediaGroup *library = manager->topGroup(8);
    ZMediaGroup *source = library->childGroupAt(1);
    ZMediaGroup *nested = manager->createGroup(ZSafeObjectRegistry::createGuid(), "nested", 8, source, -1, false, true);
    auto *real = qobject_cast<ZPrePlanMediaItem *>(manager->findItem("Default_Preplan_Real"));
    ZPrePlanMediaItem *plan = manager->clonePrePlan(real, source);
    ASSERT_NE(plan, nullptr);
    plan->setCloneSource(nullptr);

    ZMediaGroup *copy = source->pasteGroup(source, library->childCount());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentNode(), library) << "beside the group it was pasted onto";
    EXPECT_EQ(library->childGroupAt(library->childCount() - 1), copy);
    EXPECT_EQ(copy->name(), source->name() + QString::fromUtf8("副本"));
    EXPECT_EQ(copy->acceptTypes(), source->acceptTypes());
    const QList<ZPrePlanMediaItem *> plans = copy->findChildren<ZPrePlanMediaItem>({}, false);
    ASSERT_EQ(plans.size(), 1);
    EXPECT_NE(plans.first(), plan);
    EXPECT_EQ(plans.first()->cloneSource(), nullptr);
    EXPECT_EQ(manager->findItem(plans.first()->guid()), plans.first()) << "the copy's pre-plan is registered";
    const QList<ZMediaGroup *> subs = copy->findChildren<ZMediaGroup>({}, false);
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs.first()->name(), nested->name() + QString::fromUtf8("副本")) << "nested copies go inside the copy";
}

TEST_F(MediaManager, ARemovalRequestByGuidRemovesAFreeItem)
{
    manager->createDefaultGroups(false);
    ZMediaItemBase *item = manager->createFileItem(manager->topGroup(1), ZSafeObjectRegistry::createGuid(), 1,
                                                   makeClip("asked.mp4", "video"));
    const QString guid = item->guid();
    zmsg::post<ZMsg::RemoveItem>(nullptr, guid, false);
    EXPECT_EQ(manager->findItem(guid), nullptr);
    zmsg::post<ZMsg::RemoveItem>(nullptr, QStringLiteral("{no such item}"), false);
    EXPECT_TRUE(manager->topGroup(1)->isEmpty());
}

TEST_F(MediaManager, AnItemLeftByClearLivesUntilItsLastObjectGoes)
{
    manager->createDefaultGroups(false);
    ZMediaItemBase *item = manager->createFileItem(manager->topGroup(1), ZSafeObjectRegistry::createGuid(), 1,
                                                   makeClip("held on.mp4", "video"));
    Holder program;
    IZorvaneMedia *core = program.createCore(item, 0);
    ASSERT_NE(core, nullptr);
    QPointer<ZMediaItemBase> watched(item);
    manager->clear();
    EXPECT_EQ(manager->itemCount(), 0);
    ASSERT_FALSE(watched.isNull()) << "its playback object keeps it";
    EXPECT_EQ(manager->itemOfCore(core).get(), item);
    EXPECT_EQ(item->parentNode(), nullptr);
    program.releaseCore(item, core);
    EXPECT_TRUE(waitFor([&watched] { return watched.isNull(); })) << "gone after the last release, on the main thread";
}

TEST_F(MediaManager, ASplitValueInAPackMakesThePiecesAndHidesTheSource)
{
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(1);
    st_MediaInfoStru record;
    record.type = 1;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.path = makeClip("wall.mp4", "silent");
    ZDataPack pack;
    pack.setName("file");
    record.pack(pack);
    ZDataPack split;
    split.setName("split");
    const QString first = ZSafeObjectRegistry::createGuid();
    const QString second = ZSafeObjectRegistry::createGuid();
    split.setValue("value", "0,0,960,540," + first + QString::fromUtf8(",输入1a;") + "960.5,0,959.5,540," + second +
                                QString::fromUtf8(",输入1b,extra;") + "1,2,3,4," + ZSafeObjectRegistry::createGuid() +
                                ";");
    pack.appendChild(split);

    ZMediaItemBase *source = manager->createItemFromPack(media, pack);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isItemVisible()) << "the source is hidden behind its pieces";
    auto *a = manager->findItem(first);
    auto *b = manager->findItem(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(manager->itemCount(), 3) << "a record of five fields makes nothing";
    EXPECT_EQ(media->indexOfChild(a) + 1, media->indexOfChild(b)) << "pieces in record order";
    EXPECT_EQ(a->name(), QString::fromUtf8("输入1a"));
    EXPECT_EQ(b->name(), QString::fromUtf8("输入1b"));
    EXPECT_EQ(a->splitParent(), source);
    EXPECT_EQ(b->splitParent(), source);
    EXPECT_DOUBLE_EQ(b->region().pt[0].x, 960.5) << "numbers are read as written";
    EXPECT_DOUBLE_EQ(b->region().pt[3].x, 1920.0);
    EXPECT_DOUBLE_EQ(b->region().pt[3].y, 540.0);
    EXPECT_TRUE(a->isItemVisible());

    ZDataPack written;
    source->writePack(written);
    ASSERT_EQ(written.children().size(), 1);
    const QStringList records = written.children().at(0).value("value").toString().split(';', Qt::SkipEmptyParts);
    EXPECT_EQ(records.size(), 2) << "the pieces are written back";
    EXPECT_TRUE(records.value(1).startsWith("960.5,0,959.5,540," + second));
}

TEST_F(MediaManager, RemovingAPrePlanOnAMainKeyFreesTheKeyAndTellsTheButtons)
{
    manager->createDefaultGroups(false);
    ZMediaGroup *preplans = manager->topGroup(ZMediaManager::PrePlanGroupType);
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = QStringLiteral("bound");
    auto *bound = qobject_cast<ZPrePlanMediaItem *>(manager->createItemFromInfo(preplans, record));
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = QStringLiteral("free");
    auto *free = qobject_cast<ZPrePlanMediaItem *>(manager->createItemFromInfo(preplans, record));
    ASSERT_TRUE(bound && free);
    bound->bindKvShortcut(2);
    const QString key = ZPrePlanMediaItem::kvShortcutKey(2);
    ASSERT_EQ(g_KVShortcutItems.value(key), bound->guid());
    QCoreApplication::sendPostedEvents();
    Recorder keys({1707});
    ASSERT_TRUE(manager->removeItem(free));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(keys.count(1707), 0) << "a pre-plan without a main key changes no button";
    EXPECT_EQ(g_KVShortcutItems.value(key), bound->guid());
    ASSERT_TRUE(manager->removeItem(bound));
    EXPECT_TRUE(g_KVShortcutItems.value(key).isEmpty());
    EXPECT_TRUE(waitFor([&keys] { return keys.count(1707) == 1; }));
}

TEST_F(MediaManager, ClearingLetsGoOfEveryMainKey)
{
    manager->createDefaultGroups(false);
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = QStringLiteral("bound");
    auto *bound = qobject_cast<ZPrePlanMediaItem *>(
        manager->createItemFromInfo(manager->topGroup(ZMediaManager::PrePlanGroupType), record));
    ASSERT_NE(bound, nullptr);
    bound->bindKvShortcut(1);
    const QKeySequence key(ZPrePlanMediaItem::kvShortcutKey(1), QKeySequence::PortableText);
    ASSERT_TRUE(isPrePlanKeyInUse(key));
    manager->clear();
    EXPECT_TRUE(g_KVShortcutItems.value(ZPrePlanMediaItem::kvShortcutKey(1)).isEmpty());
    EXPECT_FALSE(isPrePlanKeyInUse(key)) << "the key is free for the next project";
}
