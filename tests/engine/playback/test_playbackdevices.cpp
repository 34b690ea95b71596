// Capture and network device inputs: the URL grammars, the device list (a sysfs tree in a
// temporary folder), the V4L2/ALSA capture input with FFmpeg test sources standing in for the
// devices, the capture source, and NDI and DeckLink URLs failing cleanly without their devices.

#include "engine/playback/ccapturedeviceinput.h"
#include "engine/playback/ccapturedevicelist.h"
#include "engine/playback/ccaptureurl.h"
#include "engine/playback/cinputformatregistry.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/creader.h"
#include "engine/playback/cvideocapturedecoder.h"
#include "engine/playback/ffplayer.h"
#include "playbackmedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <chrono>
#include <thread>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

namespace {
void devicesWrite(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Pops until a frame arrives (bounded); true when one did.
bool devicesFrameArrives(CQueue *queue, int *markersBefore = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        CMediaSample *sample = nullptr;
        if (!queue->tryPop(&sample)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const bool frame = sample->frame() != nullptr;
        if (!frame && markersBefore)
            ++*markersBefore;
        delete sample;
        if (frame)
            return true;
    }
    return false;
}
} // namespace

class PlaybackDeviceList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString sys = dir.path() + QStringLiteral("/sys");
        devicesWrite(sys + QStringLiteral("/video0/name"), "USB Camera: HD\n");
        devicesWrite(sys + QStringLiteral("/video0/index"), "0\n");
        // A camera's metadata node is no capture device
        devicesWrite(sys + QStringLiteral("/video1/name"), "USB Camera: HD\n");
        devicesWrite(sys + QStringLiteral("/video1/index"), "1\n");
        devicesWrite(sys + QStringLiteral("/video2/name"), "USB Camera: HD\n");
        devicesWrite(sys + QStringLiteral("/video10/name"), "Capture Card\n");
        devicesWrite(dir.path() + QStringLiteral("/cards"),
                     " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                     "                      HDA Intel PCH at 0xf7f10000 irq 32\n"
                     " 1 [Device         ]: USB-Audio - USB Audio Device\n"
                     "                      USB Audio at usb-0000:00:14.0-1, full speed\n");
        CCaptureDeviceList::setRoots(sys.toStdString(), (dir.path() + QStringLiteral("/dev")).toStdString(),
                                     (dir.path() + QStringLiteral("/cards")).toStdString());
    }
    void TearDown() override
    {
        CCaptureDeviceList::setRoots("", "", "");
        CVideoCaptureDecoder::setStandInFormat(nullptr);
    }

    QTemporaryDir dir;
};

TEST(PlaybackCaptureUrl, DeckLinkUrls)
{
    CCaptureUrl::DeckLinkUrl url;
    ASSERT_EQ(CCaptureUrl::parseDeckLinkUrl(
                  "DECKLINK:DeckLink Duo (1),format_code=Hp50&video_input=sdi&raw_format=uyvy422&audio_input=1", &url),
              0);
    EXPECT_EQ(url.deviceName, "DeckLink Duo (1)");
    EXPECT_EQ(url.formatCode, "Hp50");
    EXPECT_EQ(url.videoInput, "sdi");
    EXPECT_EQ(url.rawFormat, "uyvy422");
    EXPECT_EQ(url.audioInput, "1");

    ASSERT_EQ(CCaptureUrl::parseDeckLinkUrl("DECKLINK:DeckLink Mini Recorder 4K", &url), 0);
    EXPECT_EQ(url.deviceName, "DeckLink Mini Recorder 4K");
    EXPECT_TRUE(url.formatCode.empty());
    EXPECT_TRUE(url.videoInput.empty());
    EXPECT_EQ(CCaptureUrl::parseDeckLinkUrl("DEVICE:video=x", &url), -1);
}

