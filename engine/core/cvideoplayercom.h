#pragma once

#include "ccallbackforwarder.h"
#include "cunknownimpl.h"
#include "iconnectionpointcontainer.h"
#include "ivideoplayercom.h"
#include "ivideoplayerex.h"

#include <atomic>
#include <memory>

class CAudioVolume;
class CHeapTrimmer;
class CProgramListRender;

// The engine facade: one per process, created by GetVideoPlayerInstance. It owns the engine
// object and forwards almost every operation to it, opening a call record for each.
class CVideoPlayerCOM : public CUnknownImpl<IVideoPlayerCOM, IVideoPlayerEx, IConnectionPointContainer>
{
public:
    // The process's facade, created on the first call (one reference, the host's); the same
    // pointer while it lives. After the host's last Release a later call creates a new one.
    static IVideoPlayerCOM *instance();

    HRESULT GetTypeInfoCount(uint32_t *count) override;
    HRESULT GetTypeInfo(uint32_t index, uint32_t lcid, void **typeInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, char16_t **names, uint32_t count, uint32_t lcid, int32_t *dispIds) override;
    HRESULT Invoke(int32_t dispId, REFIID riid, uint32_t lcid, uint16_t flags, void *params, void *result,
                   void *excepInfo, uint32_t *argErr) override;

    HRESULT SetVolume(int32_t volume) override;
    HRESULT Capture(IZorvaneRenderObject **objects, PointRect *rects, uint32_t count, uint32_t width, uint32_t height,
                    const char16_t *path) override;
    HRESULT Close() override;
    HRESULT SetMessageWindow(HWND window) override;
    HRESULT OnWindowSizeChange(int32_t a, int32_t b, int32_t c) override;
    HRESULT GetAdapterCount(int32_t *count) override;
    HRESULT GetAdapterInfo(int32_t index, ADAPTER_INFO *info) override;
    HRESULT SetAdapter(int32_t adapter) override;
    HRESULT GetAdapter(int32_t *adapter) override;
    HRESULT SetDeviceCount(int32_t count) override;
    HRESULT SetAdapterForDevice(int32_t device, int32_t adapter) override;
    HRESULT Reserved() override;
    HRESULT SetHardwareDecoding(int32_t on) override;
    HRESULT SetFPS(int32_t fps) override;
    HRESULT SetDropFrame(int32_t on) override;
    HRESULT GetAntiAliasMax(int32_t *level) override;
    HRESULT SetAntiAlias(int32_t level) override;
    HRESULT GetAntiAlias(int32_t *level) override;
    HRESULT CreateFileW(IZorvaneFile **file) override;
    HRESULT RemoveFile(IZorvaneFile *file) override;
    HRESULT CreateProgram(IZorvaneProgram **program) override;
    HRESULT RemoveProgram(IZorvaneProgram *program) override;
    HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t destIndex) override;
    HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index) override;
    HRESULT CreatePlayList(IZorvanePlaylist **playlist) override;
    HRESULT RemovePlayList(IZorvanePlaylist *playlist) override;
    HRESULT CreateRenderItem(IZorvaneRenderItem **item) override;
    HRESULT RemoveRenderItem(IZorvaneRenderItem *item) override;
    HRESULT CreateRenderTarget(IZorvaneRenderTarget **target) override;
    HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target) override;
    HRESULT CreateFrame(IZorvaneFrame **frame) override;
    HRESULT RemoveFrame(IZorvaneFrame *frame) override;
    HRESULT InvalidateRender() override;
    HRESULT CreateOutput2(IZorvaneOutput **output) override;
    HRESULT RemoveOutput2(IZorvaneOutput *output) override;
    HRESULT CreateOutput(BSTR *address, BSTR *url) override;
    HRESULT RemoveOutput(BSTR *url) override;
    HRESULT CreateOutput(const char *kind, IZorvaneOutput **output) override;
    HRESULT RemoveOutput(IZorvaneOutput *output) override;
    HRESULT CreateEffectInstance(const char16_t *effectName, IZorvaneEffectInstance **instance) override;
    HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance) override;
    HRESULT SetClockServer(const char *address, int32_t port) override;
    HRESULT SetRunMode(int32_t mode) override;
    HRESULT SetClockRunMode(int32_t mode, const char *address, int32_t port) override;
    HRESULT SetClockSource(int32_t source) override;
    HRESULT GetClockTime(int64_t *time) override;
    HRESULT GetRenderClock(int64_t *time) override;
    HRESULT GetAlignedFrameTime(uint16_t framesAhead, int64_t *time) override;
    HRESULT IsClockSynced(int32_t *synced) override;
    HRESULT SetReservedFlag(int32_t flag) override;
    HRESULT SetBaseTime(int64_t time) override;
    HRESULT GetBaseTime(int64_t *time) override;
    HRESULT SetCorrectClock(int32_t on) override;
    HRESULT SetClockLog(int32_t on) override;
    HRESULT BeginUpdate() override;
    HRESULT EndUpdate() override;
    HRESULT StartEncode(tagEncodeType type) override;
    HRESULT CancelEncode() override;
    HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override;
    HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) override;
    HRESULT GetAudioMixer(IZorvaneAudioMixer **mixer) override;
    HRESULT StartHibernation(intptr_t a, intptr_t b, intptr_t c) override;
    HRESULT CancelHibernation(intptr_t a, intptr_t b, intptr_t c) override;
    HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override;
    HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) override;
    HRESULT SetVerticalSync(int32_t on) override;
    HRESULT SetRenderEngine(int32_t engine) override;
    HRESULT EnableDecode(int32_t on) override;
    HRESULT EnableRender(int32_t on) override;
    HRESULT GetRenderStatus(BSTR *text) override;
    HRESULT CreateNdiOutput(IZorvaneOutput **output) override;
    HRESULT RemoveNdiOutput(IZorvaneOutput *output) override;
    HRESULT SetCorrectFPS(float fps) override;
    HRESULT SetRenderOptimizeOff(int32_t off) override;
    HRESULT EnableThreeTexDrawYUV(int32_t on) override;
    HRESULT SetPresentOnlyOnChange(int32_t on) override;
    HRESULT GetVolume(int32_t *volume) override;
    HRESULT SetMute(int32_t mute) override;
    HRESULT GetMute(int32_t *mute) override;
    HRESULT SetClockGroupKey(const char *key) override;

    HRESULT SetCallback(IVideoPlayerCallback *callback) override;

    HRESULT EnumConnectionPoints(void **ppEnum) override;
    HRESULT FindConnectionPoint(REFIID riid, void **ppCP) override;

    // The engine object (diagnostics and test hooks).
    CProgramListRender *engine() const { return m_engine; }
    // The master volume (null when it could not be made).
    CAudioVolume *masterVolume() const { return m_volume.get(); }
    // The facade while one exists, without creating or referencing it.
    static CVideoPlayerCOM *existing();

    ~CVideoPlayerCOM() override;

protected:
    // Exactly IVideoPlayerCOM, IDispatch, IConnectionPointContainer and IVideoPlayerEx.
    const std::vector<InterfaceEntry> &interfaceTable() const override;

private:
    CVideoPlayerCOM();
    // S_OK when done, else E_FAIL with the master volume's reason in the engine log.
    HRESULT volumeResult(const char *operation, bool done);

    std::unique_ptr<CAudioVolume> m_volume;
    std::unique_ptr<CHeapTrimmer> m_heapTrimmer;
    CProgramListRender *m_engine = nullptr;
    CCallbackForwarder m_forwarder;
    std::atomic<HWND> m_messageWindow{0};
};
