#include <gtest/gtest.h>

#include <QCoreApplication>

#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/arttext/cmdlotteryaddone.h"
#include "kinds/items/arttext/cmdlotterychangeaward.h"
#include "kinds/items/arttext/cmdlotteryfinishonce.h"
#include "kinds/items/arttext/cmdlotterygiveup.h"
#include "kinds/items/arttext/cmdlotterypick.h"
#include "kinds/items/arttext/cmdlotteryreset.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

class LotteryCommands : public MediaCommandTest
{
protected:
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        const QString guid = ZSafeObjectRegistry::createGuid();
        // Rebuilt from its pack, as the factory builds it on every host.
        ZCMD::ZCommandPtr typed(new CmdImpl::Media::AddLottery(guid, media));
        const QVariant made = ZCMD::executeCommand(ZCMD::createCommand(typed->type(), typed->pack().clone()));
        draw = dynamic_cast<ZLotteryMediaItem *>(made.value<QObject *>());
        ASSERT_TRUE(draw);
        LotteryData data;
        data.name = QStringLiteral("Year-end draw");
        data.awards = {LotteryAward{QStringLiteral("First"), 1, 0}, LotteryAward{QStringLiteral("Second"), 3, 0}};
        run(new CmdImpl::Media::LotterySetting(draw, data));
        QCoreApplication::processEvents();
    }
    // Runs the command rebuilt from its pack.
    static void run(ZCMD::ZCommandBase *command)
    {
        ZCMD::ZCommandPtr typed(command);
        ZCMD::executeCommand(ZCMD::createCommand(typed->type(), typed->pack().clone()));
    }

    ZLotteryMediaItem *draw = nullptr;
};

TEST_F(LotteryCommands, AddLotteryMakesTheDrawInItsGroupOnce)
{
    EXPECT_EQ(draw->mediaType(), 0x1000000);
    EXPECT_EQ(draw->parentNode(), media);
    EXPECT_EQ(manager->findItem(draw->guid()), draw);
    const QVariant again = ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddLottery(draw->guid(), media)));
    EXPECT_EQ(again.value<QObject *>(), nullptr) << "a GUID in use makes nothing";
}

TEST_F(LotteryCommands, SettingsNameTheDrawAndKeepTheCurrentAward)
{
    EXPECT_EQ(draw->name(), QStringLiteral("Year-end draw"));
    EXPECT_EQ(draw->currentAward(), QStringLiteral("特等奖")) << "a new draw's award stays until changed";
    EXPECT_EQ(draw->currentAwardIndex(), 0) << "an award not in the list counts as the first";
    ASSERT_EQ(draw->data().awards.size(), 2);
    EXPECT_EQ(draw->data().awards.at(1).places, 3);
}

TEST_F(LotteryCommands, AwardsAndWinnersFollowTheCommands)
{
    mediatest::Recorder recorder({1623, 1625});
    const struct
    {
        const char *step;
        std::function<ZCMD::ZCommandBase *()> make;
        QString current;
        int firstPlaces;
        QStringList winnersOfSecond;
        QList<int> messages;
    } steps[] = {
        {"add one to an award not in the list", [this] { return new CmdImpl::Media::LotteryAddOne(draw); }, "特等奖", 1,
         {}, {1623}},
        {"change", [this] { return new CmdImpl::Media::LotteryChangeAward(draw, "First"); }, "First", 1, {}, {1623}},
        {"add one", [this] { return new CmdImpl::Media::LotteryAddOne(draw); }, "First", 2, {}, {1623}},
        {"change", [this] { return new CmdImpl::Media::LotteryChangeAward(draw, "Second"); }, "Second", 2, {}, {1623}},
        {"same award", [this] { return new CmdImpl::Media::LotteryChangeAward(draw, "Second"); }, "Second", 2, {}, {}},
        {"win", [this] { return new CmdImpl::Media::LotteryFinishOnce(draw, "Ann"); }, "Second", 2, {"Ann"}, {1625}},
        {"win", [this] { return new CmdImpl::Media::LotteryFinishOnce(draw, "Bob"); }, "Second", 2, {"Ann", "Bob"},
         {1625}},
        {"give up", [this] { return new CmdImpl::Media::LotteryGiveup(draw, "Ann"); }, "Second", 2, {"Bob"}, {1625}},
        {"give up a non-winner", [this] { return new CmdImpl::Media::LotteryGiveup(draw, "Cid"); }, "Second", 2,
         {"Bob"}, {1625}},
        {"reset", [this] { return new CmdImpl::Media::LotteryReset(draw); }, "Second", 2, {}, {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        recorder.clear();
        run(step.make());
        QCoreApplication::processEvents();
        EXPECT_EQ(draw->currentAward(), step.current);
        EXPECT_EQ(draw->drawState(), 0);
        EXPECT_EQ(draw->data().awards.at(0).places, step.firstPlaces);
        EXPECT_EQ(draw->awardWinners().value("Second"), step.winnersOfSecond);
        EXPECT_EQ(recorder.ids(), step.messages);
    }
    EXPECT_TRUE(draw->winners().isEmpty());
    EXPECT_EQ(draw->winnerList(true).size(), 0);
}

TEST_F(LotteryCommands, ACommandForARemovedDrawDoesNotRun)
{
    const ZDataPack pack = CmdImpl::Media::LotteryFinishOnce(draw, "Ann").pack().clone();
    resetLibrary();
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(252, pack);
    ASSERT_TRUE(rebuilt);
    EXPECT_FALSE(rebuilt->canExecute());
}

} // namespace
} // namespace mediacmdtest
