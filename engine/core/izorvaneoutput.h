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
                                  const PointRect *secondPlacements, uint32_t count) = 0;
    virtual HRESULT SetAudioInput(IZorvaneMedia *media) = 0;
    virtual HRESULT SetReferFile(IZorvaneMedia *media) = 0;
    // Milliseconds after which sound stops being accepted; 0 or less: no limit.
    virtual HRESULT SetEncodeDuration(int32_t milliseconds) = 0;
    // Codec 0 automatic, 28 H.264, 174 H.265; bit rate in units of 1024 bit/s.
    virtual HRESULT SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate,
                                        int32_t bitRate) = 0;
    virtual HRESULT SetVideoEncodeParamEx(int32_t codec, int32_t width, int32_t height, double frameRate,
                                          int32_t bitRate, int32_t quality) = 0;
    virtual HRESULT SetAudioEncodeParam(int32_t codec, int32_t channels, int32_t bitsPerSample, int32_t sampleRate,
                                        int32_t bitRate) = 0;
    virtual HRESULT SetMuxFormat(const char16_t *name) = 0;
    virtual HRESULT SetOutputUrl(const char16_t *url) = 0;
    // 0 with *url an engine string "tcp://host:port"; 1 or -1 when no port is free.
    virtual HRESULT GetTcpUrl(const char16_t *host, BSTR *url) = 0;
    virtual HRESULT SetAudioCaptureDeviceIndex(int32_t index) = 0;
    virtual HRESULT Start() = 0;
    virtual HRESULT Stop() = 0;

protected:
    ~IZorvaneOutput() = default;
};
