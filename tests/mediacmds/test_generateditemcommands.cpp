#include <gtest/gtest.h>

#include <QCoreApplication>

#include "cmdaddboxbody.h"
#include "cmdaddnumclock.h"
#include "cmdaddsimclock.h"
#include "cmdaddweather.h"
#include "cmdboxbodysetting.h"
#include "cmdnumclocksetting.h"
#include "cmdsimclocksetting.h"
#include "mediacommandfixture.h"
#include "zboxbodymediaitem.h"
#include "zcommandfactory.h"
#include "zcommandmanager.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "znumclockmediaitem.h"
#include "zsafeobjectregistry.h"
#include "zsimulateclockmediaitem.h"
#include "zweathermediaitem.h"

namespace mediacmdtest {
namespace {

class GeneratedItemCommands : public MediaCommandTest
{
protected:
    // Runs the command rebuilt from its pack, as the factory builds it on every host.
    static QVariant run(ZCMD::ZCommandBase *command)
    {
        ZCMD::ZCommandPtr typed(command);
        return ZCMD::executeCommand(ZCMD::createCommand(typed->type(), typed->pack().clone()));
    }
    template <class Item, class Command>
    Item *add()
    {
        return dynamic_cast<Item *>(
            run(new Command(ZSafeObjectRegistry::createGuid(), media)).template value<QObject *>());
    }
};

TEST_F(GeneratedItemCommands, EachAddCommandMakesItsKindInTheGroupAndAnnouncesIt)
{
    using namespace CmdImpl::Media;
    const struct
    {
        std::function<ZCMD::ZCommandBase *(const QString &, ZMediaGroup *)> make;
        int mediaType;
    } kinds[] = {
        {[](const QString &g, ZMediaGroup *p) { return new AddNumClock(g, p); }, 0x800},
        {[](const QString &g, ZMediaGroup *p) { return new AddSimClock(g, p); }, 0x200000},
        {[](const QString &g, ZMediaGroup *p) { return new AddWeather(g, p); }, 0x100000},
        {[](const QString &g, ZMediaGroup *p) { return new AddBoxBody(g, p); }, 0x20000000},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.mediaType);
        mediatest::Recorder recorder({1612});
        const QString guid = ZSafeObjectRegistry::createGuid();
        auto *item = dynamic_cast<ZMediaItemBase *>(run(kind.make(guid, media)).value<QObject *>());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->guid(), guid);
        EXPECT_EQ(item->mediaType(), kind.mediaType);
        EXPECT_EQ(item->parentNode(), media);
        EXPECT_EQ(manager->findItem(guid), item);
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.count(1612), 1);
        EXPECT_EQ(run(kind.make(guid, media)).value<QObject *>(), nullptr) << "a GUID in use makes nothing";
    }
}

TEST_F(GeneratedItemCommands, SettingsTravelWholeAndReachTheItems)
{
    auto *clock = add<ZNumClockMediaItem, CmdImpl::Media::AddNumClock>();
    auto *dial = add<ZSimulateClockMediaItem, CmdImpl::Media::AddSimClock>();
    auto *box = add<ZBoxBodyMediaItem, CmdImpl::Media::AddBoxBody>();
    ASSERT_TRUE(clock && dial && box);

    st_ClockMediaStru clockSettings;
    clockSettings._prefixStr = QStringLiteral("Beijing ");
    clockSettings._fmtOfTime = QStringLiteral("hh:mm");
    clockSettings._iDayDiff = 1;
    run(new CmdImpl::Media::NumClockSetting(clock, clockSettings));
    EXPECT_EQ(clock->settings()._prefixStr, QStringLiteral("Beijing "));
    EXPECT_EQ(clock->settings()._fmtOfTime, QStringLiteral("hh:mm"));
    EXPECT_EQ(clock->settings()._iDayDiff, 1);

    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.fixedText = QStringLiteral("Hall A");
    look.hourHandColor = Qt::yellow;
    run(new CmdImpl::Media::SimClockSetting(dial, look));
    EXPECT_EQ(dial->settings().fixedText, QStringLiteral("Hall A"));
    EXPECT_EQ(dial->settings().hourHandColor, QColor(Qt::yellow));

    st_BoxBodyMediaStru boxSettings;
    boxSettings.boxWidth = 1280;
    boxSettings.boxHeight = 720;
    boxSettings.boxRow = 4;
    EXPECT_FALSE(box->isChanged());
    run(new CmdImpl::Media::BoxBodySetting(box, boxSettings));
    EXPECT_TRUE(box->isChanged());
    EXPECT_EQ(box->settings().boxRow, 4);
    EXPECT_EQ(box->info().width, 1280);
    EXPECT_EQ(box->info().height, 720);

    const ZDataPack pack = CmdImpl::Media::NumClockSetting(clock, clockSettings).pack().clone();
    ZCMD::ZCommandPtr onBox = ZCMD::createCommand(236, CmdImpl::Media::BoxBodySetting(clock, boxSettings).pack().clone());
    EXPECT_FALSE(onBox->canExecute()) << "a clock is no LED cabinet picture";
    resetLibrary();
    EXPECT_FALSE(ZCMD::createCommand(230, pack)->canExecute()) << "the clock is gone";
}

} // namespace
} // namespace mediacmdtest
