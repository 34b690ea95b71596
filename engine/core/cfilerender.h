#pragma once

#include "cbaseobject.h"
#include "cobjectlogger.h"
#include "cperformfunction.h"
#include "ifilerender.h"
#include "izorvanefile.h"

#include <atomic>
#include <memory>

// A media file object. Opening, decoding and play control arrive with the playback objects;
// here it takes part in the engine's lists, its call queue and the frame cycle.
class CFileRender : public IZorvaneFile, public IFileRender, public CPerformFunction, public CBaseObject,
                    public CObjectLogger
{
public:
    CFileRender();
    ~CFileRender() override;

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    void SetFlag(bool flag) override;
    void SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer) override;
    void SetCallback(IVideoPlayerCallback *callback) override;
    void SetAcceptCalls(bool accept) override;
    bool GetAcceptCalls() override;
    void RunPendingCalls(bool *hadCalls) override;
    void Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod) override;
    void EndFrame() override;
    bool OnDeviceLost() override;
    bool OnDeviceReset() override;
    void ShiftClocks(int64_t delta) override;
    void UpdateFPS() override;
    void EnableDecode(bool on) override;
    void EnableRender(bool on) override;

    void setRenderThreadId(int32_t id) { m_renderThreadId = id; }
    void setHardwareDecoding(int32_t on) { m_hardDecode = on; }
    int32_t hardwareDecoding() const { return m_hardDecode.load(); }
    // Built-in picture textures handed over by the engine (placeholder pictures).
    void setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark);
    int64_t builtinPicture(int index) const { return m_builtin[index]; }

private:
    std::shared_ptr<IVideoRender> m_renderer;
    IZorvaneAudioMixer *m_mixer = nullptr;
    std::atomic<IVideoPlayerCallback *> m_callback{nullptr};
    std::atomic<bool> m_acceptCalls{true};
    std::atomic<int32_t> m_renderThreadId{0};
    std::atomic<int32_t> m_hardDecode{0};
    int64_t m_builtin[3] = {0, 0, 0};
};
