#include <gtest/gtest.h>

#include <QCoreApplication>

#include "actions/commands/cmdclearprogram.h"
#include "actions/commands/cmdprogramgroupseek.h"
#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdprogramplaypauseex.h"
#include "actions/commands/cmdprogramseek.h"
#include "actions/commands/cmdprogramsetduration.h"
#include "actions/commands/cmdprogramstop.h"
#include "actions/commands/cmdremoveprogram.h"
#include "actions/commands/cmdsetpointtime.h"
#include "actions/commands/cmdswapprogram.h"
#include "showcommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "zvgroupmaster.h"

using namespace commandtest;
using namespace CmdImpl::Program;
using ZCMD::ZCommandPtr;

namespace {
const QString unknownGuid = QStringLiteral("{99999999-0000-0000-0000-0000000000aa}");
} // namespace

class ProgramCommands : public ShowCommandTest
{
protected:
    void TearDown() override
    {
        ZStageManager::instance()->setCurrentStage(nullptr);
        output->setRenderCanvas(nullptr);
        preedit->setRenderCanvas(nullptr);
        ShowCommandTest::TearDown();
    }
    // A program shown on the output stage, current there.
    ZProgramItem *showOnOutput(const QString &name, int files = 0)
    {
        ZProgramItem *program = openProgram(name, output, files);
        output->setRenderCanvas(program->renderCanvas());
        ZStageManager::instance()->setCurrentStage(output);
        return program;
    }
};

TEST_F(ProgramCommands, GuidsNamingNoProgramAreSkippedEvenWithACurrentProgram)
{
    ZProgramItem *target = openProgram("named", preedit);
    ZProgramItem *current = showOnOutput("current");
    ASSERT_EQ(ZProgramManager::instance()->currentProgram(), current);
    log.clear();
    struct Case
    {
        const char *what;
        ZCommandPtr command;
        QStringList calls;
    };
    const Case cases[] = {
        {"play named twice", ZCommandPtr(new PlayPause({unknownGuid, target->guid(), target->guid()}, true, 50)),
         {"P1.Play(50)"}},
        {"pause unknown", ZCommandPtr(new PlayPause(unknownGuid, false, 60)), {}},
        {"stop unknown", ZCommandPtr(new Stop(unknownGuid, 70)), {}},
        {"stop named", ZCommandPtr(new Stop(target->guid(), 70)), {"P1.Stop(0)"}},
        {"seek skips unknown", ZCommandPtr(new Seek({unknownGuid, target->guid()}, 10, 20)), {"P1.Seek(10,20)"}},
        {"play-ex unknown", ZCommandPtr(new PlayPauseEx(unknownGuid, true, true, {}, 80)), {}},
    };
    for (const Case &c : cases) {
        log.clear();
        // Each one rebuilt as another host would
        ZCMD::executeCommand(ZCMD::createCommand(c.command->type(), c.command->pack()));
        EXPECT_EQ(programCalls(), named(c.calls, {target})) << c.what;
    }
}

TEST_F(ProgramCommands, ZetaProgramIsNotStopped)
{
    ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "zeta",
                                                   {ZSafeObjectRegistry::createGuid()});
    pack.setValue("bIsZeta", true);
    ZProgramItem *zeta = ZProgramManager::instance()->createProgram(pack);
    ASSERT_TRUE(zeta && zeta->isZeta());
    log.clear();
    ZCMD::executeCommand(ZCommandPtr(new Stop(zeta->guid(), 5)));
    EXPECT_TRUE(programCalls().isEmpty());
}

TEST_F(ProgramCommands, PlayPauseExKeepsItsPackInMemberOrder)
{
    ZProgramItem *program = openProgram("p", output, 2);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    const PlayPauseEx typed(program->guid(), true, false, files, 33);
    const ZDataPack pack = typed.pack();
    EXPECT_EQ(pack.indexedValue(0).toString(), program->guid());
    EXPECT_FALSE(pack.indexedValue(1).toBool());
    EXPECT_TRUE(pack.indexedValue(3).toBool());
    EXPECT_EQ(pack.indexedValue(4).toLongLong(), 33);

    // Pausing with program-plays set: the files pause and the program is left not playing
    ZDataPack pausing = pack;
    pausing.setValue(ZDataPack::indexedKey(1), true);
    pausing.setValue(ZDataPack::indexedKey(3), false);
    auto rebuilt = ZCMD::createCommand(PlayPauseEx::TypeId, pausing);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt.staticCast<PlayPauseEx>()->files().size(), 2);
    program->play(0);
    log.clear();
    ZCMD::executeCommand(rebuilt);
    const QStringList calls = programCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls.first().startsWith(coreName(program) + ".PauseFile:")) << calls.first().toStdString();
    EXPECT_TRUE(calls.first().endsWith("(33,1,2)")) << calls.first().toStdString();
    EXPECT_FALSE(program->isProgramPlaying());
}

