// Canvas commands on real stages, programs and pre-plans, rebuilt from their packs as peers do.

#include <QCoreApplication>

#include "actions/commands/cmdclearstage.h"
#include "actions/commands/cmdcopyoutputtopreedit.h"
#include "actions/commands/cmdpreeditoutputbegin.h"
#include "actions/commands/cmdpreeditoutputend.h"
#include "actions/commands/cmdsetpreviewmode.h"
#include "commandfixture.h"
#include "preplanfixture.h"
#include "showfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zcommandpacks.h"
#include "base/core/ihostlink.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "zvtestenv.h"

using namespace CmdImpl::Canvas;

namespace canvascmdtest {

class CanvasCommandTest : public commandtest::PreplanStageTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ZSDNetwork::instance()->setClient(&client);
        setRole(2);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    }
    void TearDown() override
    {
        ZSDNetwork::instance()->setClient(nullptr);
        setRole(0);
        ShowTest::TearDown();
    }
    static void setRole(int role)
    {
        ZSDNetwork::instance()->setRole(role);
        ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), role);
    }
    static ZCMD::ZCommandPtr rebuilt(const ZCMD::ZCommandBase &sent)
    {
        return ZCMD::createCommand(sent.type(), sent.pack().clone());
    }
    static QVariant runReceived(const ZCMD::ZCommandPtr &command)
    {
        ZCMD::ZCommandManager::instance()->executeReceived(command, {QStringLiteral("master"), 2, true});
        return command->getResult();
    }
    static QStringList namesOn(ZStageItem *stage)
    {
        QStringList names;
        for (ZProgramItem *program : stage->programList())
            names << program->getName();
        return names;
    }

    commandtest::RecordingClient client;
};

} // namespace canvascmdtest

using namespace canvascmdtest;

TEST_F(CanvasCommandTest, ClearStageKeepsLockedFilesUnlessForced)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("shown", {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b")})});
    ZProgramItem *program = openOn(preplan, output);
    ASSERT_TRUE(program);
    ASSERT_EQ(program->fileCount(-1), 2);
    program->getAllFiles(-1).first()->setLocked(true, false);

    auto keep = QSharedPointer<ClearStage>::create(output->guid(), false);
    EXPECT_TRUE(ZCMD::executeCommand(keep).toBool()) << "a locked file stayed";
    EXPECT_EQ(program->fileCount(-1), 1);
    EXPECT_EQ(keep->stage(), output);
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.first().bits, 0x14);

    const ZCMD::ZCommandPtr forced = rebuilt(ClearStage(output->guid(), true));
    ASSERT_TRUE(forced);
    EXPECT_FALSE(runReceived(forced).toBool());
    EXPECT_EQ(program->fileCount(-1), 0);
}

TEST_F(CanvasCommandTest, ClearStageOfAnUnknownGuidLeavesTheCurrentStage)
{
    ZProgramItem *program = openOn(makePreplan({storedPack("shown", {makeMedia(MT_Video, "a")})}), output);
    ZStageManager::instance()->setCurrentStage(output);
    for (const QString &guid : {ZSafeObjectRegistry::createGuid(), program->guid()}) {
        auto command = QSharedPointer<ClearStage>::create(guid, true);
        EXPECT_FALSE(ZCMD::executeCommand(command).toBool());
        EXPECT_FALSE(command->stage());
    }
    EXPECT_EQ(program->fileCount(-1), 1);
}

TEST_F(CanvasCommandTest, PreeditBeginMapsEveryObjectAndTravelsWhole)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "a");
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("next", {video, makeMedia(MT_Video, "b")})});
    ZProgramItem *program = openOn(preplan, preedit);
    ASSERT_TRUE(program);

    PreeditOutputBegin fresh(QStringList{});
    EXPECT_TRUE(fresh.guidMap().contains(preplan->guid()));
    EXPECT_NE(fresh.guidMap().value(preplan->guid()), preplan->guid());
    PreeditOutputBegin listed(QStringList{"{first}", "{second}"});
    const QMap<QString, QString> map = listed.guidMap();
    EXPECT_EQ(map.value(preplan->guid()), QStringLiteral("{first}"));
    EXPECT_TRUE(map.contains(program->guid()));
    for (ZProgramFileItemBase *file : program->getAllFiles(-1))
        EXPECT_TRUE(map.contains(file->guid()));
    QStringList values = map.values();
    values.removeDuplicates();
    EXPECT_EQ(values.size(), map.size()) << "every object gets a GUID of its own";

    const ZCMD::ZCommandPtr copy = rebuilt(listed);
    ASSERT_TRUE(copy);
    auto *received = dynamic_cast<PreeditOutputBegin *>(copy.data());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->guidMap(), map);
    EXPECT_EQ(received->newGuids(), (QStringList{"{first}", "{second}"}));
}

