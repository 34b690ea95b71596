// Sources the engine opens itself: network stream addresses, names and output windows, pictures
// that need an optimised copy, a picture whose file is missing, capture cards with their sound
// cards and stored form, and screen captures following their screen.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "zvcapturetree.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "base/core/zpointrect.h"
#include "model/stage/zscreendetector.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "kinds/items/http/zhttpmediaitem.h"
#include "model/media/zndimediaitem.h"
#include "model/media/zspoutmediaitem.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zpictureoptimize.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvtestenv.h"

TEST(StreamItem, TheAddressTestLooksAtTheFirstEightCharacters)
{
    const struct
    {
        const char *address;
        bool accepted;
    } cases[] = {
        {"rtmp://h/a", true},       {"RTMP://h/a", true},         {"http://h/live", true},
        {"HTTPS://h/x", true},      {"rtsp://10.0.0.1/s", true},  {"udp://h", false},
        {" http://h", true},        {"xxxxhttp://h", false},      {"", false},
        {"file:///etc/passwd", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZHttpMediaItem::isStreamAddress(QString::fromLatin1(c.address)), c.accepted) << c.address;
}

TEST(StreamItem, AStreamIsNamedAfterItsAddressesLastPartAndKeepsItThroughItsPack)
{
    std::unique_ptr<ZHttpMediaItem> stream(
        ZHttpMediaItem::create(ZSafeObjectRegistry::createGuid(), QStringLiteral("rtmp://h/live/stage"), nullptr));
    EXPECT_EQ(stream->name(), QStringLiteral("stage"));
    EXPECT_EQ(stream->path(), QStringLiteral("rtmp://h/live/stage"));
    EXPECT_EQ(stream->info().width, 960);
    EXPECT_EQ(stream->info().height, 540);
    EXPECT_EQ(stream->mimeText(), QStringLiteral("zmedia/http"));
    std::unique_ptr<ZHttpMediaItem> slash(
        ZHttpMediaItem::create(ZSafeObjectRegistry::createGuid(), QStringLiteral("http://h/live/"), nullptr));
    EXPECT_TRUE(slash->name().isEmpty()) << "an address ending in a slash has no name";

    ZDataPack pack;
    stream->writePack(pack);
    std::unique_ptr<ZMediaItemBase> back(ZHttpMediaItem::fromPack(pack));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->guid(), stream->guid());
    EXPECT_EQ(back->path(), stream->path());
    EXPECT_EQ(back->name(), QStringLiteral("stage"));
    EXPECT_EQ(back->mediaType(), 0x80);
}

namespace {

bool makePicture(const QString &path, int width, int height)
{
    QString output;
    if (!zvtest::runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=green:size=%1x%2").arg(width).arg(height),
                            "-frames:v", "1", path},
                           &output, 60000)) {
        ADD_FAILURE() << output.toStdString();
        return false;
    }
    return true;
}

} // namespace

TEST(PictureItem, OnlyAPictureWiderAndHigherThanTheTargetNeedsACopyAndAMissingFileFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char *name;
        int width, height;
        bool needs;
    } cases[] = {{"big.png", 8000, 4000, true}, {"wide.png", 8000, 2000, false}, {"high.png", 3840, 4000, false},
                 {"big.gif", 8000, 4000, false}};
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(makePicture(path, c.width, c.height)) << c.name;
        EXPECT_EQ(ZPictureOptimize::instance()->needsOptimization(path, 3840, 2160), c.needs) << c.name;
    }
    EXPECT_FALSE(ZPictureOptimize::instance()->needsOptimization(folder.filePath("absent.png"), 3840, 2160));

    std::unique_ptr<ZImageMediaItem> missing(
        ZImageMediaItem::create(nullptr, ZSafeObjectRegistry::createGuid(), folder.filePath("absent.png"), -1));
    EXPECT_EQ(missing->initState(), 2) << "no picture yet";
    missing->initMedia();
    EXPECT_EQ(missing->sourceState(), 6);
    EXPECT_EQ(missing->initState(), 4);
}

