// Replacement commands of program file items, on the show model.
#include <QCoreApplication>
#include <QDataStream>
#include <functional>
#include <memory>

#include "engine/core/izorvanemedia.h"
#include "actions/commands/cmdbatchreplacebegin.h"
#include "actions/commands/cmdbatchreplaceend.h"
#include "actions/commands/cmdbatchreplacenewcore.h"
#include "actions/commands/cmdprogramfileclone.h"
#include "actions/commands/cmdreplacebegin.h"
#include "actions/commands/cmdreplaceend.h"
#include "actions/commands/cmdreplacefilew.h"
#include "actions/commands/cmdtoolentry.h"
#include "filecommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "kinds/bridge/zofficemedia.h"
#include "base/core/zpacktextforms.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrendereffectorbase.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "zvgroupmaster.h"
#include "zvtestenv.h"

using namespace filecommandtest;
using namespace CmdImpl::ProgramFile;
using showtest::rectAt;

namespace {
ZCMD::ZCommandPtr overTheWire(const ZCMD::ZCommandPtr &command)
{
    return ZCMD::createCommand(command->type(), ZDataPack::fromByteArray(command->pack().toByteArray()));
}

bool waitFor(const std::function<bool()> &condition)
{
    return zvtest::waitUntil(condition, 10000);
}

class FileReplaceTest : public FileCommandTest
{
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        old = place(program->getLayer(0), makeMedia(MT_Video, "old"), rectAt(5, 5, 50, 50));
        fresh = makeMedia(MT_Video, "new");
        // A renewed engine object is waited for until it reports its open
        reportFileOpens();
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue("SwitchEffLen", 0);
        ZConfiger::instance()->setConfigValue("RT_BatchReplacing", false);
        waitFor([] { return !RenderCutControllerGetter()->isCutting(); });
        FileCommandTest::TearDown();
    }
    ZProgramFileItemBase *begin()
    {
        auto command = QSharedPointer<ReplaceBegin>::create(ZSafeObjectRegistry::createGuid(), old->guid(),
                                                            old->layer(), fresh, program->guid(), rectAt(0, 0, 1, 1),
                                                            false, nullptr, false, false);
        auto received = overTheWire(command);
        ZCMD::executeCommand(received);
        return received->getResult().value<ZProgramFileItemBase *>();
    }
    ZProgramFileItemBase *old = nullptr;
    ZMediaItemBase *fresh = nullptr;
};
} // namespace

TEST_F(FileReplaceTest, WithoutRealModeTheOldItemLeavesAtOnce)
{
    ZConfiger::instance()->setConfigValue("RealMode", false);
    ZProgramFileItemBase *made = begin();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->layer()->indexOf(made), made->layer()->indexOf(old) + 1) << "right after the old item";
    const QString oldGuid = old->guid();
    ZCMD::executeCommand(overTheWire(QSharedPointer<ReplaceEnd>::create(oldGuid, made, 0)));
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr);
    EXPECT_EQ(program->getLayer(0)->fileCount(), 1);
}

TEST_F(FileReplaceTest, InRealModeTheItemsFadeAndAnEngineObjectSharedKeepsItsSound)
{
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 500);
    ZProgramFileItemBase *made = begin();
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->renderRect()->switchEffector(RenderSwitchFadeInOut)->heldAlpha(), 0.0f)
        << "invisible until the fade shows it";
    // A second placement of the old media shares its engine object
    auto clone = QSharedPointer<Clone>::create("{twin}", old->guid(), old->mediaItem()->guid(), rectAt(0, 0, 9, 9),
                                               program->getLayer(1)->guid());
    ZCMD::executeCommand(clone);
    auto *twin = clone->getResult().value<ZProgramFileItemBase *>();
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(twin->coreObj(), old->coreObj());
    const QString oldGuid = old->guid();
    ZRenderRectBase *oldRect = old->renderRect();
    ZCMD::executeCommand(QSharedPointer<ReplaceEnd>::create(oldGuid, made, 0));
    EXPECT_EQ(oldRect->switchFlag(), 2);
    EXPECT_EQ(made->renderRect()->switchFlag(), 1);
    EXPECT_FALSE(oldRect->switchEffector(RenderSwitchFadeInOut)->isVolumeEnabled()) << "the twin still plays it";
    EXPECT_NE(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr) << "removed only when the fade ends";
    ASSERT_TRUE(waitFor([&] { return ZSafeObjectRegistry::instance()->find(oldGuid) == nullptr; }));
    EXPECT_EQ(made->renderRect()->switchFlag(), 0);
}

