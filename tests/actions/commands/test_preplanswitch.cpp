// Pre-plan switches on the show model: opening a pre-plan on a stage with its meetings and GUID
// map, the switch's begin and end, the lock a switch holds, slave hosts finding pre-plans by place
// or name, inserting and seeking pre-plans.

#include <QDataStream>

#include "actions/commands/cmdblackswitch.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/commands/cmdpreeditoutput.h"
#include "actions/commands/cmdpreopen.h"
#include "actions/commands/cmdpreplaninsert.h"
#include "actions/commands/cmdpreplanseek.h"
#include "actions/commands/cmdpushout.h"
#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "actions/commands/zguidmaps.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmessages.h"
#include "base/common/znetpointer.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/show/zswitchdetector.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvgroupmaster.h"
#include "zvtestenv.h"

using CmdImpl::Preplan::Insert;
using CmdImpl::Preplan::PreOpen;
using CmdImpl::Preplan::PreplanSeek;
using CmdImpl::UserCommand::OpenPreplan;

namespace preplanswitchtest {

using GuidMap = QMap<QString, QString>;

class PreplanSwitchTest : public commandtest::SwitchCommandTest
{
protected:
    void TearDown() override
    {
        setRole(0);
        SwitchCommandTest::TearDown();
    }
    static void setRole(int role)
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), role);
    }
    static QList<ZProgramItem *> programsOf(const QVariant &result)
    {
        return result.value<QList<ZProgramItem *>>();
    }
    static QVariant run(const ZCMD::ZCommandPtr &command)
    {
        return ZCMD::executeCommand(command);
    }
    static ZCMD::ZCommandPtr open(ZPrePlanMediaItem *preplan, ZStageItem *stage, int playMode,
                                  const GuidMap &map = {})
    {
        return ZCMD::ZCommandPtr(
            new OpenPreplan(preplan->guid(), ZSafeObjectRegistry::createGuid(), map, stage->guid(), playMode));
    }
    static bool switchEnded()
    {
        return zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000);
    }
};

// A pre-plan library under the pre-plan top group; the fixture keeps owning the pre-plans.
class Library
{
public:
    Library()
    {
        ZMediaManager *media = ZMediaManager::instance();
        top = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案"), 8, media->root(), -1,
                                 true, true);
    }
    ~Library()
    {
        for (ZMediaNode *node : qAsConst(placed)) {
            if (node->parentNode())
                node->parentNode()->removeChild(node, false);
        }
        ZMediaManager::instance()->deleteGroup(top);
    }
    ZMediaGroup *group(ZMediaNode *parent)
    {
        return ZMediaManager::instance()->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("组"), 8,
                                                      parent, -1, true, true);
    }
    void add(ZMediaNode *parent, ZPrePlanMediaItem *preplan)
    {
        parent->addChild(preplan, -1, false);
        placed.prepend(preplan);
    }

    ZMediaGroup *top = nullptr;
    QList<ZMediaNode *> placed;
};

QStringList fileGuids(ZProgramItem *program)
{
    QStringList guids;
    for (ZProgramFileItemBase *file : program->getAllFiles(-1))
        guids << file->guid();
    return guids;
}

} // namespace preplanswitchtest

using namespace preplanswitchtest;

TEST_F(PreplanSwitchTest, GuidMapBytesCountThenEntriesFromTheLastKey)
{
    const GuidMap map{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    const QByteArray bytes = CmdImpl::UserCommand::guidMapBytes(map);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    quint32 count = 0;
    in >> count;
    EXPECT_EQ(count, 3u);
    QStringList order;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QString value;
        in >> key >> value;
        order << key + value;
    }
    EXPECT_EQ(order, (QStringList{"c3", "b2", "a1"}));
    EXPECT_TRUE(in.atEnd());

    GuidMap read{{"kept", "x"}};
    EXPECT_FALSE(CmdImpl::UserCommand::readGuidMapBytes(bytes.left(bytes.size() - 3), read));
    EXPECT_EQ(read, (GuidMap{{"kept", "x"}})) << "a cut-off map changes nothing";
    EXPECT_TRUE(CmdImpl::UserCommand::readGuidMapBytes(bytes, read));
    EXPECT_EQ(read, map);
}