TEST(CaptureItem, TheSourceTextOfVideoAndAudioEntriesAndOptions)
{
    const QString options = QStringLiteral("video_size=1280x720&pixel_format=&framerate=25");
    EXPECT_EQ(ZDeviceMediaItem::buildSource(QStringLiteral("Normal***/dev/video0:x***Cam"), QStringLiteral("NULL"), options),
              QStringLiteral("DEVICE:video=/dev/video0_x,") + options);
    EXPECT_EQ(ZDeviceMediaItem::buildSource(QStringLiteral("Normal***/dev/video0:x***Cam"),
                                            QStringLiteral("Normal***hw:1,0***USB Audio"), options),
              QStringLiteral("DEVICE:video=/dev/video0_x:audio=hw:1,0,") + options)
        << "the audio name keeps its colons";
    EXPECT_EQ(ZDeviceMediaItem::buildSource(QStringLiteral("BlackMagic***DeckLink Duo (1)"), QStringLiteral("yes"),
                                            QStringLiteral("format_code=Hp50")),
              QStringLiteral("DECKLINK:DeckLink Duo (1),format_code=Hp50&audio_input=1"));
    EXPECT_EQ(ZDeviceMediaItem::buildSource(QStringLiteral("BlackMagic***DeckLink Duo (1)"), QStringLiteral("NULL"),
                                            QStringLiteral("o")),
              QStringLiteral("DECKLINK:DeckLink Duo (1),o"));
    EXPECT_EQ(ZDeviceMediaItem::buildSource(QStringLiteral("a***b***c***d***e"), QStringLiteral("NULL"), options),
              QStringLiteral("DEVICE:error"));
    EXPECT_EQ(ZDeviceMediaItem::buildSource(QString(), QString(), QString()), QStringLiteral("DEVICE:error"));

    // A device that moved to another node is found again by its friendly name
    const QStringList present{QStringLiteral("Normal***/dev/video3***Other"), QStringLiteral("Normal***/dev/video2***Cam")};
    EXPECT_EQ(ZDeviceMediaItem::refreshedEntry(QStringLiteral("Normal***/dev/video0***Cam"), present),
              QStringLiteral("Normal***/dev/video2***Cam"));
    EXPECT_EQ(ZDeviceMediaItem::refreshedEntry(QStringLiteral("Normal***/dev/video0***Gone"), present),
              QStringLiteral("Normal***/dev/video0***Gone"));

    // The item's path is its source text; a new choice of device rebuilds it
    ZvCaptureTree tree;
    const QString node = tree.addVideo(5, QStringLiteral("Cam"), {});
    tree.refresh();
    std::unique_ptr<ZDeviceMediaItem> capture(ZDeviceMediaItem::create(
        ZSafeObjectRegistry::createGuid(),
        {QStringLiteral("Stage cam"), QStringLiteral("Normal***/dev/video0***Cam"), QStringLiteral("NULL"), options,
         QString()},
        nullptr));
    EXPECT_EQ(capture->path(), QStringLiteral("DEVICE:video=") + node + QLatin1Char(',') + options);
    EXPECT_EQ(capture->videoFriendlyName(), QStringLiteral("Cam"));
    EXPECT_TRUE(capture->applyDevice({QStringLiteral("Stage cam"), QStringLiteral("BlackMagic***Duo"),
                                      QStringLiteral("NULL"), QStringLiteral("o"), QString()}));
    EXPECT_EQ(capture->path(), QStringLiteral("DECKLINK:Duo,o"));
}

