// Every kind the media commands add comes back from the saved library as its own class with its
// settings, through the creators the kinds register while the library loads; the text kinds
// hand the engine pictures of their text.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <QDir>
#include <QImage>
#include <functional>

#include "engine/core/memoryimageinfo.h"
#include "kinds/items/boxbody/cmdaddboxbody.h"
#include "kinds/items/device/cmdaddcapdev.h"
#include "kinds/items/arttext/cmdaddcolorfulword.h"
#include "kinds/items/arttext/cmdaddlottery.h"
#include "actions/media/cmdaddndi.h"
#include "kinds/items/http/cmdaddnetlivestream.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/screenshot/cmdaddscreenshots.h"
#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "actions/media/cmdaddspout.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "kinds/items/table/cmdaddtable.h"
#include "actions/media/cmdaddtimer.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/boxbody/cmdboxbodysetting.h"
#include "kinds/items/numclock/cmdnumclocksetting.h"
#include "kinds/items/simclock/cmdsimclocksetting.h"
#include "kinds/items/subtitle/cmdsubtitlesetting.h"
#include "actions/media/cmdtimersetting.h"
#include "mediacommandfixture.h"
#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "base/core/zglobalinitializer.h"
#include "kinds/items/http/zhttpmediaitem.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zndimediaitem.h"
#include "kinds/items/numclock/znumclockmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "model/media/zspoutmediaitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "kinds/items/table/ztablemediaitem.h"
#include "kinds/items/weather/zweathermediaitem.h"

namespace mediacmdtest {
namespace {

using namespace CmdImpl::Media;

class KindPacks : public MediaCommandTest
{
public:
    // Runs the command rebuilt from its pack, as every host builds it; the item of the GUID.
    ZMediaItemBase *run(const QString &guid, ZCMD::ZCommandBase *command)
    {
        ZCMD::ZCommandPtr typed(command);
        ZCMD::executeCommand(ZCMD::createCommand(typed->type(), typed->pack().clone()));
        return manager->findItem(guid);
    }
    // The item's pack without the failure text, which its engine object may set at any time.
    static ZDataPack packOf(ZMediaItemBase *item)
    {
        ZDataPack pack;
        item->writePack(pack);
        pack.removeValue(QStringLiteral("excp"));
        return pack;
    }
    // The picture the engine is handed now, copied out of the request; null when none.
    static QImage servedPicture(ZCoreImageMediaItemBase *item)
    {
        MEMORY_IMAGE_INFO request{};
        item->produce(nullptr, &request, nullptr);
        if (!request.pixels)
            return QImage();
        return QImage(static_cast<const uchar *>(request.pixels), request.width, request.height, request.rowSize,
                      QImage::Format_ARGB32)
            .copy();
    }
    // Pixels near the colour, opaque.
    static int pixelsOf(const QImage &picture, const QColor &colour)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = QColor::fromRgba(picture.pixel(x, y));
                if (pixel.alpha() == 255 && qAbs(pixel.red() - colour.red()) < 8
                    && qAbs(pixel.green() - colour.green()) < 8 && qAbs(pixel.blue() - colour.blue()) < 8)
                    ++count;
            }
        }
        return count;
    }
    static QString guid() { return ZSafeObjectRegistry::createGuid(); }
};

struct KindCase
{
    const char *kind;
    int mediaType;
    // Adds the item by command and changes its settings as the operator would; its GUID.
    std::function<QString(KindPacks &, ZMediaGroup *)> make;
    std::function<bool(ZMediaItemBase *)> isOwnClass;
};

template <class Item>
bool isA(ZMediaItemBase *item)
{
    return dynamic_cast<Item *>(item) != nullptr;
}

