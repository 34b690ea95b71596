// Monitor and screen commands over a monitor set, forwarded through the recording client.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "../../model/stage/testcontainer.h"
#include "actions/commands/cmdaddmonitor.h"
#include "actions/commands/cmdaddscreen.h"
#include "actions/commands/cmdmonitormodify.h"
#include "actions/commands/cmdmonitorremove.h"
#include "actions/commands/cmdupdatescreenlayer.h"
#include "actions/commands/cmdzetacardportmodify.h"
#include "commandfixture.h"
#include "../../model/stage/stagecommandmakers.h"
#include "factorypacks.h"
#include "base/core/zmessages.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zetacardsmanager.h"
#include "platform/zetafunc/zetafuncsim.h"
#include "drivers/devices/zetamanager.h"
#include "model/stage/zmonitorcommands.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"
#include "drivers/hosts/zsdnetwork.h"

using namespace commandtest;
using namespace CmdImpl::Monitor;

namespace monitorcmdtest {

// The launcher's part of the monitor set: owns the items.
using MonitorSet = stagetest::TestContainer;

// Records message 1203 with its sender and payload.
class ModifiedProbe : public QObject
{
public:
    ModifiedProbe() { ZMsgEngine::instance()->subscribe(this, 1203); }
    ~ModifiedProbe() override { ZMsgEngine::instance()->unsubscribe(this, 1203); }
    QList<QObject *> senders;
    QList<ZMonitorItem *> payloads;

protected:
    void customEvent(QEvent *event) override
    {
        if (ZMonitorItem *item = zmsg::read<ZMsg::MonitorModified>(event)) {
            senders << zmsg::senderOf<ZMsg::MonitorModified>(event);
            payloads << item;
        }
    }
};

class MonitorCommandTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        setRole(2);
        manager->setMonitorSet(&set);
    }
    void TearDown() override
    {
        manager->clearAll();
        manager->setMonitorSet(nullptr);
        ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
        CommandTest::TearDown();
    }
    static void setRole(int role)
    {
        ZSDNetwork::instance()->setRole(role);
        ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), role);
    }
    static st_MonitorInfoStru monitorRecord(float width, float height, int omni = -1)
    {
        st_MonitorInfoStru info;
        info.name = QStringLiteral("Monitor1");
        info.width = width;
        info.height = height;
        info.angle = 15.0f;
        info.bNameHidden = true;
        info.omni = omni;
        info.position = pointRectFromRect(QRectF(100, 50, width, height));
        info.posInSrceenMangeDlg = pointRectFromRect(QRectF(30, 40, width / 10, height / 10));
        return info;
    }
    QList<RecordingClient::Sent> sentOf(int type) const
    {
        QList<RecordingClient::Sent> list;
        for (const RecordingClient::Sent &sent : client.sent) {
            if (sent.type == type)
                list << sent;
        }
        return list;
    }
    static void runReceived(int type, const ZDataPack &pack)
    {
        const ZCMD::ZCommandPtr command = ZCMD::createCommand(type, pack);
        ASSERT_TRUE(command);
        ZCMD::ZCommandManager::instance()->executeReceived(command, {QStringLiteral("master"), 2, true});
    }
    QStringList screenNames() const
    {
        QStringList names;
        for (ZMonitorItem *screen : manager->screenList())
            names << screen->getInfo().name;
        return names;
    }

    ZMonitorManager *manager = MonitorManagerGetter();
    MonitorSet set;
};

} // namespace monitorcmdtest

using namespace monitorcmdtest;

