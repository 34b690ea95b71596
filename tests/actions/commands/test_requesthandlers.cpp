// The requests and commands other hosts send, answered through the network's handler map, and
// the related-host requests this host sends.

#include <QTimer>

#include "commandfixture.h"
#include "preplanfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "model/media/zmediatypes.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"

namespace requesthandlertest {

// The recording client that also answers related-host requests as told, and records commands.
class AskingClient : public commandtest::RecordingClient
{
public:
    void sendToRoles(QSharedPointer<ZNetFuture> future, int bits, int id, const ZDataPack &pack) override
    {
        asked.append({bits, id, pack.value(ZDataPack::indexedKey(0)).toStringList(), future->waitTime()});
        future->setResult(answers);
    }
    // One-way requests: one entry per command, with the hosts it went to in order
    void sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                     bool retry) override
    {
        if (future)
            return ZvScriptedClient::sendRequest(future, name, id, pack, retry);
        if (commands.isEmpty() || commands.last().id != id || !commands.last().pack.isSameNode(pack))
            commands.append({{}, id, pack});
        commands.last().names.append(name);
    }
    void relatedNames(QStringList *out, int bits) const override { *out += names.value(bits); }

    struct Asked
    {
        int bits;
        int id;
        QStringList guids;
        int timeoutMs;
    };
    struct Command
    {
        QStringList names;
        int id;
        ZDataPack pack;
    };
    QList<Asked> asked;
    QList<Command> commands;
    QMap<int, QStringList> names;
    bool answers = true;
};

class RequestHandlerTest : public commandtest::SwitchCommandTest
{
protected:
    void SetUp() override
    {
        SwitchCommandTest::SetUp();
        ZSDNetwork::instance()->setClient(&asking);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    }
    void TearDown() override
    {
        ZSDNetwork::instance()->setClient(&client);
        SwitchCommandTest::TearDown();
    }
    static QVariant request(int id, const ZDataPack &pack = ZDataPack())
    {
        const ZSDNetwork::RequestHandler handler = ZSDNetwork::requestHandlers().value(id);
        return handler ? handler(nullptr, pack) : QVariant();
    }
    static ZDataPack listed(const QStringList &guids)
    {
        ZDataPack pack;
        pack.setValue(ZDataPack::indexedKey(0), guids);
        return pack;
    }

    AskingClient asking;
};

} // namespace requesthandlertest

using namespace requesthandlertest;

TEST_F(RequestHandlerTest, EveryHandledIdIsInTheNetworksMap)
{
    const QList<int> ids = {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011,
                            10012, 10013, 10014, 10015, 11002, 11003, 11004, 11005, 11006, 11007};
    for (int id : ids)
        EXPECT_TRUE(bool(ZSDNetwork::requestHandlers().value(id))) << id;
    EXPECT_FALSE(request(12345).isValid()) << "an id without a handler answers nothing";
}

TEST_F(RequestHandlerTest, ProgramChecksSkipWhatIsNoProgramAndStopAtTheFirstNotReady)
{
    ZProgramItem *loaded = openProgram("loaded", output, 1);
    ZProgramItem *waiting = openProgram("waiting", preedit, 1);
    ASSERT_TRUE(loaded->isLoaded());
    ZMediaItemBase *media = makeMedia(MT_Video, "m");
    const QStringList mixed = {loaded->guid(), ZSafeObjectRegistry::createGuid(), media->guid()};
    EXPECT_TRUE(request(10001, listed(mixed)).toBool());
    EXPECT_TRUE(request(10001, listed({})).toBool()) << "an empty list is ready";

    programOf(waiting)->loaded = 0;
    EXPECT_FALSE(request(10001, listed(mixed + QStringList{waiting->guid()})).toBool());
    // 10010 counts only the pre-edit stage's programs
    EXPECT_FALSE(request(10010).toBool());
    programOf(waiting)->loaded = 1;
    programOf(loaded)->loaded = 0;
    EXPECT_TRUE(request(10010).toBool()) << "the output's program is not asked";
    programOf(loaded)->loaded = 1;

    // Files: none playing, loaded, seeked
    ZProgramFileItemBase *file = loaded->getAllFiles(-1).first();
    EXPECT_TRUE(request(10003, listed({loaded->guid()})).toBool());
    EXPECT_TRUE(request(10004, listed({file->guid(), loaded->guid()})).toBool());
    EXPECT_EQ(request(10005, listed({file->guid()})).toBool(), file->isSeekDone());
}

