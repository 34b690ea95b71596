#pragma once

#include "engine/core/cobjectlogger.h"
#include "iaudiorender.h"

#include <atomic>
#include <cstdint>
#include <string>

// A sound device opened through SDL2, playing one output stream of the mixer. Devices are named
// as SDL lists them; a name SDL does not list is refused.
class CSDLAudioRender : public IAudioRender, public CObjectLogger
{
public:
    struct Params
    {
        int32_t rate = 0;
        int32_t channels = 0;
        uint64_t channelLayout = 0;
        int32_t sampleFormat = 0;
        int32_t frameSize = 0;
        int32_t bytesPerSecond = 0;
    };

    CSDLAudioRender();
    ~CSDLAudioRender() override;

    void SetOwner(void *owner) override { m_owner = owner; }
    bool Open(const char16_t *deviceName, uint64_t channelLayout, int32_t channels, int32_t sampleRate,
              AudioRenderCallback callback, void *argument) override;
    bool GetInfo(AUDIO_DEVICE_INFO *info) override;
    void Play() override;
    void Pause() override;
    void Close() override;
    void SetMute(bool mute) override;
    int32_t SetVolume(int32_t volume) override;
    int32_t GetVolume() override { return m_volume; }
    bool QueueAudio(uint8_t *bytes, uint32_t length) override;

    // Bytes still queued on the device (push mode).
    uint32_t GetQueuedAudioSize();

    bool isOpened() const { return m_opened; }
    bool isMuted() const { return m_muted; }
    uint32_t deviceId() const { return m_device; }
    const Params &hardwareParams() const { return m_hardware; }
    const Params &sourceParams() const { return m_sourceParams; }
    // Size in bytes of SDL's device buffer, as obtained.
    uint32_t deviceBufferSize() const { return m_deviceBufferSize; }
    // Time (ms) from a pull until its first sample is heard: one device buffer, which a sound
    // card plays while SDL fills the next; none for the file and null drivers, which take each
    // buffer as it is written. 0 when not opened.
    int32_t outputLatencyMs() const;
    const std::u16string &deviceName() const { return m_deviceName; }
    // SDL buffer length (sample frames) asked for at a rate.
    static int wantedSamples(int rate);
    // Makes sure SDL's audio part is started (with the driver SDL_AUDIODRIVER names).
    static bool ensureAudioInit();

private:
    static void audioCallback(void *userdata, uint8_t *stream, int len);
    void resetFields();

    void *m_owner = nullptr;
    std::u16string m_deviceName;
    AudioRenderCallback m_callback = nullptr;
    void *m_callbackArgument = nullptr;
    uint32_t m_device = 0;
    uint64_t m_requestedLayout = 0;
    int32_t m_requestedChannels = 0;
    int32_t m_requestedRate = 0;
    bool m_started = false;
    bool m_opened = false;
    std::atomic<int32_t> m_volume{100};
    bool m_muted = false;
    Params m_sourceParams;
    Params m_hardware;
    uint32_t m_deviceBufferSize = 0;
};
