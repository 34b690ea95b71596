#include <gtest/gtest.h>

#include <QCoreApplication>

#include "actions/commands/cmdlock.h"
#include "actions/commands/cmdprogramfileseek.h"
#include "actions/commands/cmdprogramgroupseek.h"
#include "actions/commands/cmdprogramseek.h"
#include "commandfixture.h"
#include "base/common/znetpointer.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/commands/zsyssetting.h"
#include "zvgroupmaster.h"

using namespace commandtest;
using ZCMD::ZCommandPtr;

namespace {
QSharedPointer<ProbeCommand> probe(int value, int type = ProbeCommand::TypeId, int attributes = 0x05)
{
    return QSharedPointer<ProbeCommand>::create(type, attributes, nullptr, value);
}
} // namespace

TEST_F(CommandTest, CommandWhoseObjectIsGoneIsNeitherForwardedNorRun)
{
    ZProgramLayerItem layer(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"), QStringLiteral("L"), nullptr);
    auto command = QSharedPointer<ProbeCommand>::create(ProbeCommand::TypeId, 0x05, &layer, 7);
    layer.unregister();
    EXPECT_EQ(ZCMD::executeCommand(command), QVariant());
    EXPECT_TRUE(client.sent.isEmpty());
    EXPECT_TRUE(ProbeCommand::runs().isEmpty());

    ZDataPack none = ZDataPack::nullPack();
    auto empty = QSharedPointer<ProbeCommand>::create(none);
    ZCMD::executeCommand(empty);
    EXPECT_TRUE(ProbeCommand::runs().isEmpty());
}

TEST_F(CommandTest, OutermostCommandIsForwardedBeforeItsRedoAndNestedOnesAreNot)
{
    auto outer = probe(1);
    int sentAtRedo = -1;
    ZCommandPtr seenCurrent;
    outer->body = [&](ProbeCommand *) {
        sentAtRedo = client.sent.size();
        auto inner = probe(2);
        inner->body = [&](ProbeCommand *) { seenCurrent = ZCMD::ZCommandManager::instance()->currentCommand(); };
        ZCMD::executeCommand(inner);
        auto outside = probe(3);
        ZCMD::executeOutsideCommand(outside);
    };
    EXPECT_EQ(ZCMD::executeCommand(outer), QVariant(1));
    EXPECT_EQ(sentAtRedo, 1);
    EXPECT_EQ(seenCurrent, outer.staticCast<ZCMD::ZCommandBase>());
    EXPECT_EQ(ProbeCommand::runs(), (QStringList{"9001:1", "9001:2", "9001:3"}));
    ASSERT_EQ(client.sent.size(), 2); // the outer one, and the outside one from inside it
    EXPECT_EQ(client.sent.at(0).type, ProbeCommand::TypeId);
    EXPECT_EQ(client.sent.at(0).bits, 0x14);
    // A copy of the command's pack crosses to the network thread
    EXPECT_FALSE(client.sent.at(0).pack.isSameNode(outer->pack()));
    EXPECT_EQ(client.sent.at(0).pack.toByteArray(), outer->pack().toByteArray());
    EXPECT_EQ(client.sent.at(1).pack.indexedValue(1).toInt(), 3);
    EXPECT_FALSE(ZCMD::ZCommandManager::instance()->isExecuting());
    EXPECT_FALSE(ZCMD::ZCommandManager::instance()->currentCommand());
}

TEST_F(CommandTest, OutsideCommandsFollowRoleAndClientAnswer)
{
    struct Case
    {
        int role;
        bool accepts;
        bool runs;
        int sent;
    };
    const Case cases[] = {{1, false, true, 0}, {1, true, true, 0}, {2, true, true, 1}, {2, false, false, 0}};
    for (const Case &c : cases) {
        client.sent.clear();
        ProbeCommand::runs().clear();
        ZSDNetwork::instance()->setRole(c.role);
        client.accepts = c.accepts;
        ZCMD::executeOutsideCommand(probe(5));
        EXPECT_EQ(ProbeCommand::runs().size(), c.runs ? 1 : 0) << c.role << c.accepts;
        EXPECT_EQ(client.sent.size(), c.sent) << c.role << c.accepts;
    }
}

TEST_F(CommandTest, WithoutClientEverythingRunsLocally)
{
    ZSDNetwork::instance()->setClient(nullptr);
    ZSDNetwork::instance()->setRole(2);
    ZCMD::executeCommand(probe(1));
    ZCMD::executeOutsideCommand(probe(2));
    EXPECT_EQ(ProbeCommand::runs(), (QStringList{"9001:1", "9001:2"}));
    EXPECT_TRUE(client.sent.isEmpty());
}

TEST_F(CommandTest, ManagerKeepsNoUndoList)
{
    ZCMD::ZCommandManager *manager = ZCMD::ZCommandManager::instance();
    ZCMD::executeCommand(probe(1, ProbeCommand::TypeId, 0x15));
    EXPECT_FALSE(manager->isRecording());
    EXPECT_EQ(manager->undoLimit(), 20);
    EXPECT_EQ(manager->undoCount(), 0);
    manager->undo();
    manager->redo();
    EXPECT_EQ(ProbeCommand::runs().size(), 1);
}

TEST_F(CommandTest, PostedCommandsMergeOnlyIntoTheLastQueuedOne)
{
    const int merging = ProbeCommand::MergingTypeId;
    ZCMD::postCommand(probe(1, merging));
    ZCMD::postCommand(probe(2, merging));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 1);
    drainPosted();
    EXPECT_EQ(ProbeCommand::runs(), QStringList{"9002:2"});

    ProbeCommand::runs().clear();
    ZCMD::postCommand(probe(1, merging));
    ZCMD::postCommand(probe(2));
    ZCMD::postCommand(probe(3, merging));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 3);
    drainPosted();
    EXPECT_EQ(ProbeCommand::runs(), (QStringList{"9002:1", "9001:2", "9002:3"}));

    // A command whose call has started no longer absorbs a newer one
    ProbeCommand::runs().clear();
    auto first = probe(1, merging);
    first->body = [](ProbeCommand *) { ZCMD::postCommand(probe(2, ProbeCommand::MergingTypeId)); };
    ZCMD::postCommand(first);
    drainPosted();
    EXPECT_EQ(ProbeCommand::runs(), (QStringList{"9002:1", "9002:2"}));
}

