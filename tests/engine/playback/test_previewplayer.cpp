// The stand-alone preview player through CreatePlayer: states, sound-only playback on SDL's dummy
// and disk drivers, volume, pause, seek, loop, the sound device fall-backs, and pictures drawn
// into a real window on the shared X server, turned by the display matrix and in the stream's
// own colours.

#include "engine/playback/cffplay.h"
#include "playbackmedia.h"
#include "engine/core/reelbox.h"
#include "engine/playback/videostate.h"
#include "zvtestenv.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <SDL2/SDL_audio.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

// A window id that no X server knows: the player has no picture but still plays sound.
constexpr HWND previewNoWindow = 1;

bool previewEventually(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

struct PreviewAttempt
{
    int channels;
    int rate;
};
std::vector<PreviewAttempt> previewAttempts;
int previewAcceptChannels = 0;

uint32_t previewOpener(const SDL_AudioSpec *wanted, SDL_AudioSpec *obtained)
{
    previewAttempts.push_back({wanted->channels, wanted->freq});
    if (wanted->channels != previewAcceptChannels)
        return 0;
    *obtained = *wanted;
    obtained->size = wanted->samples * wanted->channels * 2;
    return 7;
}

std::vector<int16_t> previewReadSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<int16_t> samples(static_cast<size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

int previewPeak(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace

class PreviewPlayer : public ::testing::Test
{
protected:
    void SetUp() override { player = CreatePlayer(); }
    void TearDown() override
    {
        if (player) {
            player->Close();
            EXPECT_EQ(player->Release(), 0u);
        }
        VideoState::setAudioOpener(nullptr);
    }
    VideoState *core() { return static_cast<CFFPlay *>(player)->core(); }

    IBasePlayer *player = nullptr;
};

TEST_F(PreviewPlayer, FreshPlayerAndFailedOpens)
{
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetState(), 0);
    EXPECT_EQ(player->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    void *out = player;
    EXPECT_EQ(player->QueryInterface(IID_IUnknown, &out), E_NOINTERFACE) << "the player is no IUnknown";
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(player->QueryInterface(IID_IBasePlayer, &out), S_OK);
    EXPECT_EQ(out, player);
    EXPECT_EQ(player->Release(), 1u);
    EXPECT_EQ(player->AddRef(), 2u);
    EXPECT_EQ(player->Release(), 1u);
    // Nothing is opened: the getters give 0 and the setters do nothing
    player->Seek(1000);
    player->SetVolume(50);
    EXPECT_EQ(core()->volume, 128);
    EXPECT_EQ(player->GetDuration(), 0);
    EXPECT_EQ(player->GetCurrentPosition(), 0);

    EXPECT_FALSE(player->Open(playbackmedia::mp3().c_str(), 0, 0));
    EXPECT_EQ(player->GetState(), 0);
    // A file the core cannot open: the player closes itself and is fresh again
    EXPECT_FALSE(player->Open("/nonexistent/clip.mp4", previewNoWindow, 0));
    EXPECT_EQ(player->GetState(), 0);
    const std::string tooLong(1100, 'a');
    EXPECT_FALSE(player->Open(tooLong.c_str(), previewNoWindow, 0));
}

TEST_F(PreviewPlayer, SoundOnlyPlaysPausesSeeksAndTakesTheVolume)
{
    player->EnableStream(false, true, false);
    ASSERT_TRUE(player->Open(playbackmedia::h264Aac().c_str(), previewNoWindow, 0));
    EXPECT_EQ(player->GetState(), 2);
    EXPECT_NEAR(player->GetDuration(), 2000, 30);
    EXPECT_TRUE(core()->paused);
    EXPECT_EQ(core()->videoStream, nullptr);

    player->Play();
    ASSERT_TRUE(previewEventually([&] { return player->GetCurrentPosition() > 200; }));
    player->Pause();
    const long long paused = player->GetCurrentPosition();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(std::llabs(player->GetCurrentPosition() - paused), 5);

    player->SetVolume(50);
    EXPECT_EQ(core()->volume, 64);
    player->SetVolume(150);
    EXPECT_EQ(core()->volume, 192);
    player->SetMute(1);
    EXPECT_EQ(core()->volume, 192);

    player->Seek(1500);
    player->Play();
    ASSERT_TRUE(previewEventually([&] { return player->GetCurrentPosition() >= 1500; }));
    // No picture and no renderer for a sound-only player
    EXPECT_EQ(core()->renderer, nullptr);
    EXPECT_EQ(core()->picturesShown, 0);

    player->Close();
    EXPECT_EQ(player->GetState(), 0);
    EXPECT_EQ(player->GetDuration(), 0);
    // The fresh core has every kind of stream enabled again
    EXPECT_FALSE(core()->displayDisabled);
    EXPECT_FALSE(core()->audioDisabled);
}

TEST_F(PreviewPlayer, CoverArtPlaysAsSoundAndUnknownDurationIsNegative)
{
    ASSERT_TRUE(player->Open(playbackmedia::mp3Cover().c_str(), previewNoWindow, 0));
    EXPECT_EQ(core()->videoStream, nullptr);
    EXPECT_NE(core()->audioStream, nullptr);
    player->Close();
    ASSERT_TRUE(player->Open(playbackmedia::noDurationAudio().c_str(), previewNoWindow, 0));
    EXPECT_LT(player->GetDuration(), 0);
}

TEST_F(PreviewPlayer, LoopingRepeatsAndPlayingOnceStaysOpenedAtTheEnd)
{
    ASSERT_TRUE(player->Open(playbackmedia::mp3Cover().c_str(), previewNoWindow, 1));
    EXPECT_EQ(core()->loop, -1);
    player->Play();
    ASSERT_TRUE(previewEventually([&] { return player->GetCurrentPosition() > 600; }));
    // The position comes round to the start again
    ASSERT_TRUE(previewEventually([&] { return player->GetCurrentPosition() < 400; }));
    player->Close();

    ASSERT_TRUE(player->Open(playbackmedia::mp3Cover().c_str(), previewNoWindow, 0));
    EXPECT_EQ(core()->loop, 1);
    player->Play();
    ASSERT_TRUE(previewEventually([&] { return core()->audioDecoder.finished != 0; }));
    EXPECT_EQ(player->GetState(), 2);
}

TEST_F(PreviewPlayer, SecondSeekBeforeTheFirstIsCarriedOutIsIgnored)
{
    player->EnableStream(false, true, false);
    ASSERT_TRUE(player->Open(playbackmedia::h264Aac().c_str(), previewNoWindow, 0));
    // A request planted as pending: the seek leaves it be. (The read thread may carry out the
    // planted request before the seek looks at it; it is planted again then. A seek that never
    // looks would overwrite it every time.)
    bool ignored = false;
    for (int attempt = 0; attempt < 20 && !ignored; ++attempt) {
        core()->seekRequest = true;
        core()->seekPos = 42;
        player->Seek(1000);
        ignored = core()->seekPos == 42;
    }
    EXPECT_TRUE(ignored) << "the second seek replaced the pending one";
    core()->seekRequest = false;
    player->Seek(1000);
    EXPECT_TRUE(core()->seekPos == 1000000 || !core()->seekRequest);
}

TEST(PreviewSound, ChannelFallbackThenRateFallback)
{
    VideoState state;
    VideoState::setAudioOpener(&previewOpener);
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, 6);
    PlayerAudioFormat format;

    previewAttempts.clear();
    previewAcceptChannels = 1;
    EXPECT_GT(state.openAudioDevice(&layout, 48000, &format), 0);
    ASSERT_EQ(previewAttempts.size(), 4u);
    const int channels[] = {6, 4, 2, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(previewAttempts[i].channels, channels[i]);
        EXPECT_EQ(previewAttempts[i].rate, 48000);
    }
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.rate, 48000);
    EXPECT_EQ(format.frameSize, 2);
    EXPECT_EQ(format.bytesPerSecond, 96000);

    // Refused everywhere: 48000 Hz at every count, then 44100 Hz, then no more combinations
    previewAttempts.clear();
    previewAcceptChannels = 99;
    EXPECT_EQ(state.openAudioDevice(&layout, 48000, &format), -1);
    ASSERT_EQ(previewAttempts.size(), 8u);
    EXPECT_EQ(previewAttempts[4].channels, 6);
    EXPECT_EQ(previewAttempts[4].rate, 44100);
    EXPECT_EQ(previewAttempts[7].channels, 1);

    // 44100 Hz has no lower rate to fall back to
    previewAttempts.clear();
    av_channel_layout_uninit(&layout);
    av_channel_layout_default(&layout, 2);
    EXPECT_EQ(state.openAudioDevice(&layout, 44100, &format), -1);
    ASSERT_EQ(previewAttempts.size(), 2u);
    EXPECT_EQ(previewAttempts[1].channels, 1);

    // The buffer holds 2048 samples at 44.1 and 48 kHz
    previewAttempts.clear();
    previewAcceptChannels = 2;
    EXPECT_EQ(state.openAudioDevice(&layout, 44100, &format), 2048 * 2 * 2);
    EXPECT_EQ(state.openAudioDevice(&layout, 0, &format), -1);
    av_channel_layout_uninit(&layout);
    av_channel_layout_uninit(&format.layout);
    VideoState::setAudioOpener(nullptr);
}

TEST(PreviewSound, MixingScalesByVolumeAndCopiesAtFullScale)
{
    const int16_t source[4] = {1000, -1000, 20000, -30000};
    int16_t out[4];
    VideoState::mixSound(reinterpret_cast<uint8_t *>(out), reinterpret_cast<const uint8_t *>(source), 8, 128);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), std::vector<int16_t>(source, source + 4));
    VideoState::mixSound(reinterpret_cast<uint8_t *>(out), reinterpret_cast<const uint8_t *>(source), 8, 64);
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[1], -500);
    VideoState::mixSound(reinterpret_cast<uint8_t *>(out), reinterpret_cast<const uint8_t *>(source), 8, 192);
    EXPECT_EQ(out[0], 1500);
    // Amplified samples clip at full scale
    EXPECT_EQ(out[2], 30000);
    EXPECT_EQ(out[3], -32768);
    VideoState::mixSound(reinterpret_cast<uint8_t *>(out), nullptr, 8, 128);
    EXPECT_EQ(out[2], 0);
}

