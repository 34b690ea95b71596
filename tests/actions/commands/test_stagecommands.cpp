#include <gtest/gtest.h>

#include <QCoreApplication>

#include "actions/commands/cmdblackscreenbegin.h"
#include "actions/commands/cmdblackscreenend.h"
#include "actions/commands/cmdblackswitch.h"
#include "actions/commands/cmdsetmute.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "../../model/stage/stagecommandmakers.h"
#include "factorypacks.h"
#include "showcommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "zvgroupmaster.h"

using namespace commandtest;
using CmdImpl::GlobalCtrl::BlackScreenEnd;
using CmdImpl::UserCommand::BlackSwitch;
using CmdImpl::UserCommand::StagePlayControl;

namespace {
const QStringList realSide{ZStageIds::OutputStage, ZStageIds::ZetaOutputStage};

ZDataPack commandPackOf(const QVariantList &values)
{
    ZDataPack pack;
    for (int i = 0; i < values.size(); ++i)
        pack.setValue(ZDataPack::indexedKey(i), values.at(i));
    return pack;
}
} // namespace

// The real side with its second stage, each showing one program.
class StagePlay : public ShowCommandTest
{
protected:
    void SetUp() override
    {
        ShowCommandTest::SetUp();
        zetaOutput = new ZStageItem(ZStageIds::ZetaOutputStage, "zeta output");
        ZStageManager::instance()->addStage(zetaOutput);
        first = openProgram("first", output);
        second = openProgram("second", zetaOutput);
        log.clear();
    }
    void TearDown() override
    {
        container.clear();
        ZStageManager::instance()->removeStage(zetaOutput);
        delete zetaOutput;
        ShowCommandTest::TearDown();
    }
    ZStageItem *zetaOutput = nullptr;
    ZProgramItem *first = nullptr;
    ZProgramItem *second = nullptr;
};

TEST_F(StagePlay, ModesPlayPauseOrStopEveryStageAtTheAgreedClock)
{
    struct Case
    {
        int mode;
        QStringList calls;
    };
    const Case cases[] = {
        {1, {"P1.Play(5555)", "P2.Play(5555)"}},
        {2, {"P1.Pause(5555)", "P2.Pause(5555)"}},
        {3, {"P1.Stop(0)", "P2.Stop(0)"}},
        {0, {}},
        {4, {}},
    };
    // Run here: only the command itself travels; its stage commands run on each host
    for (const Case &c : cases) {
        client.sent.clear();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new StagePlayControl(realSide, c.mode, false)));
        ASSERT_EQ(client.sent.size(), 1) << c.mode;
        EXPECT_EQ(client.sent.first().type, StagePlayControl::TypeId);
        EXPECT_EQ(client.sent.first().bits, 0x1c);
    }
    // Sent by the master: this host meets it and plays at the master's clock
    ZvGroupMaster group;
    ASSERT_TRUE(group.ready());
    group.answers.insert(420, qint64(5555));
    QList<int> flagsAtMeeting;
    group.onMeeting = [&](const QString &, int step) {
        if (step)
            flagsAtMeeting << first->opFlag() << second->opFlag();
    };
    for (const Case &c : cases) {
        flagsAtMeeting.clear();
        group.meetings.clear();
        log.clear();
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new StagePlayControl(realSide, c.mode, false))));
        EXPECT_EQ(programCalls(), named(c.calls, {first, second})) << c.mode;
        EXPECT_EQ(group.meetingsOf("StagePlayControl"), (QStringList{"StagePlayControl:0", "StagePlayControl:400", "StagePlayControl:420"})) << c.mode;
        EXPECT_EQ(flagsAtMeeting, (QList<int>{0, 0, c.mode, c.mode})) << c.mode;
        EXPECT_EQ(first->opFlag(), 0);
        EXPECT_EQ(second->opFlag(), 0);
    }
}

TEST_F(StagePlay, MissingStagesAreSkippedAndALeftMeetingGoesOnWithTheOwnClock)
{
    ZvGroupMaster group;
    ASSERT_TRUE(group.ready());
    group.leaves << 400;
    group.onMeeting = [&](const QString &, int) { EXPECT_EQ(first->opFlag(), 0); };
    const QStringList stages{QStringLiteral("{99999999-0000-0000-0000-000000000001}"), first->guid(),
                             ZStageIds::OutputStage};
    ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new StagePlayControl(stages, 1, false))));
    // The master left at the first step: the point goes alone, on the engine's own correction clock
    EXPECT_EQ(programCalls(), named({"P1.Play(1000)"}, {first}));
    EXPECT_EQ(group.meetingsOf("StagePlayControl"), (QStringList{"StagePlayControl:0", "StagePlayControl:400"}));
    EXPECT_EQ(first->opFlag(), 0);

    // An empty list still meets the group twice and plays nothing
    group.leaves.clear();
    group.meetings.clear();
    log.clear();
    ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new StagePlayControl({}, 1, false))));
    EXPECT_TRUE(programCalls().isEmpty());
    EXPECT_EQ(group.meetingsOf("StagePlayControl"), (QStringList{"StagePlayControl:0", "StagePlayControl:400", "StagePlayControl:420"}));
}