TEST_F(CommandTest, ReceivedCommandsRunIndirectlyAndGoOnButNotBack)
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZSDNetwork::instance()->setRole(4);
    const ZCMD::ZCommandOrigin master{QStringLiteral("master-1"), 2, true};
    ZDataPack pack;
    pack.setValue("_key0", "{nullptr_guid}");
    pack.setValue("_key1", 11);
    ZCMD::postCommandFromPack(ProbeCommand::TypeId, pack, master);
    EXPECT_TRUE(ProbeCommand::runs().isEmpty());
    drainPosted();
    EXPECT_EQ(ProbeCommand::runs(), QStringList{"9001:11"});
    EXPECT_TRUE(ZCMD::ZCommandManager::instance()->isDirectExecution());
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.first().excluded, QStringLiteral("master-1"));

    auto local = probe(3);
    ZCMD::executeCommand(local);
    EXPECT_TRUE(local->sawDirect);
    EXPECT_TRUE(client.sent.last().excluded.isEmpty());
}

TEST_F(CommandTest, ReceivedCommandsAreTakenOnlyFromAllowedPeers)
{
    struct Case
    {
        const char *what;
        int projectState;
        int ownRole;
        int type;
        ZCMD::ZCommandOrigin origin;
        bool runs;
    };
    const ZCMD::ZCommandOrigin master{QStringLiteral("m"), 2, true};
    const Case cases[] = {
        {"from master to backup", ZProjectManager::Opened, 4, ProbeCommand::TypeId, master, true},
        {"no project", ZProjectManager::NoProject, 4, ProbeCommand::TypeId, master, false},
        {"not authenticated", ZProjectManager::Opened, 4, ProbeCommand::TypeId, {QStringLiteral("m"), 2, false}, false},
        {"slave not in attributes", ZProjectManager::Opened, 8, ProbeCommand::TypeId, master, false},
        {"controller not in attributes", ZProjectManager::Opened, 2, ProbeCommand::TypeId, {QStringLiteral("c"), 1, true}, false},
        {"unregistered type", ZProjectManager::Opened, 4, 1108, master, false},
    };
    for (const Case &c : cases) {
        ProbeCommand::runs().clear();
        ZProjectManager::instance()->setProjectState(c.projectState);
        ZSDNetwork::instance()->setRole(c.ownRole);
        ZDataPack pack;
        pack.setValue("_key0", "{nullptr_guid}");
        pack.setValue("_key1", 1);
        ZCMD::postCommandFromPack(c.type, pack, c.origin);
        drainPosted();
        EXPECT_EQ(ProbeCommand::runs().size(), c.runs ? 1 : 0) << c.what;
    }
}

