// The DMX mapping: frames become actions through the catalogue's user operations; learning,
// conflicts, texts and the mapping file.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "artnetsender.h"
#include "actions/commands/cmdlock.h"
#include "externalfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "model/project/document/zprojectmanager.h"
#include "zvtestenv.h"

using namespace externaltest;

using DmxMapping = ExternalControlTest;

TEST_F(DmxMapping, ValueChannelsScaleToTheRangeAndFollowTheirMode)
{
    bindDmx(ECID_GlobalVolume, 0);
    feedDmx({{1, 255}});
    feedDmx({{1, 128}});
    feedDmx({{1, 128}});
    EXPECT_EQ(volumes(), (QList<int>{100, 50})) << "an unchanged channel runs nothing";

    // Mode 1 (real only): nothing while the pre-edit mode is on
    ZCMD::pendingCommands().clear();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), false);
    feedDmx({{1, 10}});
    EXPECT_TRUE(pending().isEmpty());

    // A value equal to the volume issues no change
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), true);
    ZConfiger::instance()->setConfigValue(QStringLiteral("Volume"), 50);
    feedDmx({{1, 128}});
    EXPECT_TRUE(volumes().isEmpty());
}

TEST_F(DmxMapping, TriggersFireOnTheRisingEdgeAndSwitchesAreInverted)
{
    bindDmx(ECID_GlobalStop, 2);
    for (int value : {200, 100, 0})
        feedDmx({{3, value}});
    EXPECT_EQ(stageModes(3), 1) << "0 -> 200 only";

    ZCMD::pendingCommands().clear();
    bindDmx(ECID_Black, 9);
    feedDmx({{10, 255}});
    EXPECT_TRUE(blackSwitches().isEmpty()) << "the rising edge asks for 0: the output is not black already";
    feedDmx({{10, 0}});
    EXPECT_EQ(blackSwitches(), QList<bool>{true}) << "the falling edge gives 1";
    ZCMD::pendingCommands().clear();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    feedDmx({{10, 40}});
    feedDmx({{10, 90}});
    EXPECT_EQ(blackSwitches(), QList<bool>{false}) << "a change between non-zero values runs nothing";

    ZCMD::pendingCommands().clear();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), false);
    feedDmx({{10, 0}});
    feedDmx({{10, 255}});
    EXPECT_TRUE(blackSwitches().isEmpty()) << "black-out works in the real mode only";
}

TEST_F(DmxMapping, WhileLockedOnlyTheLockChannelWorks)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), true);
    bindDmx(ECID_GlobalStop, 0);
    bindDmx(ECID_GlobalLock, 1);
    feedDmx({{1, 255}});
    EXPECT_TRUE(pending().isEmpty());
    // Rising edge: 0, unlock (no password is set)
    feedDmx({{1, 255}, {2, 255}});
    ASSERT_EQ(pendingTypes().size(), 1);
    EXPECT_TRUE(dynamic_cast<CmdImpl::GlobalCtrl::Lock *>(pending().first().data()));
}

TEST_F(DmxMapping, WithoutAProjectTheFrameEndsAtItsFirstChange)
{
    bindDmx(ECID_GlobalStop, 2);
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    feedDmx({{1, 5}, {3, 200}});
    EXPECT_TRUE(pending().isEmpty());
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    // Channel 3 was not compared: it still reads 0 -> 200
    feedDmx({{1, 5}, {3, 200}});
    EXPECT_EQ(stageModes(3), 1);
}

TEST_F(DmxMapping, LearningReportsTheLastChannel40msAfterTheBurst)
{
    ZDmxManager *manager = ZDmxManager::instance();
    bindDmx(ECID_GlobalStop, 4);
    QList<int> learnt;
    QObject scope;
    QObject::connect(manager, &ZDmxManager::channelStudy, &scope, [&learnt](int chno) { learnt.append(chno); });
    manager->setStudying(true);
    manager->setStudyAccepting(true);
    feedDmx({{5, 9}, {8, 9}});
    feedDmx({{5, 9}, {8, 9}, {7, 3}});
    ASSERT_TRUE(zvtest::waitUntil([&learnt] { return !learnt.isEmpty(); }, 2000));
    EXPECT_EQ(learnt, QList<int>{6}) << "each frame reports its lowest changed channel; the last one is learnt";
    EXPECT_TRUE(pending().isEmpty()) << "learning runs no action";

    // Paused while a warning is shown: nothing arrives
    learnt.clear();
    manager->setStudyAccepting(false);
    feedDmx({{5, 9}, {8, 9}, {7, 3}, {20, 1}});
    zvtest::waitUntil([] { return false; }, 150);
    EXPECT_TRUE(learnt.isEmpty());
}

