#include <gtest/gtest.h>

#include <QCoreApplication>

#include "cmdaddlottery.h"
#include "cmdlotteryaddone.h"
#include "cmdlotterychangeaward.h"
#include "cmdlotteryfinishonce.h"
#include "cmdlotterygiveup.h"
#include "cmdlotterypick.h"
#include "cmdlotteryreset.h"
#include "cmdlotterysetting.h"
#include "mediacommandfixture.h"
#include "zcommandfactory.h"
#include "zcommandmanager.h"
#include "zlotterymediaitem.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zsafeobjectregistry.h"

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

TEST_F(LotteryCommands, SettingsNameTheDrawAndMakeTheFirstAwardCurrent)
{
    EXPECT_EQ(draw->name(), QStringLiteral("Year-end draw"));
    EXPECT_EQ(draw->currentAward(), QStringLiteral("First"));
    ASSERT_EQ(draw->data().awards.size(), 2);
    EXPECT_EQ(draw->data().awards.at(1).places, 3);
}

TEST_F(LotteryCommands, AwardsWinnersAndTheMachineFollowTheCommands)
{
    mediatest::Recorder recorder({1623, 1625});
    const struct
    {
        const char *step;
        std::function<ZCMD::ZCommandBase *()> make;
        QString current;
        bool drawing;
        QStringList winnersOfSecond;
        QList<int> messages;
        QStringList events;
    } steps[] = {
        {"add one", [this] { return new CmdImpl::Media::LotteryAddOne(draw); }, "First", false, {}, {1623}, {}},
        {"change", [this] { return new CmdImpl::Media::LotteryChangeAward(draw, "Second"); }, "Second", false, {}, {1623},
         {"LotteryChangeAwardEvent", "LotteryDisplayEvent"}},
        {"same award", [this] { return new CmdImpl::Media::LotteryChangeAward(draw, "Second"); }, "Second", false, {}, {},
         {}},
        {"start", [this] { return new CmdImpl::Media::LotteryPick(draw, true); }, "Second", true, {}, {},
         {"LotteryStartEvent"}},
        {"win", [this] { return new CmdImpl::Media::LotteryFinishOnce(draw, "Ann"); }, "Second", true, {"Ann"}, {1625},
         {"LotteryDisplayEvent", "LotteryDisplayEvent"}},
        {"win", [this] { return new CmdImpl::Media::LotteryFinishOnce(draw, "Bob"); }, "Second", true, {"Ann", "Bob"},
         {1625}, {"LotteryDisplayEvent", "LotteryDisplayEvent"}},
        {"stop", [this] { return new CmdImpl::Media::LotteryPick(draw, false); }, "Second", false, {"Ann", "Bob"}, {},
         {"LotteryStopEvent"}},
        {"give up", [this] { return new CmdImpl::Media::LotteryGiveup(draw, "Ann"); }, "Second", false, {"Bob"}, {1625},
         {"LotteryFinishOnceEvent", "LotteryFinishOnceEvent2"}},
        {"give up a non-winner", [this] { return new CmdImpl::Media::LotteryGiveup(draw, "Cid"); }, "Second", false,
         {"Bob"}, {}, {}},
        {"reset", [this] { return new CmdImpl::Media::LotteryReset(draw); }, "Second", false, {}, {},
         {"LotteryResetEvent"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        recorder.clear();
        const QStringList before = draw->takenEvents();
        run(step.make());
        QCoreApplication::processEvents();
        EXPECT_EQ(draw->currentAward(), step.current);
        EXPECT_EQ(draw->isDrawing(), step.drawing);
        EXPECT_EQ(draw->awardWinners().value("Second"), step.winnersOfSecond);
        EXPECT_EQ(recorder.ids(), step.messages);
        EXPECT_EQ(draw->takenEvents().mid(before.size()), step.events);
    }
    EXPECT_EQ(draw->data().awards.at(0).places, 2) << "add one went to the first award";
    EXPECT_TRUE(draw->winners().isEmpty());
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