TEST_F(MonitorCommandTest, FirstMonitorGetsOneScreenCoveringIt)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto command = QSharedPointer<AddMonitor>::create(guid, monitorRecord(1920, 1080), true);
    ASSERT_EQ(command->screenGuids().size(), 1);
    const QVariant result = ZCMD::executeCommand(command);

    ZMonitorItem *monitor = command->result();
    ASSERT_TRUE(monitor);
    EXPECT_EQ(result.value<ZMonitorItem *>(), monitor);
    EXPECT_EQ(monitor->guid(), guid);
    EXPECT_EQ(monitor->getInfo().guid, guid);
    ASSERT_EQ(manager->screenCount(), 1);
    const st_MonitorInfoStru &screen = manager->screenList().first()->getInfo();
    EXPECT_EQ(screen.name, QStringLiteral("屏幕1"));
    EXPECT_EQ(screen.guid, command->screenGuids().first());
    EXPECT_TRUE(pointRectEquals(screen.position, monitor->getInfo().position));
    EXPECT_TRUE(pointRectEquals(screen.posInSrceenMangeDlg, monitor->getInfo().position));
    EXPECT_EQ(screen.width, 1920.0f);
    EXPECT_EQ(screen.height, 1080.0f);
    EXPECT_EQ(screen.angle, 15.0f);
    EXPECT_FALSE(screen.bNameHidden);

    // The monitor goes out first, then its screen as an outside command of the master
    ASSERT_EQ(client.sent.size(), 2);
    EXPECT_EQ(client.sent.at(0).type, AddMonitor::TypeId);
    EXPECT_EQ(client.sent.at(0).bits, 0x14);
    EXPECT_EQ(client.sent.at(1).type, AddScreen::TypeId);
}

TEST_F(MonitorCommandTest, AProjectWithAScreenGetsTheMonitorOnly)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new AddScreen(ZSafeObjectRegistry::createGuid(), monitorRecord(800, 600))));
    ASSERT_EQ(manager->screenCount(), 1);
    auto command = QSharedPointer<AddMonitor>::create(ZSafeObjectRegistry::createGuid(), monitorRecord(1920, 1080), true);
    ZCMD::executeCommand(command);
    EXPECT_TRUE(command->result());
    EXPECT_EQ(manager->screenCount(), 1);
    EXPECT_EQ(manager->monitorCount(), 1);
}

TEST_F(MonitorCommandTest, WithoutCreateScreensOrMonitorSetNoScreenIsMade)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new AddMonitor(ZSafeObjectRegistry::createGuid(), monitorRecord(1920, 1080), false)));
    EXPECT_EQ(manager->monitorCount(), 1);
    EXPECT_EQ(manager->screenCount(), 0);

    manager->setMonitorSet(nullptr);
    auto command = QSharedPointer<AddMonitor>::create(ZSafeObjectRegistry::createGuid(), monitorRecord(1920, 1080), true);
    EXPECT_FALSE(ZCMD::executeCommand(command).value<ZMonitorItem *>());
    EXPECT_FALSE(command->result());
    auto screen = QSharedPointer<AddScreen>::create(ZSafeObjectRegistry::createGuid(), monitorRecord(10, 10));
    ZCMD::executeCommand(screen);
    EXPECT_FALSE(screen->result());
    manager->setMonitorSet(&set);
    EXPECT_EQ(manager->screenCount(), 0);
}

TEST_F(MonitorCommandTest, OmniOutputsGetOneScreenPerRegion)
{
    struct Case
    {
        int omni;
        QSize size;
        QStringList names;
    };
    const QList<Case> cases{
        {2, QSize(1920, 1200), {"DVI2-1", "DVI2-2", "DVI2-3", "DVI2-4"}},
        {0, QSize(1920, 1200), {"DVI-1", "DVI-2", "DVI-3", "DVI-4"}},
        {1, QSize(3840, 1080), {"DVI1-1/3", "DVI1-2/4"}},
        {0, QSize(1920, 1080), {"DVI-all"}},
        {3, QSize(1920, 2160), {"DVI3-1", "DVI3-3", "DVI3-2", "DVI3-4"}},
    };
    for (const Case &c : cases) {
        manager->clearAll();
        const st_MonitorInfoStru info = monitorRecord(c.size.width(), c.size.height(), c.omni);
        auto command = QSharedPointer<AddMonitor>::create(ZSafeObjectRegistry::createGuid(), info, true);
        EXPECT_EQ(command->screenGuids().size(), c.names.size()) << c.omni;
        ZCMD::executeCommand(command);
        EXPECT_EQ(screenNames(), c.names) << c.omni;
        if (manager->screenCount() < 2)
            continue;
        // The second region, moved by the monitor's corner in the screen editor
        const st_MonitorInfoStru &second = manager->screenList().at(1)->getInfo();
        const QRectF expected = c.size.height() > 1200 ? QRectF(960 + 30, 40, 960, 1080)
                                                       : (c.size.width() == 3840 ? QRectF(1920 + 30, 40, 1920, 1080)
                                                                                 : QRectF(480 + 30, 40, 480, 1200));
        EXPECT_TRUE(pointRectEquals(second.posInSrceenMangeDlg, pointRectFromRect(expected))) << c.omni;
        EXPECT_TRUE(pointRectEquals(second.position, second.posInSrceenMangeDlg));
        EXPECT_EQ(second.guid, command->screenGuids().at(1));
    }
}

