#include <gtest/gtest.h>

#include <QCoreApplication>

#include "actions/commands/cmddevsetting.h"
#include "actions/commands/cmdlock.h"
#include "actions/commands/cmdmousehiddenonoutscreen.h"
#include "actions/commands/cmdsetwindowlayout.h"
#include "actions/commands/cmdsetworkmode.h"
#include "actions/commands/cmdsetzetamode.h"
#include "commandfixture.h"
#include "base/core/zmessages.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/commands/zsyssetting.h"
#include "zvgroupmaster.h"
#include "model/stage/zstageobjects.h"
#include "zvgroupmaster.h"

using namespace commandtest;
using namespace CmdImpl::GlobalCtrl;

namespace {
// Records messages of the given ids with their payloads, in delivery order.
class ModeProbe : public QObject
{
public:
    explicit ModeProbe(const QList<int> &ids) : m_ids(ids)
    {
        for (int id : ids)
            ZMsgEngine::instance()->subscribe(this, id);
    }
    ~ModeProbe() override
    {
        for (int id : m_ids)
            ZMsgEngine::instance()->unsubscribe(this, id);
    }
    QList<int> ids;
    QList<QStringList> keyLists;

protected:
    void customEvent(QEvent *event) override
    {
        ids << int(event->type());
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event))
            keyLists << *keys;
    }

private:
    QList<int> m_ids;
};

ZDataPack packOf(const QVariantList &values)
{
    ZDataPack pack;
    for (int i = 0; i < values.size(); ++i)
        pack.setValue(ZDataPack::indexedKey(i), values.at(i));
    return pack;
}
} // namespace

TEST_F(CommandTest, LockDoesNothingOnABackupHost)
{
    ZConfiger *config = ZConfiger::instance();
    for (int role : {2, 4}) {
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        ZSDNetwork::instance()->setRole(role);
        ModeProbe probe({1106});
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new Lock(true)));
        EXPECT_EQ(config->getConfigBool(QStringLiteral("RT_Locked")), role != 4) << role;
        EXPECT_EQ(probe.ids.size(), role != 4 ? 1 : 0) << role;
    }
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
}

// The master's lock over the real network: its slave locks; a backup and a display host keep
// their windows (the display host is not among the command's hosts at all).
TEST_F(CommandTest, TheMastersLockLocksItsSlaveOnly)
{
    ZConfiger *config = ZConfiger::instance();
    const struct
    {
        int role;
        bool locked;
    } cases[] = {{8, true}, {4, false}, {16, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        ZvGroupMaster master(c.role, c.role);
        ASSERT_TRUE(master.ready());
        ModeProbe probe({1106});
        ASSERT_TRUE(master.run(ZCMD::ZCommandPtr(new Lock(true))));
        EXPECT_EQ(config->getConfigBool(QStringLiteral("RT_Locked")), c.locked);
        EXPECT_EQ(probe.ids.size(), c.locked ? 1 : 0);
    }
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
}

TEST_F(CommandTest, SettingsCommandsListTheirKeysInOrder)
{
    ModeProbe probe({1102});
    ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new SysSetting(QVariantMap{{QStringLiteral("Volume"), 30}, {QStringLiteral("Mute"), false}})));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SysSetting(QVariantMap{})));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetWindowLayout(QStringLiteral("layout-1"))));
    QCoreApplication::processEvents();
    ASSERT_EQ(probe.keyLists.size(), 2);
    EXPECT_EQ(probe.keyLists.at(0), (QStringList{"Mute", "Volume"}));
    EXPECT_EQ(probe.keyLists.at(1), QStringList{"WindowLayout"});
    EXPECT_EQ(ZConfiger::instance()->getConfigString(QStringLiteral("WindowLayout")), QStringLiteral("layout-1"));
    // The nested settings command of the layout is not forwarded
    ASSERT_EQ(client.sent.size(), 3);
    EXPECT_EQ(client.sent.at(2).type, SetWindowLayout::TypeId);
}

TEST_F(CommandTest, DevSettingDrivesTheEngineClock)
{
    struct Case
    {
        QVariantMap values;
        QStringList calls;
        bool storesDrawLine;
    };
    const Case cases[] = {
        {{{"CorrectClock", 5}}, {}, false},
        {{{"CoreClockType", 0}}, {"engine.SetClockSource(1)"}, false},
        {{{"CoreClockType", 1}}, {"engine.SetClockSource(0)"}, false},
        {{{"DrawLine", true}, {"CoreWriteLog", true}}, {"engine.SetClockLog(1)"}, true},
    };
    for (const Case &c : cases) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("DrawLine"), false);
        log.clear();
        ZCMD::executeCommand(ZCMD::createCommand(DevSetting::TypeId, DevSetting(c.values).pack()));
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(ZConfiger::instance()->getConfigBool(QStringLiteral("DrawLine")), c.storesDrawLine);
    }
    QCoreApplication::processEvents();
}