TEST_F(FileReplaceTest, BatchBeginAnnouncesAndFailsWithAnEmptyList)
{
    showtest::Probe batch({1292, 1293, 1259});
    st_FileReplaceMapStru record{old->guid(), ZSafeObjectRegistry::createGuid(), old->layer()->guid(), rectAt(1, 2, 3, 4)};
    st_FileReplaceMapStru gone{"{gone}", ZSafeObjectRegistry::createGuid(), "{no-layer}", rectAt(0, 0, 1, 1)};
    auto command = QSharedPointer<BatchReplaceBegin>::create(QList<st_FileReplaceMapStru>{record, gone}, fresh, true,
                                                             false, false, false);
    auto received = overTheWire(command).dynamicCast<BatchReplaceBegin>();
    ASSERT_TRUE(received);
    ASSERT_EQ(received->records().size(), 2);
    EXPECT_EQ(received->records().at(0).newID, record.newID);
    EXPECT_EQ(received->records().at(1).layerID, "{no-layer}");
    ZCMD::executeCommand(received);
    const auto made = received->getResult().value<QList<ZProgramFileItemBase *>>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.at(0)->guid(), record.newID);
    EXPECT_EQ(old->renderRect()->switchFlag(), 2) << "the old item is switching out";
    EXPECT_EQ(batch.ids(), (QList<int>{1292, 1259}));

    batch.clear();
    program->getLayer(0)->clear();
    auto none = QSharedPointer<BatchReplaceBegin>::create(QList<st_FileReplaceMapStru>{gone}, fresh, true, false,
                                                          false, false);
    ZCMD::executeCommand(none);
    EXPECT_EQ(batch.ids(), (QList<int>{1292, 1293}));
}

TEST_F(FileReplaceTest, BatchOfficeReplacementsKeepTheStartPageThatFitsAndTheClonesModes)
{
    ZOfficeMedia *deck = makeDocument("deck.pdf", 10);
    // The container makes each media kind's own file item
    container.kinds = true;
    struct Case
    {
        const char *what;
        int newPages;
        bool keep;
        int startPage;
        bool specified;
    };
    for (const Case &c : {Case{"long enough: the old start page", 12, true, 7, true},
                          Case{"too short: page 1", 5, true, 1, false},
                          Case{"modes not kept: its own start page", 12, false, 1, false}}) {
        program->getLayer(0)->clear();
        auto *first = qobject_cast<ZProgramOfficeFileItem *>(place(program->getLayer(0), deck, rectAt(0, 0, 50, 50)));
        auto *second = qobject_cast<ZProgramOfficeFileItem *>(place(program->getLayer(0), deck, rectAt(60, 0, 50, 50)));
        ASSERT_TRUE(first && second) << c.what;
        for (ZProgramOfficeFileItem *old : {first, second}) {
            old->setStartPageSpecified(true);
            old->gotoPage(7, false);
            ASSERT_EQ(old->startPage(), 7);
        }
        second->setCloneID("{old-clones}");
        second->setPlayMode(1, false, false);
        second->setEndMode(3, false, false, false);
        ZOfficeMedia *replacement = makeDocument(QString("new-%1.pdf").arg(c.newPages), c.newPages);
        const QList<st_FileReplaceMapStru> records{
            {first->guid(), ZSafeObjectRegistry::createGuid(), program->getLayer(0)->guid(), rectAt(0, 0, 50, 50)},
            {second->guid(), ZSafeObjectRegistry::createGuid(), program->getLayer(0)->guid(), rectAt(60, 0, 50, 50)}};
        auto command = overTheWire(QSharedPointer<BatchReplaceBegin>::create(records, replacement, true, c.keep, false, false))
                           .dynamicCast<BatchReplaceBegin>();
        ASSERT_TRUE(command);
        ZCMD::executeCommand(command);
        const auto made = command->getResult().value<QList<ZProgramFileItemBase *>>();
        ASSERT_EQ(made.size(), 2) << c.what;
        for (ZProgramFileItemBase *item : made) {
            auto *office = qobject_cast<ZProgramOfficeFileItem *>(item);
            ASSERT_NE(office, nullptr);
            EXPECT_EQ(office->startPage(), c.startPage) << c.what;
            EXPECT_EQ(office->isStartPageSpecified(), c.specified) << c.what;
        }
        // The second new item is cloned from the first; with the modes kept it takes the old one's
        EXPECT_EQ(made.at(1)->coreObj(), made.at(0)->coreObj());
        if (c.keep) {
            EXPECT_EQ(made.at(1)->cloneID(), "{old-clones}");
            EXPECT_EQ(made.at(1)->fileInfo()->playMode, 1);
            EXPECT_EQ(made.at(1)->fileInfo()->endMode, 3);
        } else {
            EXPECT_NE(made.at(1)->cloneID(), "{old-clones}");
        }
    }
    container.kinds = false;
}

