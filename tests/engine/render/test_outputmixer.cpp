// An output recording to MP4 takes its sound from the audio mixer: a sine played into the mixer
// on SDL's disk driver ends up as the MP3 track of the file, and the output registers with the
// mixer only while it runs.

#include "../playback/soundtestkit.h"
#include "engine/playback/caudiomixer.h"
#include "engine/playback/caudiorender.h"
#include "engine/playback/cmediasample.h"
#include "engine/core/coutput.h"
#include "engine/playback/cqueue.h"
#include "engine/render/encodestreamentry.h"
#include "outputfixture.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

using namespace outputtest;

namespace {

// Peak level of the file's sound in dB, as ffmpeg's volumedetect measures it; -1000 without one.
double outputMixerPeak(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/ffmpeg"),
                  {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-i"), file,
                   QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-af"),
                   QStringLiteral("volumedetect"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString log = QString::fromUtf8(process.readAllStandardError());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("max_volume: (-?[0-9.]+) dB")).match(log);
    return match.hasMatch() ? match.captured(1).toDouble() : -1000.0;
}

class OutputMixer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        disk = std::make_unique<soundtestkit::DiskAudio>((tempDir() + QStringLiteral("/device.raw")).toStdString());
        mixer = new CAudioMixer();
        ASSERT_TRUE(mixer->Open());
        ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
        queue.open("AudioRenderInput", CQueue::kUnlimited);
        render.SetQueue(&queue);
        render.Open(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_STEREO, 2, soundtestkit::kRate);
    }

    void TearDown() override
    {
        mixer->InputStreamClose(key());
        mixer->Close();
        mixer->Release();
        disk.reset();
    }

    IZorvaneFile *key() { return reinterpret_cast<IZorvaneFile *>(this); }

    // ms of a 1 kHz sine into the input, bound to the device with an identity matrix.
    void playSine(int ms)
    {
        for (int t = 0; t < ms; t += 40) {
            AVFrame *frame = sineFrame(AV_SAMPLE_FMT_S16, 2, soundtestkit::kRate, 40 * soundtestkit::kRate / 1000,
                                       static_cast<int64_t>(t) * soundtestkit::kRate / 1000);
            frame->pts = static_cast<int64_t>(t) * soundtestkit::kRate / 1000;
            auto *sample = new CMediaSample(frame, CMediaSample::KindAudio);
            av_frame_free(&frame);
            sample->setPts(t);
            sample->setDuration(40);
            queue.push(sample);
        }
        queue.push(soundtestkit::endMarker());
        mixer->InputStreamOpen(key(), &render);
        float weights[32][32];
        std::memset(weights, 0, sizeof weights);
        weights[0][0] = weights[1][1] = 1.0f;
        ASSERT_EQ(mixer->InputBindOutputStream(key(), -1, weights), 0);
        render.Play();
    }

    COutput *recording(const QString &file, int32_t audioDevice)
    {
        auto *output = new COutput;
        EXPECT_EQ(output->SetVideoEncodeParam(0, 160, 90, 25, 400), S_OK);
        output->SetAudioCaptureDeviceIndex(audioDevice);
        output->SetOutputUrl(file.toStdU16String().c_str());
        output->SetAudioMixer(mixer);
        return output;
    }

    std::unique_ptr<soundtestkit::DiskAudio> disk;
    CAudioMixer *mixer = nullptr;
    CQueue queue;
    CAudioRender render;
};

} // namespace

TEST_F(OutputMixer, ARecordingTakesTheMixedSoundAsItsTrack)
{
    const QString file = tempDir() + QStringLiteral("/mixed.mp4");
    COutput *output = recording(file, -1);
    ASSERT_EQ(output->Start(), S_OK);
    EXPECT_EQ(output->mixerRegistration(), 1);
    EncodeStreamEntry *audio = output->audioStreamEntry();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(mixer->StartEncode(ET_REALTIME, 3000));
    playSine(3000);

    // Pictures go in while the device callback hands the mixed sound over
    int64_t picture = 0;
    const bool heard = soundtestkit::eventually(
        [&] {
            const std::vector<uint8_t> bgra = movingPicture(160, 90, static_cast<int>(picture));
            output->encodeVideoFrame(bgra.data(), 160, 90, picture * 40);
            ++picture;
            return output->GetVideoEncodeTime() >= 0 && audio->lastSourceTime != EncodeStreamEntry::kNone &&
                   audio->lastSourceTime >= 1000;
        },
        15000);
    EXPECT_TRUE(heard);
    mixer->EndEncode(ET_REALTIME);
    EXPECT_EQ(output->Stop(), S_OK);
    EXPECT_EQ(output->mixerRegistration(), 0);
    output->Release();

    const QString sound = probe(file, QStringLiteral("a:0"), QStringLiteral("stream=codec_name,sample_rate,channels"));
    EXPECT_TRUE(sound.contains(QStringLiteral("codec_name=mp3"))) << sound.toStdString();
    EXPECT_TRUE(sound.contains(QStringLiteral("channels=2"))) << sound.toStdString();
    const QString length = probe(file, QStringLiteral("a:0"), QStringLiteral("stream=duration"));
    EXPECT_GE(length.section('=', 1).trimmed().toDouble(), 0.9) << length.toStdString();
    // The sine itself, not silence
    EXPECT_GT(outputMixerPeak(file), -20.0);
}