TEST_F(MonitorCommandTest, PeersMakeTheFirstScreensOnceUnderTheMastersGuids)
{
    auto command = QSharedPointer<AddMonitor>::create(ZSafeObjectRegistry::createGuid(), monitorRecord(1920, 1080), true);
    ZCMD::executeCommand(command);
    const QString screenGuid = manager->screenList().first()->guid();
    const ZDataPack monitorPack = sentOf(AddMonitor::TypeId).first().pack.clone();
    const ZDataPack screenPack = sentOf(AddScreen::TypeId).first().pack.clone();
    manager->clearAll();
    client.sent.clear();

    // A display host: AddMonitor first, then the master's forwarded AddScreen
    setRole(0x10);
    runReceived(AddMonitor::TypeId, monitorPack);
    EXPECT_TRUE(sentOf(AddScreen::TypeId).isEmpty()) << "a nested screen is not forwarded";
    runReceived(AddScreen::TypeId, screenPack);
    ASSERT_EQ(manager->screenCount(), 1);
    EXPECT_EQ(manager->screenList().first()->guid(), screenGuid);
    EXPECT_EQ(manager->monitorCount(), 1);

    // The display program: its network's role, no role setting written
    manager->clearAll();
    client.sent.clear();
    ZSDNetwork::instance()->setRole(0x10);
    ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    runReceived(AddMonitor::TypeId, monitorPack);
    EXPECT_TRUE(sentOf(AddScreen::TypeId).isEmpty()) << "the display program's nested screen is not forwarded";
    ASSERT_EQ(manager->screenCount(), 1);
    EXPECT_EQ(manager->screenList().first()->guid(), screenGuid);

    // A backup host getting them the other way round
    manager->clearAll();
    setRole(0x04);
    runReceived(AddScreen::TypeId, screenPack);
    runReceived(AddMonitor::TypeId, monitorPack);
    EXPECT_EQ(manager->screenCount(), 1);
    EXPECT_EQ(manager->monitorCount(), 1);
}

TEST_F(MonitorCommandTest, RemoveTakesScreensAndMonitorsByGuidOnly)
{
    auto monitor = QSharedPointer<AddMonitor>::create(ZSafeObjectRegistry::createGuid(), monitorRecord(1920, 1080), true);
    ZCMD::executeCommand(monitor);
    const QString screenGuid = manager->screenList().first()->guid();
    ZProgramLayerItem layer(ZSafeObjectRegistry::createGuid(), QStringLiteral("L"), nullptr);

    for (const QString &guid : {ZCMD::ZCommandAction::nullGuid(), layer.guid(), ZSafeObjectRegistry::createGuid()})
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new Remove(guid)));
    EXPECT_EQ(manager->monitorCount(), 1);
    EXPECT_EQ(manager->screenCount(), 1);

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Remove(screenGuid)));
    EXPECT_EQ(manager->screenCount(), 0);
    EXPECT_EQ(manager->monitorCount(), 1);
    runReceived(Remove::TypeId, sentOf(Remove::TypeId).last().pack.clone());
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Remove(monitor->result()->guid())));
    EXPECT_EQ(manager->monitorCount(), 0);
}

