#pragma once

#include <cstdint>

struct AUDIO_DEVICE_INFO;

// Fills `length` bytes of the device buffer (pull mode); runs on the device's audio thread.
using AudioRenderCallback = void (*)(void *argument, uint8_t *destination, int length);

// A sound device that plays one output stream of the mixer: pulled through a callback, or fed
// with queued blocks (push mode).
class IAudioRender
{
public:
    virtual ~IAudioRender() = default;
    virtual void SetOwner(void *owner) = 0;
    // Opens the named device (null or empty: the system's default) paused. False when already
    // opened or when the device cannot give signed 16-bit sound.
    virtual bool Open(const char16_t *deviceName, uint64_t channelLayout, int32_t channels, int32_t sampleRate,
                      AudioRenderCallback callback, void *argument) = 0;
    // What the device obtained; false unless opened. The id is left null, isDefault untouched.
    virtual bool GetInfo(AUDIO_DEVICE_INFO *info) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Close() = 0;
    virtual void SetMute(bool mute) = 0;
    // 0 silences the device; any other value leaves the samples as they are.
    virtual int32_t SetVolume(int32_t volume) = 0;
    virtual int32_t GetVolume() = 0;
    // Push mode: appends the bytes to the device's queue; false unless opened.
    virtual bool QueueAudio(uint8_t *bytes, uint32_t length) = 0;
};
