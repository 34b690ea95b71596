#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "actions/commands/cmdblackscreenbegin.h"
#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdglobalstop.h"
#include "actions/commands/cmdsetmute.h"
#include "actions/commands/cmdsetvolume.h"
#include "commandfixture.h"
#include "base/core/zmessages.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "base/core/zshowengine.h"
#include "recordingengine.h"

using namespace commandtest;
using namespace CmdImpl::GlobalCtrl;

namespace {
// Records the ids of the sound messages in delivery order.
class SoundProbe : public QObject
{
public:
    SoundProbe()
    {
        ZMsgEngine::instance()->subscribe(this, 1009);
        ZMsgEngine::instance()->subscribe(this, 1010);
    }
    ~SoundProbe() override
    {
        ZMsgEngine::instance()->unsubscribe(this, 1009);
        ZMsgEngine::instance()->unsubscribe(this, 1010);
    }
    QList<int> ids;

protected:
    void customEvent(QEvent *event) override
    {
        if (zmsg::read<ZMsg::VolumeChanged>(event) || zmsg::read<ZMsg::MuteChanged>(event))
            ids << int(event->type());
    }
};
} // namespace

TEST_F(CommandTest, TypedVolumeIsClampedAndReceivedVolumeClampedWhenRun)
{
    EXPECT_EQ(SetVolume(-5).volume(), 0);
    EXPECT_EQ(SetVolume(250).volume(), 100);
    EXPECT_EQ(SetVolume(40).pack().indexedValue(0).toInt(), 40);

    ZDataPack pack;
    pack.setValue("_key0", 300);
    auto received = ZCMD::createCommand(SetVolume::TypeId, pack);
    ASSERT_TRUE(received);
    EXPECT_EQ(received.staticCast<SetVolume>()->volume(), 300);
    received->setFlags(0);
    ZCMD::executeCommand(received);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")), 100);
    QCoreApplication::processEvents();
}

TEST_F(CommandTest, VolumeMutesAndUnmutesThroughANestedMute)
{
    struct Case
    {
        bool mutedBefore;
        int volume;
        bool mutedAfter;
        QList<int> messages;
    };
    const Case cases[] = {
        {false, 0, true, {1010, 1009}},
        {true, 40, false, {1010, 1009}},
        {false, 40, false, {1009}},
    };
    ZConfiger *config = ZConfiger::instance();
    for (const Case &c : cases) {
        config->setConfigValue(QStringLiteral("Mute"), c.mutedBefore);
        client.sent.clear();
        SoundProbe probe;
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetVolume(c.volume)));
        QCoreApplication::processEvents();
        EXPECT_EQ(config->getConfigBool(QStringLiteral("Mute")), c.mutedAfter) << c.volume;
        EXPECT_EQ(probe.ids, c.messages) << c.volume;
        ASSERT_EQ(client.sent.size(), 1); // the nested mute is not forwarded
        EXPECT_EQ(client.sent.first().type, SetVolume::TypeId);
    }
}

TEST_F(CommandTest, MuteDuringBlackIsTheStateRestoredAfterIt)
{
    ZConfiger *config = ZConfiger::instance();
    for (bool black : {false, true}) {
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), black);
        config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), false);
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetMute(true)));
        EXPECT_TRUE(config->getConfigBool(QStringLiteral("Mute")));
        EXPECT_EQ(config->getConfigBool(QStringLiteral("RT_MuteQuitBlack")), black);
    }
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
    QCoreApplication::processEvents();
}

TEST_F(CommandTest, BlackBeginKeepsMuteOnlyWhenGoingToBlack)
{
    struct Case
    {
        bool blackNow;
        bool black;
        bool kept;
    };
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
    ZConfiger *config = ZConfiger::instance();
    for (const Case &c : cases) {
        config->setConfigValue(QStringLiteral("Mute"), true);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), c.blackNow);
        config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), false);
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new BlackScreenBegin(c.black)));
        EXPECT_EQ(config->getConfigBool(QStringLiteral("RT_MuteQuitBlack")), c.kept) << c.blackNow << c.black;
    }
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
}

TEST_F(CommandTest, PlayPauseAndStopActOnRegisteredObjectsAtTheCommandsClock)
{
    {
        ZProgramItem program(QStringLiteral("{00000000-0000-0000-0000-0000000000c1}"), QStringLiteral("P"));
        ASSERT_TRUE(program.createProgCoreObj());
        const QStringList targets{QStringLiteral("{99999999-0000-0000-0000-000000000000}"), program.guid()};
        auto play = QSharedPointer<PlayPause>::create(targets, true, 1234);
        auto rebuilt = ZCMD::createCommand(PlayPause::TypeId, play->pack());
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(rebuilt.staticCast<PlayPause>()->targets(), targets);
        EXPECT_TRUE(rebuilt.staticCast<PlayPause>()->isPlay());
        EXPECT_EQ(rebuilt.staticCast<PlayPause>()->clock(), 1234);
        EXPECT_EQ(rebuilt->commandAttributes(), 0x07);

        log.clear();
        ZCMD::executeCommand(rebuilt);
        EXPECT_EQ(log.calls, QStringList{"program1.Play(1234)"});
        EXPECT_TRUE(program.isProgramPlaying());

        log.clear();
        auto stop = ZCMD::createCommand(Stop::TypeId, Stop(program.guid(), 99).pack());
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop.staticCast<Stop>()->targets(), QStringList{program.guid()});
        ZCMD::executeCommand(stop);
        EXPECT_EQ(log.calls, QStringList{"program1.Stop(0)"});
        EXPECT_FALSE(program.isProgramPlaying());

        log.clear();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new PlayPause(QStringList{}, true, 0)));
        EXPECT_TRUE(log.calls.isEmpty());
    }
}