TEST_F(MonitorCommandTest, ModifyReplacesTheRecordAndAnnouncesTheItem)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new AddScreen(ZSafeObjectRegistry::createGuid(), monitorRecord(800, 600))));
    ZMonitorItem *screen = manager->screenList().first();
    st_MonitorInfoStru info = monitorRecord(640, 480);
    info.name = QStringLiteral("Left wall");
    info.guid = screen->guid();
    info.transform = ScreenTransformNone;
    ModifiedProbe probe;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Modify(screen->guid(), info)));
    EXPECT_EQ(screen->getInfo().name, QStringLiteral("Left wall"));
    EXPECT_EQ(screen->getInfo().width, 640.0f);
    EXPECT_EQ(screen->transform(), ScreenTransformNone);
    ASSERT_EQ(probe.payloads.size(), 1) << "delivered before redo returned";
    EXPECT_EQ(probe.payloads.first(), screen);
    EXPECT_EQ(probe.senders.first(), screen);

    // Rebuilt on a peer, the complete record arrives
    const ZDataPack pack = sentOf(Modify::TypeId).last().pack.clone();
    EXPECT_EQ(sentOf(Modify::TypeId).last().bits, 0x04) << "backup hosts only from a master";
    screen->getInfo().name = QStringLiteral("changed");
    runReceived(Modify::TypeId, pack);
    EXPECT_EQ(screen->getInfo().name, QStringLiteral("Left wall"));
    EXPECT_EQ(probe.payloads.size(), 2);

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Modify(ZSafeObjectRegistry::createGuid(), info)));
    EXPECT_EQ(probe.payloads.size(), 2) << "no item, no message";
}

TEST_F(MonitorCommandTest, ScreenLayerOrderReachesTheMonitorSet)
{
    const QStringList order{"{b}", "{a}", "{c}"};
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new UpdateScreenLayer(order)));
    EXPECT_EQ(set.layers, order);
    set.layers.clear();
    runReceived(UpdateScreenLayer::TypeId, sentOf(UpdateScreenLayer::TypeId).last().pack.clone());
    EXPECT_EQ(set.layers, order);
}

// The stage layer runs these commands through the makers the command layer hands it: each is the
// command its own constructor builds, and it travels to the other hosts as it was built.
TEST_F(MonitorCommandTest, TheStageLayersCommandsAreBuiltByTheirOwnConstructors)
{
    QList<ZCMD::ZCommandPtr> made;
    stagetest::MadeCommands makers([&made](const ZCMD::ZCommandPtr &command) {
        made << command;
        return command;
    });
    auto bytesOf = [&made](int type) {
        QList<QByteArray> list;
        for (const ZCMD::ZCommandPtr &command : made) {
            if (command->type() == type)
                list << command->pack().clone().toByteArray();
        }
        return list;
    };
    const QString monitorGuid = ZSafeObjectRegistry::createGuid();
    const QString screenGuid = ZSafeObjectRegistry::createGuid();
    // The records name other GUIDs: an added item takes the one given
    st_MonitorInfoStru monitor = monitorRecord(1920, 1080);
    monitor.guid = QStringLiteral("{the record's own}");
    st_MonitorInfoStru screen = monitorRecord(800, 600);
    ZMonitorCommands::runAddMonitorCommand(monitorGuid, monitor, false, true);
    ZMonitorCommands::runAddScreenCommand(screenGuid, screen, true);
    auto added = [&monitorGuid] { return dynamic_cast<ZMonitorItem *>(ZSafeObjectRegistry::instance()->find(monitorGuid)); };
    ASSERT_TRUE(added());
    EXPECT_EQ(added()->getInfo().guid, monitorGuid);
    st_MonitorInfoStru changed = added()->getInfo();
    changed.name = QStringLiteral("改名");
    changed.angle = -30.0f;
    ZMonitorCommands::runModifyMonitorCommand(monitorGuid, changed, true);
    const QStringList layers{screenGuid, QStringLiteral("{other}")};
    ZMonitorCommands::runUpdateScreenLayerCommand(layers);
    ZMonitorCommands::runRemoveMonitorCommand(screenGuid, true);
    // Closing the monitors writes each monitor's record with its new state
    st_MonitorInfoStru closed = added()->getInfo();
    closed.bClosed = true;
    manager->setMonitorsOpened(false);

    EXPECT_EQ(bytesOf(AddMonitor::TypeId), QList<QByteArray>{wireOf(AddMonitor(monitorGuid, monitor, false))});
    EXPECT_EQ(bytesOf(AddScreen::TypeId), QList<QByteArray>{wireOf(AddScreen(screenGuid, screen))});
    EXPECT_EQ(bytesOf(Modify::TypeId), (QList<QByteArray>{wireOf(Modify(monitorGuid, changed)), wireOf(Modify(monitorGuid, closed))}));
    EXPECT_EQ(bytesOf(UpdateScreenLayer::TypeId), QList<QByteArray>{wireOf(UpdateScreenLayer(layers))});
    EXPECT_EQ(bytesOf(Remove::TypeId), QList<QByteArray>{wireOf(Remove(screenGuid))});
    // And those went to the other hosts as they were built
    for (int type : {AddMonitor::TypeId, AddScreen::TypeId, UpdateScreenLayer::TypeId, Remove::TypeId}) {
        ASSERT_EQ(sentOf(type).size(), 1) << type;
        EXPECT_EQ(sentOf(type).first().pack.clone().toByteArray(), bytesOf(type).first()) << type;
    }
    ASSERT_FALSE(sentOf(Modify::TypeId).isEmpty());
    EXPECT_EQ(sentOf(Modify::TypeId).last().pack.clone().toByteArray(), wireOf(Modify(monitorGuid, closed)));
}