TEST_F(CommandTest, WorkAndZetaModesChooseTheirStage)
{
    ZStageManager *stages = ZStageManager::instance();
    ZStageItem output(ZStageIds::OutputStage, "output");
    ZStageItem preedit(ZStageIds::PreeditStage, "preedit");
    ZStageItem zetaOutput(ZStageIds::ZetaOutputStage, "zeta output");
    stages->addStage(&output);
    stages->addStage(&preedit);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("RealMode"), true);
    config->setConfigValue(QStringLiteral("ZetaMode"), false);
    stages->setCurrentStage(&output);

    // No project open: the work mode does not change
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetWorkMode(false, false)));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RealMode")));

    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ModeProbe probe({1107, 1108});
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetWorkMode(true, false)));
    EXPECT_TRUE(probe.ids.isEmpty());
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetWorkMode(false, false)));
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RealMode")));
    EXPECT_EQ(stages->currentStage(), &preedit);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetWorkMode(true, true)));
    EXPECT_EQ(stages->currentStage(), &output);

    // Zeta on in real mode: the Zeta real stage, once it exists
    ZCMD::executeCommand(ZCMD::createCommand(SetZetaMode::TypeId, packOf({true, false})));
    EXPECT_EQ(stages->currentStage(), &output); // missing stage: the current one stays
    stages->addStage(&zetaOutput);
    ZCMD::executeCommand(ZCMD::createCommand(SetZetaMode::TypeId, packOf({true, true})));
    EXPECT_EQ(stages->currentStage(), &zetaOutput);
    EXPECT_EQ(probe.ids, (QList<int>{1107, 1107, 1108, 1108}));

    config->setConfigValue(QStringLiteral("ZetaMode"), false);
    stages->setCurrentStage(nullptr);
    stages->removeStage(&zetaOutput);
    stages->removeStage(&output);
    stages->removeStage(&preedit);
}

TEST_F(CommandTest, RebuiltMouseHiddenAppliesItsFlag)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("MouseHiddenOnOutScreen"), false);
    auto rebuilt = ZCMD::createCommand(MouseHiddenOnOutScreen::TypeId, MouseHiddenOnOutScreen(true).pack());
    ASSERT_TRUE(rebuilt);
    ZCMD::executeCommand(rebuilt);
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("MouseHiddenOnOutScreen")));
    QCoreApplication::processEvents();
    auto quit = ZCMD::createCommand(11, ZDataPack());
    ASSERT_TRUE(quit);
    ZCMD::executeCommand(quit);
    EXPECT_EQ(quit->type(), 11);
}

TEST_F(CommandTest, SettingsPushedByTheMasterAreTakenByBackupAndDisplayHostsAndNoSlave)
{
    // The settings a master pushes after a synchronisation: this host's own value, the master's
    struct Pushed
    {
        const char *key;
        QVariant own;
        QVariant master;
    };
    const Pushed pushed[] = {
        {"OutputSlogan", QStringLiteral("own slogan"), QStringLiteral("master's slogan")},
        {"AudioMode", 0, 2},
        {"enableRym", false, true},
        {"FPSFixed", false, true},
        {"FPS", 60, 25},
        {"SyncFPS", 0, 1},
        {"YUV", 0, 2},
        {"enableZAR", false, true},
        {"CanvasPreviewMode", 0, 1},
        {"SwitchEffLen", 500, 1200},
        {"PPTImageMode", false, true},
        {"OutputTop", true, false},
        {"AutoCachePreplan", true, false},
    };
    QVariantMap values;
    QStringList keys;
    for (const Pushed &p : pushed) {
        values.insert(QLatin1String(p.key), p.master);
        keys << QLatin1String(p.key);
    }
    keys.sort();
    ASSERT_EQ(values.size(), 13);
    const ZDataPack pack = SysSetting(values).pack();

    ZConfiger *config = ZConfiger::instance();
    struct Host
    {
        int role;
        bool takes;
    };
    for (const Host host : {Host{4, true}, Host{16, true}, Host{8, false}}) {
        for (const Pushed &p : pushed)
            config->setConfigValue(QLatin1String(p.key), p.own);
        ZvGroupMaster master(host.role, host.role);
        ASSERT_TRUE(master.ready()) << host.role;
        ASSERT_EQ(ZSDNetwork::instance()->role(), host.role);
        ModeProbe probe({1102});
        ASSERT_TRUE(master.run(SysSetting::TypeId, pack)) << host.role;
        QCoreApplication::processEvents();
        for (const Pushed &p : pushed) {
            const QVariant stored = config->configVariant(QLatin1String(p.key));
            EXPECT_EQ(stored.toString(), (host.takes ? p.master : p.own).toString())
                << p.key << " on a host of role " << host.role;
        }
        // A taken command announces all thirteen keys; a slave refuses the command and announces none
        if (host.takes) {
            ASSERT_EQ(probe.keyLists.size(), 1) << host.role;
            EXPECT_EQ(probe.keyLists.at(0), keys) << host.role;
        } else {
            EXPECT_TRUE(probe.keyLists.isEmpty());
        }
    }
    for (const Pushed &p : pushed)
        config->setConfigValue(QLatin1String(p.key), p.own);
}
