// The capture inputs of the machine: V4L2 nodes and ALSA capture cards read from a tree of the
// test's own (and the real, empty, one of this machine), and DeckLink cards of a driver of the
// test's own that announces signals from its own thread.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "zvcapturetree.h"
#include "zvdecklinkfake.h"

namespace {
QList<st_VideoFormatStru> filled(const st_VideoInputDevStru &device)
{
    QList<st_VideoFormatStru> sizes;
    for (int i = 0; i < device.formatCount; ++i)
        sizes << device.formats[i];
    return sizes;
}

QStringList namesOf(const QList<st_AudioInputDevStru> &devices)
{
    QStringList names;
    for (const st_AudioInputDevStru &device : devices)
        names << device.friendlyName;
    return names;
}
} // namespace

TEST(CaptureDevices, SizesComeLargestFirstOnceEachAndAtMostAHundred)
{
    st_VideoInputDevStru device;
    EXPECT_EQ(device.formats[57], (st_VideoFormatStru{0, 0, 1})) << "an empty slot";
    for (const st_VideoFormatStru &size : {st_VideoFormatStru{1280, 720, 333333}, st_VideoFormatStru{1920, 1080, 333333},
                                           st_VideoFormatStru{1920, 1080, 166666}, st_VideoFormatStru{640, 480, 333333},
                                           st_VideoFormatStru{1600, 1200, 400000}})
        insertVideoFormat(device, size);
    // 1600 x 1200 is higher than 1920 x 1080: it goes before it, and nothing is sorted afterwards
    const QList<st_VideoFormatStru> expected{{1600, 1200, 400000}, {1920, 1080, 333333}, {1280, 720, 333333}, {640, 480, 333333}};
    EXPECT_EQ(filled(device), expected) << "a size once, with the interval of the first type that brought it";
    EXPECT_EQ(device.formats[4], (st_VideoFormatStru{0, 0, 1}));

    st_VideoInputDevStru many;
    for (int i = 0; i < 120; ++i)
        insertVideoFormat(many, {100 + i, 100, 333333});
    ASSERT_EQ(many.formatCount, MaxVideoFormats);
    EXPECT_EQ(many.formats[0].width, 199) << "the first hundred that came";
    EXPECT_EQ(many.formats[99].width, 100);
}

TEST(CaptureDevices, VideoNodesAreListedInNodeOrderWithTheirCardNamesAndSizes)
{
    ZvCaptureTree tree;
    tree.addVideo(10, QStringLiteral("Tenth"), {{640, 480, 333333}});
    tree.addVideo(0, QStringLiteral("Stage cam"), {{1280, 720, 333333}, {1920, 1080, 333333}});
    tree.addVideo(1, QStringLiteral("Stage cam"), {}, false); // its metadata node
    tree.addVideo(2, QString(200, QLatin1Char('n')), {});
    tree.refresh();
    const QList<st_VideoInputDevStru> devices = videoInputDevices();
    ASSERT_EQ(devices.size(), 3) << "the metadata node is no capture input";
    EXPECT_EQ(devices.at(0).friendlyName, QStringLiteral("Stage cam"));
    EXPECT_EQ(devices.at(0).displayName, tree.roots().dev + QStringLiteral("/video0"));
    EXPECT_EQ(filled(devices.at(0)), (QList<st_VideoFormatStru>{{1920, 1080, 333333}, {1280, 720, 333333}}));
    EXPECT_EQ(devices.at(1).friendlyName, QString(127, QLatin1Char('n'))) << "a long name is cut";
    EXPECT_EQ(devices.at(1).formatCount, 0) << "listed without sizes";
    EXPECT_EQ(devices.at(2).displayName, tree.roots().dev + QStringLiteral("/video10")) << "video10 after video2";
    for (int i = 0; i < devices.size(); ++i)
        EXPECT_EQ(devices.at(i).index, i) << "only listed nodes take an index";

    // Without the class folder nothing is listed
    QDir(tree.roots().sys).removeRecursively();
    tree.refresh();
    EXPECT_TRUE(videoInputDevices().isEmpty());
}

