// The engine's one audio mixer, handed out by the facade: a media file with sound opened by the
// engine registers its sound with that mixer, and what it plays reaches the sound device (SDL's
// disk driver writing into a temporary file).

#include "engine/core/ifilerender.h"
#include "../core/enginehost.h"
#include "playbackmedia.h"
#include "soundtestkit.h"

#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/playback/playbacktypes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace soundtestkit;

class EngineSound : public EngineHostTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        deviceFile = QDir(dir.path()).filePath(QStringLiteral("device.raw")).toStdString();
        // The device driver is chosen before the engine (and its mixer) exists
        disk = std::make_unique<DiskAudio>(deviceFile);
        EngineHostTest::SetUp();
        ASSERT_NE(facade(), nullptr);
        ASSERT_EQ(com->SetAdapter(0), S_OK);
    }

    void TearDown() override
    {
        if (file) {
            file->Close();
            com->RemoveFile(file);
            file->Release();
            file = nullptr;
        }
        EngineHostTest::TearDown();
        disk.reset();
    }

    int32_t playStatus()
    {
        int32_t status = -1;
        file->GetPlayStatus(&status);
        return status;
    }

    // Opens path in a new file object and waits until it is opened.
    void openFile(const std::string &path)
    {
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(com->CreateFileW(&file), S_OK);
        const std::u16string wide(path.begin(), path.end());
        ASSERT_EQ(file->OpenFile(wide.c_str()), S_OK);
        ASSERT_EQ(file->Open(0), S_OK);
        ASSERT_TRUE(eventually([this] { return playStatus() == PS_OPENED; }, 10000)) << playStatus();
    }

    // The engine's mixer, its device stream open.
    void openMixer()
    {
        ASSERT_EQ(com->GetAudioMixer(&mixer), S_OK);
        ASSERT_NE(mixer, nullptr);
        ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
    }
    // The file's two channels bound to the device's, one to one.
    void bindStereo()
    {
        weights[0][0] = weights[1][1] = 1.0f;
        ASSERT_EQ(mixer->InputBindOutputStream(file, -1, weights), 0);
    }
    // The file of sound opened from the path and bound to the open mixer's device.
    void openSoundOnMixer(const std::string &path)
    {
        ASSERT_NO_FATAL_FAILURE(openMixer());
        ASSERT_NO_FATAL_FAILURE(openFile(path));
        ASSERT_NO_FATAL_FAILURE(bindStereo());
    }

    bool hasDebugLine(const std::u16string &text)
    {
        for (const std::u16string &line : debugLines())
            if (line.find(text) != std::u16string::npos)
                return true;
        return false;
    }

    QTemporaryDir dir;
    std::string deviceFile;
    std::unique_ptr<DiskAudio> disk;
    IZorvaneFile *file = nullptr;
    IZorvaneAudioMixer *mixer = nullptr;
    float weights[32][32] = {};
};

TEST_F(EngineSound, TheEngineHandsOutOneMixerForItsWholeLife)
{
    IZorvaneAudioMixer *first = nullptr;
    IZorvaneAudioMixer *second = nullptr;
    ASSERT_EQ(com->GetAudioMixer(&first), S_OK);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(com->GetAudioMixer(&second), S_OK);
    EXPECT_EQ(first, second);
    // A working mixer: it lists the disk device and opens it
    int32_t devices = 0;
    EXPECT_EQ(first->GetDeviceCount(&devices), 0);
    EXPECT_GE(devices, 1);
    ASSERT_EQ(first->OutputStreamOpen(-1), 0);
    int32_t streams = 0;
    EXPECT_EQ(first->GetOutputStreamCount(&streams), 0);
    EXPECT_EQ(streams, 1);
    EXPECT_EQ(first->OutputStreamClose(-1), 0);
}

TEST_F(EngineSound, AFileWithSoundFeedsTheMixerAndTheDevicePlaysIt)
{
    ASSERT_NO_FATAL_FAILURE(openMixer());
    ASSERT_NO_FATAL_FAILURE(openFile(playbackmedia::h264Aac()));
    int32_t channels = 0, rate = 0, bits = 0;
    ASSERT_EQ(file->GetAudioInfo(&channels, &rate, &bits), S_OK);
    EXPECT_EQ(channels, 2);

    // The file's sound is an input of the engine's mixer: binding it to the device succeeds
    ASSERT_NO_FATAL_FAILURE(bindStereo());
    EXPECT_FALSE(hasDebugLine(u"no audio mixer"));

    ASSERT_EQ(file->Play(0), S_OK);
    // The sine of the clip reaches the device file
    EXPECT_TRUE(eventually([this] {
        const std::vector<int16_t> samples = readSamples(deviceFile);
        long nonZero = 0;
        for (int16_t s : samples)
            nonZero += s != 0 ? 1 : 0;
        return nonZero > 4800;
    }));

    // Closing the file takes its input off the mixer
    ASSERT_EQ(file->Close(), S_OK);
    EXPECT_TRUE(eventually([&] { return mixer->InputBindOutputStream(file, -1, weights) == 1; }, 10000));
    EXPECT_EQ(mixer->OutputStreamClose(-1), 0);
}

