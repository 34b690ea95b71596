#pragma once

#include "iunknown.h"

#include <cstdint>

class IZorvaneFile;

#pragma pack(push, 1)
// PCM format record of a sound device (18 bytes, packed).
struct WAVEFORMATEX
{
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is an 18-byte record");

// One sound device. Both texts are new copies that the caller frees (CBstr::free).
struct AUDIO_DEVICE_INFO
{
    BSTR id;
    BSTR name;
    WAVEFORMATEX format;
    // 1 for the default output device, else 0
    int32_t isDefault;
};

// One open output stream. name stays owned by the stream: the caller must not free it.
struct AUDIO_OUTPUT_STREAM_INFO
{
    BSTR name;
    int32_t channels;
};


// The engine's audio mixer: sound devices, output streams and the binding of each media object's
// sound to one stream. Results: 0 success, 1 failure. Any thread; calls are carried over to the
// mixer thread ("AudioMixer").
class IZorvaneAudioMixer : public IUnknown
{
public:
    // Opens the sound device `index` (-1 the default device) with its own channel count and rate.
    virtual HRESULT OutputStreamOpen(int32_t index) = 0;
    // The same with `channels` output channels: <= 0 fails, more than 8 is taken as 8.
    virtual HRESULT OutputStreamOpenWithChannels(int32_t index, int32_t channels) = 0;
    // Closes the first stream opened with `index`; 0 also when none is open.
    virtual HRESULT OutputStreamClose(int32_t index) = 0;
    // Volume 0-100 of the first stream with `index`; 1 when no stream has that index.
    virtual HRESULT OutputSetVolume(int32_t index, int32_t volume) = 0;
    // Mute of the first stream with `index`; 1 when no stream has that index.
    virtual HRESULT OutputSetMute(int32_t index, int32_t mute) = 0;
    // Binds the sound of `file` to the stream `index`; weights[input channel][output channel].
    // 1 for a null matrix, a file without sound input or an index without open stream.
    virtual HRESULT InputBindOutputStream(IZorvaneFile *file, int32_t index, const float weights[32][32]) = 0;
    // Moves the sound of `file` back to the silent stream; 1 for a file without sound input.
    virtual HRESULT InputCancelBind(IZorvaneFile *file) = 0;
    // Open streams, the silent stream not counted.
    virtual HRESULT GetOutputStreamCount(int32_t *count) = 0;
    // Name and channel count of the first stream with `index`; 1 when there is none.
    virtual HRESULT GetOutputStreamInfo(int32_t index, AUDIO_OUTPUT_STREAM_INFO *info) = 0;
    // Rebuilds the sound device list and gives its length.
    virtual HRESULT GetDeviceCount(int32_t *count) = 0;
    // Rebuilds the list; -1 is the default device; 1 for an index outside the list.
    virtual HRESULT GetDeviceInfo(int32_t index, AUDIO_DEVICE_INFO *info) = 0;
    // Last levels (0-90) of channels 0 and 1 of the device `index` (-1 to 14); 1 (levels 0) for
    // an index outside that range.
    virtual HRESULT GetOutputLevel(int32_t index, int16_t levels[2]) = 0;

protected:
    ~IZorvaneAudioMixer() = default;
};
