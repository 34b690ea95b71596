// Sources the engine opens itself: network stream addresses and names, pictures that need an
// optimised copy, and a picture whose file is missing.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "zcapturedevices.h"
#include "zdevicemediaitem.h"
#include "zhttpmediaitem.h"
#include "zndimediaitem.h"
#include "zspoutmediaitem.h"
#include "zimagemediaitem.h"
#include "zpictureoptimize.h"
#include "zscreenshotmediaitem.h"
#include "zsoframesmediaitem.h"
#include "zsafeobjectregistry.h"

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
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", QStringLiteral("color=c=green:size=%1x%2").arg(width).arg(height),
                  "-frames:v", "1", path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << ffmpeg.readAll().constData();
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
    setCaptureDeviceReader([] { return QStringList{QStringLiteral("Normal***/dev/video5***Cam")}; });
    refreshCaptureDevices();
    std::unique_ptr<ZDeviceMediaItem> capture(ZDeviceMediaItem::create(
        ZSafeObjectRegistry::createGuid(),
        {QStringLiteral("Stage cam"), QStringLiteral("Normal***/dev/video0***Cam"), QStringLiteral("NULL"), options,
         QString()},
        nullptr));
    EXPECT_EQ(capture->path(), QStringLiteral("DEVICE:video=/dev/video5,") + options);
    EXPECT_EQ(capture->videoFriendlyName(), QStringLiteral("Cam"));
    EXPECT_TRUE(capture->applyDevice({QStringLiteral("Stage cam"), QStringLiteral("BlackMagic***Duo"),
                                      QStringLiteral("NULL"), QStringLiteral("o"), QString()}));
    EXPECT_EQ(capture->path(), QStringLiteral("DECKLINK:Duo,o"));
    setCaptureDeviceReader({});
    refreshCaptureDevices();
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
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                                                     "-frames:v", "50", folder.filePath(QStringLiteral("f%03d.png"))});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAll().constData();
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
    sender.path = QStringLiteral("Resolume");
    sender.name = ZSpoutMediaItem::defaultName();
    sender.width = 1280;
    sender.height = 720;
    std::unique_ptr<ZSpoutMediaItem> spout(ZSpoutMediaItem::create(ZSafeObjectRegistry::createGuid(), sender, nullptr));
    EXPECT_EQ(spout->name(), QStringLiteral("Spout-1"));
    EXPECT_EQ(spout->path(), QStringLiteral("Resolume"));
    EXPECT_EQ(spout->info().width, 1280) << "the chosen size";
    EXPECT_EQ(spout->mimeText(), QStringLiteral("zmedia/spout"));
}