TEST_F(ProgramCommands, ClassesForwardByTheirAttributes)
{
    const struct
    {
        int type;
        int attributes;
    } cases[] = {{402, 0x05}, {405, 0x05}, {406, 0x27}, {407, 0x05}, {410, 0x27},
                 {411, 0x05}, {414, 0x05}, {415, 0x05}, {416, 0x05}, {417, 0x27}};
    for (const auto &c : cases) {
        auto command = ZCMD::createCommand(c.type, ZDataPack());
        ASSERT_TRUE(command) << c.type;
        EXPECT_EQ(command->type(), c.type);
        EXPECT_EQ(command->commandAttributes(), c.attributes) << c.type;
    }
}

TEST_F(ProgramCommands, GroupSeekPausesSeeksAndResumesOnlyWhatPlayed)
{
    struct Case
    {
        const char *what;
        bool programPlays;
        bool filePlays;
        bool resumes;
    };
    const Case cases[] = {
        {"playing program, playing file", true, true, true},
        {"paused program, playing file", false, true, true},
        {"paused program, nothing playing", false, false, false},
    };
    ZvGroupMaster group;
    ASSERT_TRUE(group.ready());
    group.answers = {{382, qint64(100)}, {389, qint64(200)}, {397, qint64(300)}};
    group.silences << 391;
    for (const Case &c : cases) {
        container.clear();
        ZProgramItem *program = showOnOutput("main", 2);
        ZProgramFileItemBase *file = program->getAllFiles(-1).first();
        if (c.filePlays)
            reportFileState(file, PS_PLAYING);
        if (c.programPlays)
            program->play(0);
        else
            program->pause(0);
        log.clear();
        group.meetings.clear();
        group.onMeeting = [&](const QString &, int) { EXPECT_EQ(program->opFlag(), 0); };
        ASSERT_TRUE(group.run(ZCommandPtr(new GroupSeek(true, 4000)))) << c.what;
        // Every step reaches the master; 391 only reports (unanswered, it holds nothing up)
        EXPECT_EQ(group.meetingsOf("GroupSeek"), (QStringList{"GroupSeek:0", "GroupSeek:382", "GroupSeek:389", "GroupSeek:391", "GroupSeek:397"})) << c.what;
        QStringList expected{"P1.Pause(100)", "P1.Seek(4000,200)"};
        if (c.resumes)
            expected << QStringLiteral("P1.PlayFile:%1(300,%2,1)")
                            .arg(programCalls().value(2).section(':', 1).section('(', 0, 0))
                            .arg(c.programPlays ? 1 : 0);
        EXPECT_EQ(programCalls(), named(expected, {program})) << c.what;
        // A paused program stays paused; a playing one plays again
        EXPECT_EQ(program->isProgramPlaying(), c.programPlays) << c.what;
    }
}

TEST_F(ProgramCommands, GroupSeekWithoutAMainProgramOnlyOpensItsPoint)
{
    openProgram("not shown", preedit);
    // An opened program is its stage's main program until another canvas is made current
    preedit->setRenderCanvas(nullptr);
    log.clear();
    ZvGroupMaster group;
    ASSERT_TRUE(group.ready());
    ASSERT_TRUE(group.run(ZCommandPtr(new GroupSeek(false, 10))));
    EXPECT_EQ(group.meetings, QStringList{QStringLiteral("?redo@GroupSeek@Program@CmdImpl@@UEAAXXZ:0")}) << "opened, never waited at";
    EXPECT_TRUE(programCalls().isEmpty());
}

