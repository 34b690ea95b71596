#pragma once

#include "iunknown.h"

class IZorvaneMedia;
class IZorvaneRenderObject;

// An encoder, stream or NDI output. Results: S_OK, or E_FAIL for refused arguments and failed
// starts. Setters may be called from any thread; they change a pending copy of the settings that
// Start and the output's worker take over.
class IZorvaneOutput : public IUnknown
{
public:
    // Up to 32 render objects with one placement each (the third array is for NDI captures).
    virtual HRESULT SetVideoInput(IZorvaneRenderObject *const *inputs, const PointRect *placements,
                                  const PointRect *secondPlacements, uint32_t count) { return E_NOTIMPL; }
    // The file or playlist whose sound the output carries (the samples come through the audio mixer); applies
    // to a running output at once. S_OK.
    virtual HRESULT SetAudioInput(IZorvaneMedia *media) { return E_NOTIMPL; }
    // The media object whose timestamps pace the captured pictures; taken over at Start. S_OK.
    virtual HRESULT SetReferFile(IZorvaneMedia *media) { return E_NOTIMPL; }
    // Milliseconds after which sound stops being accepted; 0 or less: no limit.
    virtual HRESULT SetEncodeDuration(int32_t milliseconds) { return E_NOTIMPL; }
    // Codec 0 automatic, 28 H.264, 174 H.265; bit rate in units of 1024 bit/s.
    virtual HRESULT SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate,
                                        int32_t bitRate) { return E_NOTIMPL; }
    // As SetVideoEncodeParam with a quality 1-3 (constant-rate factor; other values: bit rate only). Width and
    // height are rounded down to even; E_FAIL for a size over the limit or a frame rate below 1.
    virtual HRESULT SetVideoEncodeParamEx(int32_t codec, int32_t width, int32_t height, double frameRate,
                                          int32_t bitRate, int32_t quality) { return E_NOTIMPL; }
    // Sound encoding: channels (0 or less: 2), bits, sample rate and bit rate (units of 1024 bit/s); the codec
    // is MP3 whatever `codec` says. S_OK.
    virtual HRESULT SetAudioEncodeParam(int32_t codec, int32_t channels, int32_t bitsPerSample, int32_t sampleRate,
                                        int32_t bitRate) { return E_NOTIMPL; }
    // Kept with the settings; the container follows the URL (rtmp: a push stream, tcp: a listening
    // stream, anything else an MP4 file). S_OK.
    virtual HRESULT SetMuxFormat(const char16_t *name) { return E_NOTIMPL; }
    // File path or stream address written to; logged with its credentials masked. S_OK.
    virtual HRESULT SetOutputUrl(const char16_t *url) { return E_NOTIMPL; }
    // 0 with *url an engine string "tcp://host:port"; 1 or -1 when no port is free.
    virtual HRESULT GetTcpUrl(const char16_t *host, BSTR *url) { return E_NOTIMPL; }
    // Sound device mixed into the output: -1 or above adds a sound stream from that mixer device; below -1, no
    // sound. S_OK.
    virtual HRESULT SetAudioCaptureDeviceIndex(int32_t index) { return E_NOTIMPL; }
    // Opens the encoders and the container (a running output is stopped first), registers with the audio mixer
    // and starts the output's worker thread. E_FAIL when the pipeline cannot open. Any thread; waits.
    virtual HRESULT Start() { return E_NOTIMPL; }
    // Stops capture and the worker thread and closes the container. S_OK; any thread; waits.
    virtual HRESULT Stop() { return E_NOTIMPL; }
    // The last run's container: S_FALSE while the run has not ended; after Stop (or the end of an
    // encode run) S_OK when it was written whole (header, every packet, trailer, closed without an
    // error), E_FAIL otherwise (and before any run).
    virtual HRESULT GetWriteResult() { return E_NOTIMPL; }

protected:
    ~IZorvaneOutput() = default;
};
