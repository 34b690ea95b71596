#include "soundtestkit.h"

#include "engine/playback/cmediasample.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace soundtestkit {

int16_t leftValue(int64_t sampleIndex)
{
    return static_cast<int16_t>(sampleIndex & 0x7fff);
}

static CMediaSample *soundKitFrame(int64_t ptsMs, int64_t durationMs, bool position, int16_t left, int16_t right)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&frame->ch_layout, 2);
    frame->sample_rate = kRate;
    frame->nb_samples = static_cast<int>(durationMs * kRate / 1000);
    frame->pts = ptsMs * kRate / 1000;
    av_frame_get_buffer(frame, 0);
    auto *data = reinterpret_cast<int16_t *>(frame->data[0]);
    for (int i = 0; i < frame->nb_samples; ++i) {
        if (position) {
            data[2 * i] = leftValue(frame->pts + i);
            data[2 * i + 1] = static_cast<int16_t>(-leftValue(frame->pts + i));
        } else {
            data[2 * i] = left;
            data[2 * i + 1] = right;
        }
    }
    auto *sample = new CMediaSample(frame, CMediaSample::KindAudio);
    av_frame_free(&frame);
    sample->setPts(ptsMs);
    sample->setDuration(durationMs);
    return sample;
}

CMediaSample *positionFrame(int64_t ptsMs, int64_t durationMs)
{
    return soundKitFrame(ptsMs, durationMs, true, 0, 0);
}

CMediaSample *constantFrame(int64_t ptsMs, int64_t durationMs, int16_t left, int16_t right)
{
    return soundKitFrame(ptsMs, durationMs, false, left, right);
}

CMediaSample *endMarker(int32_t error)
{
    auto *sample = new CMediaSample;
    sample->setEndOfStream(true);
    sample->setUserValue(error);
    return sample;
}

CMediaSample *flushMarker()
{
    auto *sample = new CMediaSample;
    sample->setFlush(true, true, 0);
    return sample;
}

static std::string soundKitEnv(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

static void soundKitRestore(const char *name, const std::string &value)
{
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

static void soundKitQuitAudio()
{
    while (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

DiskAudio::DiskAudio(const std::string &file, int delayMs)
    : m_savedDriver(soundKitEnv("SDL_AUDIODRIVER"))
    , m_savedFile(soundKitEnv("SDL_DISKAUDIOFILE"))
    , m_savedDelay(soundKitEnv("SDL_DISKAUDIODELAY"))
{
    soundKitQuitAudio();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
}

DiskAudio::~DiskAudio()
{
    soundKitQuitAudio();
    soundKitRestore("SDL_AUDIODRIVER", m_savedDriver);
    soundKitRestore("SDL_DISKAUDIOFILE", m_savedFile);
    soundKitRestore("SDL_DISKAUDIODELAY", m_savedDelay);
}

void DiskAudio::setFile(const std::string &file)
{
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

std::vector<int16_t> readSamples(const std::string &file)
{
    // One read of the whole file: the device keeps writing while tests read it
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<int16_t> samples(static_cast<size_t>(size > 0 ? size / 2 : 0));
    in.seekg(0);
    if (!samples.empty())
        in.read(reinterpret_cast<char *>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    samples.resize(static_cast<size_t>(in.gcount() / 2));
    // The driver writes the machine's byte order, as SDL's AUDIO_S16SYS
    return samples;
}

long firstNonZero(const std::vector<int16_t> &samples)
{
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0)
            return static_cast<long>(i);
    }
    return -1;
}

bool eventually(const std::function<bool()> &condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}
} // namespace soundtestkit