TEST_F(CanvasCommandTest, PreeditBeginOnAMasterUsesTheSendersMap)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})});
    ZProgramItem *program = openOn(preplan, preedit);
    const PreeditOutputBegin sent(QStringList{"{copy}"});
    const QVariant made = runReceived(rebuilt(sent));
    ASSERT_EQ(made.toStringList().size(), 1);
    EXPECT_EQ(made.toStringList().first(), sent.guidMap().value(program->guid()));
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
}

TEST_F(CanvasCommandTest, PreeditBeginOnADisplayHostBuildsItsOwnMap)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})});
    ZProgramItem *program = openOn(preplan, preedit);
    const PreeditOutputBegin sent(QStringList{"{copy}"});
    setRole(0x10);
    showtest::Probe probe{2107};
    const QVariant made = runReceived(rebuilt(sent));
    EXPECT_TRUE(made.toStringList().isEmpty()) << "the result stays with the host's own command";
    EXPECT_EQ(probe.count(2107), 1);
    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *copy = output->programList().first();
    EXPECT_NE(copy->guid(), sent.guidMap().value(program->guid()));
    EXPECT_EQ(copy->fromPreplan()->guid(), QStringLiteral("{copy}"));
    EXPECT_EQ(copy->switchFlag(), 1);
    int begins = 0;
    for (const commandtest::RecordingClient::Sent &out : client.sent)
        begins += out.type == PreeditOutputBegin::TypeId ? 1 : 0;
    EXPECT_LE(begins, 1) << "the host's own command is nested and not forwarded";
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
}

// The display program's role is its network's (from its variant); it writes no role setting
TEST_F(CanvasCommandTest, PreeditBeginOnTheDisplayProgramBuildsItsOwnMap)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})});
    ZProgramItem *program = openOn(preplan, preedit);
    const PreeditOutputBegin sent(QStringList{"{copy}"});
    ZSDNetwork::instance()->setRole(0x10);
    ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    ASSERT_EQ(hostLink()->role(), 0x10);
    showtest::Probe probe{2107};
    const QVariant made = runReceived(rebuilt(sent));
    EXPECT_TRUE(made.toStringList().isEmpty()) << "handed to the host's own command";
    EXPECT_EQ(probe.count(2107), 1);
    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *copy = output->programList().first();
    EXPECT_NE(copy->guid(), sent.guidMap().value(program->guid())) << "not the master's map";
    EXPECT_EQ(copy->fromPreplan()->guid(), QStringLiteral("{copy}"));
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
}

TEST_F(CanvasCommandTest, PreeditEndTravelsItsTime)
{
    const ZCMD::ZCommandPtr copy = rebuilt(PreeditOutputEnd(Q_INT64_C(123456789012)));
    auto *end = dynamic_cast<PreeditOutputEnd *>(copy.data());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->time(), Q_INT64_C(123456789012));
}