TEST(PreviewSound, DiskDeviceGetsSilenceWhilePausedAndLouderSoundAbove100)
{
    QTemporaryDir dir;
    const QString quiet = dir.path() + QStringLiteral("/normal.raw");
    const QString loud = dir.path() + QStringLiteral("/loud.raw");
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    const std::string savedDriver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    int peaks[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        const QString file = pass == 0 ? quiet : loud;
        setenv("SDL_DISKAUDIOFILE", file.toLocal8Bit().constData(), 1);
        IBasePlayer *player = CreatePlayer();
        ASSERT_TRUE(player->Open(playbackmedia::mp3().c_str(), previewNoWindow, 0));
        if (pass == 0) {
            // Paused after the open: the device plays silence
            ASSERT_TRUE(previewEventually([&] { return QFile(file).size() > 8192; }));
            EXPECT_EQ(previewPeak(previewReadSamples(file)), 0);
        } else {
            player->SetVolume(150);
        }
        player->Play();
        ASSERT_TRUE(previewEventually([&] { return player->GetCurrentPosition() > 600; }));
        player->Close();
        player->Release();
        peaks[pass] = previewPeak(previewReadSamples(file));
    }
    setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    EXPECT_GT(peaks[0], 1000);
    EXPECT_NEAR(static_cast<double>(peaks[1]) / peaks[0], 1.5, 0.05);
}

