#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "kinds/items/boxbody/cmdaddboxbody.h"
#include "kinds/items/screenshot/cmdaddscreenshots.h"
#include "kinds/items/screenshot/cmdscreenshotssetting.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "actions/media/cmdaddspout.h"
#include "kinds/items/soframes/cmdsoframessetting.h"
#include "kinds/items/arttext/cmdaddcolorfulword.h"
#include "actions/media/cmdaddndi.h"
#include "kinds/items/http/cmdaddnetlivestream.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "kinds/items/table/cmdaddtable.h"
#include "kinds/items/subtitle/cmdsubtitlesetting.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/boxbody/cmdboxbodysetting.h"
#include "kinds/items/numclock/cmdnumclocksetting.h"
#include "kinds/items/simclock/cmdsimclocksetting.h"
#include "mediacommandfixture.h"
#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediagroup.h"
#include "kinds/items/http/zhttpmediaitem.h"
#include "model/media/zmediamanager.h"
#include "model/media/zndimediaitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "kinds/items/numclock/znumclockmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "model/media/zspoutmediaitem.h"
#include "kinds/items/weather/zweathermediaitem.h"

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
        {[](const QString &g, ZMediaGroup *p) { return new AddTable(g, p); }, 0x80000},
        {[](const QString &g, ZMediaGroup *p) { return new AddSpout(g, p, st_SpoutSenderStru()); }, 0x40000000},
        {[](const QString &g, ZMediaGroup *p) { return new AddColorfulWord(g, p); }, 0x8000000},
        {[](const QString &g, ZMediaGroup *p) { return new AddSubtitle(g, p, st_SubtitleMediaStru()); }, 0x10},
        {[](const QString &g, ZMediaGroup *p) { return new AddNDI(g, p, st_NDIConnectDataStru()); }, 0x800000},
        {[](const QString &g, ZMediaGroup *p) { return new AddNetLiveStream(g, p->guid(), "rtsp://127.0.0.1/a"); }, 0x80},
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
    EXPECT_TRUE(box->isChanged()) << "a new picture is drawn at the first frame";
    box->setChanged(false);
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

TEST_F(GeneratedItemCommands, ScrollingTextIsMadeFromItsSettingsAndTakesNewOnes)
{
    st_SubtitleMediaStru settings;
    settings.text = QStringLiteral("Doors open at eight");
    settings.scrollSpeed = 4;
    settings.frontColor = Qt::yellow;
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto *text = dynamic_cast<ZSubtitleMediaItem *>(
        run(new CmdImpl::Media::AddSubtitle(guid, media, settings)).value<QObject *>());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->settings().text, settings.text);
    EXPECT_EQ(text->settings().scrollSpeed, 4);
    EXPECT_EQ(text->settings().frontColor, QColor(Qt::yellow));

    mediatest::Recorder recorder({1605});
    settings.text = QStringLiteral("Doors open at nine");
    settings.scrollDirection = 1;
    run(new CmdImpl::Media::SubtitleSetting(text, settings));
    QCoreApplication::processEvents();
    EXPECT_EQ(text->settings().text, settings.text);
    EXPECT_EQ(text->settings().scrollDirection, 1);
    EXPECT_EQ(recorder.payloads(1605), (QList<const void *>{text}));
}