TEST(CaptureDevices, SoundCardsWithACapturePcmAreListedAndTheLastBlackmagicOneIsLeftToItsCard)
{
    ZvCaptureTree tree;
    tree.addCard(0, QStringLiteral("PCH"), QStringLiteral("HDA Intel PCH"));
    tree.addCard(1, QStringLiteral("HDMI"), QStringLiteral("HDA Intel HDMI"), false);
    tree.addCard(2, QStringLiteral("Intensity"), QStringLiteral("Blackmagic Intensity"));
    tree.addCard(3, QStringLiteral("blackmagic"), QStringLiteral("blackmagic lower case"));
    tree.addCard(4, QStringLiteral("Duo"), QStringLiteral("Blackmagic Duo"));
    tree.refresh();
    const QList<st_AudioInputDevStru> whole = [] {
        QList<st_AudioInputDevStru> devices;
        enumAlsaAudioInputs(devices);
        return devices;
    }();
    ASSERT_EQ(namesOf(whole), (QStringList{QStringLiteral("HDA Intel PCH"), QStringLiteral("Blackmagic Intensity"),
                                          QStringLiteral("blackmagic lower case"), QStringLiteral("Blackmagic Duo")}))
        << "the HDMI card only plays";
    EXPECT_EQ(whole.at(1).displayName, QStringLiteral("Intensity")) << "the card id";
    EXPECT_EQ(whole.at(3).index, 3);

    const QStringList offered{QStringLiteral("HDA Intel PCH"), QStringLiteral("Blackmagic Intensity"),
                              QStringLiteral("blackmagic lower case")};
    EXPECT_EQ(namesOf(audioInputDevices()), offered) << "the later Blackmagic card only; lower case stays";
    EXPECT_EQ(namesOf(audioInputDevices()), offered) << "the shared list stays whole";
    EXPECT_EQ(audioCaptureDeviceTexts().size(), 4);
    EXPECT_EQ(audioCaptureDeviceTexts().at(1), QStringLiteral("Normal***Intensity***Blackmagic Intensity"));

    QFile::remove(tree.roots().asound + QStringLiteral("/cards"));
    EXPECT_EQ(refreshCaptureDevices(), -1) << "no cards list";
    EXPECT_TRUE(audioInputDevices().isEmpty());
}