TEST_F(DmxMapping, OnlyEffectParametersShareAChannel)
{
    ZDmxManager *manager = ZDmxManager::instance();
    bindDmx(ECID_StrobeSwitch, 7);
    EXPECT_FALSE(manager->isChannelOccupied(ECID_StrobeFrequency, 7));
    EXPECT_TRUE(manager->isChannelOccupied(ECID_GlobalPlay, 7));
    bindDmx(ECID_GlobalPlay, 8);
    EXPECT_TRUE(manager->isChannelOccupied(ECID_StrobeFrequency, 8));
    EXPECT_TRUE(manager->isChannelOccupied(ExternalControlID(100057), 30));
    EXPECT_EQ(manager->bindingName(7), QStringLiteral("闪屏开关"));
    EXPECT_EQ(manager->bindingName(8), QStringLiteral("全局播放/暂停"));
    bindDmx(ECID_Plan1 + 2, 9);
    EXPECT_EQ(manager->bindingName(9), QStringLiteral("预案调用3"));
    EXPECT_EQ(manager->bindingName(10), QString());
    EXPECT_EQ(ZDmxManager::channelText(0), QStringLiteral("Ch1"));
    EXPECT_EQ(ZDmxManager::channelText(511), QStringLiteral("Ch512"));
    EXPECT_EQ(ZDmxManager::channelText(-1), QString());
    EXPECT_EQ(ZDmxManager::channelText(512), QString());
    // Ids outside the catalogue are refused
    manager->setInvokeConf(ExternalControlID(100057), {3, 1, 0, false, 100});
    EXPECT_FALSE(manager->invokeConfs().contains(100057));
}

TEST_F(DmxMapping, TheFileReloadsIntoTheSavedTableAndForeignFilesAreIgnored)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("ExternalControlConf_DMX"));
    ZDmxManager *manager = ZDmxManager::instance();
    bindDmx(ECID_GlobalVolume, 0);
    bindDmx(ECID_Plan1, 33);
    st_DmxInvokeConfStru mode = manager->invokeConf(ECID_GlobalPlay);
    mode.chno = 70;
    mode.mode = 2;
    manager->setInvokeConf(ECID_GlobalPlay, mode);
    const ZDmxManager::Table saved = manager->invokeConfs();
    ASSERT_TRUE(manager->saveConfig(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains('\n')) << "one line";
    bool ok = false;
    const ZDataPack pack = ZDataPack::fromBase64(QString::fromLatin1(text), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(pack.name(), QStringLiteral("ExternalControlCfg"));
    EXPECT_EQ(pack.value("device").toString(), QStringLiteral("Dmx"));
    EXPECT_EQ(pack.value("version").toString(), QStringLiteral("1.1"));
    EXPECT_EQ(pack.childCount(), 56);

    manager->clearInvokeConf(ECID_GlobalVolume);
    manager->clearInvokeConf(ECID_GlobalPlay);
    manager->loadConfig(path);
    EXPECT_TRUE(manager->invokeConfs() == saved);

    // A hand-built pack: version 1.0 is ignored whole; a channel of 600 is skipped
    const auto writePack = [&path](const QString &version, int chno) {
        ZDataPack root;
        root.setName(QStringLiteral("ExternalControlCfg"));
        root.setValue(QStringLiteral("device"), QStringLiteral("Dmx"));
        root.setValue(QStringLiteral("version"), version);
        ZDataPack item;
        item.setName(QStringLiteral("cfgItem"));
        item.setValue(QStringLiteral("invokeID"), int(ECID_GlobalMute));
        item.setValue(QStringLiteral("chno"), chno);
        item.setValue(QStringLiteral("action"), 2);
        root.appendChild(item);
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(root.toBase64().toLatin1());
    };
    writePack(QStringLiteral("1.0"), 12);
    manager->loadConfig(path);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalMute).chno, -1);
    writePack(QStringLiteral("1.1"), 600);
    manager->loadConfig(path);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalMute).chno, -1);
    writePack(QStringLiteral("1.1"), 12);
    manager->loadConfig(path);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalMute).chno, 12);
    // A folder that cannot be written keeps no file
    EXPECT_FALSE(manager->saveConfig(folder.filePath(QStringLiteral("missing/ExternalControlConf_DMX"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing/ExternalControlConf_DMX"))));
}

// Its own process: the manager's first frame
TEST(DmxStartup, TheFirstFrameOnlyRecords)
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), true);
    ZConfiger::instance()->setConfigValue(QStringLiteral("Volume"), 20);
    ZDmxManager *manager = ZDmxManager::instance();
    st_DmxInvokeConfStru volume = manager->invokeConf(ECID_GlobalVolume);
    volume.chno = 0;
    manager->setInvokeConf(ECID_GlobalVolume, volume);
    ZCMD::pendingCommands().clear();
    manager->onControlInput(frame({{1, 255}}));
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    manager->onControlInput(frame({{1, 0}}).left(511));
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty()) << "only 512-byte frames count";
    manager->onControlInput(frame({{1, 0}}));
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    ZCMD::pendingCommands().clear();
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
}