TEST_F(KindPacks, EveryKindComesBackFromTheSavedLibraryAsItsOwnClassWithItsSettings)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("frames"));
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::red);
    ASSERT_TRUE(frame.save(folder.filePath("frames/0001.png")));
    const QString frames = folder.filePath("frames");

    const KindCase cases[] = {
        {"digital clock", 0x800,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             auto *clock = dynamic_cast<ZClockMediaItem *>(t.run(id, new AddNumClock(id, group)));
             st_ClockMediaStru settings = clock->settings();
             settings._prefixStr = QStringLiteral("T ");
             settings._bWeek = true;
             settings._color = QColor(10, 200, 30);
             t.run(id, new NumClockSetting(clock, settings));
             return id;
         },
         &isA<ZNumClockMediaItem>},
        {"count-down", 0x40000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             auto *timer = dynamic_cast<ZCountDownMediaItem *>(t.run(id, new AddTimer(id, group, true)));
             st_CountDownMediaStru settings = timer->settings();
             settings._timingLength = 3725;
             settings._bHourShow = true;
             settings._prefixStr = QStringLiteral("Left");
             t.run(id, new TimerSetting(timer, settings, QString()));
             return id;
         },
         &isA<ZCountDownMediaItem>},
        {"count-up", 0x400000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             auto *timer = dynamic_cast<ZCountDownMediaItem *>(t.run(id, new AddTimer(id, group, false)));
             st_CountDownMediaStru settings = timer->settings();
             settings._bMinuteShow = true;
             t.run(id, new TimerSetting(timer, settings, QString()));
             return id;
         },
         &isA<ZCountDownMediaItem>},
        {"art text", 0x8000000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             t.run(id, new AddColorfulWord(id, group))->rename(QStringLiteral("Opening words"), true);
             return id;
         },
         &isA<ZColofulWordMediaItem>},
        {"scrolling text", 0x10,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             st_SubtitleMediaStru settings;
             settings.text = QStringLiteral("Welcome");
             auto *subtitle = t.run(id, new AddSubtitle(id, group, settings));
             settings.scrollSpeed = 4;
             settings.frontColor = QColor(250, 200, 0);
             t.run(id, new SubtitleSetting(subtitle, settings));
             return id;
         },
         &isA<ZSubtitleMediaItem>},
        {"analogue clock", 0x200000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             auto *clock = t.run(id, new AddSimClock(id, group));
             st_SimulateClockMediaStru::_SimulateClockInfo look;
             look.fixedText = QStringLiteral("ZV");
             look.state = 3;
             t.run(id, new SimClockSetting(clock, look));
             return id;
         },
         &isA<ZSimulateClockMediaItem>},
        {"LED cabinet picture", 0x20000000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             auto *box = t.run(id, new AddBoxBody(id, group));
             st_BoxBodyMediaStru settings;
             settings.boxWidth = 1280;
             settings.boxHeight = 720;
             settings.boxRow = 4;
             t.run(id, new BoxBodySetting(box, settings));
             return id;
         },
         &isA<ZBoxBodyMediaItem>},
        {"weather", 0x100000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             auto *weather = dynamic_cast<ZWeatherMediaItem *>(t.run(id, new AddWeather(id, group)));
             st_WeatherMediaStru settings;
             settings._strPlace = QStringLiteral("上海");
             settings._iWidth = 800;
             settings._iHeight = 300;
             weather->applySettings(settings);
             return id;
         },
         &isA<ZWeatherMediaItem>},
        {"table", 0x80000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             t.run(id, new AddTable(id, group))->rename(QStringLiteral("Scores"), true);
             return id;
         },
         &isA<ZTableMediaItem>},
        {"lottery", 0x1000000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             t.run(id, new AddLottery(id, group))->rename(QStringLiteral("Prize draw"), true);
             return id;
         },
         &isA<ZLotteryMediaItem>},
        {"NDI", 0x800000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             st_NDIConnectDataStru source;
             source._netName = QStringLiteral("STUDIO (Camera 2)");
             source._IP = QStringLiteral("127.0.0.1:5961");
             t.run(id, new AddNDI(id, group, source));
             return id;
         },
         &isA<ZNdiMediaItem>},
        {"Spout", 0x40000000,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             st_SpoutSenderStru sender;
             sender.senderName = QStringLiteral("sender-1");
             sender.name = QStringLiteral("Graphics");
             sender.width = 640;
             sender.height = 360;
             t.run(id, new AddSpout(id, group, sender));
             return id;
         },
         &isA<ZSpoutMediaItem>},
        {"network stream", 0x80,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             t.run(id, new AddNetLiveStream(id, group->guid(), QStringLiteral("rtsp://127.0.0.1/live")));
             return id;
         },
         &isA<ZHttpMediaItem>},
        {"capture card", 0x20,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             t.run(id, new AddCapDev(id, group->guid(),
                                      {"Cam 1", "Normal***/dev/video7***Cam", "NULL", "video_size=1280x720",
                                       "HDMI,YUV422,1280*720,25"}));
             return id;
         },
         &isA<ZDeviceMediaItem>},
        {"image sequence", 0x10000000,
         [&frames](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             t.run(id, new AddSOFrames(id, frames, 30, group));
             return id;
         },
         &isA<ZSOFramesMediaItem>},
        {"screen capture", 0x8,
         [](KindPacks &t, ZMediaGroup *group) {
             const QString id = guid();
             st_ScreenShotMediaStru settings;
             settings.name = QStringLiteral("Left half");
             settings.captureRect = QRect(10, 20, 320, 240);
             settings.screenIndex = 1;
             t.run(id, new AddScreenShots(id, group, settings));
             return id;
         },
         &isA<ZScreenShotMediaItem>},
    };

    // Added into the media library, and while the program library is shown: that library keeps only
    // pre-plans, so a kind added there goes into the media library and is saved with it
    for (int round = 0; round < 2; ++round) {
        ZMediaGroup *target = round == 0 ? media : manager->topGroup(ZMediaManager::ProgramGroupType);
        ASSERT_TRUE(target);
        SCOPED_TRACE(target->name().toStdString());
        QList<QPair<QString, ZDataPack>> saved;
        for (const KindCase &c : cases) {
            const QString id = c.make(*this, target);
            ZMediaItemBase *item = manager->findItem(id);
            ASSERT_TRUE(item) << c.kind;
            ASSERT_TRUE(c.isOwnClass(item)) << c.kind;
            ASSERT_EQ(item->mediaType(), c.mediaType) << c.kind;
            EXPECT_TRUE(ZGlobalInitializer::instance()->mediaItemCreators().contains(c.mediaType)) << c.kind;
            saved.append({id, packOf(item)});
        }
        ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));

        reopenLibrary();
        for (int i = 0; i < saved.size(); ++i) {
            const KindCase &c = cases[i];
            ZMediaItemBase *back = manager->findItem(saved.at(i).first);
            ASSERT_TRUE(back) << c.kind;
            EXPECT_TRUE(c.isOwnClass(back)) << c.kind;
            EXPECT_EQ(back->mediaType(), c.mediaType) << c.kind;
            EXPECT_EQ(back->parentNode(), media) << c.kind;
            const ZDataPack before = saved.at(i).second;
            const ZDataPack after = packOf(back);
            EXPECT_TRUE(after == before) << c.kind << ": the settings come back";
            for (const auto &pair : before.attributes()) {
                EXPECT_EQ(after.value(pair.first), pair.second) << c.kind << " " << pair.first.toStdString();
            }
        }
    }
}

