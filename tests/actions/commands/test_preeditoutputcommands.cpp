// The operator's pre-edit output and copy of the output to pre-edit: their meetings, the agreed
// GUID maps and the switch they hold.

#include <QCoreApplication>

#include "actions/commands/cmdpreeditoutput.h"
#include "actions/commands/cmdusercopyoutputtopreedit.h"
#include "preplanfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "actions/commands/zguidmaps.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmessages.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvgroupmaster.h"
#include <memory>
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/show/zswitchdetector.h"
#include "zvtestenv.h"

using CmdImpl::UserCommand::PreeditOutput;

namespace preeditoutputtest {

using GuidMap = QMap<QString, QString>;

class PreeditOutputCommandTest : public commandtest::SwitchCommandTest
{
protected:
    static ZProgramItem *openFrom(ZPrePlanMediaItem *preplan, ZStageItem *stage)
    {
        return commandtest::openPreplanOn(preplan, stage);
    }
};

} // namespace preeditoutputtest

using namespace preeditoutputtest;

TEST_F(PreeditOutputCommandTest, RefusedAndNotForwardedWhileASwitchRuns)
{
    ZPrePlanMediaItem *next = makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})});
    openFrom(next, preedit);
    zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::make_pair(next, output), false);
    auto command = QSharedPointer<PreeditOutput>::create(QStringList{}, GuidMap{});
    EXPECT_FALSE(command->canExecute());
    ZCMD::executeCommand(command);
    EXPECT_TRUE(client.sent.isEmpty());
    EXPECT_TRUE(output->programList().isEmpty());
    zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);
    EXPECT_TRUE(command->canExecute());
}

TEST_F(PreeditOutputCommandTest, PreeditOutputMeetsPlaysFromTheAgreedTimeAndCutsOver)
{
    ZProgramItem *shown = openFrom(makePreplan({storedPack("shown", {makeMedia(MT_Video, "old")})}), output);
    ZPrePlanMediaItem *next = makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})});
    ZProgramItem *edited = openFrom(next, preedit);
    ASSERT_TRUE(shown && edited);
    auto command = QSharedPointer<PreeditOutput>::create(QStringList{}, GuidMap{});
    auto group = std::make_unique<ZvGroupMaster>();
    ASSERT_TRUE(group->ready());
    group->answers.insert(569, QVariant(qint64(4242)));
    showtest::Probe probe{2107, 2108};
    ASSERT_TRUE(group->run(command));
    EXPECT_EQ(group->meetingsOf("PreeditOutput"),
              (QStringList{"PreeditOutput:0", "PreeditOutput:526", "PreeditOutput:534", "PreeditOutput:569",
                           "PreeditOutput:581"}));
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    EXPECT_EQ(probe.ids(), (QList<int>{2107, 2108}));

    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *arrived = output->firstProgram();
    EXPECT_NE(arrived, shown);
    EXPECT_EQ(arrived->fromPreplan()->cloneSource(), next);
    EXPECT_TRUE(arrived->isProgramPlaying());
    EXPECT_FALSE(log.calls.filter(coreName(arrived) + ".Play").filter("4242").isEmpty())
        << "played at the agreed time";
    EXPECT_EQ(preedit->programList(), QList<ZProgramItem *>{edited});

    // Run here, only the command itself goes to the group; the GUIDs it made name the clone
    group.reset();
    ZSDNetwork::instance()->setClient(&client);
    client.sent.clear();
    auto again = QSharedPointer<PreeditOutput>::create(QStringList{}, GuidMap{});
    ZCMD::executeCommand(again);
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.first().type, PreeditOutput::TypeId);
    ASSERT_EQ(again->newGuids().size(), 1) << "one new GUID per pre-edit program";
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *clone = output->firstProgram();
    EXPECT_EQ(clone->guid(), again->guidMap().value(edited->guid()));
    EXPECT_EQ(clone->fromPreplan()->guid(), again->newGuids().first()) << "the clone bears the first new GUID";
    EXPECT_EQ(clone->fromPreplan()->cloneSource(), next);
}

TEST_F(PreeditOutputCommandTest, AloneTheCopiesPlayInTheEnginesNextFrameAndTheCutIsDueNow)
{
    // No host to meet: nothing to agree, so nothing waits for an aligned frame slot
    ZSDNetwork::instance()->setClient(nullptr);
    openFrom(makePreplan({storedPack("shown", {makeMedia(MT_Video, "old")})}), output);
    ZPrePlanMediaItem *next = makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})});
    openFrom(next, preedit);
    engine->clock = 7000;
    log.calls.clear();
    ZCMD::executeCommand(QSharedPointer<PreeditOutput>::create(QStringList{}, GuidMap{}));
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));

    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *arrived = output->firstProgram();
    EXPECT_EQ(arrived->fromPreplan()->cloneSource(), next);
    const QStringList calls = log.calls.filter(coreName(arrived) + ".");
    EXPECT_FALSE(calls.filter(".Play(0)").isEmpty()) << "played from the frame that runs the play: " << calls.join(' ').toStdString();
    EXPECT_FALSE(calls.filter(".PlayEx").filter("7000").isEmpty()) << "cut at the engine clock now: " << calls.join(' ').toStdString();
}

TEST_F(PreeditOutputCommandTest, CopyOutputToPreeditAgreesItsMapAndKeepsItsOwn)
{
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {makeMedia(MT_Video, "a")})});
    ZProgramItem *live = openFrom(shown, output);
    ASSERT_TRUE(live);
    live->play(0);
    ZvGroupMaster group;
    ASSERT_TRUE(group.ready());
    // The group's map names the copy of the live program differently
    GuidMap groupMap;
    CmdImpl::UserCommand::fillOutputGuidMap(groupMap);
    groupMap.insert(live->guid(), QStringLiteral("{group-copy}"));
    group.answers.insert(673, CmdImpl::UserCommand::guidMapBytes(groupMap));
    showtest::Probe probe{2107, 2111, 2108, 1016};

    auto command = QSharedPointer<CmdImpl::UserCommand::CopyOutputToPreedit>::create(
        GuidMap{{live->guid(), QStringLiteral("{own-copy}")}});
    ASSERT_TRUE(group.run(command));
    EXPECT_EQ(group.meetingsOf("CopyOutputToPreedit"), (QStringList{"CopyOutputToPreedit:0", "CopyOutputToPreedit:673"}));
    EXPECT_EQ(probe.ids(), (QList<int>{2107, 2111, 2108, 1016}));
    ASSERT_EQ(preedit->programList().size(), 1);
    ZProgramItem *copy = preedit->firstProgram();
    EXPECT_EQ(copy->guid(), QStringLiteral("{group-copy}")) << "the copy bears the group's GUID";
    EXPECT_EQ(command->guidMap().value(live->guid()), QStringLiteral("{own-copy}")) << "the command's own map stays";
    EXPECT_EQ(copy->isProgramPlaying(), live->isProgramPlaying());
    EXPECT_EQ(copy->fromPreplan()->cloneSource(), shown);

    const ZCMD::ZCommandPtr rebuilt =
        ZCMD::createCommand(CmdImpl::UserCommand::CopyOutputToPreedit::TypeId, command->pack().clone());
    auto *received = dynamic_cast<CmdImpl::UserCommand::CopyOutputToPreedit *>(rebuilt.data());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->guidMap(), (GuidMap{{live->guid(), QStringLiteral("{own-copy}")}})) << "the map as built travels";
}