TEST_F(CommandTest, WithoutAProjectAReceivedLockIsStillTaken)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    ZSDNetwork::instance()->setRole(8);
    const CmdImpl::GlobalCtrl::Lock lock(true);
    ZCMD::postCommandFromPack(CmdImpl::GlobalCtrl::Lock::TypeId, lock.pack(), {QStringLiteral("m"), 2, true});
    drainPosted();
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_Locked")));
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
}

TEST_F(CommandTest, SysSettingWritesAllKeysLocallyAndOnlySyncedKeysWhenReceived)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("FPS"), 60);
    config->setConfigValue(QStringLiteral("AutoBackupInterval"), 5);
    const QVariantMap values{{QStringLiteral("FPS"), 25}, {QStringLiteral("AutoBackupInterval"), 9}};

    // With no project open a received settings command is still taken
    ZSDNetwork::instance()->setRole(4);
    auto local = QSharedPointer<CmdImpl::GlobalCtrl::SysSetting>::create(values);
    ZCMD::postCommandFromPack(6, local->pack(), {QStringLiteral("c"), 1, true});
    drainPosted();
    EXPECT_EQ(config->getConfigInt(QStringLiteral("FPS")), 25);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AutoBackupInterval")), 5);

    ZCMD::executeCommand(local);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AutoBackupInterval")), 9);
    ASSERT_EQ(client.sent.size(), 2);
    EXPECT_EQ(client.sent.at(0).excluded, QStringLiteral("c"));
    EXPECT_EQ(client.sent.at(1).type, 6);
}

TEST_F(CommandTest, QueuedSeeksAbsorbNewerSeeksOfTheirKind)
{
    auto fileSeek = QSharedPointer<CmdImpl::ProgramFile::Seek>::create(QStringLiteral("{a}"), 100);
    ZCMD::postCommand(fileSeek);
    ZCMD::postCommand(QSharedPointer<CmdImpl::ProgramFile::Seek>::create(QStringLiteral("{a}"), 200));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 1);
    EXPECT_EQ(fileSeek->fileGuid(), QStringLiteral("{a}"));
    EXPECT_EQ(fileSeek->position(), 200);
    drainPosted();

    auto output = QSharedPointer<CmdImpl::Program::GroupSeek>::create(true, 100);
    ZCMD::postCommand(output);
    ZCMD::postCommand(QSharedPointer<CmdImpl::Program::GroupSeek>::create(true, 300));
    EXPECT_EQ(output->position(), 300);
    EXPECT_EQ(output->pack().indexedValue(1).toLongLong(), 300); // what is forwarded when it runs
    ZCMD::postCommand(QSharedPointer<CmdImpl::Program::GroupSeek>::create(false, 400));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 2);
    EXPECT_EQ(output->position(), 300);
    drainPosted();
}

TEST_F(CommandTest, SyncPointsAgreeOnlyInsideARunningCommandAndGoAloneAfterATimeOut)
{
    // This host a backup of a master in another process; the probe comes from the master
    ZvGroupMaster group(4, 4);
    ASSERT_TRUE(group.ready());
    group.answers.insert(1, qint64(777));
    // The master never answers step 2: this host's wait there runs out of time
    group.silences << 2;
    QList<qint64> seen;
    ProbeCommand::receivedBody() = [&](ProbeCommand *) {
        ZNetPointer point(QStringLiteral("?redo@Probe@Test@@UEAAXXZ"));
        seen << point.waitClock(2000, 1, [] { return qint64(5); });
        seen << point.waitClock(300, 2, [] { return qint64(6); });
        seen << point.wait(2000, 3, [] { return qint64(7); }).toLongLong();
    };
    const bool ran = group.run(probe(1));
    ProbeCommand::receivedBody() = nullptr;
    ASSERT_TRUE(ran);
    EXPECT_EQ(ProbeCommand::runs(), QStringList{"9001:1"});
    EXPECT_EQ(seen, (QList<qint64>{777, 6, 7})) << "after the time-out the point goes alone at once";
    EXPECT_EQ(group.meetings, (QStringList{"?redo@Probe@Test@@UEAAXXZ:0", "?redo@Probe@Test@@UEAAXXZ:1", "?redo@Probe@Test@@UEAAXXZ:2"}));

    // Outside a running command a point takes no part
    ZNetPointer outside(QStringLiteral("outside"));
    EXPECT_EQ(outside.wait(500, 1, [] { return QVariantList{9, true}; }), QVariant(QVariantList{9, true}));
    EXPECT_FALSE(outside.wait(500, 2).isValid());
    EXPECT_EQ(group.meetings.size(), 3);
}