TEST_F(KindPacks, APackFromAnotherHostChangesTheKindsSettingsOnlyWhenItDiffers)
{
    const QString id = guid();
    auto *clock = dynamic_cast<ZClockMediaItem *>(run(id, new AddNumClock(id, media)));
    ASSERT_TRUE(clock);
    mediatest::Recorder recorder({1605});
    ZDataPack own;
    clock->writePack(own);
    clock->updateFromPack(own);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(1605), 0) << "an equal pack changes nothing";

    st_ClockMediaStru other = clock->settings();
    other._prefixStr = QStringLiteral("Now: ");
    ZDataPack changed;
    changed.setName(QStringLiteral("file"));
    other.resourceid = id;
    other.type = 0x800;
    other.name = QStringLiteral("Hall clock");
    other.pack(changed);
    clock->updateFromPack(changed);
    EXPECT_EQ(clock->settings()._prefixStr, QStringLiteral("Now: "));
    EXPECT_EQ(clock->name(), QStringLiteral("Hall clock"));
    QCoreApplication::processEvents();
    EXPECT_GE(recorder.count(1605), 1) << "the new name is announced";
}

TEST(CountDownText, UnitsLabelsAndFinishedCounts)
{
    st_CountDownMediaStru base;
    base._hourStr = QStringLiteral("h");
    base._minuStr = QStringLiteral("m");
    base._secStr = QStringLiteral("s");
    base._dayStr = QStringLiteral("d");
    base._prefixStr.clear();
    // The record's own labels are those of the third display style
    base._modeIndex = 2;
    const struct
    {
        bool days, hours, minutes, seconds;
        int endMode;
        qint64 value;
        const char *text;
    } cases[] = {
        {false, true, true, true, 0, 3725, "  01h02m05s"},
        {false, false, false, true, 0, 75, " 75s"},
        {true, true, true, true, 0, 90061, " 1d 01h01m01s"},
        {false, false, true, true, 0, 3725, " 62m05s"},
        {false, true, true, true, 0, -5, " 00h00m00s"},
    };
    for (const auto &c : cases) {
        st_CountDownMediaStru settings = base;
        settings._bDayShow = c.days;
        settings._bHourShow = c.hours;
        settings._bMinuteShow = c.minutes;
        settings._bSecShow = c.seconds;
        settings._endMode = c.endMode;
        EXPECT_EQ(ZCountDownMediaItem::countText(settings, c.value), QString::fromLatin1(c.text)) << c.value;
    }

    st_CountDownMediaStru relative;
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(ZCountDownMediaItem::countSeconds(relative, now, now.addSecs(42), 60, true), 42) << "running down";
    EXPECT_EQ(ZCountDownMediaItem::countSeconds(relative, now, now.addSecs(42), 60, false), 60) << "stopped";
    relative._bCountDown = false;
    relative._timingLength = 30;
    EXPECT_EQ(ZCountDownMediaItem::countSeconds(relative, now, now.addSecs(-50), 0, true), 30) << "up, clamped";
    st_CountDownMediaStru absolute;
    absolute._bRelative = false;
    absolute._strTargetDate = now.addSecs(100);
    EXPECT_EQ(ZCountDownMediaItem::countSeconds(absolute, now, QDateTime(), 0, false), 100);
}

