// Black screen on every host together: the meeting points of the procedure, seen by a slave (a
// second client on 127.0.0.1) far on in each point (every wait is answered at once), and the commands
// it runs.

#include <QTimer>
#include <gtest/gtest.h>

#include "showfixture.h"
#include "testcommandlog.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramitem.h"
#include "model/stage/zstageobjects.h"
#include "zvgroupmaster.h"
#include "model/stage/zstageitem.h"

namespace stagetest {

class StageBlack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *key : {"RT_BlackOutput", "BlackNoAudio", "Mute", "RT_MuteQuitBlack"})
            config->setConfigValue(QString::fromLatin1(key), false);
        storedLength = config->configVariant(QStringLiteral("SwitchEffLen"));
        config->setConfigValue(QStringLiteral("SwitchEffLen"), 700);
        // The end command's own effect: the new black state
        CommandLog::onRun() = [this](const RanCommand &command) {
            if (command.type == 4)
                config->setConfigValue(QStringLiteral("RT_BlackOutput"), command.first.toBool());
        };
    }
    void TearDown() override
    {
        config->setConfigValue(QStringLiteral("SwitchEffLen"), storedLength);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        config->setConfigValue(QStringLiteral("BlackNoAudio"), false);
    }
    CommandLog log{1, 3, 4, 1103};
    ZConfiger *config = ZConfiger::instance();
    QVariant storedLength;
    const QString wrap = QStringLiteral("?wrapBlack@ZStageItem@@SAX_N@Z");
    const QString quick = QStringLiteral("?quickQuitBlack@ZStageItem@@SAXH@Z");
};

TEST_F(StageBlack, GoingBlackMeetsTheOtherHostsAndRunsBeginThenEnd)
{
    // A slave (a second client on 127.0.0.1), far on in the point, is woken at each step this host reaches
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    ASSERT_TRUE(slave.runWithin(wrap, [] { ZStageItem::wrapBlack(true); }));
    EXPECT_EQ(slave.wokenSteps(wrap), (QList<int>{0, 795, 798, 802, 819, 846}));
    ASSERT_EQ(log.types(), (QList<int>{3, 4}));
    EXPECT_TRUE(log.ran().at(0).first.toBool());
    EXPECT_TRUE(log.ran().at(1).first.toBool());
    EXPECT_FALSE(log.ran().at(1).hasFlag) << "the stored fade length decides";
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));

    ASSERT_TRUE(slave.runWithin(wrap, [] { ZStageItem::wrapBlack(true); }));
    EXPECT_TRUE(slave.wokenSteps(wrap).isEmpty()) << "already black";
    EXPECT_EQ(log.ran().size(), 2);
}

TEST_F(StageBlack, WithoutSoundInBlackTheMuteFollows)
{
    config->setConfigValue(QStringLiteral("BlackNoAudio"), true);
    config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), false);
    ZStageItem::wrapBlack(true);
    ZStageItem::wrapBlack(false);
    ASSERT_EQ(log.types(), (QList<int>{3, 1, 4, 3, 1, 4}));
    EXPECT_TRUE(log.ran().at(1).first.toBool()) << "muted going black";
    EXPECT_FALSE(log.ran().at(4).first.toBool()) << "the mute kept from before black";
}

TEST_F(StageBlack, AQuickWayOutHandsItsLengthDownAndKeepsTheStoredOne)
{
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    ASSERT_TRUE(slave.runWithin(quick, [] { ZStageItem::quickQuitBlack(120); }));
    EXPECT_EQ(slave.wokenSteps(quick), (QList<int>{0, 864, 866, 872}));
    EXPECT_EQ(slave.wokenSteps(wrap), (QList<int>{0, 795, 798, 802, 819, 846}));
    ASSERT_EQ(log.types(), (QList<int>{3, 4}));
    EXPECT_FALSE(log.ran().at(1).first.toBool());
    ASSERT_TRUE(log.ran().at(1).hasFlag);
    EXPECT_EQ(log.ran().at(1).flag.toLongLong(), 120);
    EXPECT_EQ(config->configVariant(QStringLiteral("SwitchEffLen")).toInt(), 700) << "never overwritten";
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));

    ASSERT_TRUE(slave.runWithin(quick, [] { ZStageItem::quickQuitBlack(120); }));
    EXPECT_TRUE(slave.wakes.isEmpty()) << "not black";
}

TEST_F(StageBlack, TheHostsMeetAtEachStepAndTheSlaveIsWokenWithThisHostsValues)
{
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    ASSERT_TRUE(slave.runWithin(wrap, [] { ZStageItem::wrapBlack(true); }));
    EXPECT_EQ(slave.wokenSteps(wrap), (QList<int>{0, 795, 798, 802, 819, 846}));
    EXPECT_EQ(slave.received.size(), 1) << "only the outer command travels";
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
}