TEST_F(FileReplaceTest, BatchEndWithoutTransitionRemovesAtOnceEvenInRealMode)
{
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 500);
    showtest::Probe ended({1293});
    ZProgramFileItemBase *made = place(program->getLayer(0), fresh);
    const QString oldGuid = old->guid();
    auto command = QSharedPointer<BatchReplaceEnd>::create(QStringList{oldGuid}, QStringList{made->guid()}, 0, true);
    ZCMD::executeCommand(overTheWire(command));
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr);
    EXPECT_EQ(ended.count(1293), 1);
}

TEST_F(FileReplaceTest, NewEngineObjectsKeepTheFinishedStateAndReachTheClonesOfTheProgram)
{
    auto clone = QSharedPointer<Clone>::create("{same-program}", old->guid(), old->mediaItem()->guid(),
                                               rectAt(0, 0, 9, 9), program->getLayer(1)->guid());
    ZCMD::executeCommand(clone);
    auto *twin = clone->getResult().value<ZProgramFileItemBase *>();
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(old->cloneID(), ZProgramFileItemBase::NullCloneId);
    old->setPlayState(11);
    IZorvaneMedia *before = old->coreObj();

    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), old->guid());
    ZCMD::executeCommand(ZCMD::createCommand(530, pack));
    EXPECT_NE(old->coreObj(), before);
    EXPECT_EQ(old->playState(), 11) << "a finished item stays finished";
    EXPECT_EQ(twin->coreObj(), old->coreObj()) << "the clone on the same program takes the new object";
}

TEST_F(FileReplaceTest, ASingleRenewalOpensInPreviewModeZeroAndABatchInTheItemsOwn)
{
    // Off the outputs with "CanvasPreviewMode" 2 an item previews in mode 1
    ZConfiger::instance()->setConfigValue("CanvasPreviewMode", 2);
    ZProgramFileItemBase *side = place(program->getLayer(1), makeMedia(MT_Video, "side"), rectAt(-9000, -9000, 10, 10));
    ASSERT_EQ(side->previewMode(), 1);
    auto modeOf = [](ZProgramFileItemBase *file) {
        int32_t mode = -1;
        if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(file->coreObj()))
            ops->GetVideoPreviewMode(&mode);
        return mode;
    };
    IZorvaneMedia *before = side->coreObj();
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), side->guid());
    ZCMD::executeCommand(ZCMD::createCommand(530, pack));
    ASSERT_NE(side->coreObj(), before);
    EXPECT_EQ(modeOf(side), 0) << "a single renewal";

    before = side->coreObj();
    ZCMD::executeCommand(overTheWire(QSharedPointer<BatchReplaceNewCore>::create(QStringList{side->guid()})));
    ASSERT_NE(side->coreObj(), before);
    EXPECT_EQ(modeOf(side), 1) << "a batch keeps the item's own preview mode";
    ZConfiger::instance()->setConfigValue("CanvasPreviewMode", 0);
}

TEST_F(FileReplaceTest, BatchNewCoreSkipsMissingItemsAndRenewsTheRest)
{
    ZProgramFileItemBase *second = place(program->getLayer(1), makeMedia(MT_Video, "second"));
    IZorvaneMedia *oldCore = old->coreObj();
    IZorvaneMedia *secondCore = second->coreObj();
    auto command = QSharedPointer<BatchReplaceNewCore>::create(QStringList{old->guid(), "{gone}", second->guid()});
    EXPECT_EQ(command->syncFlags(), 0x1c) << "backup, slave and display hosts";
    ZCMD::executeCommand(overTheWire(command));
    EXPECT_NE(old->coreObj(), oldCore);
    EXPECT_NE(second->coreObj(), secondCore) << "the item after the missing one is renewed too";
}