TEST(PlaybackCaptureUrl, DeviceUrls)
{
    struct Case
    {
        const char *url;
        const char *device;
        const char *size;
        const char *pixel;
        const char *rate;
    };
    for (const Case &c : {
             Case{"DEVICE:video=Cam A:audio=Mic:1,video_size=1280x720&pixel_format=&framerate=30",
                  "video=Cam A:audio=Mic_1", "1280x720", "", "30"},
             Case{"DEVICE:video=Cam:B:audio=X,pixel_format=yuyv422", "video=Cam_B:audio=X", "", "yuyv422", ""},
             Case{"DEVICE:video=Only Cam,framerate=25", "video=Only Cam", "", "", "25"},
             Case{"DEVICE:audio=Mic,video_size=640x480", "audio=Mic", "640x480", "", ""},
             // Without a comma the text passes unchanged, colons included
             Case{"DEVICE:video=Cam A:audio=Mic:1", "video=Cam A:audio=Mic:1", "", "", ""},
         }) {
        CCaptureUrl::DeviceUrl url;
        ASSERT_EQ(CCaptureUrl::parseDeviceUrl(c.url, &url), 0) << c.url;
        EXPECT_EQ(url.deviceString, c.device) << c.url;
        EXPECT_EQ(url.videoSize, c.size) << c.url;
        EXPECT_EQ(url.pixelFormat, c.pixel) << c.url;
        EXPECT_EQ(url.frameRate, c.rate) << c.url;
    }
    EXPECT_EQ(CCaptureUrl::parseDeviceUrl("NDI:x", nullptr), -1);
}

// The grammars as regular expressions, the form they are specified in: the reference for short texts.
namespace {
std::string playbackUrlRegex(const std::string &text, const char *pattern, int group = 1)
{
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern, std::regex::ECMAScript)) ? match[group].str() : "-";
}
} // namespace

TEST(PlaybackCaptureUrl, ParsersMatchTheirRegularExpressionsAndStayLinearOnLongTexts)
{
    for (const std::string url : {
             "DECKLINK:a,b,c\nDECKLINK:d", "x DECKLINK:a\nDECKLINK:b,c,\r,", "DECKLINK:\n,", "DECKLINK:DECKLINK:,",
             "DECKLINK:a,format_code=Ab1,*x&video_input=\nraw_format=z", "DEVICE:video=a:audio=b:audio=c,d\n",
             "DEVICE:x\nDEVICE:video=v,video_size=1*2,x", "DEVICE:video=,pixel_format=,framerate=9z!",
             "DEVICE:audio=only,\rDEVICE:video=q,", "DEVICE:video=a:audio=,", "no prefix, at all"}) {
        SCOPED_TRACE(url);
        CCaptureUrl::DeckLinkUrl deckLink;
        if (CCaptureUrl::parseDeckLinkUrl(url, &deckLink) == 0) {
            const std::string withComma = playbackUrlRegex(url, "DECKLINK:(.*),");
            EXPECT_EQ(deckLink.deviceName, withComma != "-" ? withComma : playbackUrlRegex(url, "DECKLINK:(.*)"));
            if (withComma != "-")
                EXPECT_EQ(deckLink.formatCode, playbackUrlRegex(url, "format_code=([0-9,a-z,A-Z]*)") == "-"
                                                   ? ""
                                                   : playbackUrlRegex(url, "format_code=([0-9,a-z,A-Z]*)"));
        } else {
            EXPECT_EQ(playbackUrlRegex(url, "DECKLINK:(.*)"), "-");
        }
        CCaptureUrl::DeviceUrl device;
        if (CCaptureUrl::parseDeviceUrl(url, &device) == 0) {
            const std::string part = playbackUrlRegex(url, "DEVICE:(.*),");
            if (part == "-") {
                EXPECT_EQ(device.deviceString, playbackUrlRegex(url, "DEVICE:(.*)"));
            } else {
                const std::string size = playbackUrlRegex(url, "video_size=([0-9,a-z,A-Z,\\*]*)");
                EXPECT_EQ(device.videoSize, size == "-" ? "" : size);
                const std::string names = playbackUrlRegex(part, "video=(.*)");
                if (names == "-") {
                    EXPECT_EQ(device.deviceString, part);
                } else {
                    const bool split = playbackUrlRegex(names, "(.*):audio=(.*)") != "-";
                    std::string video = split ? playbackUrlRegex(names, "(.*):audio=(.*)", 1) : names;
                    std::string audio = split ? playbackUrlRegex(names, "(.*):audio=(.*)", 2) : "";
                    std::replace(video.begin(), video.end(), ':', '_');
                    std::replace(audio.begin(), audio.end(), ':', '_');
                    EXPECT_EQ(device.deviceString, "video=" + video + (audio.empty() ? "" : ":audio=" + audio));
                }
            }
        } else {
            EXPECT_EQ(playbackUrlRegex(url, "DEVICE:(.*)"), "-");
        }
    }

    // Texts far longer than any name: read in one pass (a backtracking matcher overflowed its stack)
    const std::string names(200000, 'n');
    CCaptureUrl::DeviceUrl device;
    ASSERT_EQ(CCaptureUrl::parseDeviceUrl("DEVICE:video=" + names + ":audio=m," + std::string(200000, ',') +
                                              "video_size=640x480",
                                          &device),
              0);
    EXPECT_EQ(device.deviceString, "video=" + names + ":audio=m" + std::string(200000, ','));
    EXPECT_EQ(device.videoSize, "640x480");
    CCaptureUrl::DeckLinkUrl deckLink;
    ASSERT_EQ(CCaptureUrl::parseDeckLinkUrl("DECKLINK:" + names + "," + std::string(100000, ':'), &deckLink), 0);
    EXPECT_EQ(deckLink.deviceName, names);
}