TEST(CaptureDevices, ThisMachinesOwnDevicesAndNodesThatAreNoCaptureDevices)
{
    // The real roots: whatever the kernel lists; every listed node is one that answered as a
    // capture device, and every sound card one with a capture PCM
    refreshCaptureDevices();
    for (const st_VideoInputDevStru &device : videoInputDevices()) {
        EXPECT_TRUE(QFile::exists(device.displayName)) << device.displayName.toStdString();
        EXPECT_LE(device.formatCount, MaxVideoFormats);
        for (int i = 0; i < device.formatCount; ++i) {
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(device.formats[j].width == device.formats[i].width && device.formats[j].height == device.formats[i].height);
        }
    }
    if (!QDir(QStringLiteral("/sys/class/video4linux")).exists())
        EXPECT_TRUE(videoInputDevices().isEmpty()) << "no V4L2 here";
    if (!QFile::exists(QStringLiteral("/proc/asound/cards")))
        EXPECT_TRUE(audioInputDevices().isEmpty()) << "no ALSA here";
    for (const st_AudioInputDevStru &device : audioInputDevices())
        EXPECT_FALSE(device.displayName.isEmpty());

    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("video0"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a device");
    file.close();
    st_VideoInputDevStru device;
    EXPECT_EQ(readVideoFormats(QStringLiteral("/dev/null"), device), -1) << "no V4L2 node";
    EXPECT_EQ(readVideoFormats(plain, device), -1);
    EXPECT_EQ(readVideoFormats(folder.filePath(QStringLiteral("missing")), device), 1) << "cannot be opened";
    EXPECT_EQ(device.formatCount, 0);
}

namespace {
const uint32_t Hi59 = deckLinkCode('H', 'i', '5', '9');
const uint32_t Hp59 = deckLinkCode('H', 'p', '5', '9');
const uint32_t Hp25 = deckLinkCode('H', 'p', '2', '5');
const uint32_t Hi50 = deckLinkCode('H', 'i', '5', '0');
const uint32_t Hp60 = deckLinkCode('H', 'p', '6', '0');
const uint32_t F4k23 = deckLinkCode('4', 'k', '2', '3');

QList<ZDeckLinkDisplayMode> studioModes()
{
    return {zvDeckLinkMode(Hi59, 1920, 1080, 1001, 30000, DeckLinkUpperFieldFirst),
            zvDeckLinkMode(Hp59, 1920, 1080, 1001, 60000), zvDeckLinkMode(Hp25, 1920, 1080, 1000, 25000),
            zvDeckLinkMode(Hi50, 1920, 1080, 1000, 25000, DeckLinkLowerFieldFirst),
            zvDeckLinkMode(Hp60, 1920, 1080, 1000, 60000), zvDeckLinkMode(F4k23, 3840, 2160, 1001, 24000)};
}
} // namespace

TEST(DeckLinkDevices, CardsWithAnInputModesAndConnectionsAreListedWithWhatTheyOffer)
{
    ZvDeckLinkScope driver;
    auto duo = driver.addCard("DeckLink Duo (1)", studioModes());
    duo->connections = 1 | 2 | 32;
    driver.addCard("Output only", studioModes())->input = false;
    driver.addCard("No connection answer", studioModes())->connections.reset();
    driver.addCard("No modes", {});
    EXPECT_EQ(countDeckLinkDevices(nullptr, 0), 3) << "the output-only card takes no slot";
    ZDeckLinkSlot one[1];
    EXPECT_EQ(countDeckLinkDevices(one, 1), 1);
    EXPECT_EQ(one[0].name, QByteArray("DeckLink Duo (1)"));

    QList<st_DeckLinkDevStru> devices;
    enumDeckLinkDevices(devices);
    ASSERT_EQ(devices.size(), 1);
    const st_DeckLinkDevStru &listed = devices.first();
    EXPECT_EQ(listed.name, QStringLiteral("DeckLink Duo (1)"));
    EXPECT_EQ(listed.inputs, (QSet<QString>{QStringLiteral("sdi"), QStringLiteral("hdmi"), QStringLiteral("s_video")}));
    EXPECT_EQ(listed.colorFormats, (QSet<QString>{QStringLiteral("uyvy422"), QStringLiteral("yuv422p10"), QStringLiteral("argb"),
                                                  QStringLiteral("bgra"), QStringLiteral("rgb10")}));
    EXPECT_EQ(listed.frameRates, (QSet<QString>{QStringLiteral("29i"), QStringLiteral("59"), QStringLiteral("25"),
                                                QStringLiteral("25i"), QStringLiteral("60"), QStringLiteral("23")}));
    EXPECT_EQ(listed.resolutions, (QSet<QString>{QStringLiteral("1920*1080"), QStringLiteral("3840*2160")}));
    ASSERT_EQ(listed.modes.size(), 6);
    EXPECT_EQ(listed.modes.at(0).frameRate, QStringLiteral("29i")) << "1001 / 30000 interlaced";
    EXPECT_EQ(formatCodeText(listed.modes.at(0).modeCode), QStringLiteral("Hi59"));
    EXPECT_EQ(listed.modes.at(5).resolution, QStringLiteral("3840*2160"));
    EXPECT_EQ(formatCodeText(listed.modes.at(5).modeCode), QStringLiteral("4k23"));
    EXPECT_EQ(formatCodeText(0), QString());
    EXPECT_EQ(formatCodeText(int('H' | ('p' << 8))), QStringLiteral("Hp")) << "up to the first zero byte";

    // A name that cannot be read ends the listing
    driver.addCard("Unreadable", studioModes())->nameReadable = false;
    devices.clear();
    enumDeckLinkDevices(devices);
    EXPECT_TRUE(devices.isEmpty());
    EXPECT_EQ(countDeckLinkDevices(nullptr, 0), -1);
}

TEST(DeckLinkDevices, WithoutADriverNothingIsListedOrDetected)
{
    setDeckLinkDriver(nullptr);
    QList<st_DeckLinkDevStru> devices;
    enumDeckLinkDevices(devices);
    EXPECT_TRUE(devices.isEmpty());
    EXPECT_EQ(countDeckLinkDevices(nullptr, 0), -1);
    QString colour = QStringLiteral("argb");
    int code = 7;
    detectDeckLinkInputFormat(QStringLiteral("DeckLink Duo (1)"), colour, code);
    EXPECT_EQ(colour, QStringLiteral("argb"));
    EXPECT_EQ(code, 7);
}

TEST(DeckLinkDevices, DetectionTakesTheSignalTheDriverAnnouncesFromItsThread)
{
    struct Case
    {
        const char *what;
        uint32_t events;
        uint32_t flags;
        uint32_t signal;
        QString colour;
        QString code;
    };
    const Case cases[] = {
        {"1080i50 YCbCr", DeckLinkDisplayModeChanged | DeckLinkColorspaceChanged, DeckLinkSignalYCbCr422, Hi50,
         QStringLiteral("uyvy422"), QStringLiteral("Hi50")},
        {"1080i50 RGB", DeckLinkDisplayModeChanged | DeckLinkColorspaceChanged, DeckLinkSignalRGB444, Hi50,
         QStringLiteral("bgra"), QStringLiteral("Hi50")},
        {"colour only: the default mode", DeckLinkColorspaceChanged, DeckLinkSignalRGB444, Hi50, QStringLiteral("bgra"),
         QStringLiteral("Hp60")},
    };
    for (const Case &c : cases) {
        ZvDeckLinkScope driver;
        auto card = driver.addCard("Studio", studioModes());
        card->signalEvents = c.events;
        card->signalFlags = c.flags;
        card->signalMode = zvDeckLinkMode(c.signal, 1920, 1080, 1000, 25000, DeckLinkLowerFieldFirst);
        QString colour;
        int code = 0;
        detectDeckLinkInputFormat(QStringLiteral("Studio"), colour, code);
        EXPECT_EQ(colour, c.colour) << c.what;
        EXPECT_EQ(formatCodeText(code), c.code) << c.what;
        EXPECT_EQ(card->enabledMode, Hp60) << c.what << ": started on the default mode";
    }
}

TEST(DeckLinkDevices, DetectionWithoutASignalFallsBackAndABusyCardFails)
{
    ZvDeckLinkScope driver;
    auto quiet = driver.addCard("Quiet", studioModes());
    st_DeckLinkModeInfoStru mode;
    int pixel = 0;
    // No notice within the wait and no status answer: 1080p60 when the card has it
    ASSERT_EQ(detectDeckLinkFormat(quiet.get(), mode, pixel), 0);
    EXPECT_EQ(formatCodeText(mode.modeCode), QStringLiteral("Hp60"));
    EXPECT_EQ(uint32_t(pixel), DeckLinkPixelYuv8);
    EXPECT_EQ(mode.timeScale, 60000);
    // The status names the mode present
    quiet->detectedStatus = int64_t(Hp25);
    ASSERT_EQ(detectDeckLinkFormat(quiet.get(), mode, pixel), 0);
    EXPECT_EQ(formatCodeText(mode.modeCode), QStringLiteral("Hp25"));

    auto busy = driver.addCard("Busy", studioModes());
    busy->busy = 1;
    auto blind = driver.addCard("Blind", studioModes());
    blind->detects = false;
    auto without = driver.addCard("Without 1080p60", {zvDeckLinkMode(Hp25, 1920, 1080, 1000, 25000)});
    auto broken = driver.addCard("Broken", studioModes());
    broken->startFails = true;
    for (const char *name : {"Busy", "Blind", "Without 1080p60", "Broken"}) {
        QString colour = QStringLiteral("argb");
        int code = 5;
        detectDeckLinkInputFormat(QLatin1String(name), colour, code);
        EXPECT_EQ(colour, QStringLiteral("bgra")) << name;
        EXPECT_EQ(code, 5) << name << ": the caller's code stays";
    }
    EXPECT_EQ(busy->starts, 0) << "a card in use is not started";

    // Two cards of one name: both are asked, the second decides
    auto first = driver.addCard("Twin", studioModes());
    auto second = driver.addCard("Twin", studioModes());
    first->detectedStatus = int64_t(Hp25);
    second->detectedStatus = int64_t(Hp59);
    QString colour;
    int code = 0;
    detectDeckLinkInputFormat(QStringLiteral("Twin"), colour, code);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(formatCodeText(code), QStringLiteral("Hp59"));
}