TEST_F(RequestHandlerTest, SwitchProjectAndCacheQuestions)
{
    EXPECT_TRUE(request(10006).toBool());
    // A pre-plan switch on the output, as opening a pre-plan begins and ends it
    zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::make_pair(makePreplan({storedPack("shown", {})}), output),
                                         false);
    EXPECT_FALSE(request(10006).toBool());
    zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);

    EXPECT_FALSE(request(10007, listed({ZSafeObjectRegistry::createGuid()})).toBool()) << "no project open";
    EXPECT_TRUE(request(10013).toBool()) << "the cacher waits for nothing";

    asking.names.insert(28, {"a:1", "b:2"});
    EXPECT_EQ(request(10014).toStringList(), (QStringList{"a:1", "b:2"}));
    EXPECT_TRUE(request(10012).toBool());
    EXPECT_FALSE(request(10011).toByteArray().isEmpty()) << "the outputs' pack in binary form";
}

TEST_F(RequestHandlerTest, AnsweringLocallyRunsOnlyReadinessChecks)
{
    for (int id : {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10010, 10013})
        EXPECT_TRUE(ZUserCallerImpl::isSyncRequestId(id)) << id;
    EXPECT_FALSE(ZUserCallerImpl::answerSyncRequest(10014, {}));
    EXPECT_TRUE(ZUserCallerImpl::answerSyncRequest(10001, {}));
    // A local wait on a check already true ends at once; on another id it runs to its time-out
    EXPECT_FALSE(ZUserCallerImpl::syncRequestOnMainEmpty(10006, 1000));
    EXPECT_TRUE(ZUserCallerImpl::syncRequestOnMainEmpty(10014, 50));
}

TEST_F(RequestHandlerTest, RelatedHostRequestsAskOnlyBackupAndSlaveHosts)
{
    struct Case
    {
        int bits;
        int id;
        bool syncEnabled;
        int askedBits; // 0: nothing sent
    };
    const QList<Case> cases = {{28, 10006, true, 12}, {16, 10006, true, 0}, {2, 10006, true, 0},
                               {28, 10006, false, 0}, {28, 10014, false, 12}, {6, 10001, true, 4}};
    for (const Case &c : cases) {
        asking.asked.clear();
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), c.syncEnabled);
        EXPECT_FALSE(ZUserCallerImpl::syncRequest(c.bits, c.id, {"g"}, 2000)) << c.bits << "/" << c.id;
        if (c.askedBits == 0) {
            EXPECT_TRUE(asking.asked.isEmpty()) << c.bits << "/" << c.id;
            continue;
        }
        ASSERT_EQ(asking.asked.size(), 1) << c.bits << "/" << c.id;
        EXPECT_EQ(asking.asked.first().bits, c.askedBits);
        EXPECT_EQ(asking.asked.first().id, c.id);
        EXPECT_EQ(asking.asked.first().guids, QStringList{"g"});
        EXPECT_EQ(asking.asked.first().timeoutMs, 2000);
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    asking.answers = false;
    EXPECT_TRUE(ZUserCallerImpl::syncRequest(28, 10006, {}, 2000)) << "an unanswered request failed";

    // Without a network: failed while a host is left to ask, nothing asked when none is
    ZSDNetwork::instance()->setClient(nullptr);
    EXPECT_TRUE(ZUserCallerImpl::syncRequest(28, 10006, {"g"}, 2000));
    EXPECT_TRUE(ZUserCallerImpl::syncRequestEmpty(4, 10001, 2000));
    EXPECT_FALSE(ZUserCallerImpl::syncRequest(16 | 2, 10006, {"g"}, 2000));
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), false);
    EXPECT_FALSE(ZUserCallerImpl::syncRequest(28, 10006, {"g"}, 2000)) << "readiness checks kept from the hosts";
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
}

TEST_F(RequestHandlerTest, MonitorAddressesOfThisHostBecomeLoopback)
{
    struct Case
    {
        QString address;
        QString expected;
    };
    for (const Case &c : {Case{"192.168.1.5:5000", "127.0.0.1:5000"}, Case{"192.168.1.50:5000", "192.168.1.50:5000"},
                          Case{"", "127.0.0.1"}, Case{"192.168.1.5", "127.0.0.1"}, Case{"10.0.0.1:7", "10.0.0.1:7"}}) {
        ZDataPack monitor;
        monitor.setValue("address", c.address);
        ZUserCallerImpl::localiseMonitorAddress("192.168.1.5", monitor);
        EXPECT_EQ(monitor.value("address").toString(), c.expected) << c.address.toStdString();
    }
}