// Collects the warnings logged while it lives.
class BlackWarnings
{
public:
    BlackWarnings() { lines().clear(); m_previous = qInstallMessageHandler(&BlackWarnings::handle); }
    ~BlackWarnings() { qInstallMessageHandler(m_previous); }
    BlackWarnings(const BlackWarnings &) = delete;
    BlackWarnings &operator=(const BlackWarnings &) = delete;
    static QStringList &lines()
    {
        static QStringList collected;
        return collected;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

// The wait for the end of black after a quick way out, on a clock the test moves: the first read
// starts the wait, each later read is the next time of the script, then hours later.
class StageBlackEndWait : public StageBlack
{
protected:
    void SetUp() override
    {
        StageBlack::SetUp();
        ZStageItem::setBlackWaitClock([this]() -> qint64 {
            const qint64 now = reads < script.size() ? script.at(reads) : script.last() + 36000000;
            ++reads;
            return now;
        });
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    }
    void TearDown() override
    {
        ZStageItem::setBlackWaitClock(nullptr);
        StageBlack::TearDown();
    }

    QList<qint64> script;
    int reads = 0;
};

TEST_F(StageBlackEndWait, GivesUpAfterSixtySecondsAndLogs)
{
    // The black state never ends on this host
    CommandLog::onRun() = nullptr;
    script = {1000, 1000 + 59999, 1000 + 60000};
    BlackWarnings warnings;
    ZStageItem::quickQuitBlack(120);
    EXPECT_EQ(reads, 3) << "still waiting a millisecond before the limit, given up at it";
    ASSERT_EQ(BlackWarnings::lines().size(), 1);
    EXPECT_TRUE(BlackWarnings::lines().first().contains(QStringLiteral("60000")));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
}

TEST_F(StageBlackEndWait, EndsAsSoonAsBlackEndsWithoutALog)
{
    script = {1000};
    BlackWarnings warnings;
    ZStageItem::quickQuitBlack(120);
    EXPECT_LE(reads, 1) << "black ended before any time was read against the limit";
    EXPECT_TRUE(BlackWarnings::lines().isEmpty());
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
}

TEST_F(StageBlackEndWait, SleepsBetweenLooksWhileBlackLasts)
{
    // Black ends 300 ms later from the event loop; the clock stands still, so every look reads it
    CommandLog::onRun() = nullptr;
    for (int i = 0; i < 100000; ++i)
        script << 1000;
    QTimer::singleShot(300, [this] { config->setConfigValue(QStringLiteral("RT_BlackOutput"), false); });
    BlackWarnings warnings;
    ZStageItem::quickQuitBlack(120);
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
    EXPECT_TRUE(BlackWarnings::lines().isEmpty());
    // A look every 50 ms or on an event: a handful, not a spinning loop's thousands
    EXPECT_GE(reads, 2);
    EXPECT_LE(reads, 60);
}

// Leaving black with a program shown on the real stage: the hosts also meet before it plays.
class StageBlackWithProgram : public showtest::ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        for (const char *key : {"BlackNoAudio", "RT_PlayProgQuitBlack"})
            config->setConfigValue(QString::fromLatin1(key), false);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
        CommandLog::onRun() = [this](const RanCommand &command) {
            if (command.type == 4)
                config->setConfigValue(QStringLiteral("RT_BlackOutput"), command.first.toBool());
        };
    }
    void TearDown() override
    {
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        ShowTest::TearDown();
    }

    CommandLog log{1, 3, 4, 1103};
    ZConfiger *config = ZConfiger::instance();
};

TEST_F(StageBlackWithProgram, LeavingBlackMeetsOnceMoreAndPlaysTheStages)
{
    ZProgramItem *shown = makeProgram("shown");
    shown->open(output, true);
    ASSERT_EQ(output->mainProgram(), shown);
    const QString wrap = QStringLiteral("?wrapBlack@ZStageItem@@SAX_N@Z");
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    ASSERT_TRUE(slave.runWithin(wrap, [] { ZStageItem::wrapBlack(false); }));
    EXPECT_EQ(slave.wokenSteps(wrap), (QList<int>{0, 795, 798, 802, 819, 835, 846}));
    ASSERT_EQ(log.types(), (QList<int>{3, 1103, 4}));
    EXPECT_EQ(log.ran().at(1).list, (QVariantList{ZStageIds::OutputStage, ZStageIds::ZetaOutputStage}));
    EXPECT_EQ(log.ran().at(1).second.toInt(), 2) << "paused unless the setting plays it";
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
}

} // namespace stagetest