TEST_F(PreviewPlayer, PicturesReachTheHostWindow)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the shared X server";
    QWidget window;
    window.setAttribute(Qt::WA_NativeWindow);
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(previewEventually([&] { return window.isVisible(); }));
    QApplication::processEvents();
    ASSERT_TRUE(player->Open(playbackmedia::h264Aac().c_str(), static_cast<HWND>(window.winId()), 0));
    EXPECT_EQ(core()->width, 320);
    EXPECT_EQ(core()->height, 240);
    player->Play();
    // Late pictures may be dropped on a busy machine; some are always drawn
    ASSERT_TRUE(previewEventually([&] { return core()->picturesShown >= 3; })) << core()->picturesShown;
    EXPECT_NE(core()->renderer, nullptr);
    // testsrc2 is colourful in the middle; the bars of black fill is where no picture is drawn
    // The X server shows a presented picture a moment later: look again until it is there
    int coloured = 0;
    previewEventually([&] {
        const QImage image = window.screen()->grabWindow(window.winId()).toImage();
        coloured = 0;
        for (int y = 0; y < image.height(); y += 8)
            for (int x = 0; x < image.width(); x += 8)
                coloured += qGray(image.pixel(x, y)) > 40 ? 1 : 0;
        return coloured > 100;
    });
    EXPECT_GT(coloured, 100);

    // A seek while paused shows the picture at the new place and stays paused
    // (the seek steps one picture: the clock shows the new place a moment before the step pauses
    // again, so the two are waited for together)
    player->Pause();
    player->Seek(1000);
    ASSERT_TRUE(previewEventually([&] { return std::fabs(core()->videoClock.pts - 1.0) < 0.05 && core()->paused; }))
        << core()->videoClock.pts << (core()->paused ? " paused" : " playing");
    player->Close();
    EXPECT_EQ(player->GetState(), 0);
}