TEST(PlaybackCaptureUrl, NdiUrls)
{
    CCaptureUrl::NdiUrl url;
    ASSERT_TRUE(CCaptureUrl::parseNdiUrl(u"NDI:  STUDIO (Cam 1) ,  192.168.1.20:5961 ", &url));
    EXPECT_TRUE(url.hasAddress);
    EXPECT_EQ(url.name, "STUDIO (Cam 1)");
    EXPECT_EQ(url.address, "192.168.1.20:5961");
    EXPECT_EQ(url.target, "  STUDIO (Cam 1) ,  192.168.1.20:5961 ");

    ASSERT_TRUE(CCaptureUrl::parseNdiUrl(u"NDI:STUDIO (Cam 1)", &url));
    EXPECT_FALSE(url.hasAddress);
    EXPECT_TRUE(url.name.empty());
    EXPECT_EQ(url.target, "STUDIO (Cam 1)");
    // A name that cannot become UTF-8 fails
    const char16_t broken[] = {u'N', u'D', u'I', u':', 0xD800, u',', u'a', 0};
    EXPECT_FALSE(CCaptureUrl::parseNdiUrl(broken, &url));
    EXPECT_FALSE(CCaptureUrl::parseNdiUrl(u"DEVICE:x", &url));
}

TEST(PlaybackCaptureUrl, ReaderOptionsForNdiAndFailuresWithoutTheDevices)
{
    CReader reader;
    // No NDI source exists here: the open fails cleanly after the options were made. Where an
    // earlier test of the process registered the NDI input device, the open goes on to the
    // options every input gets before it fails
    const auto ndiOptions = [&reader] {
        std::string options = reader.openOptions();
        const std::string general = "&scan_all_pmts=1";
        if (options.size() > general.size() && options.compare(options.size() - general.size(), general.size(), general) == 0)
            options.resize(options.size() - general.size());
        return options;
    };
    EXPECT_FALSE(reader.Open(u"NDI: STUDIO (Cam 1) , 10.0.0.2 "));
    EXPECT_EQ(ndiOptions(), "ndi_name=STUDIO (Cam 1)&ndi_ip_address=10.0.0.2&wait_sources=3");
    EXPECT_FALSE(reader.Open(u"NDI:STUDIO (Cam 1)"));
    EXPECT_EQ(ndiOptions(), "wait_sources=3");
    EXPECT_FALSE(reader.Open(u"DECKLINK:DeckLink Duo (1),format_code=Hp50&video_input=sdi"));
    EXPECT_EQ(reader.openOptions(), "format_code=Hp50&video_input=sdi");
    // A picture sequence of a missing folder fails cleanly
    EXPECT_FALSE(reader.Open(u"IMG_SEQ:/nonexistent/pictures"));
}