TEST_F(RequestHandlerTest, FileProgressPlaysOrPausesSeeksAndPassesTheAlignmentOn)
{
    ZProgramItem *program = openProgram("shown", output, 2);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    ZDataPack progress;
    progress.setName("AllFileProgressPacks");
    const QList<QPair<int, qint64>> states = {{9, 1500}, {8, 2500}};
    for (int i = 0; i < 2; ++i) {
        ZDataPack child;
        child.setName("FileProgress");
        child.setValue("guid", files.at(i)->guid());
        child.setValue("progress", states.at(i).second);
        child.setValue("playStatus", states.at(i).first);
        progress.appendChild(child);
    }
    ZDataPack other;
    other.setName("Other");
    other.setValue("guid", files.first()->guid());
    progress.appendChild(other);
    asking.names.insert(4, {"backup:1"});
    asking.names.insert(16, {"display:1"});
    log.calls.clear();

    EXPECT_TRUE(request(11006, progress).toBool());
    const QStringList calls = log.calls;
    EXPECT_FALSE(calls.filter("Play").isEmpty()) << calls.join(" ").toStdString();
    EXPECT_FALSE(calls.filter("Pause").isEmpty());
    EXPECT_FALSE(calls.filter("Seek").isEmpty());
    ASSERT_EQ(asking.commands.size(), 1);
    EXPECT_EQ(asking.commands.first().id, 11005);
    EXPECT_EQ(asking.commands.first().names, (QStringList{"backup:1", "display:1"}));
    EXPECT_EQ(asking.commands.first().pack.name(), "PlayAlignmentPacks");

    // The alignment goes to each named file's engine object
    log.calls.clear();
    EXPECT_TRUE(request(11005, asking.commands.first().pack).toBool());
    EXPECT_FALSE(log.calls.filter("SetForceSyncInfo").isEmpty()) << log.calls.join(" ").toStdString();

    // A host on its own clock, whose engine never reports a synced clock, aligns at once: it
    // does not ask the clock at all
    ZDataPack ownClock;
    ownClock.setValue("mod", 0);
    EXPECT_TRUE(request(11003, ownClock).toBool());
    log.calls.clear();
    log.clockSynced = 0;
    EXPECT_TRUE(request(11005, asking.commands.first().pack).toBool());
    EXPECT_EQ(log.calls.filter("SetForceSyncInfo").size(), 2) << log.calls.join(" ").toStdString();
    EXPECT_TRUE(log.calls.filter("IsClockSynced").isEmpty()) << "no wait for a clock it does not follow";

    // A host told to follow the clock server whose engine clock does not follow it yet (just
    // joined, first push) keeps the alignment until it does: the engine would drop it
    log.clockSynced = 1;
    ZDataPack follow;
    follow.setValue("mod", 1);
    follow.setValue("host", "10.0.0.2");
    EXPECT_TRUE(request(11003, follow).toBool());
    log.calls.clear();
    log.clockSynced = 0;
    int forcedBeforeSynced = -1;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        forcedBeforeSynced = log.calls.filter("SetForceSyncInfo").size();
        log.clockSynced = 1;
    });
    EXPECT_TRUE(request(11005, asking.commands.first().pack).toBool());
    EXPECT_EQ(forcedBeforeSynced, 0) << "nothing was forced while the clock was not synced";
    EXPECT_EQ(log.calls.filter("SetForceSyncInfo").size(), 2) << log.calls.join(" ").toStdString();
}

TEST_F(RequestHandlerTest, ClockRequestsReachTheEngine)
{
    ZDataPack none;
    EXPECT_TRUE(request(11003, none).toBool()) << "mode -1 does nothing";
    ZDataPack base;
    base.setValue("basetime", Q_INT64_C(123456));
    log.calls.clear();
    EXPECT_TRUE(request(11004, base).toBool());
    EXPECT_FALSE(log.calls.filter("SetBaseTime").isEmpty());
    ZDataPack follow;
    follow.setValue("mod", 2);
    follow.setValue("host", "10.0.0.2");
    EXPECT_TRUE(request(11003, follow).toBool());
    EXPECT_FALSE(log.calls.filter("SetClockRunMode").isEmpty());
}