TEST(SequenceItem, TheLengthFollowsThePicturesAndTheRateAndAnEmptyFolderFails)
{
    EXPECT_EQ(ZSOFramesMediaItem::sequenceLength(250, 25), 10000);
    EXPECT_EQ(ZSOFramesMediaItem::sequenceLength(250, 30), 8333);
    EXPECT_EQ(ZSOFramesMediaItem::sequenceLength(250, 0), 8333) << "no rate reads as 30";
    EXPECT_EQ(ZSOFramesMediaItem::sequenceLength(250, 61), 8333);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Fifty numbered pictures made by ffmpeg
    QString output;
    ASSERT_TRUE(zvtest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-frames:v", "50",
                                   folder.filePath(QStringLiteral("f%03d.png"))},
                                  &output, 60000))
        << output.toStdString();
    std::unique_ptr<ZSOFramesMediaItem> sequence(
        ZSOFramesMediaItem::create(ZSafeObjectRegistry::createGuid(), folder.path(), 25, nullptr));
    EXPECT_EQ(sequence->initState(), 2) << "no picture yet";
    EXPECT_TRUE(sequence->initMedia());
    EXPECT_EQ(sequence->initState(), 3);
    EXPECT_EQ(sequence->duration(), 2000);
    EXPECT_EQ(sequence->info().width, 64);
    EXPECT_EQ(sequence->info().height, 48);
    st_SOFramesMediaStru settings = sequence->settings();
    settings._iFps = 0;
    sequence->applySettings(settings);
    EXPECT_EQ(sequence->fps(), 30) << "a missing rate divides by nothing";
    EXPECT_TRUE(sequence->initMedia());
    EXPECT_EQ(sequence->duration(), 1666);

    QTemporaryDir empty;
    std::unique_ptr<ZSOFramesMediaItem> none(ZSOFramesMediaItem::create(ZSafeObjectRegistry::createGuid(), empty.path(), 25, nullptr));
    EXPECT_FALSE(none->initMedia());
    EXPECT_EQ(none->sourceState(), 6);
    EXPECT_EQ(none->initState(), 4);
}

TEST(ScreenCaptureItem, NewCapturesAreNumberedAndANewRegionResizesTheItem)
{
    // Outside a library the first free number is 1
    EXPECT_EQ(ZScreenShotMediaItem::defaultName(), QStringLiteral("截屏1"));
    st_ScreenShotMediaStru settings;
    settings.captureRect = QRect(0, 0, 1920, 1080);
    settings.fullScreen = true;
    std::unique_ptr<ZScreenShotMediaItem> capture(
        ZScreenShotMediaItem::create(ZSafeObjectRegistry::createGuid(), settings, nullptr));
    EXPECT_EQ(capture->name(), QStringLiteral("截屏1"));
    EXPECT_EQ(capture->mimeText(), QStringLiteral("zmedia/screenshoot"));
    EXPECT_EQ(capture->duration(), 100000);
    EXPECT_EQ(capture->info().width, 1920);
    EXPECT_EQ(capture->info().height, 1080);
    settings.captureRect = QRect(100, 50, 640, 360);
    settings.fullScreen = false;
    capture->applyCapture(settings);
    EXPECT_EQ(capture->recaptureCount(), 1);
    EXPECT_EQ(capture->info().width, 640) << "the region's size is the item's";
    EXPECT_EQ(capture->info().height, 360);
}

TEST(LiveSourceItems, NdiOpensAtFullHdAndSpoutItemsAreNumbered)
{
    std::unique_ptr<ZNdiMediaItem> ndi(ZNdiMediaItem::create(ZSafeObjectRegistry::createGuid(), QStringLiteral("NDI:A,B"), nullptr));
    EXPECT_EQ(ndi->path(), QStringLiteral("NDI:A,B"));
    EXPECT_EQ(ndi->info().width, 1920);
    EXPECT_EQ(ndi->info().height, 1080);
    EXPECT_EQ(ndi->mimeText(), QStringLiteral("zmedia/ndi"));

    EXPECT_EQ(ZSpoutMediaItem::defaultName(), QStringLiteral("Spout-1")) << "outside a library none is taken";
    st_SpoutSenderStru sender;
    sender.senderName = QStringLiteral("Resolume");
    sender.name = ZSpoutMediaItem::defaultName();
    sender.width = 1280;
    sender.height = 720;
    std::unique_ptr<ZSpoutMediaItem> spout(ZSpoutMediaItem::create(ZSafeObjectRegistry::createGuid(), sender, nullptr));
    EXPECT_EQ(spout->name(), QStringLiteral("Spout-1"));
    EXPECT_EQ(spout->path(), QStringLiteral("Resolume"));
    EXPECT_EQ(spout->info().width, 1280) << "the chosen size";
    EXPECT_EQ(spout->mimeText(), QStringLiteral("zmedia/spout"));
}