TEST_F(PreplanSwitchTest, OpenPreplanMeetsAtItsStepsAndTakesTheGroupsMap)
{
    QStringList files;
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")}, &files)});
    const QString storedProgram = st_PreplanMediaStru::storedProgramPack(preplan, 0).value("guid").toString();
    openProgram("shown", output, 1);
    const GuidMap own{{files.first(), QStringLiteral("{own-file}")}};
    {
        ZvGroupMaster group;
        ASSERT_TRUE(group.ready());
        // The group gives the program another GUID and does not know this host's own key
        group.answers.insert(180, CmdImpl::UserCommand::guidMapBytes(GuidMap{{storedProgram, QStringLiteral("{group-program}")}}));
        // Steps that only report: left unanswered, they hold nothing up
        group.silences << 103 << 115 << 140 << 190;
        showtest::Probe probe{1701, 1702, 1016};
        ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(
            new OpenPreplan(preplan->guid(), QStringLiteral("{instance}"), own, output->guid(), 1))));
        EXPECT_EQ(group.meetingsOf("OpenPreplan"),
                  (QStringList{"OpenPreplan:0", "OpenPreplan:103", "OpenPreplan:115", "OpenPreplan:140", "OpenPreplan:180",
                               "OpenPreplan:190", "OpenPreplan:195", "OpenPreplan:218"}));
        ASSERT_TRUE(switchEnded());
        const QList<ZProgramItem *> opened = output->programList();
        ASSERT_EQ(opened.size(), 1) << "the shown program was cut away";
        EXPECT_EQ(opened.first()->guid(), QStringLiteral("{group-program}"));
        EXPECT_EQ(fileGuids(opened.first()), QStringList{"{own-file}"}) << "a key only this host had stays";
        EXPECT_EQ(opened.first()->fromPreplan()->guid(), QStringLiteral("{instance}")) << "the clone bears the instance GUID";
        EXPECT_EQ(opened.first()->fromPreplan()->cloneSource(), preplan);
        EXPECT_TRUE(opened.first()->isProgramPlaying()) << "play mode 1 plays, on this host's own start";
        drainPosted();
        EXPECT_EQ(probe.ids(), (QList<int>{1701, 1702, 1016})) << "1016 is posted after the end";
        EXPECT_FALSE(ZPreplanInvoker::instance()->holdsLockOf(preplan)) << "the switch let the pre-plan go";
    }

    // Run here: only the outer command travels, and the group is woken with this host's map, filled
    // but not overwritten, and its start [clock, play]
    ASSERT_TRUE(switchEnded());
    const QString point = QStringLiteral("?redo@OpenPreplan@UserCommand@CmdImpl@@UEAAXXZ");
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    slave.aheadIn(point);
    auto command = QSharedPointer<OpenPreplan>::create(preplan->guid(), QStringLiteral("{again}"), own, output->guid(), 1);
    const QList<ZProgramItem *> opened = programsOf(run(command));
    ASSERT_TRUE(switchEnded());
    EXPECT_EQ(slave.receivedTypes(), QList<int>{OpenPreplan::TypeId}) << "only the outer command travels";
    ASSERT_TRUE(zvtest::waitUntil([&] { return slave.wokenWith(point, 218).isValid(); }, 10000));
    EXPECT_EQ(slave.wokenSteps(point), (QList<int>{0, 103, 115, 140, 180, 190, 195, 218}));
    GuidMap sent;
    ASSERT_TRUE(CmdImpl::UserCommand::readGuidMapBytes(slave.wokenWith(point, 180).toByteArray(), sent));
    EXPECT_EQ(sent.value(files.first()), QStringLiteral("{own-file}")) << "the map is filled but not overwritten";
    EXPECT_TRUE(sent.contains(storedProgram));
    const QVariantList start = slave.wokenWith(point, 218).toList();
    ASSERT_EQ(start.size(), 2);
    EXPECT_EQ(start.at(0).type(), QVariant::LongLong);
    EXPECT_TRUE(start.at(1).toBool()) << "play mode 1 plays";
    EXPECT_EQ(command->guidMap().value(files.first()), QStringLiteral("{own-file}"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->guid(), sent.value(storedProgram));
    EXPECT_EQ(output->programList(), opened);
}

