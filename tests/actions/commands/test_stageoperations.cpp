// Stage and pre-plan operations of the user layer: what they queue, the pre-plan task queue that
// runs only the newest opening, and stages stored as pre-plans.

#include "../../model/project/projecttestutil.h"
#include "actions/commands/cmdaddpreplanex.h"
#include "actions/commands/cmdclearstage.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/commands/cmdupdatepreplan.h"
#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "actions/commands/zpreplanopen.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/stage/zstageitem.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "zvtestenv.h"

using CmdImpl::UserCommand::OpenPreplan;

namespace stageoperationstest {

class StageOperationsTest : public commandtest::SwitchCommandTest
{
protected:
    void SetUp() override
    {
        SwitchCommandTest::SetUp();
        user = ZUserCallerImpl::instance();
        ZMediaManager *media = ZMediaManager::instance();
        group = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案"), 8, media->root(), -1,
                                   true, true);
    }
    void TearDown() override
    {
        drainPosted();
        ZMediaManager::instance()->deleteGroup(group);
        SwitchCommandTest::TearDown();
    }
    // The queued commands of the type, in order.
    static QList<ZCMD::ZCommandPtr> queued(int type)
    {
        QList<ZCMD::ZCommandPtr> found;
        for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
            if (command->type() == type)
                found << command;
        }
        return found;
    }
    static QVariant arg(const ZCMD::ZCommandPtr &command, int position)
    {
        return command->pack().value(ZDataPack::indexedKey(position));
    }
    // A pre-plan switch on the output, begun and ended as opening a pre-plan begins and ends it
    void beginSwitch(ZPrePlanMediaItem *preplan)
    {
        zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::make_pair(preplan, output), false);
    }
    static void endSwitch() { zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false); }

    ZUserCallerImpl *user = nullptr;
    ZMediaGroup *group = nullptr;
};

} // namespace stageoperationstest

using namespace stageoperationstest;

TEST_F(StageOperationsTest, OpenPreplanCutsOnThePreeditStageAndStaysLocalOnlyOnAMaster)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    struct Case
    {
        ZStageItem *stage;
        int role;
        bool localOnly;
        int transition;
        bool forwarded;
    };
    for (const Case &c : {Case{preedit, 2, false, 0, true}, Case{output, 2, true, 1, true},
                          Case{output, 1, true, 1, false}, Case{output, 1, false, 1, true}}) {
        ZSDNetwork::instance()->setRole(c.role);
        user->openPreplan(preplan->guid(), c.stage->guid(), 1, c.localOnly);
        const QList<ZCMD::ZCommandPtr> opens = queued(OpenPreplan::TypeId);
        ASSERT_EQ(opens.size(), 1);
        EXPECT_EQ(arg(opens.first(), 3).toString(), c.stage->guid());
        EXPECT_EQ(qSharedPointerCast<OpenPreplan>(opens.first())->playMode(), c.transition);
        EXPECT_EQ(opens.first()->flags() != 0, c.forwarded) << "role " << c.role << " local " << c.localOnly;
        EXPECT_FALSE(qSharedPointerCast<OpenPreplan>(opens.first())->guidMap().isEmpty()) << "the stored programs' map";
        drainPosted();
        ASSERT_TRUE(zvtest::waitUntil([this] { return !user->isPreplanTaskRunning(); }, 10000));
        ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    }
    ZSDNetwork::instance()->setRole(2);
}