namespace {
const QString CamOptions = QStringLiteral("video_size=1280x720&pixel_format=&framerate=25");
} // namespace

TEST(CaptureItem, ItsSoundCardIsFoundAgainByItsNameUnderAnotherId)
{
    ZvCaptureTree tree;
    const QString node = tree.addVideo(0, QStringLiteral("Cam"), {});
    tree.addCard(0, QStringLiteral("PCH"), QStringLiteral("HDA Intel PCH"));
    tree.addCard(1, QStringLiteral("Device"), QStringLiteral("USB Audio Device"));
    tree.refresh();
    EXPECT_EQ(audioCaptureDeviceTexts(), (QStringList{QStringLiteral("Normal***PCH***HDA Intel PCH"),
                                                      QStringLiteral("Normal***Device***USB Audio Device")}));

    // A capture taking the card's sound; the card comes back under another id, found by its name
    const QString video = QStringLiteral("Normal***") + node + QStringLiteral("***Cam");
    std::unique_ptr<ZDeviceMediaItem> capture(ZDeviceMediaItem::create(
        ZSafeObjectRegistry::createGuid(),
        {QStringLiteral("Stage cam"), video, QStringLiteral("Normal***Device***USB Audio Device"), CamOptions, QString()},
        nullptr));
    EXPECT_EQ(capture->path(), QStringLiteral("DEVICE:video=") + node + QStringLiteral(":audio=Device,") + CamOptions);
    tree.clearCards();
    tree.addCard(1, QStringLiteral("Device_1"), QStringLiteral("USB Audio Device"));
    tree.refresh();
    EXPECT_TRUE(capture->applyDevice({QStringLiteral("Stage cam"), video, QStringLiteral("Normal***Device***USB Audio Device"),
                                      CamOptions, QStringLiteral("HDMI,YUV422,1280*720,25")}));
    EXPECT_EQ(capture->path(), QStringLiteral("DEVICE:video=") + node + QStringLiteral(":audio=Device_1,") + CamOptions);
    EXPECT_EQ(capture->deviceDescription().value(1), QStringLiteral("Normal***Device_1***USB Audio Device"));
}