TEST(PlaybackCaptureUrl, RegisteredInputFormatIsHandedToFfmpegDirectly)
{
    // The NDI device name resolves through the registry; a stand-in format proves the hand-over
    avdevice_register_all();
    CInputFormatRegistry::add("libndi_newtek", av_find_input_format("lavfi"));
    FFPlayer source;
    EXPECT_TRUE(source.Open(u"NDI:testsrc=size=64x48:rate=10"));
    EXPECT_EQ(source.reader()->openOptions(), "wait_sources=3&scan_all_pmts=1");
    EXPECT_NE(source.GetVideoQueue(), nullptr);
    EXPECT_EQ(source.GetSourceKind(), 3);
    source.Close();
    CInputFormatRegistry::remove("libndi_newtek");
    EXPECT_EQ(CInputFormatRegistry::find("libndi_newtek"), nullptr);
    EXPECT_FALSE(source.Open(u"NDI:testsrc=size=64x48:rate=10"));
    source.Close();
}

TEST_F(PlaybackDeviceList, CaptureNodesInOrderToldApartByDisplayName)
{
    const std::vector<CCaptureDeviceList::Device> devices = CCaptureDeviceList::enumVideoCaptureDevices();
    ASSERT_EQ(devices.size(), 3u);
    const QString dev = dir.path() + QStringLiteral("/dev");
    EXPECT_EQ(devices[0].index, 0);
    EXPECT_EQ(devices[0].friendlyName, "USB Camera: HD");
    EXPECT_EQ(devices[0].displayName, (dev + QStringLiteral("/video0")).toStdString());
    EXPECT_EQ(devices[1].friendlyName, "USB Camera: HD");
    EXPECT_EQ(devices[1].displayName, (dev + QStringLiteral("/video2")).toStdString());
    EXPECT_EQ(devices[2].index, 2);
    EXPECT_EQ(devices[2].displayName, (dev + QStringLiteral("/video10")).toStdString());

    // Names as a capture URL carries them (':' written as '_')
    EXPECT_EQ(CCaptureDeviceList::resolveVideoDevice("USB Camera_ HD"), devices[0].displayName);
    EXPECT_EQ(CCaptureDeviceList::resolveVideoDevice("Capture Card"), devices[2].displayName);
    EXPECT_EQ(CCaptureDeviceList::resolveVideoDevice(devices[1].displayName), devices[1].displayName);
    EXPECT_EQ(CCaptureDeviceList::resolveVideoDevice("/dev/video7"), "/dev/video7");
    EXPECT_EQ(CCaptureDeviceList::resolveVideoDevice("No Such Camera"), "");

    EXPECT_EQ(CCaptureDeviceList::resolveAudioDevice("USB Audio Device"), "plughw:CARD=Device");
    EXPECT_EQ(CCaptureDeviceList::resolveAudioDevice("PCH"), "plughw:CARD=PCH");
    EXPECT_EQ(CCaptureDeviceList::resolveAudioDevice("default"), "default");
    EXPECT_EQ(CCaptureDeviceList::resolveAudioDevice("hw_1,0"), "hw:1,0");
}

TEST_F(PlaybackDeviceList, DeviceUrlWithoutTheDeviceFailsCleanly)
{
    FFPlayer source;
    // The camera is listed but its node cannot be opened here
    EXPECT_FALSE(source.Open(u"DEVICE:video=Capture Card:audio=USB Audio Device,video_size=1280x720"));
    EXPECT_FALSE(source.IsOpened());
    EXPECT_EQ(source.GetVideoQueue(), nullptr);
    source.Close();
    EXPECT_FALSE(source.Open(u"DEVICE:video=No Such Camera"));
    source.Close();
}

