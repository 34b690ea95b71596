// The action catalogue: its list, names and groups, and executors that run the user operations.

#include "actions/commands/cmdstageplaycontrol.h"
#include "externalfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "base/core/zmsgengine.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "surfaces/shell/menus/zdynamicmenu.h"

#include <QObject>
#include <QEvent>

using namespace externaltest;

using ActionCatalogue = ExternalControlTest;

TEST_F(ActionCatalogue, HoldsTheActionsInListOrderWithTheirGroups)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    const QList<st_ControlActionStru> &entries = catalogue->entries();
    ASSERT_EQ(entries.size(), 56);
    EXPECT_EQ(entries[0].id, ECID_GlobalPlay);
    EXPECT_EQ(entries[14].id, ECID_StrobeSwitch) << "the switch comes before the frequency";
    EXPECT_EQ(entries[15].id, ECID_StrobeFrequency);
    for (int key = 1; key <= 32; ++key) {
        EXPECT_EQ(entries[23 + key].id, 100024 + key);
        EXPECT_EQ(catalogue->actionName(ExternalControlID(100024 + key)), QString::number(key));
    }
    EXPECT_EQ(catalogue->actionName(ECID_GlobalPlay), QStringLiteral("全局播放/暂停"));
    EXPECT_EQ(catalogue->actionName(ECID_Black), QStringLiteral("黑屏/取消"));
    EXPECT_EQ(catalogue->groups(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(catalogue->subGroups(1), (QList<int>{0, 1, 2}));
    EXPECT_EQ(catalogue->subGroups(0), QList<int>{-1});
    EXPECT_EQ(catalogue->actions(1, 0), (QList<ExternalControlID>{ECID_StrobeSwitch, ECID_StrobeFrequency}));
    EXPECT_EQ(catalogue->actions(1, 1), (QList<ExternalControlID>{ECID_AutoScaleSwitch, ECID_AutoScaleFrequency}));
    const QList<ExternalControlID> plans = catalogue->actions(2, -1);
    ASSERT_EQ(plans.size(), 36);
    EXPECT_EQ(plans.first(), ECID_PreGroup);
    EXPECT_EQ(plans.last(), ECID_Plan32);
    EXPECT_EQ(catalogue->groupName(2), QStringLiteral("预案调用"));
    EXPECT_EQ(catalogue->subGroupName(2), QStringLiteral("自动抖动"));
    EXPECT_EQ(catalogue->groupName(3), QString());
    const auto unknown = ExternalControlID(100057);
    EXPECT_EQ(catalogue->actionName(unknown), QString());
    EXPECT_EQ(catalogue->groupOf(unknown), -1);
    EXPECT_FALSE(catalogue->executor(unknown));
    EXPECT_FALSE(catalogue->stateGetter(unknown));
    EXPECT_TRUE(catalogue->stateGetter(ECID_GlobalStop));
    EXPECT_EQ(catalogue->stateGetter(ECID_GlobalStop)(ECID_GlobalStop), -1) << "stop has no state";
}

TEST_F(ActionCatalogue, ExecutorsRunTheUserOperationsOfTheSide)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    ZStageManager::instance()->createDefaultStages();
    const auto stageCommands = [] {
        QList<QPair<QStringList, int>> list;
        for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
            if (auto *control = dynamic_cast<CmdImpl::UserCommand::StagePlayControl *>(command.data()))
                list.append({control->stages(), control->mode()});
        }
        ZCMD::pendingCommands().clear();
        return list;
    };
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), false);
    catalogue->executor(ECID_GlobalPlay)(ECID_GlobalPlay, 5);
    catalogue->executor(ECID_GlobalPlay)(ECID_GlobalPlay, 0);
    catalogue->executor(ECID_GlobalStop)(ECID_GlobalStop, 0);
    const QStringList preedit = ZUserCallerImpl::sideStages(false);
    EXPECT_EQ(stageCommands(), (QList<QPair<QStringList, int>>{{preedit, 1}, {preedit, 2}, {preedit, 3}}));
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), true);
    catalogue->executor(ECID_GlobalPlay)(ECID_GlobalPlay, 1);
    EXPECT_EQ(stageCommands(), (QList<QPair<QStringList, int>>{{ZUserCallerImpl::sideStages(true), 1}}));

    // The volume skips its own value; its state is the setting
    catalogue->executor(ECID_GlobalVolume)(ECID_GlobalVolume, 20);
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    EXPECT_EQ(catalogue->stateGetter(ECID_GlobalVolume)(ECID_GlobalVolume), 20);
    catalogue->executor(ECID_GlobalVolume)(ECID_GlobalVolume, 21);
    EXPECT_EQ(ZCMD::pendingCommands().size(), 1);
    ZCMD::pendingCommands().clear();

    // Without targets the actions do nothing and the effect states read -1
    for (ExternalControlID id : {ECID_FileTraverse, ECID_CurrentFilePlay, ECID_CallRed, ECID_Plan1, ECID_NextPlan,
                                 ECID_AutoScaleFrequency, ECID_StrobeSwitch})
        catalogue->executor(id)(id, 1);
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    EXPECT_EQ(catalogue->stateGetter(ECID_AutoScaleFrequency)(ECID_AutoScaleFrequency), -1);
    EXPECT_EQ(catalogue->stateGetter(ECID_CurrentFilePlay)(ECID_CurrentFilePlay), -1);
}

namespace {
// Records the ids of the messages of one id that reach it.
class MenuProbe : public QObject
{
public:
    int count = 0;

protected:
    void customEvent(QEvent *) override { ++count; }
};
} // namespace

TEST_F(ActionCatalogue, ModeSwitchUpdateAndOutputFollowTheProgramsOwnPaths)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    ZConfiger *config = ZConfiger::instance();
    // The work mode toggles through its command, at once
    config->setConfigValue(QStringLiteral("RealMode"), true);
    catalogue->executor(ECID_CanvasSwitch)(ECID_CanvasSwitch, 0);
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RealMode")));
    catalogue->executor(ECID_CanvasSwitch)(ECID_CanvasSwitch, 0);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RealMode")));
    // The update is menu command 1028: without a handler it goes out as message 1005
    MenuProbe probe;
    ZMsgEngine::instance()->subscribe(&probe, 1005);
    if (!ZDynamicMenu::hasCommand(1028)) {
        catalogue->executor(ECID_Update)(ECID_Update, 0);
        EXPECT_EQ(probe.count, 1);
    }
    ZMsgEngine::instance()->removeReceiver(&probe);
    // The pre-edit output is only for the pre-edit mode
    ZCMD::pendingCommands().clear();
    catalogue->executor(ECID_PVWtoPGM)(ECID_PVWtoPGM, 0);
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
}