TEST(CaptureItem, ItsPackHoldsTheEntriesAndTheDescriptionAndReopensAsTheSameDevice)
{
    ZvCaptureTree none; // no device present: the entries stay as stored
    none.refresh();
    const QString video = QStringLiteral("Normal***/dev/video0***Cam");
    std::unique_ptr<ZDeviceMediaItem> capture(ZDeviceMediaItem::create(
        ZSafeObjectRegistry::createGuid(),
        {QStringLiteral("Stage cam"), video, QStringLiteral("NULL"), CamOptions, QStringLiteral("HDMI,YUV422,1280*720,25")},
        nullptr));
    EXPECT_EQ(capture->info().width, 1280) << "the size of the chosen resolution";
    EXPECT_EQ(capture->info().height, 720);
    ZDataPack pack;
    capture->writePack(pack);
    EXPECT_FALSE(pack.contains(QStringLiteral("path"))) << "the source text is rebuilt on loading";
    EXPECT_EQ(pack.value(QStringLiteral("videoPath")).toString(), video + QStringLiteral("***") + CamOptions);
    EXPECT_EQ(pack.value(QStringLiteral("audioPath")).toString(), QStringLiteral("NULL"));
    EXPECT_EQ(pack.value(QStringLiteral("inputFormat")).toString(), QStringLiteral("HDMI"));
    EXPECT_EQ(pack.value(QStringLiteral("colorFormat")).toString(), QStringLiteral("YUV422"));
    EXPECT_EQ(pack.value(QStringLiteral("resolusion")).toString(), QStringLiteral("1280*720"));
    EXPECT_EQ(pack.value(QStringLiteral("fps")).toString(), QStringLiteral("25"));

    std::unique_ptr<ZMediaItemBase> reopened(ZDeviceMediaItem::fromPack(pack));
    auto *again = qobject_cast<ZDeviceMediaItem *>(reopened.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->guid(), capture->guid());
    EXPECT_EQ(again->name(), QStringLiteral("Stage cam"));
    EXPECT_EQ(again->path(), capture->path());
    EXPECT_EQ(again->deviceDescription(), capture->deviceDescription());
    EXPECT_EQ(again->info().width, 1280);
    ZDataPack second;
    again->writePack(second);
    EXPECT_TRUE(second == pack) << "saved again, the same pack";

    // A video text of five parts gives no entries; a description of other than four parts no keys
    ZDataPack broken = pack.clone();
    broken.setValue(QStringLiteral("videoPath"), QStringLiteral("a***b***c***d***e"));
    std::unique_ptr<ZMediaItemBase> failed(ZDeviceMediaItem::fromPack(broken));
    EXPECT_EQ(failed->path(), QStringLiteral("DEVICE:error"));
    EXPECT_TRUE(qobject_cast<ZDeviceMediaItem *>(failed.get())->deviceDescription().value(0).isEmpty());
    // A pack of the earlier form: the options and the description under keys of their own
    ZDataPack earlier = pack.clone();
    earlier.setValue(QStringLiteral("videoPath"), video);
    earlier.setValue(QStringLiteral("otherInfo"), CamOptions);
    earlier.setValue(QStringLiteral("parameters"), QStringLiteral("HDMI,YUV422,1280*720,25"));
    std::unique_ptr<ZMediaItemBase> older(ZDeviceMediaItem::fromPack(earlier));
    EXPECT_EQ(older->path(), capture->path()) << "read as the same device";
    EXPECT_TRUE(capture->applyDevice({QStringLiteral("Stage cam"), video, QStringLiteral("NULL"), CamOptions, QStringLiteral("HDMI")}));
    EXPECT_EQ(capture->info().width, 1280) << "no resolution: the size stays";
    ZDataPack shorter;
    capture->writePack(shorter);
    EXPECT_FALSE(shorter.contains(QStringLiteral("inputFormat")));
    const int reopens = capture->reopenCount();
    EXPECT_TRUE(capture->applyDevice({QStringLiteral("Cam 2"), video, QStringLiteral("NULL"), CamOptions, QStringLiteral("HDMI")}));
    EXPECT_EQ(capture->reopenCount(), reopens) << "the same texts only rename";
    EXPECT_EQ(capture->name(), QStringLiteral("Cam 2"));
}

TEST(StreamItem, ASplitPartInADeviceGroupNamesItsOutputWindow)
{
    ZMediaGroup devices(ZSafeObjectRegistry::createGuid(), QStringLiteral("devices"), 128);
    ZMediaGroup files(ZSafeObjectRegistry::createGuid(), QStringLiteral("files"), 1);
    std::unique_ptr<ZHttpMediaItem> part(
        ZHttpMediaItem::create(ZSafeObjectRegistry::createGuid(), QStringLiteral("rtmp://h/a"), &devices));
    int column = 0;
    int row = 0;
    part->deviceWindowOffset(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(-1, -1)) << "not a split part";
    part->setSplitChild(true);
    part->setRegion(pointRectMakeRotated(PointD{960, 540}, 0, 960, 540));
    part->deviceWindowOffset(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(1, 1)) << "960 x 540 tiles: the second column and row";
    part->setRegion(pointRectMakeRotated(PointD{480, 0}, 0, 960, 540));
    part->deviceWindowOffset(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));
    part->info().width = 0;
    part->deviceWindowOffset(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(-1, -1)) << "no size: no window";

    std::unique_ptr<ZHttpMediaItem> elsewhere(
        ZHttpMediaItem::create(ZSafeObjectRegistry::createGuid(), QStringLiteral("rtmp://h/b"), &files));
    elsewhere->setSplitChild(true);
    elsewhere->deviceWindowOffset(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(-1, -1)) << "not in a device group";
    ZDeviceMediaItem plain;
    plain.deviceWindowOffset(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(-1, -1));
}