TEST(ClockText, PartsOffsetsAndSeparators)
{
    st_ClockMediaStru settings;
    settings._bLunarDate = false;
    settings._fmtOfDate = QStringLiteral("yyyy-MM-dd");
    settings._fmtOfTime = QStringLiteral("hh:mm:ss");
    settings._prefixStr = QStringLiteral(">");
    const QDateTime now(QDate(2026, 3, 5), QTime(10, 20, 30));
    EXPECT_EQ(ZClockMediaItem::clockText(settings, now), QStringLiteral(">2026-03-05 10:20:30 "));
    settings._iDayDiff = 1;
    settings._timeDiff = QTime(1, 0, 0);
    EXPECT_EQ(ZClockMediaItem::clockText(settings, now), QStringLiteral(">2026-03-04 09:20:30 ")) << "advance subtracts";
    settings._bAdvance = false;
    settings._bMultiLine = true;
    settings._bDate = false;
    EXPECT_EQ(ZClockMediaItem::clockText(settings, now), QStringLiteral(">11:20:30\r\n"));
}

TEST_F(KindPacks, TextKindsHandTheEngineAPictureOfTheirText)
{
    const QColor ink(250, 40, 30);
    const QString clockId = guid();
    auto *clock = dynamic_cast<ZClockMediaItem *>(run(clockId, new AddNumClock(clockId, media)));
    ASSERT_TRUE(clock);
    st_ClockMediaStru clockSettings = clock->settings();
    clockSettings._color = ink;
    clockSettings.font = QFont(QStringLiteral("DejaVu Sans"), 24);
    run(clockId, new NumClockSetting(clock, clockSettings));

    const QString timerId = guid();
    auto *timer = dynamic_cast<ZCountDownMediaItem *>(run(timerId, new AddTimer(timerId, media, true)));
    ASSERT_TRUE(timer);
    st_CountDownMediaStru timerSettings = timer->settings();
    timerSettings._color = ink;
    timerSettings._bkgColor = QColor(0, 0, 0, 0);
    timerSettings.font = QFont(QStringLiteral("DejaVu Sans"), 24);
    run(timerId, new TimerSetting(timer, timerSettings, QString()));

    const QString subtitleId = guid();
    st_SubtitleMediaStru subtitleSettings;
    subtitleSettings.text = QStringLiteral("Welcome to the show");
    subtitleSettings.frontColor = ink;
    subtitleSettings.font = QFont(QStringLiteral("DejaVu Sans"), 24);
    auto *subtitle = dynamic_cast<ZSubtitleMediaItem *>(run(subtitleId, new AddSubtitle(subtitleId, media, subtitleSettings)));
    ASSERT_TRUE(subtitle);

    const QString wordsId = guid();
    auto *words = dynamic_cast<ZColofulWordMediaItem *>(run(wordsId, new AddColorfulWord(wordsId, media)));
    ASSERT_TRUE(words);
    ColorfulWord::ZColorfulWordParam look = words->settings();
    look.text = QStringLiteral("Hello");
    look.brush = QBrush(ink);
    look.size = QSize(400, 120);
    look.font = QFont(QStringLiteral("DejaVu Sans"), 40);
    words->applySettings(look);
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));

    const struct
    {
        const char *kind;
        ZGeneratedImageMediaItemBase *item;
    } kinds[] = {{"clock", clock}, {"scrolling text", subtitle}, {"art text", words}};
    // A count-down serves only a program count-down item; its picture is drawn all the same
    EXPECT_TRUE(servedPicture(timer).isNull()) << "no program holds the count-down";
    EXPECT_GT(pixelsOf(timer->drawPicture(), ink), 30) << "the count-down's text in its colour";
    for (const auto &k : kinds) {
        QImage picture = servedPicture(k.item);
        // The art text switches its line in first: its frames show the text once the switch is over
        if (k.item == words) {
            QElapsedTimer switching;
            switching.start();
            while (pixelsOf(picture, ink) <= 30 && switching.elapsed() < 10000) {
                QThread::msleep(20);
                picture = servedPicture(k.item);
            }
        }
        ASSERT_FALSE(picture.isNull()) << k.kind;
        EXPECT_EQ(picture.width(), k.item->info().width) << k.kind << ": the object opens at the picture's size";
        EXPECT_EQ(picture.height(), k.item->info().height) << k.kind;
        EXPECT_GT(pixelsOf(picture, ink), 30) << k.kind << ": the text is drawn in its colour";
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << k.kind << ": the ground stays transparent";
    }
    EXPECT_EQ(words->info().width, 400);
    EXPECT_EQ(words->info().height, 120);

    // A longer text gives a wider picture, which the item's size follows.
    const int narrow = subtitle->info().width;
    subtitleSettings.text = QStringLiteral("Welcome to the show, and thank you for coming");
    run(subtitleId, new SubtitleSetting(subtitle, subtitleSettings));
    EXPECT_GT(subtitle->info().width, narrow);
    EXPECT_EQ(servedPicture(subtitle).width(), subtitle->info().width);
}

} // namespace
} // namespace mediacmdtest
