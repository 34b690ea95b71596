// Black screen on every host together: the meeting points of the procedure and the commands it
// runs, on a host that synchronises with no other (every wait answers at once).

#include <gtest/gtest.h>

#include "showfixture.h"
#include "testcommandlog.h"
#include "zconfiger.h"
#include "zprogramitem.h"
#include "zstageobjects.h"
#include "znetpointer.h"
#include "zstageitem.h"

namespace stagetest {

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
    ZStageItem::wrapBlack(false);
    EXPECT_EQ(steps, (QList<int>{795, 798, 802, 819, 835, 846}));
    ASSERT_EQ(log.types(), (QList<int>{3, 1103, 4}));
    EXPECT_EQ(log.ran().at(1).list, (QVariantList{ZStageIds::OutputStage, ZStageIds::ZetaOutputStage}));
    EXPECT_EQ(log.ran().at(1).second.toInt(), 2) << "paused unless the setting plays it";
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_BlackOutput")));
}

} // namespace stagetest