// A phone clip turned a quarter by its display matrix stands upright in the window, its colours
// converted with the stream's matrix and range (SDL's own YUV conversion and the scaler alike)
TEST_F(PreviewPlayer, PicturesAreTurnedAndKeepTheStreamsColours)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the shared X server";
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        const char *format;
        const char *matrix;
        const char *tag;
        const char *range;
    };
    const Case cases[] = {
        {"4:2:0 BT.709 limited (SDL converts)", "yuv420p", "bt709", "bt709", "tv"},
        {"4:2:0 BT.709 full (the scaler converts)", "yuv420p", "bt709", "bt709", "pc"},
        {"4:4:4 BT.2020 limited", "yuv444p", "bt2020", "bt2020nc", "tv"},
        {"4:2:2 BT.601 limited", "yuv422p", "bt601", "smpte170m", "tv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString clip = dir.path() + QStringLiteral("/%1-%2-%3.mp4").arg(c.format, c.tag, c.range);
        // Stored landscape: orange-red on the left, teal on the right
        const std::string source = std::string("color=c=0xE03C10:s=160x120:d=2,drawbox=x=80:y=0:w=80:h=120:c=0x10A0B0:"
                                               "t=fill,format=gbrp,scale=out_color_matrix=") +
                                   c.matrix + ":out_range=" + c.range + ",format=" + c.format;
        ASSERT_TRUE(playbackmedia::runFfmpeg({"-f", "lavfi", "-i", source, "-c:v", "libx264", "-qp", "0", "-colorspace",
                                              c.tag, "-color_range", c.range, clip.toStdString()}));
        // The track's matrix turned a quarter clockwise
        const QString turned = zvtest::turnMp4QuarterClockwise(clip);
        ASSERT_TRUE(turned.isEmpty()) << qPrintable(turned);
        QWidget window;
        window.setAttribute(Qt::WA_NativeWindow);
        window.resize(320, 240);
        window.show();
        ASSERT_TRUE(previewEventually([&] { return window.isVisible(); }));
        QApplication::processEvents();
        const QByteArray url = clip.toUtf8();
        ASSERT_TRUE(player->Open(url.constData(), static_cast<HWND>(window.winId()), 0));
        player->Play();
        ASSERT_TRUE(previewEventually([&] { return core()->picturesShown >= 1; })) << core()->picturesShown;
        player->Pause();
        // Upright: 180 x 240 in the middle, the stored left (orange-red) on top, black bars at the
        // sides
        QRgb top = 0, bottom = 0, bar = 0;
        const bool shown = previewEventually([&] {
            const QImage image = window.screen()->grabWindow(window.winId()).toImage();
            top = image.pixel(160, 50);
            bottom = image.pixel(160, 190);
            bar = image.pixel(20, 120);
            auto near = [](QRgb p, int r, int g, int b) {
                return std::abs(qRed(p) - r) <= 6 && std::abs(qGreen(p) - g) <= 6 && std::abs(qBlue(p) - b) <= 6;
            };
            return near(top, 0xE0, 0x3C, 0x10) && near(bottom, 0x10, 0xA0, 0xB0) && qGray(bar) < 8;
        });
        EXPECT_TRUE(shown) << std::hex << "top " << top << " bottom " << bottom << " bar " << bar;
        player->Close();
    }
}