TEST_F(PreplanSwitchTest, PlayModesDecideWhetherTheNewProgramsPlay)
{
    struct Case
    {
        int mode;
        int stageState;
        bool plays;
    };
    for (const Case &c : {Case{0, 0, false}, Case{1, 1, true}, Case{2, 0, true}, Case{2, 1, false}}) {
        output->setPlayState(c.stageState);
        ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
        const QList<ZProgramItem *> opened = programsOf(run(open(preplan, output, c.mode)));
        ASSERT_EQ(opened.size(), 1) << c.mode << "/" << c.stageState;
        EXPECT_EQ(opened.first()->isProgramPlaying(), c.plays) << c.mode << "/" << c.stageState;
    }
}

TEST_F(PreplanSwitchTest, ABlackRealStageIsClearedAndLeftBeforeTheSwitch)
{
    ZConfiger *config = ZConfiger::instance();
    ZProgramItem *shown = openProgram("shown", output, 1);
    ZProgramItem *edited = openProgram("edited", preedit, 1);
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    showtest::Probe probe{2109, 2110, 1701};
    int filesAtSwitch = -1;
    container.onCreateProgram = [&](ZProgramItem *) {
        if (filesAtSwitch < 0)
            filesAtSwitch = shown->fileCount(-1);
    };

    // The pre-edit stage leaves the black state alone
    run(open(makePreplan({storedPack("draft", {})}), preedit, 0));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
    EXPECT_EQ(probe.ids(), QList<int>{1701});
    EXPECT_EQ(shown->fileCount(-1), 1);
    ASSERT_TRUE(switchEnded());
    Q_UNUSED(edited)

    probe.clear();
    filesAtSwitch = -1;
    run(open(makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})}), output, 0));
    container.onCreateProgram = nullptr;
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
    EXPECT_EQ(probe.ids(), (QList<int>{2109, 2110, 1701}));
    EXPECT_FALSE(probe.payload<bool>(0));
    EXPECT_FALSE(probe.payload<bool>(1));
    EXPECT_EQ(filesAtSwitch, 0) << "the real stage was cleared first";
}

// A black-out that muted the show (Ctrl+B's command with "黑屏时静音"), lifted by a pre-plan called
// onto the output or by the pre-edit's output: the sound comes back as the black-out's own end gives
// it, and a show muted before the black-out stays muted.
TEST_F(PreplanSwitchTest, APrePlanCallThatLiftsTheBlackOutGivesTheSoundBack)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("BlackNoAudio"), true);
    ZSDNetwork::instance()->setClient(nullptr);
    const struct
    {
        const char *road;
        bool preedit;
        bool mutedBefore;
    } cases[] = {{"a pre-plan called onto the output", false, false},
                 {"the pre-edit put on the output", true, false},
                 {"a pre-plan called, the show muted before", false, true},
                 {"the pre-edit put on the output, the show muted before", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        config->setConfigValue(QStringLiteral("Mute"), c.mutedBefore);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        openProgram("shown", output, 1);
        if (c.preedit)
            commandtest::openPreplanOn(makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})}), preedit);
        int fade = 0;
        run(ZCMD::ZCommandPtr(new CmdImpl::UserCommand::BlackSwitch(true, &fade)));
        ASSERT_TRUE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
        ASSERT_TRUE(config->getConfigBool(QStringLiteral("Mute")));
        ASSERT_TRUE(switchEnded());
        if (c.preedit)
            run(ZCMD::ZCommandPtr(new CmdImpl::UserCommand::PreeditOutput(QStringList{}, GuidMap{})));
        else
            run(open(makePreplan({storedPack("scene", {makeMedia(MT_Video, "b")})}), output, 0));
        ASSERT_TRUE(switchEnded());
        EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
        EXPECT_EQ(config->getConfigBool(QStringLiteral("Mute")), c.mutedBefore);
    }
    config->setConfigValue(QStringLiteral("Mute"), false);
}

