// The pre-plans' requests reach their operator flows: the invoker's signals run the commands.

#include <QSignalSpy>

#include "preplanfixture.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "actions/user/zpreplanflows.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zstagemanager.h"
#include "surfaces/dialogs/settings/zupdatepreplanaskdlg.h"
#include "zvdialoganswer.h"

using namespace preplantest;

namespace {

using PreplanFlows = PreplanTest;

TEST_F(PreplanFlows, NewCutLengthsAskTheInvokerOnceAndTheCommandSetsThem)
{
    ZPrePlanMediaItem *preplan = addPreplan("切", {programWith({makeMedia(1, "视频")})});
    ZDataPack changed;
    preplan->writePack(changed);
    changed.setValue("inDuration", 900);
    changed.setValue("outDuration", 1300);
    QSignalSpy asked(ZPreplanInvoker::instance(), &ZPreplanInvoker::effectTimesRequested);
    showtest::Probe probe{1708};
    preplan->updateFromPack(changed);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), preplan->guid());
    EXPECT_EQ(asked.at(0).at(1).toLongLong(), 900);
    EXPECT_EQ(asked.at(0).at(2).toLongLong(), 1300);
    EXPECT_EQ(preplan->inDuration(), 900) << "the flow ran ModifyPrePlanEffTime";
    EXPECT_EQ(preplan->outDuration(), 1300);
    QCoreApplication::sendPostedEvents(&probe);
    EXPECT_GE(probe.count(1708), 1) << "the command tells the change";
}

TEST_F(PreplanFlows, ACloneIsMadeByTheFlowThroughTheInvokersRequest)
{
    ZPrePlanMediaItem *source = addPreplan("源", {programWith({makeMedia(1, "视频")})});
    int requests = 0;
    const QMetaObject::Connection counted = QObject::connect(
        ZPreplanInvoker::instance(), &ZPreplanInvoker::addPrePlanRequested, [&requests] { ++requests; });
    ZPrePlanMediaItem *copy = source->cloneInto({}, group);
    QObject::disconnect(counted);
    ASSERT_NE(copy, nullptr) << "AddPreplanEx's item comes back through the request";
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(copy->parentNode(), group);
    EXPECT_EQ(copy->name(), source->name() + "-1");
}

TEST_F(PreplanFlows, AnAddForAGoneGroupMakesNothing)
{
    ZDataPack record;
    record.setName("PrePlan");
    EXPECT_EQ(ZPreplanInvoker::instance()->requestAddPrePlan("{no-such-group}", record, -1), nullptr);
}

TEST_F(PreplanFlows, ReplacingTheProgramsStoresOnlyTheNewOneAndNothingWithoutAProgram)
{
    ZPrePlanMediaItem *preplan =
        addPreplan("换", {programWith({makeMedia(1, "一")}), programWith({makeMedia(1, "二"), makeMedia(1, "三")})});
    ZPrePlanMediaItem *other = addPreplan("新", {programWith({makeMedia(1, "四")})});
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(other, preedit).value(0);
    ASSERT_NE(program, nullptr);
    ZPrePlanFlows::replacePrograms(preplan, nullptr, preplan->createType());
    EXPECT_EQ(filesOf(preplan).size(), 3) << "no program: nothing stored";
    EXPECT_FALSE(ZPrePlanFlows::saveProgram(preplan, nullptr, 0));
    EXPECT_FALSE(ZPrePlanFlows::saveProgram(preplan, program, 3));
    EXPECT_EQ(filesOf(preplan).size(), 3) << "a refused save stores nothing";
    ZPrePlanFlows::replacePrograms(preplan, program, preplan->createType());
    const QList<ZDataPack> files = filesOf(preplan);
    ASSERT_EQ(files.size(), 1) << "UpdatePrePlan stored only the new program";
    EXPECT_NE(files.at(0).value("guid").toString(), filesOf(other).at(0).value("guid").toString())
        << "fresh file GUIDs";
}

} // namespace

namespace {

// The update question of a pre-plan, answered Ok; the pre-plan is removed first when asked to.
bool confirmWhileRemoving(ZPrePlanMediaItem *preplan, bool remove)
{
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok, [preplan, remove](QDialog *) {
        if (remove)
            ZMediaManager::instance()->removeItem(preplan);
    });
    return confirmUpdatePrePlan(preplan, 0, nullptr);
}

// A pre-plan deleted while its update question is open is not updated; a kept one is
TEST_F(PreplanFlows, AnUpdateAskedForAPrePlanDeletedMeanwhileDoesNothing)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("NoUpdatePrePlanConfirmationTip"), false);
    ZStageManager::instance()->setCurrentStage(output);
    ZPrePlanMediaItem *kept = addPreplan(QStringLiteral("kept"), {});
    ZPrePlanMediaItem *gone = addPreplan(QStringLiteral("gone"), {});
    ASSERT_TRUE(kept && gone);
    EXPECT_FALSE(confirmWhileRemoving(gone, true));
    EXPECT_TRUE(confirmWhileRemoving(kept, false));
    ZStageManager::instance()->setCurrentStage(nullptr);
}

} // namespace