namespace {
// A start pack as the group agrees it: the play states by item GUID, then the clock.
QVariant startPack(const QMap<QString, int> &states, qint64 clock)
{
    ZDataPack start;
    start.setValue(ZDataPack::indexedKey(0), ZPackTextForms::streamedToBytes(states));
    start.setValue(ZDataPack::indexedKey(1), clock);
    return start.toByteArray();
}
} // namespace

TEST_F(FileReplaceTest, ReplaceFileMeetsTheHostsAtItsStepsAndStartsThePlayingItemsAtTheAgreedClock)
{
    ZConfiger::instance()->setConfigValue("RealMode", false);
    old->setPlayState(9);
    const QString oldGuid = old->guid();
    QMap<QString, QString> map{{oldGuid, "{replacement}"}};
    auto command = QSharedPointer<CmdImpl::UserCommand::ReplaceFileW>::create(QStringList{oldGuid}, fresh->guid(), map,
                                                                             false, false);
    auto received = overTheWire(command).dynamicCast<CmdImpl::UserCommand::ReplaceFileW>();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->newGuidByOld(), map);
    // Sent by the master of this backup host: the group agrees this host's GUIDs and states, on clock 4321
    ZvGroupMaster master(4, 4);
    ASSERT_TRUE(master.ready());
    master.answers.insert(991, startPack({{"{replacement}", 9}}, 4321));
    master.answers.insert(1030, qint64(4321));
    // Steps that only report: unanswered, they hold nothing up
    master.silences << 962 << 974;
    ASSERT_TRUE(master.run(command));

    const QString name = "?redo@ReplaceFileW@UserCommand@CmdImpl@@UEAAXXZ" + fresh->guid();
    QStringList own;
    for (const QString &meeting : master.meetings) {
        if (meeting.startsWith(name + ':'))
            own << meeting.section(':', -1);
    }
    EXPECT_EQ(own, (QStringList{"0", "886", "962", "974", "991", "1030"}));
    auto *made = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find("{replacement}"));
    ASSERT_NE(made, nullptr) << "the builder's GUID";
    EXPECT_EQ(engineCalls(made, "Play"), QStringList{"Play(4321)"});
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr);
}

TEST_F(FileReplaceTest, ReplaceFileTakesTheAgreedGuidsAndStatesOfTheMaster)
{
    ZConfiger::instance()->setConfigValue("RealMode", false);
    old->setPlayState(9);
    const QString oldGuid = old->guid();
    const QMap<QString, QString> own{{oldGuid, "{here}"}, {"{~gone}", "{gone-new}"}};
    ZvGroupMaster master(4, 4);
    ASSERT_TRUE(master.ready());
    master.answers.insert(886, ZPackTextForms::streamedToBytes(QMap<QString, QString>{{oldGuid, "{master}"}}));
    // The master's item was held: its state 0 makes this playing host hold the new item too
    master.answers.insert(991, startPack({{"{master}", 0}}, 2468));
    ASSERT_TRUE(master.run(QSharedPointer<CmdImpl::UserCommand::ReplaceFileW>::create(QStringList{oldGuid}, fresh->guid(),
                                                                                    own, false, false)));

    EXPECT_EQ(ZSafeObjectRegistry::instance()->find("{here}"), nullptr) << "the own GUID gives way";
    auto *made = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find("{master}"));
    ASSERT_NE(made, nullptr) << "the master's GUID";
    EXPECT_EQ(engineCalls(made, "Pause"), QStringList{"Pause(2468)"});
    EXPECT_TRUE(engineCalls(made, "Play").isEmpty());
}