TEST_F(PlaybackDeviceList, CaptureSourceByIndexFailsWithoutDevicesAndPlaysAStandIn)
{
    CVideoCaptureDecoder capture;
    EXPECT_FALSE(capture.Open(5));
    // The node exists only in the list
    EXPECT_FALSE(capture.Open(0));
    capture.Close();
    EXPECT_EQ(capture.GetPlayStatus(), 15);

    // A clip at the node's place stands in for the camera
    const QString node = dir.path() + QStringLiteral("/dev/video0");
    QDir().mkpath(dir.path() + QStringLiteral("/dev"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(playbackmedia::h264Aac()), node));
    CVideoCaptureDecoder::setStandInFormat("");
    ASSERT_TRUE(capture.Open(0));
    EXPECT_EQ(capture.GetPlayStatus(), 2);
    EXPECT_EQ(capture.deviceName(), node.toStdString());
    EXPECT_EQ(capture.GetSourceKind(), 1);
    EXPECT_EQ(capture.GetDuration(), 0);
    EXPECT_EQ(capture.GetAudioQueue(), nullptr);
    int32_t format = 0, width = 0, height = 0;
    float aspect = 0;
    ASSERT_TRUE(capture.GetVideoFormat(&format, &width, &height, &aspect));
    EXPECT_EQ(format, -1);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    CQueue *queue = capture.GetVideoQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->name(), "VideoCaptureDecoder");
    EXPECT_EQ(queue->capacity(), 3u);
    capture.Play();
    EXPECT_EQ(capture.GetPlayStatus(), 9);
    ASSERT_TRUE(devicesFrameArrives(queue));
    // A seek empties the queue and sends one flush marker; pictures keep coming
    capture.Seek(5000);
    int markers = 0;
    ASSERT_TRUE(devicesFrameArrives(queue, &markers));
    EXPECT_EQ(markers, 1);
    capture.Close();
    EXPECT_EQ(capture.GetPlayStatus(), 15);
    EXPECT_FALSE(capture.IsOpened());
}

TEST(PlaybackCaptureInput, DeviceStringsSplitIntoVideoAndSound)
{
    std::string video, audio;
    CCaptureDeviceInput::splitDeviceString("video=Cam A:audio=Mic_1", &video, &audio);
    EXPECT_EQ(video, "Cam A");
    EXPECT_EQ(audio, "Mic_1");
    CCaptureDeviceInput::splitDeviceString("audio=Mic", &video, &audio);
    EXPECT_EQ(video, "");
    EXPECT_EQ(audio, "Mic");
    CCaptureDeviceInput::splitDeviceString("/dev/video0", &video, &audio);
    EXPECT_EQ(video, "/dev/video0");
    EXPECT_EQ(audio, "");
}

TEST(PlaybackCaptureInput, PictureAndSoundDevicesBecomeOneLiveSource)
{
    // FFmpeg's test sources stand in for the camera and the sound card
    CCaptureDeviceInput::setStandInFormats("lavfi", "lavfi");
    FFPlayer source;
    ASSERT_TRUE(source.Open(u"DEVICE:video=testsrc:audio=sine,framerate=25"));
    EXPECT_EQ(source.GetSourceKind(), 1);
    EXPECT_EQ(source.reader()->openOptions(), "framerate=25&rw_timeout=10000000&scan_all_pmts=1");
    ASSERT_NE(source.GetVideoQueue(), nullptr);
    ASSERT_NE(source.GetAudioQueue(), nullptr);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(source.GetVideoFormat(nullptr, &width, &height, nullptr));
    EXPECT_EQ(width, 320);
    source.Play();
    std::thread sound([&] { EXPECT_TRUE(devicesFrameArrives(source.GetAudioQueue())); });
    EXPECT_TRUE(devicesFrameArrives(source.GetVideoQueue()));
    EXPECT_TRUE(devicesFrameArrives(source.GetVideoQueue()));
    sound.join();
    source.Close();
    CCaptureDeviceInput::setStandInFormats(nullptr, nullptr);
}