TEST_F(StagePlay, RebuiltCommandDefaultsToPlayWithoutCoreReplacement)
{
    const StagePlayControl typed(realSide, 3, true);
    auto rebuilt = ZCMD::createCommand(StagePlayControl::TypeId, typed.pack());
    ASSERT_TRUE(rebuilt);
    auto *control = dynamic_cast<StagePlayControl *>(rebuilt.data());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->stages(), realSide);
    EXPECT_EQ(control->mode(), 3);
    EXPECT_TRUE(control->replacesPreeditCores());
    EXPECT_EQ(rebuilt->commandAttributes(), 0x27);

    ZDataPack bare;
    auto defaults = ZCMD::createCommand(StagePlayControl::TypeId, bare);
    auto *plain = dynamic_cast<StagePlayControl *>(defaults.data());
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->stages().isEmpty());
    EXPECT_EQ(plain->mode(), 1);
    EXPECT_FALSE(plain->replacesPreeditCores());

    // Without a group the clock is this host's own
    ZCMD::executeCommand(ZCMD::createCommand(StagePlayControl::TypeId, StagePlayControl({ZStageIds::OutputStage}, 1, false).pack()));
    EXPECT_EQ(programCalls(), named({"P1.Play(1000)"}, {first}));
}

// The black switch on the real stage with the switch messages recorded.
class BlackSwitchTest : public ShowCommandTest
{
protected:
    void SetUp() override
    {
        ShowCommandTest::SetUp();
        ZSwitchDetector::instance();
        program = openProgram("shown", output);
        output->setRenderCanvas(program->renderCanvas());
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        config->setConfigValue(QStringLiteral("SwitchEffLen"), 800);
        config->setConfigValue(QStringLiteral("BlackNoAudio"), true);
        config->setConfigValue(QStringLiteral("Mute"), false);
        config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), false);
        config->setConfigValue(QStringLiteral("RealMode"), false);
        log.clear();
    }
    void TearDown() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        config->setConfigValue(QStringLiteral("Mute"), false);
        config->setConfigValue(QStringLiteral("RealMode"), true);
        output->setRenderCanvas(nullptr);
        ShowCommandTest::TearDown();
    }
    bool setting(const char *key) const { return ZConfiger::instance()->getConfigBool(QLatin1String(key)); }
    ZProgramItem *program = nullptr;
};

TEST_F(BlackSwitchTest, GoingToBlackMeetsTheGroupMutesAndFadesAtTheLastAgreedClock)
{
    const int length = 300;
    program->play(0);
    {
        ZvGroupMaster group;
        ASSERT_TRUE(group.ready());
        group.answers.insert(339, qint64(7000));
        QList<int> lengths;
        group.onMeeting = [&](const QString &, int step) {
            if (step)
                lengths << ZConfiger::instance()->getConfigInt(QStringLiteral("SwitchEffLen"));
        };
        showtest::Probe messages({2109, 2110});
        log.clear();
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new BlackSwitch(true, &length))));
        EXPECT_EQ(group.meetingsOf("BlackSwitch"), (QStringList{"BlackSwitch:0", "BlackSwitch:302", "BlackSwitch:312", "BlackSwitch:315",
                                                                "BlackSwitch:319", "BlackSwitch:334", "BlackSwitch:339"}));
        // The length travels with the command: the stored setting is never changed
        EXPECT_EQ(lengths, (QList<int>{800, 800, 800, 800, 800, 800}));
        EXPECT_TRUE(setting("Mute"));
        EXPECT_FALSE(setting("RT_MuteQuitBlack"));
        EXPECT_TRUE(setting("RT_BlackOutput"));
        EXPECT_TRUE(setting("RT_PlayProgQuitBlack"));
        EXPECT_EQ(messages.ids(), (QList<int>{2109, 2110}));
        EXPECT_TRUE(ZSwitchDetector::instance()->canSwitch());
        // Once black, the real stage's programs pause; the pause is raised by the system itself
        EXPECT_EQ(programCalls(), named({"P1.Pause(1000)"}, {program}));
    }
    // Run here, the command goes to the group with its length, then the black screen's end
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
    ZConfiger::instance()->setConfigValue(QStringLiteral("Mute"), false);
    ZSDNetwork::instance()->setClient(&client);
    client.sent.clear();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new BlackSwitch(true, &length)));
    ASSERT_EQ(client.sent.size(), 2);
    EXPECT_EQ(client.sent.at(0).type, BlackSwitch::TypeId);
    EXPECT_EQ(client.sent.at(0).pack.indexedValue(1).toInt(), 300);
    EXPECT_EQ(client.sent.at(1).type, 14);
}