TEST_F(FileReplaceTest, ReplaceFileRunHereWakesTheGroupWithItsOwnGuidsAndStates)
{
    ZConfiger::instance()->setConfigValue("RealMode", false);
    old->setPlayState(9);
    const QString oldGuid = old->guid();
    // This host's own map has two entries; the stream holds the count, then the pairs last key first
    const QMap<QString, QString> own{{oldGuid, "{here}"}, {"{~gone}", "{gone-new}"}};
    QByteArray ownBytes;
    {
        QDataStream out(&ownBytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        out << quint32(2) << QString("{~gone}") << QString("{gone-new}") << oldGuid << QString("{here}");
    }
    const QString point = "?redo@ReplaceFileW@UserCommand@CmdImpl@@UEAAXXZ" + fresh->guid();
    ZvGroupSlave backup(4);
    ASSERT_TRUE(backup.ready());
    backup.aheadIn(point);
    ZCMD::executeCommand(QSharedPointer<CmdImpl::UserCommand::ReplaceFileW>::create(QStringList{oldGuid}, fresh->guid(),
                                                                                   own, false, false));
    ASSERT_TRUE(zvtest::waitUntil([&] { return backup.wokenWith(point, 991).isValid(); }, 10000));
    EXPECT_EQ(backup.wokenWith(point, 886).toByteArray(), ownBytes);
    bool read = false;
    const ZDataPack offeredStart = ZDataPack::fromByteArray(backup.wokenWith(point, 991).toByteArray(), &read);
    ASSERT_TRUE(read);
    QMap<QString, int> ownStates;
    EXPECT_TRUE(ZPackTextForms::streamedFromBytes(offeredStart.indexedValue(0).toByteArray(), ownStates));
    EXPECT_EQ(ownStates, (QMap<QString, int>{{"{here}", 9}})) << "this host's state, under its GUID";
    EXPECT_EQ(offeredStart.indexedValue(1).userType(), QMetaType::LongLong);
    EXPECT_NE(ZSafeObjectRegistry::instance()->find("{here}"), nullptr) << "its own GUID names the new item";
}

TEST_F(FileReplaceTest, ReplaceFileWithAltTakesTheClonesOnTheProgram)
{
    auto clone = QSharedPointer<Clone>::create("{alt-clone}", old->guid(), old->mediaItem()->guid(),
                                               rectAt(0, 0, 9, 9), program->getLayer(1)->guid());
    ZCMD::executeCommand(clone);
    QStringList files{old->guid()};
    QMap<QString, QString> map;
    CmdImpl::UserCommand::ReplaceFileW::collectReplaceTargets(files, map, false);
    EXPECT_EQ(files.size(), 1);
    EXPECT_EQ(map.size(), 1);
    CmdImpl::UserCommand::ReplaceFileW::collectReplaceTargets(files, map, true);
    EXPECT_EQ(files, (QStringList{old->guid(), "{alt-clone}"}));
    EXPECT_EQ(map.size(), 2);

    ZProgramFileItemBase *lone = place(program->getLayer(0), makeMedia(MT_Video, "lone"));
    ASSERT_EQ(lone->cloneID(), ZProgramFileItemBase::NullCloneId);
    QStringList single{lone->guid()};
    QMap<QString, QString> none;
    CmdImpl::UserCommand::ReplaceFileW::collectReplaceTargets(single, none, true);
    EXPECT_EQ(single.size(), 1) << "no clone identity, no clones";
}

namespace {
// Tool entrances make a video item under the GUID they are given, as the media library's do.
class ToolEntryTest : public FileReplaceTest
{
protected:
    struct Made
    {
        ZMediaItemBase *entry;
        ZMediaGroup *group;
        QString guid;
    };
    void SetUp() override
    {
        FileReplaceTest::SetUp();
        entry = makeMedia(CmdImpl::ToolEntryType, "clock entrance");
        CmdImpl::setToolEntryMaker([this](ZMediaItemBase *tool, ZMediaGroup *group, const QString &guid) {
            made.append({tool, group, guid});
            if (!makes)
                return static_cast<ZMediaItemBase *>(nullptr);
            auto info = std::make_unique<st_MediaInfoStru>();
            info->type = MT_Video;
            info->name = "made";
            info->path = "/media/made";
            info->resourceid = guid;
            info->duration = 60000;
            info->region = rectAt(0, 0, 640, 360);
            auto *item = new showtest::FixtureMedia(std::move(info));
            media.append(item);
            ZMediaManager::instance()->registerCreatedItem(item);
            return static_cast<ZMediaItemBase *>(item);
        });
    }
    void TearDown() override
    {
        CmdImpl::setToolEntryMaker({});
        FileReplaceTest::TearDown();
    }
    ZMediaItemBase *entry = nullptr;
    bool makes = true;
    QList<Made> made;
};
} // namespace

TEST_F(ToolEntryTest, ReplaceBeginPlacesTheEntrancesItemUnderTheBuildersGuid)
{
    auto command = QSharedPointer<ReplaceBegin>::create(ZSafeObjectRegistry::createGuid(), old->guid(), old->layer(),
                                                        entry, program->guid(), rectAt(0, 0, 1, 1), false, nullptr,
                                                        false, false);
    ASSERT_FALSE(command->instanceGuid().isEmpty());
    auto received = overTheWire(command).dynamicCast<ReplaceBegin>();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->instanceGuid(), command->instanceGuid()) << "every host makes the same object";
    ZCMD::executeCommand(received);
    ZProgramFileItemBase *placed = received->result();
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.at(0).entry, entry);
    EXPECT_EQ(made.at(0).group, ZMediaManager::instance()->topGroup(1));
    EXPECT_EQ(made.at(0).guid, command->instanceGuid());
    ASSERT_NE(placed->mediaItem(), nullptr);
    EXPECT_EQ(placed->mediaItem()->guid(), command->instanceGuid());
    EXPECT_EQ(placed->mediaType(), MT_Video);

    // An entrance that makes nothing places nothing
    makes = false;
    const int files = old->layer()->fileCount();
    auto nothing = QSharedPointer<ReplaceBegin>::create(ZSafeObjectRegistry::createGuid(), old->guid(), old->layer(),
                                                        entry, program->guid(), rectAt(0, 0, 1, 1), false, nullptr,
                                                        false, false);
    ZCMD::executeCommand(nothing);
    EXPECT_EQ(nothing->result(), nullptr);
    EXPECT_EQ(old->layer()->fileCount(), files);
    EXPECT_NE(nothing->instanceGuid(), command->instanceGuid()) << "a GUID per command";
}