TEST_F(PreplanSwitchTest, ASecondSwitchDuringTheCutIsRefusedAndTheLockHeldUntilItsEnd)
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZPrePlanMediaItem *first = makePreplan({storedPack("first", {makeMedia(MT_Video, "a")})});
    ZPrePlanMediaItem *second = makePreplan({storedPack("second", {makeMedia(MT_Video, "b")})});
    first->preplanRecord()->inDuration = 300;
    openProgram("shown", output, 1);
    showtest::Probe probe{1701, 1702};

    const QList<ZProgramItem *> opened = programsOf(run(open(first, output, 1)));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_FALSE(ZSwitchDetector::instance()->canSwitch()) << "the 300 ms cut runs";
    EXPECT_TRUE(ZPreplanInvoker::instance()->holdsLockOf(first));
    EXPECT_EQ(probe.ids(), QList<int>{1701});

    auto refused = QSharedPointer<PreOpen>::create(second, QString(), GuidMap{}, output);
    EXPECT_EQ(run(refused).value<ZPrePlanMediaItem *>(), nullptr);
    EXPECT_FALSE(ZPreplanInvoker::instance()->holdsLockOf(second)) << "a refused switch keeps no lock";

    ASSERT_TRUE(switchEnded());
    EXPECT_EQ(probe.ids(), (QList<int>{1701, 1702}));
    EXPECT_FALSE(ZPreplanInvoker::instance()->holdsLockOf(first));
    EXPECT_EQ(output->programList(), opened);

    // The same pre-plan opens again once its switch has ended
    EXPECT_EQ(programsOf(run(open(first, output, 1))).size(), 1);
}

TEST_F(PreplanSwitchTest, PushOutWithoutAPreplanOnlyEndsTheSwitch)
{
    ZProgramItem *shown = openProgram("shown", output, 1);
    // A switch begun as a pre-plan opening begins it
    zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::make_pair(makePreplan({storedPack("next", {})}), output),
                                         false);
    ASSERT_FALSE(ZSwitchDetector::instance()->canSwitch());
    showtest::Probe probe{1702, 1016};
    auto pushOut = QSharedPointer<CmdImpl::Preplan::PushOut>::create(nullptr, true, 0);
    pushOut->setFlags(0);
    run(pushOut);
    EXPECT_EQ(probe.ids(), QList<int>{1702});
    EXPECT_TRUE(ZSwitchDetector::instance()->canSwitch());
    EXPECT_EQ(output->programList(), QList<ZProgramItem *>{shown});

    const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(CmdImpl::Preplan::PushOut::TypeId, ZDataPack());
    auto *received = dynamic_cast<CmdImpl::Preplan::PushOut *>(rebuilt.data());
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->play()) << "a pack without a play flag plays";
    EXPECT_EQ(received->time(), -1);
}

TEST_F(PreplanSwitchTest, RelatedHostsFindThePreplanByPlaceOrByName)
{
    Library library;
    ZMediaGroup *firstGroup = library.group(library.top);
    ZMediaGroup *secondGroup = library.group(library.top);
    ZMediaGroup *nested = library.group(secondGroup);
    ZPrePlanMediaItem *a = makePreplan({storedPack("a", {})});
    ZPrePlanMediaItem *b = makePreplan({storedPack("b", {})});
    ZPrePlanMediaItem *deep = makePreplan({storedPack("b", {})});
    ZPrePlanMediaItem *loose = makePreplan({storedPack("loose", {})});
    a->info().name = "a";
    b->info().name = "b";
    deep->info().name = "b";
    library.add(firstGroup, a);
    library.add(nested, deep);
    library.add(secondGroup, b);
    library.add(library.top, loose);

    const OpenPreplan sent(b->guid(), QString(), {}, output->guid(), 1);
    EXPECT_EQ(sent.preplanName(), "b");
    EXPECT_EQ(sent.groupIndex(), 1);
    EXPECT_EQ(sent.itemIndex(), 1) << "after the nested group";
    const OpenPreplan topLevel(loose->guid(), QString(), {}, output->guid(), 1);
    EXPECT_EQ(topLevel.preplanName(), QString()) << "no grandparent: no place";
    EXPECT_EQ(topLevel.groupIndex(), 0);

    // The sender's library bears other GUIDs
    auto received = [&](int role, int mode, int itemIndex = 1) {
        setRole(role);
        ZConfiger::instance()->setConfigValue(QStringLiteral("PrePlanSysnMode"), mode);
        ZDataPack pack = sent.pack().clone();
        pack.setValue("_key0", "{senders-guid}");
        pack.setValue("_key6", itemIndex);
        const ZCMD::ZCommandPtr command = ZCMD::createCommand(OpenPreplan::TypeId, pack);
        return dynamic_cast<OpenPreplan *>(command.data())->preplanGuid();
    };
    EXPECT_EQ(received(0x08, 0), b->guid());
    EXPECT_EQ(received(0x08, 1), deep->guid()) << "depth first: the nested group comes before b";
    EXPECT_EQ(received(0x08, 0, -1), "{nullptr_guid}");
    EXPECT_EQ(received(0x08, 2), "{senders-guid}");
    EXPECT_EQ(received(0x02, 0), "{senders-guid}") << "a master keeps the GUID";

    // PreOpen: slaves and display hosts alike
    const PreOpen preOpen(a, QString(), {}, output);
    for (int role : {0x08, 0x10}) {
        setRole(role);
        ZConfiger::instance()->setConfigValue(QStringLiteral("PrePlanSysnMode"), 0);
        ZDataPack pack = preOpen.pack().clone();
        pack.setValue("_key0", "{senders-guid}");
        const ZCMD::ZCommandPtr command = ZCMD::createCommand(PreOpen::TypeId, pack);
        EXPECT_EQ(dynamic_cast<PreOpen *>(command.data())->preplan(), a) << role;
    }
}