TEST_F(ProgramCommands, ReceivedCommandsComeThroughTheNetworkObjectFromAllowedPeersOnly)
{
    ZProgramItem *program = openProgram("p", output);
    const ZDataPack pack = PlayPause(program->guid(), true, 77).pack();
    struct Case
    {
        const char *what;
        int projectState;
        ZCMD::ZCommandOrigin origin;
        bool runs;
    };
    const Case cases[] = {
        {"master to backup", ZProjectManager::Opened, {QStringLiteral("master-1"), 2, true}, true},
        {"controller to backup", ZProjectManager::Opened, {QStringLiteral("ctl"), 1, true}, true},
        {"not authenticated", ZProjectManager::Opened, {QStringLiteral("master-1"), 2, false}, false},
        {"no connection", ZProjectManager::Opened, {QString(), 2, true}, false},
        {"no project open", ZProjectManager::NoProject, {QStringLiteral("master-1"), 2, true}, false},
    };
    ZSDNetwork::instance()->setRole(4);
    for (const Case &c : cases) {
        ZProjectManager::instance()->setProjectState(c.projectState);
        log.clear();
        client.sent.clear();
        ZCMD::postCommandFromPack(PlayPause::TypeId, pack, c.origin);
        EXPECT_TRUE(programCalls().isEmpty()) << c.what; // only on the main thread's loop
        drainPosted();
        EXPECT_EQ(programCalls(), named(c.runs ? QStringList{"P1.Play(77)"} : QStringList{}, {program})) << c.what;
        ASSERT_EQ(client.sent.size(), c.runs ? 1 : 0) << c.what;
        if (c.runs) {
            // Forwarded on to this host's relations, never back to the sender
            EXPECT_EQ(client.sent.first().excluded, c.origin.connection);
            EXPECT_EQ(client.sent.first().type, PlayPause::TypeId);
        }
    }
}

TEST_F(ProgramCommands, OversizedReceivedListsReadAsMissing)
{
    ZProgramItem *program = openProgram("p", output);
    ZDataPack list;
    for (int i = 0; i <= ZCMD::ZCommandAction::MaxListEntries; ++i) {
        ZDataPack element;
        element.setValue(ZDataPack::indexedKey(0), program->guid());
        list.appendChild(element);
    }
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), 0);
    pack.appendChild(list);
    pack.setValue(ZDataPack::indexedKey(1), true);
    pack.setValue(ZDataPack::indexedKey(2), 5);
    auto command = ZCMD::createCommand(PlayPause::TypeId, pack);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command.staticCast<PlayPause>()->programs().isEmpty());
    log.clear();
    ZCMD::executeCommand(command);
    EXPECT_TRUE(programCalls().isEmpty());
}

namespace {
// Records the programs of messages 1300 and 1301.
class ProgramRowMessages : public QObject
{
public:
    ProgramRowMessages()
    {
        ZMsgEngine::instance()->subscribe(this, 1300);
        ZMsgEngine::instance()->subscribe(this, 1301);
    }
    ~ProgramRowMessages() override
    {
        ZMsgEngine::instance()->unsubscribe(this, 1300);
        ZMsgEngine::instance()->unsubscribe(this, 1301);
    }
    QStringList seen;
    QList<ZProgramItem *> *names = nullptr;

protected:
    // Programs by their place in the names list: "1300:0,2"
    void customEvent(QEvent *event) override
    {
        if (const auto pair = zmsg::read<ZMsg::ProgramsSwapped>(event)) {
            seen << QStringLiteral("1300:%1,%2").arg(names->indexOf(pair->first)).arg(names->indexOf(pair->second));
        } else if (int(event->type()) == ZMsg::ProgramDurationChanged) {
            ZProgramItem *program = zmsg::read<ZMsg::ProgramDurationChanged>(event);
            seen << QStringLiteral("1301:%1").arg(names->indexOf(program));
        }
    }
};
} // namespace