// The default monitors of a new project (one per output after the first) give their first screens
// the GUIDs their AddMonitor carries, so a host rebuilding that command makes the same screens
TEST_F(MonitorCommandTest, DefaultMonitorsCarryTheGuidsOfTheirFirstScreens)
{
    QList<QSharedPointer<AddMonitor>> made;
    stagetest::MadeCommands makers([&made](const ZCMD::ZCommandPtr &command) {
        if (auto add = command.dynamicCast<AddMonitor>())
            made << add;
        return command;
    });
    st_DisplayOutputStru first;
    first.right = 1920;
    first.bottom = 1080;
    st_DisplayOutputStru second = first;
    second.left = 1920;
    second.right = 3840;
    set.outputs = {first, second};
    manager->createDefaultMonitors(true);
    ASSERT_EQ(made.size(), 1);
    ASSERT_EQ(manager->screenCount(), 1);
    const QString screenGuid = manager->screenList().first()->guid();
    EXPECT_EQ(made.first()->screenGuids(), QStringList{screenGuid});
    const ZDataPack pack = made.first()->pack().clone();
    EXPECT_EQ(AddMonitor(pack).screenGuids(), QStringList{screenGuid}) << "the pack carries them";
    for (const RecordingClient::Sent &sent : sentOf(AddMonitor::TypeId))
        EXPECT_EQ(sent.bits, 0) << "each host makes its own default monitors";

    // A display host rebuilding the command gives the screen the same GUID
    manager->clearAll();
    setRole(0x10);
    runReceived(AddMonitor::TypeId, pack);
    ASSERT_EQ(manager->screenCount(), 1);
    EXPECT_EQ(manager->screenList().first()->guid(), screenGuid);
}

namespace monitorcmdtest {

class ZetaPortTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        sim = ZetaFuncSim::of(ZetaManager::instance()->funcObject());
        ASSERT_TRUE(sim);
        ASSERT_TRUE(sim->waitIdle(5000));
        callsBefore = int(sim->state().calls.size());
        auto inputCard = QSharedPointer<st_ZetaCardInfoStru>::create();
        storedInput = QSharedPointer<st_ZetaInputPortInfo>::create();
        storedInput->iCard = 3;
        storedInput->iPort = 1;
        inputCard->ports << storedInput;
        auto outputCard = QSharedPointer<st_ZetaCardInfoStru>::create();
        outputCard->iCardType = 1;
        storedOutput = QSharedPointer<st_ZetaOutputPortInfo>::create();
        storedOutput->iCard = 5;
        storedOutput->iPort = 2;
        outputCard->ports << storedOutput;
        ZetaCardsManager::instance()->inputCards() = {inputCard};
        ZetaCardsManager::instance()->outputCards() = {outputCard};
    }
    void TearDown() override
    {
        ZetaCardsManager::instance()->inputCards().clear();
        ZetaCardsManager::instance()->outputCards().clear();
        CommandTest::TearDown();
    }
    // The device calls made since the test began.
    std::vector<std::string> newCalls() const
    {
        EXPECT_TRUE(sim->waitIdle(5000));
        const std::vector<std::string> calls = sim->state().calls;
        return std::vector<std::string>(calls.begin() + callsBefore, calls.end());
    }

    ZetaFuncSim *sim = nullptr;
    int callsBefore = 0;
    QSharedPointer<st_ZetaInputPortInfo> storedInput;
    QSharedPointer<st_ZetaOutputPortInfo> storedOutput;
};

} // namespace monitorcmdtest