TEST_F(BlackSwitchTest, LeavingBlackRestoresTheKeptMuteAndResumesAtTheAgreedClock)
{
    struct Case
    {
        bool noAudio;
        bool keptMute;
        bool muteAfter;
    };
    const Case cases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
    ZvGroupMaster group;
    ASSERT_TRUE(group.ready());
    group.answers.insert(226, QVariantList{qint64(9000), true});
    for (const Case &c : cases) {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
        config->setConfigValue(QStringLiteral("Mute"), true);
        config->setConfigValue(QStringLiteral("BlackNoAudio"), c.noAudio);
        config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), c.keptMute);
        config->setConfigValue(QStringLiteral("RT_PlayProgQuitBlack"), false);
        group.meetings.clear();
        log.clear();
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new BlackSwitch(false))));
        QStringList stepped = group.meetingsOf("BlackSwitch") + group.meetingsOf("BlackScreenEnd");
        stepped.removeAll(QStringLiteral("BlackSwitch:0"));
        stepped.removeAll(QStringLiteral("BlackScreenEnd:0"));
        EXPECT_EQ(stepped.size(), 7) << c.noAudio << c.keptMute << qPrintable(group.meetings.join(' '));
        EXPECT_EQ(stepped.value(6), QStringLiteral("BlackScreenEnd:226"));
        EXPECT_EQ(setting("Mute"), c.muteAfter) << c.noAudio << c.keptMute;
        EXPECT_FALSE(setting("RT_BlackOutput"));
        // The agreed play flag and clock win over this host's own
        // The stage fades back in with the switch's own clock
        EXPECT_EQ(programCalls(), named({"P1.Play(9000)", "P1.PlayEx:(0,1000)"}, {program}));
    }
}

TEST_F(BlackSwitchTest, NothingHappensAtTheCurrentStateOrWhileASwitchRuns)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    {
        ZvGroupMaster group;
        ASSERT_TRUE(group.ready());
        showtest::Probe messages({2109});
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new BlackSwitch(true))));
        EXPECT_EQ(group.meetingsOf("BlackSwitch"), (QStringList{"BlackSwitch:0", "BlackSwitch:302"}));
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new BlackScreenEnd(true, 5))));
        EXPECT_TRUE(messages.messages.isEmpty());
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
    zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
    ASSERT_FALSE(ZSwitchDetector::instance()->canSwitch());
    {
        ZvGroupMaster group;
        ASSERT_TRUE(group.ready());
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new BlackSwitch(true))));
        EXPECT_TRUE(group.meetings.isEmpty());
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new BlackScreenEnd(true, 5))));
        EXPECT_FALSE(setting("RT_BlackOutput"));
    }
    // Run here while a switch runs: refused, and not forwarded either
    ZSDNetwork::instance()->setClient(&client);
    client.sent.clear();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new BlackSwitch(true)));
    EXPECT_TRUE(client.sent.isEmpty());
    EXPECT_FALSE(setting("RT_BlackOutput"));
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
    EXPECT_TRUE(ZSwitchDetector::instance()->canSwitch());
    EXPECT_FALSE(setting("Mute"));
}

TEST_F(BlackSwitchTest, PacksCarryTheLengthAndItsDefaults)
{
    auto bare = ZCMD::createCommand(BlackSwitch::TypeId, commandPackOf({true}));
    auto *rebuilt = dynamic_cast<BlackSwitch *>(bare.data());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->isBlack());
    EXPECT_EQ(rebuilt->fadeLength(), 10);
    EXPECT_EQ(BlackSwitch(true).fadeLength(), 800);
    EXPECT_EQ(bare->commandAttributes(), 0x27);

    struct Case
    {
        ZDataPack pack;
        bool black;
        qint64 clock;
        qint64 fade;
    };
    const Case cases[] = {
        {BlackScreenEnd(false, 42, 300).pack(), false, 42, 300},
        {BlackScreenEnd(false, 42).pack(), false, 42, -1},
        {commandPackOf({}), true, 0, -1},
        {commandPackOf({true, 7, -20}), true, 7, -1},
        {commandPackOf({true, 7, "long"}), true, 7, -1},
    };
    for (const Case &c : cases) {
        auto command = ZCMD::createCommand(BlackScreenEnd::TypeId, c.pack);
        auto *end = dynamic_cast<BlackScreenEnd *>(command.data());
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->isBlack(), c.black);
        EXPECT_EQ(end->clock(), c.clock);
        EXPECT_EQ(end->fadeLength(), c.fade);
        EXPECT_EQ(command->commandAttributes(), 0x07);
    }
    EXPECT_FALSE(BlackScreenEnd(true, 1).pack().contains(ZDataPack::indexedKey(2)));
}