TEST_F(EngineSound, DecodingSwitchedOffAfterTheOpenStillTakesTheInputOffTheMixer)
{
    ASSERT_NO_FATAL_FAILURE(openSoundOnMixer(playbackmedia::h264Aac()));

    // Switching decoding off counts for the next open; the open streams still close with the file,
    // else the mixer would go on reading a sound renderer that the file frees
    auto *render = dynamic_cast<IFileRender *>(static_cast<IZorvaneRenderObject *>(file));
    ASSERT_NE(render, nullptr);
    render->EnableDecode(false);
    ASSERT_EQ(file->Close(), S_OK);
    EXPECT_TRUE(eventually([&] { return mixer->InputBindOutputStream(file, -1, weights) == 1; }, 10000));
    EXPECT_EQ(mixer->OutputStreamClose(-1), 0);
}

TEST_F(EngineSound, AFileWithoutSoundLeavesTheMixerAlone)
{
    ASSERT_NO_FATAL_FAILURE(openMixer());
    ASSERT_NO_FATAL_FAILURE(openFile(playbackmedia::hevc()));
    // All weights zero: nothing to bind
    EXPECT_EQ(mixer->InputBindOutputStream(file, -1, weights), 1);
    EXPECT_EQ(mixer->OutputStreamClose(-1), 0);
}

TEST_F(EngineSound, ARecordingOfTheEngineCarriesTheSoundOfItsFiles)
{
    ASSERT_NO_FATAL_FAILURE(openSoundOnMixer(playbackmedia::h264Aac()));

    IZorvaneOutput *output = nullptr;
    ASSERT_EQ(com->CreateOutput2(&output), S_OK);
    const QString recording = QDir(dir.path()).filePath(QStringLiteral("show.mp4"));
    EXPECT_EQ(output->SetVideoEncodeParam(0, 160, 90, 25, 400), S_OK);
    EXPECT_EQ(output->SetAudioCaptureDeviceIndex(-1), S_OK);
    EXPECT_EQ(output->SetEncodeDuration(1800), S_OK);
    EXPECT_EQ(output->SetOutputUrl(recording.toStdU16String().c_str()), S_OK);
    // The output is listed by the render thread before the recording picks it
    ASSERT_TRUE(eventually([this] { return com->StartEncode(ET_REALTIME) == S_OK; }, 5000));
    ASSERT_EQ(file->Play(0), S_OK);
    // The output reports each block of sound it encodes; wait for a second of them
    EXPECT_TRUE(eventually(
        [&] {
            const std::u16string mark = u"send audio frame to encode, pts=";
            for (const std::u16string &line : debugLines()) {
                const size_t at = line.find(mark);
                if (at != std::u16string::npos &&
                    QString::fromStdU16String(line.substr(at + mark.size())).trimmed().toLongLong() >= 1000)
                    return true;
            }
            return false;
        },
        15000));
    EXPECT_EQ(com->CancelEncode(), S_OK);
    com->RemoveOutput2(output);
    output->Release();

    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
                 QStringLiteral("-count_packets"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,nb_read_packets"), QStringLiteral("-of"),
                 QStringLiteral("default=nw=1"), recording});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString sound = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(sound.contains(QStringLiteral("codec_name=mp3"))) << sound.toStdString();
    // MP3 frames of 1152 samples at 48 kHz: more than half a second of them
    const int packets = sound.section(QStringLiteral("nb_read_packets="), 1).trimmed().toInt();
    EXPECT_GT(packets, 20) << sound.toStdString();
    EXPECT_EQ(mixer->OutputStreamClose(-1), 0);
}

TEST_F(EngineSound, AFileKeptPastTheEngineHoldsTheMixerUntilItGoes)
{
    ASSERT_NO_FATAL_FAILURE(openSoundOnMixer(playbackmedia::h264Aac()));
    ASSERT_EQ(file->Play(0), S_OK);
    ASSERT_TRUE(eventually([this] { return firstNonZero(readSamples(deviceFile)) >= 0; }));

    // The engine's reference, the file's and the one taken here
    const uint32_t held = mixer->AddRef();
    EXPECT_EQ(mixer->Release(), held - 1);
    ASSERT_EQ(held, 3u) << "the file holds the mixer";

    // The host keeps the file while the engine goes
    com->Close();
    EXPECT_EQ(com->Release(), 0u);
    com = nullptr;
    // Only the file holds the mixer now, which refuses further work
    ASSERT_EQ(mixer->AddRef(), 2u);
    int32_t streams = -1;
    EXPECT_NE(mixer->GetOutputStreamCount(&streams), 0);
    EXPECT_NE(mixer->InputBindOutputStream(file, -1, weights), 0);
    EXPECT_EQ(mixer->Release(), 1u);
    const int32_t alive = hooks->LiveObjectCount();
    // The sound device closed at the engine's end: its file grows no more
    const size_t heard = readSamples(deviceFile).size();
    eventually([] { return false; }, 150);
    EXPECT_EQ(readSamples(deviceFile).size(), heard);

    // Play, close and release reach the mixer safely; the mixer goes with the file
    file->Play(0);
    file->Close();
    file->Release();
    file = nullptr;
    EXPECT_TRUE(eventually([&] { return hooks->LiveObjectCount() <= alive - 2; }, 10000))
        << hooks->LiveObjectCount() << " of " << alive;
}