TEST_F(GeneratedItemCommands, LiveSourcesOpenTheirSourceText)
{
    st_NDIConnectDataStru source;
    source._netName = QStringLiteral("STUDIO (Camera 2)");
    source._uiName = QStringLiteral("Camera 2");
    source._IP = QStringLiteral("192.168.1.20:5961");
    auto *ndi = dynamic_cast<ZNdiMediaItem *>(
        run(new CmdImpl::Media::AddNDI(ZSafeObjectRegistry::createGuid(), media, source)).value<QObject *>());
    ASSERT_TRUE(ndi);
    EXPECT_EQ(ndi->path(), QStringLiteral("NDI:STUDIO (Camera 2),192.168.1.20:5961"));
    EXPECT_EQ(ndi->name(), QStringLiteral("Camera 2"));
    EXPECT_TRUE(ndi->isKeepCoreOpen());

    st_SpoutSenderStru sender;
    sender.senderName = QStringLiteral("spout://Visuals");
    sender.name = QStringLiteral("Visuals");
    sender.width = 1280;
    sender.height = 720;
    auto *spout = dynamic_cast<ZSpoutMediaItem *>(
        run(new CmdImpl::Media::AddSpout(ZSafeObjectRegistry::createGuid(), media, sender)).value<QObject *>());
    ASSERT_TRUE(spout);
    EXPECT_EQ(spout->path(), sender.senderName);
    EXPECT_EQ(spout->name(), sender.name);
    EXPECT_EQ(spout->info().width, 1280);
    EXPECT_EQ(spout->info().height, 720);
    EXPECT_TRUE(spout->isKeepCoreOpen());

    const QString url = QStringLiteral("rtmp://127.0.0.1/live/show");
    auto *stream = dynamic_cast<ZHttpMediaItem *>(
        run(new CmdImpl::Media::AddNetLiveStream(ZSafeObjectRegistry::createGuid(), media->guid(), url))
            .value<QObject *>());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->path(), url);
    EXPECT_EQ(stream->parentNode(), media);
    const QString orphan = ZSafeObjectRegistry::createGuid();
    EXPECT_EQ(run(new CmdImpl::Media::AddNetLiveStream(orphan, QStringLiteral("{gone}"), url)).value<QObject *>(),
              nullptr)
        << "no live group: nothing is made";
    EXPECT_EQ(manager->findItem(orphan), nullptr);
}

TEST_F(GeneratedItemCommands, ImageSequencesAreMadeQuietlyAndKeepTheirOwnFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("frames"));
    const QString frames = folder.filePath("frames");
    mediatest::Recorder recorder({1612});
    const QString guid = ZSafeObjectRegistry::createGuid();
    const QVariant result = run(new CmdImpl::Media::AddSOFrames(guid, frames, 30, media));
    EXPECT_FALSE(result.value<QObject *>()) << "no result";
    auto *sequence = dynamic_cast<ZSOFramesMediaItem *>(manager->findItem(guid));
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->mediaType(), 0x10000000);
    EXPECT_EQ(sequence->path(), frames);
    EXPECT_EQ(sequence->fps(), 30);
    EXPECT_EQ(sequence->parentNode(), media);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(1612), 0) << "no announcement";

    // As another host built it: its record names that host's folder.
    st_SOFramesMediaStru settings = sequence->settings();
    settings.path = QStringLiteral("/elsewhere/frames");
    settings._iFps = 60;
    run(new CmdImpl::Media::SOFramesSetting(sequence, settings));
    EXPECT_EQ(sequence->fps(), 60);
    EXPECT_EQ(sequence->path(), frames) << "the folder is host-local";
}

TEST_F(GeneratedItemCommands, ScreenCapturesTakeTheirNameAndRegionFromTheSettings)
{
    st_ScreenShotMediaStru settings;
    settings.name = QStringLiteral("Operator desk");
    settings.captureRect = QRect(100, 50, 800, 450);
    settings.screenIndex = 1;
    settings.fullScreen = false;
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto *capture = dynamic_cast<ZScreenShotMediaItem *>(
        run(new CmdImpl::Media::AddScreenShots(guid, media, settings)).value<QObject *>());
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->mediaType(), 8);
    EXPECT_EQ(capture->name(), settings.name);
    EXPECT_EQ(capture->info().width, 800);
    EXPECT_EQ(capture->settings().screenIndex, 1);

    settings.name = QStringLiteral("Stage screen");
    settings.captureRect = QRect(0, 0, 1280, 720);
    settings.fullScreen = true;
    run(new CmdImpl::Media::ScreenShotsSetting(guid, settings));
    EXPECT_EQ(capture->name(), QStringLiteral("Stage screen"));
    EXPECT_EQ(capture->settings().captureRect, QRect(0, 0, 1280, 720));
    EXPECT_TRUE(capture->settings().fullScreen);
    EXPECT_EQ(capture->recaptureCount(), 1);
    run(new CmdImpl::Media::ScreenShotsSetting(media->guid(), settings));
    EXPECT_EQ(capture->recaptureCount(), 1) << "a group's GUID changes nothing";
}

} // namespace
} // namespace mediacmdtest