TEST_F(ZetaPortTest, InputPortIsSentStoredAndSavedWithCode4)
{
    auto port = QSharedPointer<st_ZetaInputPortInfo>::create();
    port->iCard = 3;
    port->iPort = 1;
    port->m_input_mode = 2;
    port->m_nRContrast = 77;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ZetaCardPortModify(port, 0, true)));
    const std::vector<std::string> calls = newCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.at(0), "setInputPortInfo(3,1)");
    EXPECT_EQ(calls.at(1), "submit(4)");
    EXPECT_EQ(ZetaCardsManager::instance()->inputCards().first()->ports.first(), port) << "the command's record is kept";
}

TEST_F(ZetaPortTest, OutputPortClearsTheValidSizeAndSavesWithCode2)
{
    auto port = QSharedPointer<st_ZetaOutputPortInfo>::create();
    port->iCard = 5;
    port->iPort = 2;
    port->m_iValidWidth = 1280;
    port->m_iValidHeight = 720;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ZetaCardPortModify(port, 1, true)));
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"setOutputPortInfo(5,2)", "submit(2)"}));
    EXPECT_EQ(port->m_iValidWidth, 0);
    EXPECT_EQ(port->m_iValidHeight, 0);
    EXPECT_EQ(ZetaCardsManager::instance()->outputCards().first()->ports.first(), port);

    // Without save nothing is submitted
    port->bSetValidRect = true;
    port->m_iValidWidth = 1280;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ZetaCardPortModify(port, 1, false)));
    EXPECT_EQ(newCalls().back(), "setOutputPortInfo(5,2)");
    EXPECT_EQ(port->m_iValidWidth, 1280);
}

TEST_F(ZetaPortTest, WrongRecordOrKindChangesNothing)
{
    auto input = QSharedPointer<st_ZetaInputPortInfo>::create();
    auto output = QSharedPointer<st_ZetaOutputPortInfo>::create();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ZetaCardPortModify(output, 0, true)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ZetaCardPortModify(input, 1, true)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ZetaCardPortModify(input, 2, true)));
    EXPECT_TRUE(newCalls().empty());
    EXPECT_EQ(ZetaCardsManager::instance()->inputCards().first()->ports.first(), storedInput);
}

TEST_F(ZetaPortTest, APeerRebuildsTheCompletePortRecord)
{
    auto output = QSharedPointer<st_ZetaOutputPortInfo>::create();
    output->iCard = 5;
    output->iPort = 2;
    output->sName = QStringLiteral("OUT-2");
    output->sDisplayName = QStringLiteral("Stage left");
    output->m_nPortEnable = 1;
    output->m_iDisplayRight = 1919;
    output->m_nBBrightness = 200;
    output->m_bEnableOutput = false;
    output->bSetValidRect = true;
    output->m_iValidWidth = 1024;
    output->screen = 4;
    ZetaCardPortModify sent(output, 1, true);
    ZetaCardPortModify rebuilt(sent.pack().clone());
    EXPECT_EQ(rebuilt.kind(), 1);
    EXPECT_TRUE(rebuilt.save());
    auto *copy = dynamic_cast<st_ZetaOutputPortInfo *>(rebuilt.port().data());
    ASSERT_TRUE(copy);
    ZDataPack a, b;
    output->pack(a);
    copy->pack(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(copy->sDisplayName, QStringLiteral("Stage left"));
    EXPECT_FALSE(copy->m_bEnableOutput);

    auto input = QSharedPointer<st_ZetaInputPortInfo>::create();
    input->m_customizeWidth = 3840;
    input->m_enableEdid = true;
    input->m_nHotBackupPortID = 6;
    ZetaCardPortModify sentInput(input, 0, false);
    ZetaCardPortModify rebuiltInput(sentInput.pack().clone());
    auto *inputCopy = dynamic_cast<st_ZetaInputPortInfo *>(rebuiltInput.port().data());
    ASSERT_TRUE(inputCopy);
    EXPECT_EQ(inputCopy->m_customizeWidth, 3840);
    EXPECT_TRUE(inputCopy->m_enableEdid);
    EXPECT_EQ(inputCopy->m_nHotBackupPortID, 6);
    EXPECT_FALSE(rebuiltInput.save());
}