TEST_F(StageOperationsTest, PanelOpeningsGoThroughTheQueueAndTheirInvokeTypeTravels)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    ASSERT_NE(preplan->invokeType(), 2);
    // The helper the media panels call: queued, with the pre-edit stage's play mode 0
    ASSERT_TRUE(openPrePlanOnStage(preplan, preedit, 2, true));
    const QList<ZCMD::ZCommandPtr> opens = queued(OpenPreplan::TypeId);
    ASSERT_EQ(opens.size(), 1) << "not executed at once";
    EXPECT_EQ(qSharedPointerCast<OpenPreplan>(opens.first())->playMode(), 0);
    EXPECT_EQ(arg(opens.first(), 8).toInt(), 2) << "the invoke type is in the pack";

    // A peer rebuilds the command from its pack and marks the programs alike
    const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(OpenPreplan::TypeId, opens.first()->pack().clone());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(qSharedPointerCast<OpenPreplan>(rebuilt)->invokeType(), 2);
    const OpenPreplan plain(preplan->guid(), ZSafeObjectRegistry::createGuid(), {}, output->guid(), 1);
    EXPECT_EQ(OpenPreplan(plain.pack()).invokeType(), -1) << "none given: the pre-plan's own";

    drainPosted();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !user->isPreplanTaskRunning() && !preedit->programList().isEmpty(); }, 10000));
    for (ZProgramItem *program : preedit->programList()) {
        EXPECT_EQ(program->invokeType(), 2);
        EXPECT_FALSE(program->isProgramPlaying()) << "paused on the pre-edit stage";
    }
    EXPECT_FALSE(openPrePlanOnStage(nullptr, output, 1, true));
    EXPECT_FALSE(openPrePlanOnStage(preplan, nullptr, 1, true));
}

// The pre-plan item's own opening (its keys, the external control, the lists) is announced on the
// invoker and reaches the same queue
TEST_F(StageOperationsTest, AnItemsOwnOpeningReachesTheQueueThroughTheInvoker)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    EXPECT_TRUE(ZPrePlanMediaItem::openPrePlanOnStage(preplan, preedit, 1, false));
    const QList<ZCMD::ZCommandPtr> opens = queued(OpenPreplan::TypeId);
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(arg(opens.first(), 3).toString(), preedit->guid());
    EXPECT_EQ(qSharedPointerCast<OpenPreplan>(opens.first())->playMode(), 0);
    drainPosted();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !user->isPreplanTaskRunning(); }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
}

TEST_F(StageOperationsTest, OfThreeOpeningsQueuedDuringASwitchOnlyTheThirdRuns)
{
    ZPrePlanMediaItem *first = makePreplan({storedPack("one", {makeMedia(MT_Video, "a")})});
    ZPrePlanMediaItem *second = makePreplan({storedPack("two", {makeMedia(MT_Video, "b")})});
    ZPrePlanMediaItem *third = makePreplan({storedPack("three", {makeMedia(MT_Video, "c")})});
    beginSwitch(makePreplan({storedPack("shown", {})}));
    ASSERT_FALSE(ZSwitchDetector::instance()->canSwitch());
    for (ZPrePlanMediaItem *preplan : {first, second, third})
        user->openPreplan(preplan->guid(), output->guid(), 1, false);
    EXPECT_EQ(user->pendingPreplanTasks(), 3);
    EXPECT_TRUE(queued(OpenPreplan::TypeId).isEmpty()) << "nothing runs while the switch runs";

    endSwitch();
    EXPECT_EQ(user->pendingPreplanTasks(), 0) << "the older ones are dropped";
    const QList<ZCMD::ZCommandPtr> opens = queued(OpenPreplan::TypeId);
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(qSharedPointerCast<OpenPreplan>(opens.first())->preplanGuid(), third->guid());
    drainPosted();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !user->isPreplanTaskRunning(); }, 10000));
    EXPECT_TRUE(first->programs(true).isEmpty());
    EXPECT_TRUE(second->programs(true).isEmpty());
    EXPECT_FALSE(third->programs(true).isEmpty()) << "the third pre-plan opened on the output";
}

TEST_F(StageOperationsTest, AnOpeningThatStartsNoSwitchFreesTheQueue)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    // A pre-plan GUID of nothing: the command runs and starts no switch
    user->openPreplan(ZSafeObjectRegistry::createGuid(), output->guid(), 1, false);
    EXPECT_TRUE(user->isPreplanTaskRunning());
    drainPosted();
    EXPECT_FALSE(user->isPreplanTaskRunning());
    user->openPreplan(preplan->guid(), output->guid(), 1, false);
    EXPECT_EQ(queued(OpenPreplan::TypeId).size(), 1) << "the next opening is not held back";
}

TEST_F(StageOperationsTest, ProjectCloseDropsThePendingOpenings)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {})});
    beginSwitch(makePreplan({storedPack("shown", {})}));
    user->openPreplan(preplan->guid(), output->guid(), 1, false);
    ASSERT_EQ(user->pendingPreplanTasks(), 1);
    zmsg::post<ZMsg::ProjectClosed>(nullptr, ZSafeObjectRegistry::createGuid(), false);
    EXPECT_EQ(user->pendingPreplanTasks(), 0);
    endSwitch();
    EXPECT_TRUE(queued(OpenPreplan::TypeId).isEmpty());
}