TEST(ScreenCaptureItem, ItsRegionIsStoredAsTextAndFollowsItsOwnScreensSize)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize before = screen->size();
    st_ScreenShotMediaStru whole;
    whole.captureRect = QRect(QPoint(0, 0), before);
    whole.fullScreen = true;
    std::unique_ptr<ZScreenShotMediaItem> capture(ZScreenShotMediaItem::create(ZSafeObjectRegistry::createGuid(), whole, nullptr));
    ZDataPack pack;
    capture->writePack(pack);
    EXPECT_EQ(pack.value(QStringLiteral("capatureRegion")).toString(),
              QStringLiteral("0,0,%1,%2").arg(before.width()).arg(before.height()));
    EXPECT_EQ(pack.value(QStringLiteral("screenIndex")).toInt(), 0);
    EXPECT_TRUE(pack.value(QStringLiteral("fullScreen")).toBool());
    EXPECT_EQ(st_ScreenShotMediaStru::regionOf(QStringLiteral("0,0,1920,1080")), QRect(0, 0, 1920, 1080));
    EXPECT_TRUE(st_ScreenShotMediaStru::regionOf(QStringLiteral("0,0,1920")).isEmpty()) << "three parts: empty";

    // An equal pack runs nothing; one with another region one setting and one reopening
    const int opened = capture->recaptureCount();
    capture->updateFromPack(pack);
    EXPECT_EQ(capture->recaptureCount(), opened);
    ZDataPack other = pack.clone();
    other.setValue(QStringLiteral("capatureRegion"), QStringLiteral("10,20,110,220"));
    other.setValue(QStringLiteral("fullScreen"), false);
    capture->updateFromPack(other);
    EXPECT_EQ(capture->recaptureCount(), opened + 1);
    EXPECT_EQ(capture->settings().captureRect, QRect(10, 20, 100, 200));
    EXPECT_EQ(capture->info().width, 100);

    // Its screen doubles: a part keeps its place and share; a whole screen stays whole
    ZScreenDetector *detector = ZScreenDetector::instance();
    ASSERT_NE(detector, nullptr);
    const int w = before.width() * 2;
    const int h = before.height() * 2;
    emit detector->screenSizeChanged(screen, w, h);
    EXPECT_EQ(capture->settings().captureRect, QRect(20, 40, 200, 400));
    EXPECT_EQ(capture->info().width, 200);
    EXPECT_EQ(capture->recaptureCount(), opened + 2);
    std::unique_ptr<ZScreenShotMediaItem> full(ZScreenShotMediaItem::create(ZSafeObjectRegistry::createGuid(), whole, nullptr));
    emit detector->screenSizeChanged(screen, 3840, 2160);
    EXPECT_EQ(full->settings().captureRect, QRect(0, 0, 3840, 2160));
    ZDataPack fullPack;
    full->writePack(fullPack);
    EXPECT_EQ(fullPack.value(QStringLiteral("capatureRegion")).toString(), QStringLiteral("0,0,3840,2160"));

    // Another screen's change leaves a capture alone
    st_ScreenShotMediaStru second = whole;
    second.screenIndex = 1;
    std::unique_ptr<ZScreenShotMediaItem> onSecond(ZScreenShotMediaItem::create(ZSafeObjectRegistry::createGuid(), second, nullptr));
    const int secondOpened = onSecond->recaptureCount();
    emit detector->screenSizeChanged(screen, 1280, 720);
    EXPECT_EQ(onSecond->recaptureCount(), secondOpened);
    EXPECT_EQ(onSecond->settings().captureRect, whole.captureRect);
}