TEST_F(BlackSwitchTest, PreeditLoadedRequestWaitsForEveryPreeditProgram)
{
    ZProgramItem *waiting = openProgram("pre-edit", preedit);
    recording::Program *core = programOf(waiting);
    ASSERT_NE(core, nullptr);
    core->loaded = 0;
    EXPECT_FALSE(ZUserCallerImpl::answer(ZUserCallerImpl::PreeditLoaded, {}));
    // The wait gives up at its time-out and the switch goes on
    EXPECT_TRUE(ZUserCallerImpl::syncRequestOnMainEmpty(ZUserCallerImpl::PreeditLoaded, 10000));
    core->loaded = 1;
    EXPECT_TRUE(ZUserCallerImpl::answer(ZUserCallerImpl::PreeditLoaded, {}));
    EXPECT_FALSE(ZUserCallerImpl::syncRequestOnMainEmpty(ZUserCallerImpl::PreeditLoaded, 10000));
}

// The stage layer runs the black screen's commands through the makers the command layer hands it:
// each is the command its own constructor builds.
TEST_F(BlackSwitchTest, TheStageLayersBlackCommandsAreBuiltByTheirOwnConstructors)
{
    using CmdImpl::GlobalCtrl::BlackScreenBegin;
    using CmdImpl::GlobalCtrl::SetMute;
    QList<ZCMD::ZCommandPtr> made;
    stagetest::MadeCommands makers([&made](const ZCMD::ZCommandPtr &command) {
        made << command;
        return command;
    });
    ZStageItem::wrapBlack(true);
    ASSERT_TRUE(setting("RT_BlackOutput"));
    ZStageItem::quickQuitBlack(120);
    ASSERT_FALSE(setting("RT_BlackOutput"));

    auto bytesOf = [&made](int type) {
        QList<QByteArray> list;
        for (const ZCMD::ZCommandPtr &command : made) {
            if (command->type() == type)
                list << command->pack().clone().toByteArray();
        }
        return list;
    };
    auto madeOf = [&made](int type, int index) {
        QList<ZCMD::ZCommandPtr> list;
        for (const ZCMD::ZCommandPtr &command : made) {
            if (command->type() == type)
                list << command;
        }
        return list.value(index);
    };
    EXPECT_EQ(bytesOf(BlackScreenBegin::TypeId),
              (QList<QByteArray>{wireOf(BlackScreenBegin(true)), wireOf(BlackScreenBegin(false))}));
    ASSERT_TRUE(madeOf(SetMute::TypeId, 1));
    const bool muteAfter = madeOf(SetMute::TypeId, 1).staticCast<SetMute>()->isMute();
    EXPECT_EQ(bytesOf(SetMute::TypeId), (QList<QByteArray>{wireOf(SetMute(true)), wireOf(SetMute(muteAfter))}));
    // Play or pause as the programs did before black
    ASSERT_TRUE(madeOf(StagePlayControl::TypeId, 0));
    const int resume = madeOf(StagePlayControl::TypeId, 0).staticCast<StagePlayControl>()->mode();
    EXPECT_TRUE(resume == StagePlayControl::Play || resume == StagePlayControl::Pause) << resume;
    EXPECT_EQ(bytesOf(StagePlayControl::TypeId), QList<QByteArray>{wireOf(StagePlayControl(realSide, resume, false))});
    ASSERT_TRUE(madeOf(BlackScreenEnd::TypeId, 1));
    const qint64 blackAt = madeOf(BlackScreenEnd::TypeId, 0).staticCast<BlackScreenEnd>()->clock();
    const qint64 backAt = madeOf(BlackScreenEnd::TypeId, 1).staticCast<BlackScreenEnd>()->clock();
    EXPECT_EQ(bytesOf(BlackScreenEnd::TypeId),
              (QList<QByteArray>{wireOf(BlackScreenEnd(true, blackAt)), wireOf(BlackScreenEnd(false, backAt, 120))}));
    // Entering black and the play control stay on this host; the mute and the end travel
    EXPECT_EQ(madeOf(BlackScreenBegin::TypeId, 0)->flags(), 0);
    EXPECT_EQ(madeOf(StagePlayControl::TypeId, 0)->flags(), 0);
    EXPECT_NE(madeOf(BlackScreenEnd::TypeId, 0)->flags(), 0);
}