TEST_F(PreplanSwitchTest, InsertStartsAtTheTimeLinePointInACopyOfThePack)
{
    ZProgramItem *shown = openProgram("shown", output, 1);
    ZTimeLine timeLine(shown);
    timeLine.slot_refreshPointTime1(1234);
    shown->setTimeLine(&timeLine);
    ZDataPack zeta = storedPack("zeta", {});
    zeta.setValue("bIsZeta", true);
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")}), zeta});

    ZDataPack pack;
    pack.setValue("_key0", preplan->guid());
    pack.setValue("_key1", output->guid());
    const ZCMD::ZCommandPtr insert = ZCMD::createCommand(Insert::TypeId, pack);
    ASSERT_TRUE(insert);
    const QList<ZProgramItem *> opened = programsOf(run(insert));
    shown->setTimeLine(nullptr);

    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0)->bindData().value("insertOffset").toInt(), 1234);
    EXPECT_EQ(opened.at(1)->bindData().value("insertOffset", 0).toInt(), 0) << "a Zeta program has no offset";
    for (ZProgramItem *program : opened)
        EXPECT_EQ(program->invokeType(), 1);
    EXPECT_EQ(st_PreplanMediaStru::storedProgramPack(preplan, 0).value("insertOffset", 0).toInt(), 0)
        << "the stored pre-plan is not changed";
}

TEST_F(PreplanSwitchTest, PreplanSeekMeetsPausesSeeksAndResumesThePlayingPrograms)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    const QList<ZProgramItem *> opened = programsOf(run(open(preplan, output, 1)));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(switchEnded());
    ZPrePlanMediaItem *shownFrom = opened.first()->fromPreplan();
    ZvGroupMaster group;
    ASSERT_TRUE(group.ready());
    group.answers.insert(1066, QVariant(qint64(777)));
    group.silences << 1053;
    log.clear();

    ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new PreplanSeek(shownFrom->guid(), 5000))));
    EXPECT_EQ(group.meetingsOf("PreplanSeek"),
              (QStringList{"PreplanSeek:0", "PreplanSeek:1039", "PreplanSeek:1051", "PreplanSeek:1053", "PreplanSeek:1066"}));
    const QStringList calls = named(programCalls(), opened);
    EXPECT_EQ(calls, named({"P1.Pause(1000)", "P1.Seek(5000,1000)", "P1.PlayFile:(777,1,0)"}, opened))
        << "paused, sought, then resumed at the agreed time";
    EXPECT_TRUE(opened.first()->isProgramPlaying());

    // An unknown pre-plan
    group.meetings.clear();
    ASSERT_TRUE(group.run(ZCMD::ZCommandPtr(new CmdImpl::Preplan::PreplanSeek(QStringLiteral("{no-preplan}"), 0))));
    EXPECT_EQ(group.meetingsOf("PreplanSeek"), QStringList{"PreplanSeek:0"}) << "an unknown pre-plan opens its point and meets at no step";
}
