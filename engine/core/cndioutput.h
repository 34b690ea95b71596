#pragma once

#include "cunknownimpl.h"
#include "iengineoutput.h"
#include "izorvaneoutput.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CRenderTargetCapture;
struct OutputServices;

// Publishes the picture of render objects as an NDI source: the engine's target capture composes
// the inputs at the chosen size and rate, and a sending thread hands each captured picture (BGRX)
// to the NDI runtime, which paces it at 30000/1001 frames per second. Owned by the host alone;
// the engine attaches the capture after construction and detaches it at removal. Sound is not
// sent.
class CNdiOutput : public CUnknownImpl<IZorvaneOutput>, public IEngineOutput
{
public:
    CNdiOutput();
    // As the engine makes it (it takes none of the services).
    explicit CNdiOutput(const OutputServices &services);
    ~CNdiOutput() override;

    HRESULT SetVideoInput(IZorvaneRenderObject *const *inputs, const PointRect *placements,
                          const PointRect *secondPlacements, uint32_t count) override;
    HRESULT SetAudioInput(IZorvaneMedia *media) override;
    HRESULT SetReferFile(IZorvaneMedia *media) override;
    HRESULT SetEncodeDuration(int32_t milliseconds) override;
    // The codec and bit rate are ignored; E_FAIL unless width and height are positive and the
    // frame rate is at least 1.
    HRESULT SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate,
                                int32_t bitRate) override;
    HRESULT SetVideoEncodeParamEx(int32_t codec, int32_t width, int32_t height, double frameRate, int32_t bitRate,
                                  int32_t quality) override;
    HRESULT SetAudioEncodeParam(int32_t codec, int32_t channels, int32_t bitsPerSample, int32_t sampleRate,
                                int32_t bitRate) override;
    HRESULT SetMuxFormat(const char16_t *name) override;
    // The source name used when the sender is next created.
    HRESULT SetOutputUrl(const char16_t *url) override;
    HRESULT GetTcpUrl(const char16_t *host, BSTR *url) override;
    HRESULT SetAudioCaptureDeviceIndex(int32_t index) override;
    // E_FAIL when the NDI runtime refuses, no capture is attached or no sender can be made.
    HRESULT Start() override;
    HRESULT Stop() override;

    // Takes over the caller's reference.
    void attachCapture(CRenderTargetCapture *capture) override;
    // Stops sending (the thread is joined), then hands the reference back to the caller; null
    // when none is attached.
    CRenderTargetCapture *detachCapture() override;
    CRenderTargetCapture *capture() const override;

    bool isSending() const { return m_thread.joinable(); }
    bool hasSender() const { return m_sender != nullptr; }
    // Pictures handed to the runtime since construction.
    int64_t framesSent() const { return m_framesSent.load(); }
    // The source name as the runtime announces it (empty without sender).
    std::string announcedName() const;
    // Where receivers reach the sender (empty without sender).
    std::string announcedUrl() const;

private:
    void sendLoop();
    void stopSending();

    std::atomic<CRenderTargetCapture *> m_capture{nullptr};
    std::mutex m_lock;
    std::u16string m_name = u"NdiOutput";
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    void *m_sender = nullptr;
    std::vector<uint8_t> m_buffer;
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<int64_t> m_framesSent{0};
    bool m_initialized = false;
};
