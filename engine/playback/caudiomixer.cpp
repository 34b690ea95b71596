#include "caudiomixer.h"

#include "caudiodevicelist.h"
#include "caudiorender.h"
#include "engine/core/cbstr.h"
#include "engine/core/cengineclock.h"
#include "cmediasample.h"
#include "csdlaudiorender.h"
#include "engine/core/ctextconv.h"
#include "iaudioencodesink.h"
#include "engine/core/itimesource.h"
#include "engine/core/izorvaneoutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace {
constexpr float mixerWeightFloor = 2.220446e-16f;
constexpr int mixerSilentRate = 48000;
constexpr int mixerSilentChannels = 2;
constexpr int mixerDrainMs = 40;

uint64_t mixerDefaultMask(int channels)
{
    if (channels <= 0)
        return 0;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    const uint64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
    av_channel_layout_uninit(&layout);
    return mask;
}

inline int16_t mixerClamp16(int value)
{
    return static_cast<int16_t>(std::min(32767, std::max(-32768, value)));
}
} // namespace

struct CAudioMixer::OutputStream
{
    CAudioMixer *mixer = nullptr;
    CSDLAudioRender *renderer = nullptr;
    int32_t deviceIndex = 0;
    std::u16string deviceId;
    std::u16string deviceName;
    BSTR infoName = nullptr;
    WAVEFORMATEX format{};
    int channels = mixerSilentChannels;
    int rate = mixerSilentRate;
    int bits = 16;
    double gains[kMaxChannels];
    int32_t last[kMaxChannels];
    std::vector<InputStream *> inputs;
    std::mutex lock;
    float volume = 1.0f;
    bool mute = false;
    uint32_t deviceBufferSize = 0;
    std::vector<uint8_t> scratch;
    int64_t nextDue = 0;
    // Per-block lists, reused
    std::vector<InputStream *> active;
    // Which active inputs of an offline block were read in full
    std::vector<bool> whole;
    std::vector<InputStream *> mixable;
    std::vector<MixSource> sources;

    OutputStream()
    {
        active.reserve(kMaxInputsPerBlock);
        mixable.reserve(kMaxInputsPerBlock);
        sources.reserve(kMaxInputsPerBlock);
        for (int i = 0; i < kMaxChannels; ++i) {
            gains[i] = 1.0;
            last[i] = 0;
        }
    }
    ~OutputStream() { CBstr::free(infoName); }
};

struct CAudioMixer::InputStream
{
    CAudioRender *renderer = nullptr;
    IZorvaneFile *file = nullptr;
    OutputStream *stream = nullptr;
    float weights[kMaxChannels][kMaxChannels];
    int rate = 0;
    int channels = 0;
    std::vector<uint8_t> read;
    int frames = 0;
    int unattached = 1;
    bool fadeInPending = true;
    // An offline block left for calls queued to the mixer: the bytes read of it so far, or the
    // whole of it read (kept until the block is mixed)
    int heldBytes = 0;
    bool heldWhole = false;

    InputStream() { std::memset(weights, 0, sizeof weights); }
};

CAudioMixer::CAudioMixer()
    : CUnknownImpl(u"CAudioMixer")
{
    for (auto &entry : m_levels) {
        entry[0] = 0;
        entry[1] = 0;
    }
}

CAudioMixer::~CAudioMixer()
{
    if (isRunning())
        Close();
    releaseStreams();
    delete m_silent;
    m_silent = nullptr;
}

