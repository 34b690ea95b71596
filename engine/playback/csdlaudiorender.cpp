#include "csdlaudiorender.h"

#include "engine/core/cbstr.h"
#include "engine/core/ctextconv.h"
#include "engine/core/izorvaneaudiomixer.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/common.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
}

namespace {
constexpr size_t sdlRenderMaxName = 1023;

// SDL's device table is shared by every renderer: opens and closes go one at a time
std::mutex &sdlRenderDeviceMutex()
{
    static std::mutex mutex;
    return mutex;
}

uint64_t sdlRenderDefaultMask(int channels)
{
    if (channels <= 0)
        return 0;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    const uint64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
    av_channel_layout_uninit(&layout);
    return mask;
}

bool sdlRenderKnowsDevice(const std::string &name)
{
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char *listed = SDL_GetAudioDeviceName(i, 0);
        if (listed && name == listed)
            return true;
    }
    return false;
}
} // namespace

CSDLAudioRender::CSDLAudioRender() = default;

CSDLAudioRender::~CSDLAudioRender()
{
    if (m_device >= 2)
        Close();
}

bool CSDLAudioRender::ensureAudioInit()
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        av_log(nullptr, AV_LOG_ERROR, "SDL audio cannot start: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

int CSDLAudioRender::wantedSamples(int rate)
{
    const int ratio = rate / 30;
    return FFMAX(512, ratio > 0 ? 2 << av_log2(static_cast<unsigned>(ratio)) : 0);
}

void CSDLAudioRender::audioCallback(void *userdata, uint8_t *stream, int len)
{
    auto *self = static_cast<CSDLAudioRender *>(userdata);
    if (self->m_callback)
        self->m_callback(self->m_callbackArgument, stream, len);
    if (self->m_volume == 0)
        std::memset(stream, 0, static_cast<size_t>(len));
}

bool CSDLAudioRender::Open(const char16_t *deviceName, uint64_t channelLayout, int32_t channels, int32_t sampleRate,
                           AudioRenderCallback callback, void *argument)
{
    addLine("CSDLAudioRender::Open");
    if (m_opened)
        return false;
    if (deviceName) {
        m_deviceName = deviceName;
        // Longer names do not fit the field; they are cut
        if (m_deviceName.size() > sdlRenderMaxName)
            m_deviceName.resize(sdlRenderMaxName);
    }
    m_callback = callback;
    m_callbackArgument = argument;
    m_requestedLayout = channelLayout;
    m_requestedChannels = channels;
    m_requestedRate = sampleRate;

    if (const char *forced = std::getenv("SDL_AUDIO_CHANNELS")) {
        channels = static_cast<int32_t>(std::strtol(forced, nullptr, 10));
        channelLayout = sdlRenderDefaultMask(channels);
    }
    if (channelLayout == 0 || av_popcount64(channelLayout) != channels)
        channelLayout = sdlRenderDefaultMask(channels) & ~static_cast<uint64_t>(AV_CH_LAYOUT_STEREO_DOWNMIX);
    channels = av_popcount64(channelLayout);
    if (sampleRate <= 0 || channels == 0) {
        av_log(nullptr, AV_LOG_ERROR, "Invalid sample rate or channel count!\n");
        resetFields();
        return false;
    }
    if (!ensureAudioInit()) {
        resetFields();
        return false;
    }

    SDL_AudioSpec wanted;
    SDL_AudioSpec obtained;
    std::memset(&wanted, 0, sizeof wanted);
    std::memset(&obtained, 0, sizeof obtained);
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.silence = 0;
    wanted.samples = static_cast<Uint16>(wantedSamples(sampleRate));
    wanted.callback = callback ? &CSDLAudioRender::audioCallback : nullptr;
    wanted.userdata = this;

    std::string name = CTextConv::toUtf8(m_deviceName);
    if (name.size() > 1024)
        name.resize(1024);
    {
        std::lock_guard<std::mutex> guard(sdlRenderDeviceMutex());
        // Only devices SDL lists: some drivers would take any name as a new target
        if (!name.empty() && !sdlRenderKnowsDevice(name)) {
            av_log(nullptr, AV_LOG_ERROR, "Unknown sound device \"%s\"\n", name.c_str());
            m_device = 0;
        } else {
            m_device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained,
                                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        }
    }
    if (m_device == 0) {
        resetFields();
        return false;
    }
    bool ok = true;
    if (obtained.format != AUDIO_S16SYS) {
        av_log(nullptr, AV_LOG_ERROR, "SDL advised audio format %d is not supported!\n", obtained.format);
        ok = false;
    }
    if (ok && obtained.channels != channels) {
        channelLayout = sdlRenderDefaultMask(obtained.channels);
        if (channelLayout == 0) {
            av_log(nullptr, AV_LOG_ERROR, "SDL advised channel count %d is not supported!\n", obtained.channels);
            ok = false;
        }
    }
    if (ok) {
        m_hardware.rate = obtained.freq;
        m_hardware.channels = obtained.channels;
        m_hardware.channelLayout = channelLayout;
        m_hardware.sampleFormat = AV_SAMPLE_FMT_S16;
        m_hardware.frameSize = av_samples_get_buffer_size(nullptr, obtained.channels, 1, AV_SAMPLE_FMT_S16, 1);
        m_hardware.bytesPerSecond = m_hardware.frameSize * obtained.freq;
        m_deviceBufferSize = obtained.size;
        if (m_hardware.frameSize <= 0 || m_hardware.bytesPerSecond <= 0 || obtained.size == 0) {
            av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size failed\n");
            ok = false;
        }
    }
    if (!ok) {
        {
            std::lock_guard<std::mutex> guard(sdlRenderDeviceMutex());
            SDL_CloseAudioDevice(m_device);
        }
        m_device = 0;
        resetFields();
        return false;
    }
    m_sourceParams = m_hardware;
    m_opened = true;
    m_started = true;
    return true;
}

bool CSDLAudioRender::GetInfo(AUDIO_DEVICE_INFO *info)
{
    if (!m_opened || !info)
        return false;
    info->id = nullptr;
    info->name = CBstr::fromU16(m_deviceName);
    info->format.wFormatTag = 1;
    info->format.nChannels = static_cast<uint16_t>(m_hardware.channels);
    info->format.nSamplesPerSec = static_cast<uint32_t>(m_hardware.rate);
    info->format.nAvgBytesPerSec = static_cast<uint32_t>(m_hardware.bytesPerSecond);
    info->format.nBlockAlign = static_cast<uint16_t>(m_hardware.frameSize);
    info->format.wBitsPerSample =
        static_cast<uint16_t>(m_hardware.channels > 0 ? m_hardware.frameSize * 8 / m_hardware.channels : 0);
    info->format.cbSize = 40;
    return true;
}

void CSDLAudioRender::Play()
{
    addLine("CSDLAudioRender::Play");
    if (m_opened && m_device >= 2)
        SDL_PauseAudioDevice(m_device, 0);
}

void CSDLAudioRender::Pause()
{
    addLine("CSDLAudioRender::Pause");
    if (m_opened && m_device >= 2)
        SDL_PauseAudioDevice(m_device, 1);
}

void CSDLAudioRender::resetFields()
{
    m_callback = nullptr;
    m_callbackArgument = nullptr;
    m_deviceName.clear();
    m_opened = false;
    m_volume = 100;
    m_muted = false;
    m_sourceParams = Params();
    m_hardware = Params();
    m_deviceBufferSize = 0;
}

void CSDLAudioRender::Close()
{
    addLine("CSDLAudioRender::Close");
    m_started = false;
    if (m_device >= 2) {
        SDL_PauseAudioDevice(m_device, 1);
        std::lock_guard<std::mutex> guard(sdlRenderDeviceMutex());
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    resetFields();
}

void CSDLAudioRender::SetMute(bool mute)
{
    addLine("CSDLAudioRender::SetMute");
    m_muted = mute;
}

int32_t CSDLAudioRender::SetVolume(int32_t volume)
{
    addLine("CSDLAudioRender::SetVolume");
    m_volume = volume;
    return volume;
}

bool CSDLAudioRender::QueueAudio(uint8_t *bytes, uint32_t length)
{
    if (!m_opened || m_device < 2)
        return false;
    if (m_volume == 0 && bytes)
        std::memset(bytes, 0, length);
    SDL_QueueAudio(m_device, bytes, length);
    return true;
}

uint32_t CSDLAudioRender::GetQueuedAudioSize()
{
    if (!m_opened || m_device < 2)
        return 0;
    return SDL_GetQueuedAudioSize(m_device);
}

int32_t CSDLAudioRender::outputLatencyMs() const
{
    if (!m_opened || m_hardware.bytesPerSecond <= 0)
        return 0;
    const char *driver = SDL_GetCurrentAudioDriver();
    if (driver && (std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0))
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(m_deviceBufferSize) * 1000 / m_hardware.bytesPerSecond);
}