TEST_F(OutputMixer, RegistrationFollowsTheUrlAndEndsWithTheOutput)
{
    // Without a sound track nothing is registered
    COutput *silent = recording(tempDir() + QStringLiteral("/nosound.mp4"), -2);
    ASSERT_EQ(silent->Start(), S_OK);
    EXPECT_EQ(silent->mixerRegistration(), 0);
    silent->Stop();
    silent->Release();

    // A recording destroyed while running takes itself off the mixer: the device callbacks that
    // follow must not reach it
    COutput *dropped = recording(tempDir() + QStringLiteral("/dropped.mp4"), -1);
    ASSERT_EQ(dropped->Start(), S_OK);
    EXPECT_EQ(dropped->mixerRegistration(), 1);
    ASSERT_TRUE(mixer->StartEncode(ET_REALTIME, 5000));
    playSine(400);
    dropped->Release();
    // The mixer keeps serving the device afterwards
    const std::string device = (tempDir() + QStringLiteral("/device.raw")).toStdString();
    const size_t before = soundtestkit::readSamples(device).size();
    EXPECT_TRUE(soundtestkit::eventually([&] { return soundtestkit::readSamples(device).size() > before + 4096; }));
    mixer->EndEncode(ET_REALTIME);
}

TEST_F(OutputMixer, TwoRecordingsAtOnceEachTakeTheWholeSound)
{
    const QString files[2] = {tempDir() + QStringLiteral("/first.mp4"), tempDir() + QStringLiteral("/second.mp4")};
    COutput *outputs[2] = {recording(files[0], -1), recording(files[1], -1)};
    EncodeStreamEntry *audio[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(outputs[i]->Start(), S_OK);
        EXPECT_EQ(outputs[i]->mixerRegistration(), 1);
        audio[i] = outputs[i]->audioStreamEntry();
        ASSERT_NE(audio[i], nullptr);
    }
    // The second start leaves the first in place
    EXPECT_EQ(mixer->encodeOutputCount(), 2);
    // The disk device runs faster than real time: a length that outlasts a slow machine
    ASSERT_TRUE(mixer->StartEncode(ET_REALTIME, 600000));
    playSine(1500);

    int64_t picture = 0;
    auto past = [&](int i, int64_t ms) {
        return audio[i]->lastSourceTime != EncodeStreamEntry::kNone && audio[i]->lastSourceTime >= ms;
    };
    const bool heard = soundtestkit::eventually(
        [&] {
            const std::vector<uint8_t> bgra = movingPicture(160, 90, static_cast<int>(picture));
            for (COutput *output : outputs)
                output->encodeVideoFrame(bgra.data(), 160, 90, picture * 40);
            ++picture;
            return past(0, 1700) && past(1, 1700);
        },
        15000);
    EXPECT_TRUE(heard) << audio[0]->lastSourceTime << " " << audio[1]->lastSourceTime;
    // Stopping one recording leaves the other its sound
    EXPECT_EQ(outputs[0]->Stop(), S_OK);
    EXPECT_EQ(mixer->encodeOutputCount(), 1);
    const int64_t secondAt = audio[1]->lastSourceTime;
    EXPECT_TRUE(soundtestkit::eventually([&] { return past(1, secondAt + 100); }, 5000));
    mixer->EndEncode(ET_REALTIME);
    EXPECT_EQ(outputs[1]->Stop(), S_OK);
    double lengths[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        outputs[i]->Release();
        const QString length = probe(files[i], QStringLiteral("a:0"), QStringLiteral("stream=duration"));
        lengths[i] = length.section('=', 1).trimmed().toDouble();
        // The whole sine went into each file
        EXPECT_GE(lengths[i], 1.5) << length.toStdString();
        EXPECT_GT(outputMixerPeak(files[i]), -20.0);
    }
}
