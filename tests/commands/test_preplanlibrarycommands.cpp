// Pre-plan cut durations and time-code settings as commands, rebuilt by peers from their packs.

#include "cmdmodifypreplanefftime.h"
#include "cmdmodifypreplantimcodeloop.h"
#include "cmdmodifypreplantimcodesend.h"
#include "commandfixture.h"
#include "showfixture.h"
#include "st_preplanmediastru.h"
#include "zcommandfactory.h"
#include "zcommandmanager.h"
#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"

using namespace CmdImpl::Preplan;

namespace librarycmdtest {

class PreplanLibraryTest : public showtest::ShowTest
{
protected:
    // Runs the command's pack as a peer rebuilds it.
    static void runRebuilt(const ZCMD::ZCommandBase &sent)
    {
        const ZCMD::ZCommandPtr command = ZCMD::createCommand(sent.type(), sent.pack().clone());
        ASSERT_TRUE(command);
        ASSERT_EQ(command->type(), sent.type());
        ZCMD::ZCommandManager::instance()->executeReceived(command, {QStringLiteral("master"), 2, true});
    }
    static const st_PreplanMediaStru &recordOf(ZPrePlanMediaItem *preplan) { return *preplan->preplanRecord(); }
};

} // namespace librarycmdtest

using namespace librarycmdtest;

TEST_F(PreplanLibraryTest, CutDurationsReachThePreplanAndItsClones)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {})});
    ZPrePlanMediaItem *clone = preplan->cloneInto({});
    ASSERT_EQ(preplan->clones(), QList<ZPrePlanMediaItem *>{clone});
    EXPECT_EQ(preplan->inDuration(), 500);

    showtest::Probe probe{1708};
    runRebuilt(ModifyPrePlanEffTime(preplan->guid(), 800, 1200));
    EXPECT_EQ(preplan->inDuration(), 800);
    EXPECT_EQ(preplan->outDuration(), 1200);
    EXPECT_EQ(clone->inDuration(), 800);
    EXPECT_EQ(clone->outDuration(), 1200);
    EXPECT_EQ(probe.count(1708), 1) << "one message, for the pre-plan itself";

    // Beyond 32 bits the durations are clamped, never turned negative
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ModifyPrePlanEffTime(preplan->guid(), Q_INT64_C(0x180000000), -Q_INT64_C(0x180000000))));
    EXPECT_EQ(preplan->inDuration(), 2147483647);
    EXPECT_EQ(preplan->outDuration(), -2147483647 - 1);

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ModifyPrePlanEffTime(ZSafeObjectRegistry::createGuid(), 1, 1)));
    EXPECT_EQ(probe.count(1708), 2) << "a GUID of nothing does nothing";
    delete clone;
}

TEST_F(PreplanLibraryTest, TimeCodeSettingsTravelUnderTheirOwnIds)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {})});
    showtest::Probe probe{1708};
    runRebuilt(ModifyPrePlanTimCodeSend(preplan, true, 90000));
    EXPECT_TRUE(recordOf(preplan).timeCodeSnd);
    EXPECT_EQ(recordOf(preplan).timeCodeOffset, 90000);
    EXPECT_EQ(recordOf(preplan).timeCodeLoopPeroid, 600000) << "the loop is left alone";

    runRebuilt(ModifyPrePlanTimCodeLoop(preplan, true, Q_INT64_C(5000000000)));
    EXPECT_TRUE(recordOf(preplan).timeCodeLoop);
    EXPECT_EQ(recordOf(preplan).timeCodeLoopPeroid, Q_INT64_C(5000000000));
    EXPECT_TRUE(recordOf(preplan).timeCodeSnd);
    EXPECT_EQ(recordOf(preplan).inDuration, 500) << "no cut duration is touched";
    EXPECT_EQ(probe.count(1708), 2);

    // A pre-plan gone before the command runs fails its precondition
    ZPrePlanMediaItem *gone = makePreplan({storedPack("gone", {})});
    const ZCMD::ZCommandPtr late(new ModifyPrePlanTimCodeSend(gone, true, 1));
    preplans.removeAll(gone);
    delete gone;
    EXPECT_FALSE(late->canExecute());
    ZCMD::executeCommand(late);
    EXPECT_EQ(probe.count(1708), 2);
}