TEST_F(ProgramCommands, ClearProgramCountsTheLockedFilesItKeeps)
{
    ZProgramItem *program = openProgram("p", output, 2);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    files.first()->setLocked(true, false);
    const QString kept = files.first()->guid();

    EXPECT_EQ(ZCMD::executeCommand(ZCommandPtr(new ClearProgram(QStringList(), false))).toInt(), 0);

    const ClearProgram typed({unknownGuid, program->guid()}, false);
    auto rebuilt = ZCMD::createCommand(ClearProgram::TypeId, typed.pack());
    ASSERT_TRUE(rebuilt);
    const QVariant result = ZCMD::executeCommand(rebuilt);
    EXPECT_EQ(result.type(), QVariant::Int);
    EXPECT_EQ(result.toInt(), 1);
    const QList<ZProgramFileItemBase *> left = program->getAllFiles(-1);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->guid(), kept);

    // Clearing the layers too takes the locked file with them
    ZCMD::executeCommand(ZCommandPtr(new ClearProgram(QStringList{program->guid()}, true)));
    EXPECT_TRUE(program->getAllFiles(-1).isEmpty());
}

TEST_F(ProgramCommands, ObjectCommandsRunOnlyWhileTheirProgramsAreRegistered)
{
    ZProgramItem *first = openProgram("first", output);
    ZProgramItem *second = openProgram("second", preedit);
    ZProgramItem *third = openProgram("third", preedit);
    ProgramRowMessages messages;
    QList<ZProgramItem *> all{first, second, third};
    messages.names = &all;
    QList<ZProgramItem *> &order = container.programs();
    ASSERT_EQ(order, (QList<ZProgramItem *>{first, second, third}));

    // Each rebuilt from its pack as another host would
    auto run = [](const ZCMD::ZCommandAction &typed) {
        return ZCMD::executeCommand(ZCMD::createCommand(typed.type(), typed.pack()));
    };
    run(SwapProgram(first, third));
    EXPECT_EQ(order, (QList<ZProgramItem *>{third, second, first}));
    run(SetDuration(second, 45000));
    EXPECT_EQ(second->duration(), 45000);
    EXPECT_EQ(messages.seen, (QStringList{"1300:0,2", "1301:1"}));

    // None: the precondition passes and nothing happens
    messages.seen.clear();
    run(SwapProgram(nullptr, first));
    run(SetDuration(nullptr, 1000));
    run(RemoveProgram(nullptr));
    EXPECT_TRUE(messages.seen.isEmpty());
    EXPECT_EQ(order.size(), 3);

    // A program gone before the command runs: nothing runs
    const SetDuration late(third, 9000);
    const SwapProgram lateSwap(first, third);
    run(RemoveProgram(third));
    EXPECT_EQ(order, (QList<ZProgramItem *>{second, first}));
    auto rebuilt = ZCMD::createCommand(late.type(), late.pack());
    EXPECT_FALSE(rebuilt->canExecute());
    ZCMD::executeCommand(rebuilt);
    run(lateSwap);
    EXPECT_TRUE(messages.seen.isEmpty());
    EXPECT_EQ(order, (QList<ZProgramItem *>{second, first}));
}

TEST_F(ProgramCommands, ReceivedPointTimePausesClampsAndQueuesAGroupSeek)
{
    ZProgramItem *program = showOnOutput("p");
    program->setDuration(20000);
    ZTimeLine line(program);
    program->setTimeLine(&line);
    QList<QPair<int, int>> changes;
    QObject::connect(&line, &ZTimeLine::pointTimeChanged,
                     [&](int oldTime, int newTime) { changes.append({oldTime, newTime}); });
    program->play(0);
    log.clear();

    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), program->guid());
    pack.setValue(ZDataPack::indexedKey(1), 50000);
    ZCMD::executeCommand(ZCMD::createCommand(SetPointTime::TypeId, pack));
    EXPECT_EQ(line.pointTime(), 20000);
    EXPECT_EQ(changes, (QList<QPair<int, int>>{{0, 20000}}));
    EXPECT_FALSE(program->isProgramPlaying());
    EXPECT_EQ(programCalls().filter(".Pause("), named({"P1.Pause(0)"}, {program}));
    // The queued group seek seeks the output's main program there
    log.clear();
    drainPosted();
    EXPECT_FALSE(programCalls().filter(".Seek(20000,").isEmpty()) << programCalls().join(' ').toStdString();

    pack.setValue(ZDataPack::indexedKey(1), -5);
    ZCMD::executeCommand(ZCMD::createCommand(SetPointTime::TypeId, pack));
    EXPECT_EQ(line.pointTime(), 0);
    drainPosted();
    program->setTimeLine(nullptr);
}