TEST_F(StageOperationsTest, CapturingAStageGivesItsFilesFreshGuids)
{
    ZProgramItem *program = openProgram("shown", output, 2);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("old", {})});
    user->capturePreplanFromStage(preplan->guid(), output->guid(), 1);
    const ZDataPack stored = preplan->preplanRecord()->programs;
    ASSERT_EQ(stored.childCount(), 1);
    const ZDataPack merged = stored.child(0);
    EXPECT_EQ(merged.value("from").toString(), preplan->guid());
    EXPECT_EQ(merged.value("bIsZeta").toBool(), false);
    EXPECT_EQ(preplan->createType(), 1);
    QStringList storedFiles;
    for (const ZDataPack &file : preplan->storedFilePacks())
        storedFiles << file.value("guid").toString();
    ASSERT_EQ(storedFiles.size(), 2);
    for (ZProgramFileItemBase *file : files)
        EXPECT_FALSE(storedFiles.contains(file->guid())) << "fresh file GUIDs";

    // An empty stage still updates the pre-plan, with no program
    user->capturePreplanFromStage(preplan->guid(), preedit->guid(), 0);
    EXPECT_EQ(preplan->preplanRecord()->programs.childCount(), 0);
    EXPECT_EQ(preplan->createType(), 0);

    // Wrong kinds of target do nothing
    user->capturePreplanFromStage(output->guid(), preplan->guid(), 1);
    EXPECT_EQ(preplan->createType(), 0);
}

TEST_F(StageOperationsTest, AddingAStageAsAPreplanQueuesItIntoTheGroup)
{
    openProgram("shown", output, 1);
    user->addPreplanFromStage(output->guid(), QStringLiteral("预案9"), group->guid(), 1, 0, 1);
    ASSERT_EQ(queued(CmdImpl::Preplan::AddPreplanEx::TypeId).size(), 1);
    drainPosted();
    ASSERT_EQ(group->childCount(), 1);
    auto *made = qobject_cast<ZPrePlanMediaItem *>(group->children().first());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "预案9");
    EXPECT_EQ(made->dataType(), 1);
    EXPECT_EQ(made->invokeType(), 1);
    ASSERT_EQ(made->preplanRecord()->programs.childCount(), 1);
    EXPECT_EQ(made->preplanRecord()->programs.child(0).value("from").toString(), made->guid());

    // A group or stage that is not there queues nothing
    user->addPreplanFromStage(output->guid(), "x", ZSafeObjectRegistry::createGuid(), 0, 0, 0);
    user->addPreplanFromStage(group->guid(), "x", group->guid(), 0, 0, 0);
    EXPECT_TRUE(queued(CmdImpl::Preplan::AddPreplanEx::TypeId).isEmpty());
}

TEST_F(StageOperationsTest, ChecksBeforeQueueing)
{
    user->clearStage(ZSafeObjectRegistry::createGuid());
    EXPECT_TRUE(queued(CmdImpl::Canvas::ClearStage::TypeId).isEmpty());
    user->clearStage(preedit->guid());
    ASSERT_EQ(queued(CmdImpl::Canvas::ClearStage::TypeId).size(), 1);

    // A locked edit area is refused with a tip
    {
        projecttest::TipAnswerer tips;
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), true);
        user->copyOutputToPreedit();
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), false);
        EXPECT_EQ(tips.seen, QStringList{"添加文件|编辑区已被锁定，请解除锁定后操作!"});
        EXPECT_TRUE(queued(1105).isEmpty());
    }

    // While a switch runs copying the output does nothing
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {})});
    beginSwitch(shown);
    user->copyOutputToPreedit();
    EXPECT_TRUE(queued(1105).isEmpty());
    endSwitch();
    user->copyOutputToPreedit();
    EXPECT_EQ(queued(1105).size(), 1);

    // The pre-edit output queues its command whatever the detector says
    beginSwitch(shown);
    user->preeditOutput();
    ASSERT_EQ(queued(1104).size(), 1);
    // Both refuse themselves when they run during a switch
    drainPosted();
    endSwitch();
}