TEST_F(CanvasCommandTest, CopyOutputToPreeditRenamesTheLiveProgramAndClonesEachPreplanOnce)
{
    const QString live = QCoreApplication::translate("ZProgramManager", "实时节目");
    const QString edited = QCoreApplication::translate("ZProgramManager", "预编节目");
    ZPrePlanMediaItem *shown = makePreplan({storedPack(live, {makeMedia(MT_Video, "a")})});
    ZProgramItem *first = openOn(shown, output);
    ZProgramItem *second = openOn(shown, output);
    ASSERT_TRUE(first && second);
    second->setName(QStringLiteral("Side"));
    ZProgramItem *old = openOn(makePreplan({storedPack("old", {})}), preedit);
    ASSERT_TRUE(old);
    const QString oldGuid = old->guid();

    QMap<QString, QString> map{{shown->guid(), QStringLiteral("{preplan-copy}")},
                               {first->guid(), QStringLiteral("{first-copy}")}};
    ZDataPack pack;
    ZCMD::writeStringMap(pack, 0, map);
    const ZCMD::ZCommandPtr command = ZCMD::createCommand(CopyOutputToPreedit::TypeId, pack);
    ASSERT_TRUE(command);
    showtest::Probe probe{2107, 2111, 2108};
    runReceived(command);

    EXPECT_EQ(probe.ids(), (QList<int>{2107, 2111, 2108}));
    ASSERT_EQ(preedit->programList().size(), 2);
    EXPECT_EQ(namesOn(preedit), (QStringList{edited, live})) << "only a program named as the live one is renamed";
    ZProgramItem *copy = preedit->programList().first();
    EXPECT_EQ(copy->fromPreplan()->guid(), QStringLiteral("{preplan-copy}"));
    EXPECT_EQ(copy->fromPreplan(), preedit->programList().at(1)->fromPreplan()) << "one clone per pre-plan";
    EXPECT_EQ(copy->invokeType(), first->invokeType());
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->find(oldGuid)) << "the old pre-edit programs are gone";
    EXPECT_EQ(output->programList().size(), 2) << "the output keeps its programs";
}

TEST_F(CanvasCommandTest, PreviewModeIsStoredAndForwarded)
{
    openOn(makePreplan({storedPack("shown", {makeMedia(MT_Video, "a")})}), output);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetPreviewMode(2)));
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode")), 2);
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.first().bits, 0x04);
    runReceived(rebuilt(SetPreviewMode(1)));
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode")), 1);
}

TEST_F(CanvasCommandTest, PreeditEndCutsTheRealStageAndClearsTheZetaOutput)
{
    auto *zeta = new ZStageItem(ZStageIds::ZetaOutputStage, "zeta");
    ZStageManager::instance()->addStage(zeta);
    ZProgramItem *leaving = openOn(makePreplan({storedPack("old", {makeMedia(MT_Video, "a")})}), output);
    ZProgramItem *entering = openOn(makePreplan({storedPack("new", {makeMedia(MT_Video, "b")})}), output);
    // A Zeta stage opens a pre-plan's second pack
    auto zetaPreplan = [this](const QString &name) {
        ZDataPack zetaPack = storedPack(name, {});
        zetaPack.setValue("bIsZeta", true);
        return makePreplan({storedPack(name, {}), zetaPack});
    };
    ZProgramItem *zetaLeaving = openOn(zetaPreplan("zeta old"), zeta);
    ZProgramItem *zetaEntering = openOn(zetaPreplan("zeta new"), zeta);
    ASSERT_TRUE(leaving && entering && zetaLeaving && zetaEntering);
    leaving->setSwitchFlag(2);
    entering->setSwitchFlag(1);
    zetaLeaving->setSwitchFlag(2);
    zetaEntering->setSwitchFlag(1);
    const QString zetaLeavingGuid = zetaLeaving->guid();
    showtest::Probe probe{2108};

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new PreeditOutputEnd(0)));
    EXPECT_EQ(probe.count(2108), 0) << "the cut runs with the pre-plans' 500 ms";
    EXPECT_EQ(zeta->programList(), QList<ZProgramItem *>{zetaEntering}) << "the Zeta output changes at once";
    ASSERT_TRUE(zvtest::waitUntil([&probe] { return probe.count(2108) == 1; }, 10000));
    EXPECT_EQ(output->programList(), QList<ZProgramItem *>{entering});
    EXPECT_EQ(entering->switchFlag(), 0);
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->find(zetaLeavingGuid));
    EXPECT_EQ(zeta->programList(), QList<ZProgramItem *>{zetaEntering});
    EXPECT_EQ(zetaEntering->switchFlag(), 0);

    ZProgramManager::instance()->removeStagePrograms(zeta);
    ZStageManager::instance()->removeStage(zeta);
    delete zeta;
}