void CAudioMixer::logCall(const char *name, const char *format, ...)
{
    if (!format) {
        addTaggedLine(name, "%s", "");
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    addTaggedLine(name, "%s", text);
}

bool CAudioMixer::isMixerThread() const
{
    const int32_t id = m_threadId;
    return id != 0 && id == CThread::currentThreadId();
}

HRESULT CAudioMixer::runWaiting(std::function<HRESULT()> call, const char *name)
{
    if (isMixerThread())
        return call();
    // Nothing would run a call once the thread is gone
    if (!isRunning() || m_stop || m_threadId == 0)
        return 1;
    return callOn(std::move(call), name);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

bool CAudioMixer::Open()
{
    logCall("CAudioMixer::Open");
    m_stop = false;
    reopenQueue();
    if (!m_silent) {
        m_silent = new OutputStream();
        m_silent->mixer = this;
        m_silent->deviceIndex = kSilentIndex;
        m_silent->channels = mixerSilentChannels;
        m_silent->rate = mixerSilentRate;
    }
    if (!isRunning())
        start("AudioMixer");
    // The thread id must be known before calls are carried over
    for (int i = 0; i < 2000 && m_threadId == 0 && isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int32_t count = 0;
    GetDeviceCount(&count);
    return true;
}

bool CAudioMixer::Play()
{
    if (isMixerThread())
        return true;
    logCall("CAudioMixer::Play");
    Perform([] {}, "CAudioMixer::Play", 0, false);
    return false;
}

void CAudioMixer::Close()
{
    logCall("CAudioMixer::Close");
    if (isRunning()) {
        m_stop = true;
        wait();
    }
    // Nothing runs queued calls any more: refuse them rather than leave a caller waiting
    closeQueue();
    m_encoding = false;
    // The devices close at the engine's end, and with them their callbacks; media objects may
    // outlive the engine: the mixer keeps none of their renderers
    releaseStreams();
    m_taps.clear();
    m_encodeSinks.clear();
    m_encodeDevice = kNoEncodeDevice;
    CAudioDeviceList::clearDeviceList();
}

void CAudioMixer::releaseStreams()
{
    for (OutputStream *stream : m_streams) {
        if (stream->renderer) {
            stream->renderer->Close();
            delete stream->renderer;
        }
        delete stream;
    }
    m_streams.clear();
    for (InputStream *input : m_inputs)
        delete input;
    m_inputs.clear();
}

int CAudioMixer::ThreadProc()
{
    m_threadId = CThread::currentThreadId();
    while (!m_stop) {
        for (OutputStream *stream : m_streams)
            stream->lock.lock();
        PerformPending();
        if (m_encoding && m_encodeType == ET_OFFLINE) {
            bool feeding = false;
            for (OutputStream *stream : m_streams)
                feeding = feeding || feedsEncoder(stream);
            m_offlineFeeding = feeding && !m_encodeFull;
            for (OutputStream *stream : m_streams)
                offlineService(stream);
        } else {
            m_offlineFeeding = false;
        }
        if (m_silent)
            drainSilent();
        for (OutputStream *stream : m_streams)
            stream->lock.unlock();
        if (queuedCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_silent) {
        for (InputStream *input : m_silent->inputs)
            input->stream = nullptr;
        delete m_silent;
        m_silent = nullptr;
    }
    m_threadId = 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Devices and output streams

HRESULT CAudioMixer::deviceInfoNow(int32_t index, AUDIO_DEVICE_INFO *info)
{
    CAudioDeviceList::rebuildDeviceList();
    if (index == -1)
        index = CAudioDeviceList::defaultDeviceIndex();
    if (index < 0 || !CAudioDeviceList::copyDeviceInfo(index, info))
        return 1;
    return 0;
}

HRESULT CAudioMixer::GetDeviceCount(int32_t *count)
{
    return runWaiting(
        [count] {
            CAudioDeviceList::rebuildDeviceList();
            const int size = CAudioDeviceList::deviceListSize();
            if (count)
                *count = size;
            return HRESULT(0);
        },
        "CAudioMixer::GetDeviceCount");
}

HRESULT CAudioMixer::GetDeviceInfo(int32_t index, AUDIO_DEVICE_INFO *info)
{
    if (!info)
        return 1;
    return runWaiting([this, index, info] { return deviceInfoNow(index, info); }, "CAudioMixer::GetDeviceInfo");
}

HRESULT CAudioMixer::OutputStreamOpen(int32_t index)
{
    logCall("CAudioMixer::OutputStreamOpen", "index=%d", index);
    return openStream(index, 0);
}

HRESULT CAudioMixer::OutputStreamOpenWithChannels(int32_t index, int32_t channels)
{
    logCall("CAudioMixer::OutputStreamOpenWithChannels", "index=%d", index);
    if (channels <= 0)
        return 1;
    return openStream(index, std::min(channels, 8));
}

HRESULT CAudioMixer::openStream(int32_t index, int32_t channels)
{
    AUDIO_DEVICE_INFO info;
    std::memset(&info, 0, sizeof info);
    if (GetDeviceInfo(index, &info) != 0)
        return 1;
    auto *stream = new OutputStream();
    stream->mixer = this;
    auto *renderer = new CSDLAudioRender();
    renderer->SetOwner(this);
    const int wantedChannels = channels > 0 ? channels : info.format.nChannels;
    const std::u16string name = info.name ? std::u16string(info.name) : std::u16string();
    const bool opened =
        renderer->Open(info.isDefault ? nullptr : name.c_str(), mixerDefaultMask(wantedChannels), wantedChannels,
                       static_cast<int32_t>(info.format.nSamplesPerSec), &CAudioMixer::deviceCallback, stream);
    if (!opened) {
        delete renderer;
        delete stream;
        CBstr::free(info.id);
        CBstr::free(info.name);
        return 1;
    }
    stream->renderer = renderer;
    const CSDLAudioRender::Params &hw = renderer->hardwareParams();
    stream->channels = hw.channels;
    stream->rate = hw.rate;
    stream->bits = 16;
    stream->format.wFormatTag = 1;
    stream->format.nChannels = static_cast<uint16_t>(hw.channels);
    stream->format.nSamplesPerSec = static_cast<uint32_t>(hw.rate);
    stream->format.nAvgBytesPerSec = static_cast<uint32_t>(hw.bytesPerSecond);
    stream->format.nBlockAlign = static_cast<uint16_t>(hw.frameSize);
    stream->format.wBitsPerSample = 16;
    stream->deviceBufferSize = renderer->deviceBufferSize();
    stream->deviceName = name;
    stream->deviceId = info.id ? std::u16string(info.id) : std::u16string();
    stream->infoName = CBstr::fromU16(name);
    stream->volume = 1.0f;
    CBstr::free(info.id);
    CBstr::free(info.name);
    stream->deviceIndex = index;

    if (isMixerThread()) {
        addOpenedStream(stream);
    } else {
        Perform([this, stream] { addOpenedStream(stream); }, "CAudioMixer::OutputStreamOpen", 0, false);
    }
    return 0;
}

void CAudioMixer::addOpenedStream(OutputStream *stream)
{
    // Started before its lock is taken: the device's thread holds the device's own lock when it
    // takes the stream's, so starting it under the stream's lock would take the two the other way.
    stream->renderer->Play();
    // Released with the other streams at the end of the pass
    stream->lock.lock();
    m_streams.push_back(stream);
}

CAudioMixer::OutputStream *CAudioMixer::findStream(int32_t index) const
{
    for (OutputStream *stream : m_streams) {
        if (stream->deviceIndex == index)
            return stream;
    }
    return nullptr;
}

HRESULT CAudioMixer::closeStreamNow(int32_t index)
{
    auto it = std::find_if(m_streams.begin(), m_streams.end(),
                           [index](OutputStream *stream) { return stream->deviceIndex == index; });
    if (it == m_streams.end())
        return 0;
    OutputStream *stream = *it;
    m_streams.erase(it);
    // Closing the device takes its lock and waits for its callback, which holds that lock while it
    // takes the stream's: no stream lock is held meanwhile, so every thread takes a device's lock
    // before a stream's.
    stream->lock.unlock();
    for (OutputStream *other : m_streams)
        other->lock.unlock();
    if (stream->renderer) {
        stream->renderer->Close();
        delete stream->renderer;
    }
    for (OutputStream *other : m_streams)
        other->lock.lock();
    for (InputStream *input : stream->inputs)
        input->stream = nullptr;
    if (m_encodeDevice == index && !findStream(index))
        m_encodeDevice = kNoEncodeDevice;
    delete stream;
    return 0;
}

HRESULT CAudioMixer::OutputStreamClose(int32_t index)
{
    if (!isMixerThread())
        logCall("CAudioMixer::OutputStreamClose", "index=%d", index);
    return runWaiting([this, index] { return closeStreamNow(index); }, "CAudioMixer::OutputStreamClose");
}

HRESULT CAudioMixer::OutputSetVolume(int32_t index, int32_t volume)
{
    return runWaiting(
        [this, index, volume] {
            OutputStream *stream = findStream(index);
            if (!stream)
                return HRESULT(1);
            stream->volume = static_cast<float>(volume) / 100.0f;
            return HRESULT(0);
        },
        "CAudioMixer::OutputSetVolume");
}

HRESULT CAudioMixer::OutputSetMute(int32_t index, int32_t mute)
{
    return runWaiting(
        [this, index, mute] {
            OutputStream *stream = findStream(index);
            if (!stream)
                return HRESULT(1);
            stream->mute = mute != 0;
            return HRESULT(0);
        },
        "CAudioMixer::OutputSetMute");
}

HRESULT CAudioMixer::GetOutputStreamCount(int32_t *count)
{
    return runWaiting(
        [this, count] {
            if (count)
                *count = static_cast<int32_t>(m_streams.size());
            return HRESULT(0);
        },
        "CAudioMixer::GetOutputStreamCount");
}

HRESULT CAudioMixer::GetOutputStreamInfo(int32_t index, AUDIO_OUTPUT_STREAM_INFO *info)
{
    if (!info)
        return 1;
    return runWaiting(
        [this, index, info] {
            OutputStream *stream = findStream(index);
            if (!stream) {
                info->name = nullptr;
                info->channels = 0;
                return HRESULT(1);
            }
            info->name = stream->infoName;
            info->channels = stream->channels;
            return HRESULT(0);
        },
        "CAudioMixer::GetOutputStreamInfo");
}

HRESULT CAudioMixer::GetOutputLevel(int32_t index, int16_t levels[2])
{
    if (!levels)
        return 1;
    if (index < -1 || index > 14) {
        levels[0] = levels[1] = 0;
        return 1;
    }
    levels[0] = m_levels[index + 1][0];
    levels[1] = m_levels[index + 1][1];
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Inputs

CAudioMixer::InputStream *CAudioMixer::findInput(IZorvaneFile *file) const
{
    for (InputStream *input : m_inputs) {
        if (input->file == file)
            return input;
    }
    return nullptr;
}

void CAudioMixer::moveInput(InputStream *input, OutputStream *target)
{
    if (input->stream == target)
        return;
    // A block left unfinished belongs to the stream it was read for
    input->heldBytes = 0;
    input->heldWhole = false;
    if (input->stream) {
        auto &list = input->stream->inputs;
        list.erase(std::remove(list.begin(), list.end(), input), list.end());
    }
    if (target)
        target->inputs.push_back(input);
    input->stream = target;
}

void CAudioMixer::setUpFormat(InputStream *input, bool bound)
{
    int32_t format = 0;
    uint64_t layout = 0;
    int32_t channels = 0;
    int32_t rate = 0;
    if (!input->renderer || !input->renderer->GetFormat(&format, &layout, &channels, &rate) || channels <= 0 ||
        rate <= 0)
        return;
    input->unattached = bound ? 0 : 1;
    input->channels = std::min(channels, static_cast<int32_t>(kMaxChannels));
    input->rate = (!bound || !input->stream) ? rate : input->stream->rate;
    input->renderer->SetOutputFormat(AV_SAMPLE_FMT_S16, mixerDefaultMask(input->channels), input->channels,
                                     input->rate);
    // The renderer times its sound for when the device will play it
    input->renderer->SetOutputLatency(bound && input->stream && input->stream->renderer
                                          ? input->stream->renderer->outputLatencyMs()
                                          : 0);
}

bool CAudioMixer::InputStreamOpen(IZorvaneFile *file, CAudioRender *renderer)
{
    auto call = [this, file, renderer] {
        auto *input = new InputStream();
        input->file = file;
        input->renderer = renderer;
        m_inputs.push_back(input);
        moveInput(input, m_silent);
        setUpFormat(input, false);
        if (renderer)
            renderer->SetDevice(std::u16string(), renderer->deviceIndex());
    };
    if (isMixerThread())
        call();
    else
        Perform(call, "CAudioMixer::InputStreamOpen", 0, false);
    return true;
}

bool CAudioMixer::InputStreamClose(IZorvaneFile *file)
{
    const HRESULT result = runWaiting(
        [this, file] {
            auto it = std::find_if(m_inputs.begin(), m_inputs.end(),
                                   [file](InputStream *input) { return input->file == file; });
            if (it == m_inputs.end())
                return HRESULT(1);
            InputStream *input = *it;
            moveInput(input, nullptr);
            m_inputs.erase(it);
            delete input;
            return HRESULT(0);
        },
        "CAudioMixer::InputStreamClose");
    // A stopping mixer runs no more calls, yet its thread may still read the input's renderer in
    // its last turn: the caller frees the renderer only once that turn is over
    if (result != 0 && !isMixerThread())
        while (m_stop && m_threadId != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return result == 0;
}

HRESULT CAudioMixer::InputBindOutputStream(IZorvaneFile *file, int32_t index, const float weights[32][32])
{
    if (!weights)
        return 1;
    auto copy = std::make_shared<std::vector<float>>(weights[0], weights[0] + kMaxChannels * kMaxChannels);
    return runWaiting(
        [this, file, index, copy] {
            InputStream *input = findInput(file);
            OutputStream *stream = findStream(index);
            if (!input || !stream)
                return HRESULT(1);
            moveInput(input, stream);
            setUpFormat(input, true);
            for (int in = 0; in < kMaxChannels; ++in) {
                for (int out = 0; out < kMaxChannels; ++out)
                    input->weights[out][in] = (*copy)[static_cast<size_t>(in * kMaxChannels + out)];
            }
            if (input->renderer)
                input->renderer->SetDevice(stream->deviceName, stream->deviceIndex);
            return HRESULT(0);
        },
        "CAudioMixer::InputBindOutputStream");
}

HRESULT CAudioMixer::InputCancelBind(IZorvaneFile *file)
{
    return runWaiting(
        [this, file] {
            InputStream *input = findInput(file);
            if (!input)
                return HRESULT(1);
            moveInput(input, m_silent);
            setUpFormat(input, false);
            if (input->renderer)
                input->renderer->SetDevice(std::u16string(), kSilentIndex);
            return HRESULT(0);
        },
        "CAudioMixer::InputCancelBind");
}

// ---------------------------------------------------------------------------------------------
// Encoding

void CAudioMixer::addEncodeNow(void *handle, IZorvaneOutput *output, int32_t index)
{
    for (EncodeSink &sink : m_encodeSinks) {
        if (sink.output == output && sink.handle == handle) {
            if (index != kNoEncodeDevice)
                sink.deviceIndex = index;
            return;
        }
    }
    EncodeSink sink;
    sink.output = output;
    sink.handle = handle;
    sink.deviceIndex = index;
    m_encodeSinks.push_back(sink);
}

void CAudioMixer::SetEncode(void *handle, IZorvaneOutput *output)
{
    auto call = [this, handle, output] {
        if (!output) {
            m_encodeSinks.clear();
            return;
        }
        addEncodeNow(handle, output, kNoEncodeDevice);
    };
    if (isMixerThread())
        call();
    else
        Perform(call, "CAudioMixer::SetEncode", 0, false);
}

bool CAudioMixer::SetEncodeDevice(int32_t index)
{
    return runWaiting(
               [this, index] {
                   if (!findStream(index))
                       return HRESULT(1);
                   m_encodeDevice = index;
                   for (EncodeSink &sink : m_encodeSinks) {
                       if (sink.deviceIndex == kNoEncodeDevice)
                           sink.deviceIndex = index;
                   }
                   return HRESULT(0);
               },
               "CAudioMixer::SetEncodeDevice") == 0;
}

bool CAudioMixer::AddEncode(void *handle, IZorvaneOutput *output, int32_t index)
{
    if (!output)
        return false;
    return runWaiting(
               [this, handle, output, index] {
                   addEncodeNow(handle, output, index);
                   if (!findStream(index))
                       return HRESULT(1);
                   m_encodeDevice = index;
                   return HRESULT(0);
               },
               "CAudioMixer::AddEncode") == 0;
}

bool CAudioMixer::RemoveEncode(IZorvaneOutput *output, void *handle)
{
    return runWaiting(
               [this, output, handle] {
                   auto it = std::find_if(m_encodeSinks.begin(), m_encodeSinks.end(), [&](const EncodeSink &sink) {
                       return sink.output == output && sink.handle == handle;
                   });
                   if (it == m_encodeSinks.end())
                       return HRESULT(1);
                   m_encodeSinks.erase(it);
                   if (m_encodeSinks.empty())
                       m_encodeDevice = kNoEncodeDevice;
                   return HRESULT(0);
               },
               "CAudioMixer::RemoveEncode") == 0;
}

int32_t CAudioMixer::encodeOutputCount()
{
    int32_t count = 0;
    runWaiting(
        [this, &count] {
            count = static_cast<int32_t>(m_encodeSinks.size());
            return HRESULT(0);
        },
        "CAudioMixer::encodeOutputCount");
    return count;
}

bool CAudioMixer::StartEncode(tagEncodeType type, int64_t durationMs)
{
    return runWaiting(
               [this, type, durationMs] {
                   m_encodeType = type;
                   m_encodeDuration = durationMs;
                   for (EncodeSink &sink : m_encodeSinks) {
                       sink.consumed = 0;
                       sink.timeStamp = 0;
                   }
                   m_offlineEncodeMs = 0;
                   m_encodeFull = false;
                   m_encoding = true;
                   return HRESULT(0);
               },
               "CAudioMixer::StartEncode") == 0;
}

bool CAudioMixer::EndEncode(tagEncodeType type)
{
    // The device callbacks stop feeding the encoder at once
    m_encoding = false;
    m_offlineFeeding = false;
    if (!isMixerThread())
        logCall("CAudioMixer::EndEncode", "et=%d", static_cast<int>(type));
    return runWaiting(
               [this] {
                   m_encoding = false;
                   m_encodeDuration = 0;
                   m_encodeSinks.clear();
                   m_encodeDevice = kNoEncodeDevice;
                   m_encodeType = 0;
                   return HRESULT(0);
               },
               "CAudioMixer::EndEncode") == 0;
}

void CAudioMixer::AddEncodeStreamGetter(IAudioEncodeSink *output, void *handle, int32_t index)
{
    auto call = [this, output, handle, index] {
        Tap tap;
        tap.deviceIndex = index;
        tap.handle = handle;
        tap.output = output;
        tap.timeStamp = 0;
        m_taps.push_back(tap);
    };
    if (isMixerThread())
        call();
    else
        Perform(call, "CAudioMixer::AddEncodeStreamGetter", 0, false);
}

bool CAudioMixer::RemoveEncodeStreamGetter(IAudioEncodeSink *output, void *handle)
{
    return runWaiting(
               [this, output, handle] {
                   auto it = std::find_if(m_taps.begin(), m_taps.end(), [&](const Tap &tap) {
                       return tap.output == output && tap.handle == handle;
                   });
                   if (it == m_taps.end())
                       return HRESULT(1);
                   m_taps.erase(it);
                   return HRESULT(0);
               },
               "CAudioMixer::RemoveEncodeStreamGetter") == 0;
}

CMediaSample *CAudioMixer::blockSample(OutputStream *stream, const uint8_t *block, int length, int64_t timeStamp)
{
    const int frames = length / (stream->bits / 8) / stream->channels;
    if (frames <= 0)
        return nullptr;
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    frame->format = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&frame->ch_layout, stream->channels);
    frame->sample_rate = stream->rate;
    frame->nb_samples = frames;
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    std::memcpy(frame->data[0], block, static_cast<size_t>(frames) * stream->channels * 2);
    frame->pts = timeStamp;
    auto *sample = new CMediaSample(frame, CMediaSample::KindAudio);
    av_frame_free(&frame);
    sample->setPts(timeStamp);
    sample->setDuration(frames);
    return sample;
}

bool CAudioMixer::feedsEncoder(const OutputStream *stream) const
{
    for (const EncodeSink &sink : m_encodeSinks) {
        if (sink.deviceIndex == stream->deviceIndex)
            return true;
    }
    return false;
}

void CAudioMixer::handToEncoder(OutputStream *stream, const uint8_t *block, int length)
{
    const int64_t limit =
        static_cast<int64_t>(std::llround(static_cast<double>(m_encodeDuration) * stream->rate / 1000.0));
    const int frames = length / (stream->bits / 8) / stream->channels;
    // Each output of the device gets the same block with its own time stamp
    bool fed = false;
    int64_t encoded = INT64_MAX;
    for (EncodeSink &sink : m_encodeSinks) {
        if (sink.deviceIndex != stream->deviceIndex || sink.consumed > limit)
            continue;
        fed = true;
        sink.consumed += frames;
        if (auto *receiver = dynamic_cast<IAudioEncodeSink *>(sink.output)) {
            if (CMediaSample *sample = blockSample(stream, block, length, sink.timeStamp))
                receiver->SendAudioSample(sample, sink.handle);
        }
        sink.timeStamp += frames;
        encoded = std::min(encoded, sink.timeStamp);
    }
    if (!fed) {
        // Every output has taken the sound of its duration
        m_encodeFull = true;
        m_offlineFeeding = false;
        return;
    }
    if (stream->rate > 0)
        m_offlineEncodeMs = encoded * 1000 / stream->rate;
}

void CAudioMixer::offlineService(OutputStream *stream)
{
    const bool encodeDevice = feedsEncoder(stream);
    if (encodeDevice) {
        // The sound waits for the pictures of every output it feeds (and gives up when the mixer
        // stops). A caller waiting for the mixer may be the render thread that makes the next
        // picture: its call runs first, in the next pass, and this block waits again there.
        for (;;) {
            if (!m_encoding || m_stop)
                return;
            bool ready = true;
            for (const EncodeSink &sink : m_encodeSinks) {
                auto *receiver = dynamic_cast<IAudioEncodeSink *>(sink.output);
                if (sink.deviceIndex != stream->deviceIndex || !receiver)
                    continue;
                const int64_t tAudio = sink.timeStamp * 1000 / stream->rate;
                const int64_t tOut = receiver->GetVideoEncodeTime();
                if (tOut == INT64_MIN || tAudio >= tOut) {
                    ready = false;
                    break;
                }
            }
            if (ready)
                break;
            if (queuedCount() > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (stream->deviceBufferSize == 0)
        return;
    if (stream->scratch.size() < stream->deviceBufferSize)
        stream->scratch.resize(stream->deviceBufferSize);
    // The run's render clock starts at 0 with its sound: the block begins at the time its first
    // sample is stamped with
    double steppedMs = -1;
    for (const EncodeSink &sink : m_encodeSinks) {
        if (sink.deviceIndex == stream->deviceIndex && stream->rate > 0) {
            steppedMs = static_cast<double>(sink.timeStamp) * 1000.0 / stream->rate;
            break;
        }
    }
    // A block left for the mixer's calls is made in a later pass
    if (!pullAndMix(stream, stream->scratch.data(), static_cast<int>(stream->deviceBufferSize), steppedMs))
        return;
    if (encodeDevice)
        handToEncoder(stream, stream->scratch.data(), static_cast<int>(stream->deviceBufferSize));
}

// ---------------------------------------------------------------------------------------------
// Mixing

void CAudioMixer::deviceCallback(void *argument, uint8_t *destination, int length)
{
    auto *stream = static_cast<OutputStream *>(argument);
    stream->mixer->serveDevice(stream, destination, length);
}

void CAudioMixer::serveDevice(OutputStream *stream, uint8_t *destination, int length)
{
    // An offline encode owns the sound: the device hears silence. Asked again under the lock, which
    // the mixer thread holds while an encode starts (a block pulled then would be heard).
    const auto offline = [this] { return m_encoding && m_encodeType == ET_OFFLINE; };
    if (offline()) {
        std::memset(destination, 0, static_cast<size_t>(length));
        return;
    }
    std::lock_guard<std::mutex> guard(stream->lock);
    if (offline()) {
        std::memset(destination, 0, static_cast<size_t>(length));
        return;
    }
    pullAndMix(stream, destination, length);
    const int frames = length / (stream->bits / 8) / stream->channels;
    meter(stream, reinterpret_cast<const int16_t *>(destination), frames);
    for (Tap &tap : m_taps) {
        // A tap hears only its own device
        if (tap.deviceIndex != stream->deviceIndex || !tap.output)
            continue;
        if (tap.timeStamp == 0)
            tap.timeStamp = static_cast<int64_t>(stream->rate / 10) * 2;
        if (CMediaSample *sample = blockSample(stream, destination, length, tap.timeStamp))
            tap.output->SendAudioSample(sample, tap.handle);
        tap.timeStamp += frames;
    }
    if (m_encoding && m_encodeType == ET_REALTIME && feedsEncoder(stream)) {
        handToEncoder(stream, destination, length);
        std::memset(destination, 0, static_cast<size_t>(length));
        // The device played silence: no release tail from the encoder's samples afterwards
        for (int32_t &last : stream->last)
            last = 0;
    }
}

bool CAudioMixer::readInput(InputStream *input, int frames)
{
    if (input->channels <= 0 || frames <= 0) {
        input->frames = 0;
        input->heldBytes = 0;
        return true;
    }
    const int need = input->channels * 2 * frames;
    // An unfinished block goes on from where it was left
    int got = std::min(input->heldBytes, need);
    input->heldBytes = 0;
    if (static_cast<int>(input->read.size()) < need)
        input->read.resize(static_cast<size_t>(need), 0);
    std::fill(input->read.begin() + got, input->read.begin() + need, 0);
    bool endOfStream = false;
    got += input->renderer->Fill(input->read.data() + got, need - got, &endOfStream);
    while (m_encoding && m_encodeType == ET_OFFLINE && !m_stop && input->renderer->IsActive() && !endOfStream &&
           got < need) {
        // The sound may wait for a decoder that waits for the next frames, whose thread may be
        // waiting for a call to the mixer: the calls run first, then the block goes on
        if (queuedCount() > 0) {
            input->heldBytes = got;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        got += input->renderer->Fill(input->read.data() + got, need - got, &endOfStream);
    }
    auto *samples = reinterpret_cast<int16_t *>(input->read.data());
    int gotFrames = frames;
    int faded = 0;
    const bool shortRead = got < need;
    if (shortRead) {
        gotFrames = got / input->channels / 2;
        faded = std::min(gotFrames, kFadeFrames);
        fadeOut(samples + static_cast<size_t>(gotFrames - faded) * input->channels, faded, input->channels, faded);
    }
    input->frames = gotFrames;
    if (gotFrames > 0 && input->fadeInPending && !input->unattached && (faded == 0 || gotFrames - faded >= 256)) {
        const int n = std::min(gotFrames, kFadeFrames);
        fadeIn(samples, n, input->channels, n);
    }
    input->fadeInPending = shortRead;
    return true;
}

bool CAudioMixer::pullAndMix(OutputStream *stream, uint8_t *buffer, int length, double steppedMs)
{
    std::memset(buffer, 0, static_cast<size_t>(length));
    const int frames = length / stream->channels / (stream->bits / 8);
    std::vector<InputStream *> &active = stream->active;
    active.clear();
    for (InputStream *input : stream->inputs) {
        const bool playing = input->renderer && input->renderer->IsActive();
        if (playing && active.size() < static_cast<size_t>(kMaxInputsPerBlock)) {
            active.push_back(input);
        } else {
            input->heldBytes = 0;
            input->heldWhole = false;
        }
    }
    std::vector<bool> &whole = stream->whole;
    whole.assign(active.size(), true);
    bool allWhole = true;
    for (size_t k = 0; k < active.size(); ++k) {
        InputStream *input = active[k];
        if (input->heldWhole)
            continue;
        double at = steppedMs;
        if (steppedMs >= 0 && input->heldBytes > 0 && input->channels > 0 && input->rate > 0)
            at += static_cast<double>(input->heldBytes / (input->channels * 2)) * 1000.0 / input->rate;
        input->renderer->SetSteppedOutputTime(at);
        whole[k] = readInput(input, frames);
        allWhole = allWhole && whole[k];
    }
    if (!allWhole) {
        // The inputs read in full keep their share for the block's next try
        for (size_t k = 0; k < active.size(); ++k)
            active[k]->heldWhole = whole[k];
        return false;
    }
    std::vector<InputStream *> &mixable = stream->mixable;
    mixable.clear();
    for (InputStream *input : active) {
        input->heldWhole = false;
        if (!input->unattached && !input->renderer->IsMuted() && input->renderer->GetVolume() > 0 && input->frames > 0)
            mixable.push_back(input);
    }
    auto *out = reinterpret_cast<int16_t *>(buffer);
    if (!mixable.empty() && !stream->mute && stream->volume >= 0.01f && stream != m_silent)
        mixInputs(stream, out, frames, mixable);
    else
        releaseTail(stream, out, frames);
    return true;
}

void CAudioMixer::mixInputs(OutputStream *stream, int16_t *out, int frames, const std::vector<InputStream *> &mixable)
{
    std::vector<MixSource> &sources = stream->sources;
    sources.resize(mixable.size());
    for (size_t k = 0; k < mixable.size(); ++k) {
        const InputStream *input = mixable[k];
        MixSource &source = sources[k];
        source.samples = reinterpret_cast<const int16_t *>(input->read.data());
        source.channels = input->channels;
        source.frames = input->frames;
        source.volume = static_cast<float>(input->renderer->GetVolume()) / 100.0f;
        source.weights = input->weights;
    }
    mixSources(sources.data(), static_cast<int>(sources.size()), out, frames, stream->channels, stream->volume,
               stream->gains, stream->last);
}

namespace {
constexpr int mixerChunkSamples = 4096;
// Inputs of up to this many channels mix through the vector loop when their map is diagonal
constexpr int mixerVectorChannels = 8;

#if defined(__SSE2__)
// Eight samples times eight weights added to eight sums
inline void mixerAdd8(float *sums, const int16_t *in, const float *row)
{
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    // Each sample in the top half of a 32-bit lane, shifted down with its sign
    const __m128 lo = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16));
    const __m128 hi = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(s, s), 16));
    _mm_storeu_ps(sums, _mm_add_ps(_mm_loadu_ps(sums), _mm_mul_ps(lo, _mm_loadu_ps(row))));
    _mm_storeu_ps(sums + 4, _mm_add_ps(_mm_loadu_ps(sums + 4), _mm_mul_ps(hi, _mm_loadu_ps(row + 4))));
}
#else
inline void mixerAdd8(float *sums, const int16_t *in, const float *row)
{
    for (int v = 0; v < 8; ++v)
        sums[v] += static_cast<float>(in[v]) * row[v];
}
#endif

// One input of a block: either the same channels in and out, its weights a row repeated along the
// interleaved frames, or any matrix, walked pair by pair.
struct MixerLink
{
    const int16_t *samples = nullptr;
    int stride = 0;
    int channels = 0;
    int frames = 0;
    float volume = 1.0f;
    const float (*weights)[CAudioMixer::kMaxChannels] = nullptr;
    bool diagonal = false;
    // Diagonal: the weights (times the volume) of positions 0 .. period-1 of the interleaved frames
    int period = 0;
    float row[8 * mixerVectorChannels];
};

// Adds `frames` frames of the input from frame `from` on into the interleaved sums.
void mixerAccumulate(const MixerLink &link, int from, int frames, float *sums, int outChannels)
{
    const int16_t *in = link.samples + static_cast<size_t>(from) * link.stride;
    if (link.diagonal) {
        // Same layout in and out: one multiply-add per sample, eight at a time
        const int total = frames * link.stride;
        const int period = link.period;
        int q = 0;
        for (; q + period <= total; q += period) {
            for (int v = 0; v < period; v += 8)
                mixerAdd8(sums + q + v, in + q + v, link.row + v);
        }
        for (int r = 0; q < total; ++q, ++r)
            sums[q] += static_cast<float>(in[q]) * link.row[r];
        return;
    }
    for (int o = 0; o < outChannels; ++o) {
        for (int l = 0; l < link.channels; ++l) {
            const float weight = link.weights[o][l];
            if (!(weight > mixerWeightFloor))
                continue;
            const float w = weight * link.volume;
            for (int j = 0; j < frames; ++j)
                sums[static_cast<size_t>(j) * outChannels + o] +=
                    static_cast<float>(in[static_cast<size_t>(j) * link.stride + l]) * w;
        }
    }
}
} // namespace

void CAudioMixer::mixSources(const MixSource *sources, int count, int16_t *out, int frames, int outChannels,
                             float streamVolume, double *gains, int32_t *last)
{
    count = std::min(count, static_cast<int>(kMaxInputsPerBlock));
    const int mixed = std::min(outChannels, static_cast<int>(kMaxChannels));
    if (mixed <= 0 || frames <= 0)
        return;
    // Weights near zero (and below) connect nothing
    MixerLink links[kMaxInputsPerBlock];
    int used = 0;
    for (int k = 0; k < count; ++k) {
        const MixSource &source = sources[k];
        MixerLink &link = links[used];
        link.samples = source.samples;
        link.stride = source.channels;
        link.channels = std::min(source.channels, static_cast<int>(kMaxChannels));
        link.frames = std::min(source.frames, frames);
        link.volume = source.volume;
        link.weights = source.weights;
        if (!link.samples || link.channels <= 0 || link.frames <= 0 || !link.weights)
            continue;
        int pairs = 0;
        bool diagonal = link.stride == mixed && outChannels == mixed && mixed <= mixerVectorChannels;
        for (int i = 0; i < mixed; ++i) {
            for (int l = 0; l < link.channels; ++l) {
                if (source.weights[i][l] > mixerWeightFloor) {
                    ++pairs;
                    diagonal = diagonal && l == i;
                }
            }
        }
        if (pairs == 0)
            continue;
        link.diagonal = diagonal;
        if (diagonal) {
            // The fewest whole frames that are also whole steps of eight samples
            int period = link.channels;
            while (period % 8 != 0)
                period += link.channels;
            link.period = period;
            for (int at = 0; at < period; ++at) {
                const float w = source.weights[at % link.channels][at % link.channels];
                link.row[at] = w > mixerWeightFloor ? w * source.volume : 0.0f;
            }
        }
        ++used;
    }

    double gain[kMaxChannels];
    std::copy(gains, gains + mixed, gain);
    int written[kMaxChannels] = {};
    const double recoverBelow = static_cast<double>(0.99f);
    // A whole number of 8-frame steps: a diagonal input's rows start at each chunk's start
    const int chunkFrames = std::max(8, mixerChunkSamples / mixed / 8 * 8);
    float sums[mixerChunkSamples];
    for (int from = 0; from < frames; from += chunkFrames) {
        const int n = std::min(chunkFrames, frames - from);
        std::fill(sums, sums + static_cast<size_t>(n) * mixed, 0.0f);
        for (int k = 0; k < used; ++k) {
            const MixerLink &link = links[k];
            if (from < link.frames)
                mixerAccumulate(link, from, std::min(n, link.frames - from), sums, mixed);
        }
        // The limiter, per channel: a sum beyond full scale takes the gain down to what fits, which
        // then climbs back by 1/32 of its distance to 1 per frame. The channels' chains run side by side.
        for (int j = 0; j < n; ++j) {
            const float *frame = sums + static_cast<size_t>(j) * mixed;
            int16_t *target = out + static_cast<size_t>(from + j) * outChannels;
            for (int i = 0; i < mixed; ++i) {
                const int d = static_cast<int>(std::min(1.0e9f, std::max(-1.0e9f, frame[i])));
                const int e0 = static_cast<int>(static_cast<float>(static_cast<int>(d * gain[i])) * streamVolume);
                const int e = std::min(32767, std::max(-32768, e0));
                const bool clipped = e != e0;
                const double fitted = static_cast<double>(e) / (clipped ? e0 : 1);
                double g = clipped ? fitted : gain[i];
                g = g < recoverBelow ? g + (1.0 - g) * 0.03125 : g;
                gain[i] = g;
                written[i] = std::min(32767, std::max(-32768, static_cast<int>(static_cast<float>(e) * streamVolume)));
                target[i] = static_cast<int16_t>(written[i]);
            }
        }
    }
    std::copy(gain, gain + mixed, gains);
    std::copy(written, written + mixed, last);
}

void CAudioMixer::releaseTail(OutputStream *stream, int16_t *out, int frames)
{
    if (m_encoding)
        return;
    const int channels = std::min(stream->channels, static_cast<int>(kMaxChannels));
    bool any = false;
    for (int c = 0; c < channels; ++c)
        any = any || stream->last[c] != 0;
    if (!any || frames <= 0)
        return;
    const int n = std::min(frames, kFadeFrames);
    for (int c = 0; c < channels; ++c) {
        const int32_t last = stream->last[c];
        if (last == 0)
            continue;
        for (int f = 0; f < n; ++f) {
            const int v = static_cast<int>((1.0 - static_cast<double>(f + 1) / n) * last);
            if (v == 0 || (last > 0 && v <= 0) || (last < 0 && v >= 0)) {
                out[static_cast<size_t>(f) * stream->channels + c] = 0;
                stream->last[c] = 0;
                break;
            }
            out[static_cast<size_t>(f) * stream->channels + c] = mixerClamp16(v);
        }
        stream->last[c] = 0;
    }
}

void CAudioMixer::meter(OutputStream *stream, const int16_t *samples, int frames)
{
    const int slot = stream->deviceIndex + 1;
    if (slot < 0 || slot >= 16)
        return;
    for (int c = 0; c < 2 && c < stream->channels; ++c)
        m_levels[slot][c] = levelOf(samples, frames, stream->channels, c);
}

void CAudioMixer::drainSilent()
{
    const int64_t now = CEngineClock::timeSource()->nowMs();
    if (m_silent->nextDue == 0)
        m_silent->nextDue = now;
    if (now < m_silent->nextDue)
        return;
    for (InputStream *input : m_silent->inputs) {
        if (input->rate <= 0)
            setUpFormat(input, false);
        if (input->rate <= 0 || !input->renderer || !input->renderer->IsActive())
            continue;
        readInput(input, static_cast<int>(input->rate * 0.04));
        input->frames = 0;
    }
    m_silent->nextDue += mixerDrainMs;
}

// ---------------------------------------------------------------------------------------------
// Sample arithmetic

void CAudioMixer::fadeIn(int16_t *samples, int frames, int channels, int n)
{
    if (n <= 0)
        return;
    for (int f = 0; f < frames && f < n; ++f) {
        const double factor = static_cast<double>(f + 1) / n;
        for (int c = 0; c < channels; ++c) {
            int16_t &s = samples[static_cast<size_t>(f) * channels + c];
            s = mixerClamp16(static_cast<int>(s * factor));
        }
    }
}

void CAudioMixer::fadeOut(int16_t *samples, int frames, int channels, int n)
{
    if (n <= 0)
        return;
    for (int f = 0; f < frames && f < n; ++f) {
        const double factor = static_cast<double>(n - f) / n;
        for (int c = 0; c < channels; ++c) {
            int16_t &s = samples[static_cast<size_t>(f) * channels + c];
            s = mixerClamp16(static_cast<int>(s * factor));
        }
    }
}

int16_t CAudioMixer::levelOf(const int16_t *samples, int frames, int channels, int channel)
{
    if (frames <= 0 || channel >= channels)
        return 0;
    double sum = 0.0;
    for (int f = 0; f < frames; ++f) {
        const double s = samples[static_cast<size_t>(f) * channels + channel];
        sum += s * s;
    }
    const double meanSquare = sum / frames;
    if (meanSquare < 1.0)
        return 0;
    return static_cast<int16_t>(static_cast<int>(10.0 * std::log10(meanSquare)));
}