TEST_F(ToolEntryTest, BatchReplaceBeginPlacesTheEntrancesItemOrClosesWhenItMakesNone)
{
    const st_FileReplaceMapStru record{old->guid(), ZSafeObjectRegistry::createGuid(), old->layer()->guid(),
                                       rectAt(1, 2, 3, 4)};
    showtest::Probe batch({1292, 1293});
    makes = false;
    auto failing = QSharedPointer<BatchReplaceBegin>::create(QList<st_FileReplaceMapStru>{record}, entry, true, false,
                                                             false, false);
    ZCMD::executeCommand(overTheWire(failing));
    ASSERT_EQ(batch.ids(), (QList<int>{1292, 1293}));
    EXPECT_EQ(batch.payload<QList<ZProgramFileItemBase *>>(1), QList<ZProgramFileItemBase *>())
        << "1293 with no file made";
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(record.newID), nullptr) << "nothing made";
    EXPECT_EQ(old->renderRect()->switchFlag(), 0) << "the old item does not switch out";

    makes = true;
    batch.clear();
    auto command = QSharedPointer<BatchReplaceBegin>::create(QList<st_FileReplaceMapStru>{record}, entry, true, false,
                                                             false, false);
    auto received = overTheWire(command).dynamicCast<BatchReplaceBegin>();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->instanceGuid(), command->instanceGuid());
    ZCMD::executeCommand(received);
    ASSERT_EQ(received->results().size(), 1);
    EXPECT_EQ(received->results().at(0)->guid(), record.newID);
    EXPECT_EQ(received->results().at(0)->mediaItem()->guid(), command->instanceGuid());
    EXPECT_EQ(batch.ids(), QList<int>{1292});
    // The switch ends, so the switch detector lets the next one start
    ZCMD::executeCommand(QSharedPointer<BatchReplaceEnd>::create(QStringList{old->guid()}, QStringList{record.newID},
                                                                 0, true));
    EXPECT_EQ(batch.ids(), (QList<int>{1292, 1293}));
}

TEST_F(ToolEntryTest, ReplaceFilePlacesTheEntrancesItemUnderItsOwnGuid)
{
    ZConfiger::instance()->setConfigValue("RealMode", false);
    const QString oldGuid = old->guid();
    auto command = QSharedPointer<CmdImpl::UserCommand::ReplaceFileW>::create(
        QStringList{oldGuid}, entry->guid(), QMap<QString, QString>{{oldGuid, "{from-entrance}"}}, false, false);
    const QString instance = command->pack().indexedValue(2).toString();
    ASSERT_FALSE(instance.isEmpty());
    ZCMD::executeCommand(overTheWire(command));
    ASSERT_EQ(made.size(), 1) << "made once, by the replacement itself";
    EXPECT_EQ(made.at(0).guid, instance);
    auto *placed = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find("{from-entrance}"));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->mediaItem()->guid(), instance);
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr);
}
