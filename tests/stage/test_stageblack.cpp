// Black screen on every host together: the meeting points of the procedure and the commands it
// runs, on a host that synchronises with no other (every wait answers at once).

#include <QTimer>
#include <gtest/gtest.h>

#include "showfixture.h"
#include "testcommandlog.h"
#include "zcommandmanager.h"
#include "zconfiger.h"
#include "zprogramitem.h"
#include "zstageobjects.h"
#include "znetpointer.h"
#include "zstageitem.h"

namespace stagetest {

// Runs a body as a running command: only there do sync points ask the network.
class InsideCommand : public ZCMD::ZCommandAction
{
public:
    explicit InsideCommand(std::function<void()> body) : m_body(std::move(body)) {}
    int type() const override { return 9100; }
    void redo() override { m_body(); }

    static void run(std::function<void()> body)
    {
        ZCMD::ZCommandManager::instance()->runCommand(ZCMD::ZCommandPtr(new InsideCommand(std::move(body))), true);
    }

private:
    std::function<void()> m_body;
};

// Agrees on every step at once, noting the time-out each step asked for (name, step -> ms).
class AgreedLimits
{
public:
    AgreedLimits()
    {
        ZNetPointer::setAgreementService([this](const QString &name, int step, int timeoutMs, QVariant &) {
            limits << qMakePair(step, timeoutMs);
            names << name;
            return true;
        });
    }
    ~AgreedLimits() { ZNetPointer::setAgreementService({}); }
    AgreedLimits(const AgreedLimits &) = delete;
    AgreedLimits &operator=(const AgreedLimits &) = delete;

    // "step:ms" for each step of the point, in order, space-separated.
    std::string of(const QString &name) const
    {
        QStringList found;
        for (int i = 0; i < limits.size(); ++i) {
            if (names.at(i) == name)
                found << QStringLiteral("%1:%2").arg(limits.at(i).first).arg(limits.at(i).second);
        }
        return found.join(QLatin1Char(' ')).toStdString();
    }

    QList<QPair<int, int>> limits;
    QStringList names;
};

class StageBlack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZNetPointer::setObserver([this](const QString &name, int step) { points << qMakePair(name, step); });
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
        ZNetPointer::setObserver(nullptr);
        config->setConfigValue(QStringLiteral("SwitchEffLen"), storedLength);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        config->setConfigValue(QStringLiteral("BlackNoAudio"), false);
    }
    QList<int> stepsOf(const QString &name) const
    {
        QList<int> steps;
        for (const auto &point : points) {
            if (point.first == name)
                steps << point.second;
        }
        return steps;
    }

    CommandLog log{1, 3, 4, 1103};
    ZConfiger *config = ZConfiger::instance();
    QVariant storedLength;
    QList<QPair<QString, int>> points;
    const QString wrap = QStringLiteral("?wrapBlack@ZStageItem@@SAX_N@Z");
    const QString quick = QStringLiteral("?quickQuitBlack@ZStageItem@@SAXH@Z");
};

TEST_F(StageBlack, GoingBlackMeetsTheOtherHostsAndRunsBeginThenEnd)
{
    ZStageItem::wrapBlack(true);
    EXPECT_EQ(stepsOf(wrap), (QList<int>{795, 798, 802, 819, 846}));
    ASSERT_EQ(log.types(), (QList<int>{3, 4}));
    EXPECT_TRUE(log.ran().at(0).first.toBool());
    EXPECT_TRUE(log.ran().at(1).first.toBool());
    EXPECT_FALSE(log.ran().at(1).hasFlag) << "the stored fade length decides";
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));

    points.clear();
    ZStageItem::wrapBlack(true);
    EXPECT_TRUE(points.isEmpty()) << "already black";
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
    ZStageItem::quickQuitBlack(120);
    EXPECT_EQ(stepsOf(quick), (QList<int>{864, 866, 872}));
    EXPECT_EQ(stepsOf(wrap), (QList<int>{795, 798, 802, 819, 846}));
    ASSERT_EQ(log.types(), (QList<int>{3, 4}));
    EXPECT_FALSE(log.ran().at(1).first.toBool());
    ASSERT_TRUE(log.ran().at(1).hasFlag);
    EXPECT_EQ(log.ran().at(1).flag.toLongLong(), 120);
    EXPECT_EQ(config->configVariant(QStringLiteral("SwitchEffLen")).toInt(), 700) << "never overwritten";
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));

    points.clear();
    ZStageItem::quickQuitBlack(120);
    EXPECT_TRUE(points.isEmpty()) << "not black";
}

TEST_F(StageBlack, TheHostsWaitForEachOtherAtMostTheLimitOfEachStep)
{
    AgreedLimits agreed;
    InsideCommand::run([] { ZStageItem::wrapBlack(true); });
    EXPECT_EQ(agreed.of(wrap), "795:5000 798:10000 802:15000 819:5000 846:5000");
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
        ZNetPointer::setObserver([this](const QString &name, int step) {
            if (name == QStringLiteral("?wrapBlack@ZStageItem@@SAX_N@Z"))
                steps << step;
        });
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
        ZNetPointer::setObserver(nullptr);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        ShowTest::TearDown();
    }

    CommandLog log{1, 3, 4, 1103};
    ZConfiger *config = ZConfiger::instance();
    QList<int> steps;
};

TEST_F(StageBlackWithProgram, LeavingBlackMeetsOnceMoreAndPlaysTheStages)
{
    ZProgramItem *shown = makeProgram("shown");
    shown->open(output, true);
    ASSERT_EQ(output->mainProgram(), shown);
    AgreedLimits agreed;
    InsideCommand::run([] { ZStageItem::wrapBlack(false); });
    EXPECT_EQ(steps, (QList<int>{795, 798, 802, 819, 835, 846}));
    ASSERT_EQ(agreed.of(QStringLiteral("?wrapBlack@ZStageItem@@SAX_N@Z")),
              "795:5000 798:10000 802:15000 819:5000 835:5000 846:5000");
    ASSERT_EQ(log.types(), (QList<int>{3, 1103, 4}));
    EXPECT_EQ(log.ran().at(1).list, (QVariantList{ZStageIds::OutputStage, ZStageIds::ZetaOutputStage}));
    EXPECT_EQ(log.ran().at(1).second.toInt(), 2) << "paused unless the setting plays it";
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
}

} // namespace stagetest
