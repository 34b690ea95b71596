// The recording stand-in engine (see zvrecordingengine.h).

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "zvrecordingengine.h"

#define RECORDING_EXPORT __attribute__((visibility("default")))

namespace {

RecordingEngineState &state()
{
    static RecordingEngineState engineState;
    return engineState;
}

std::string recordingFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

BSTR recordingString(const std::u16string &text)
{
    auto *copy = static_cast<char16_t *>(std::calloc(text.size() + 1, sizeof(char16_t)));
    std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    std::lock_guard<std::mutex> lock(state().mutex);
    ++state().stringsHandedOut;
    return copy;
}

class RecordingEngine : public IVideoPlayerCOM, public IVideoPlayerEx
{
public:
    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        const bool extended = riid == IID_IVideoPlayerEx;
        state().record("QueryInterface", extended ? "IVideoPlayerEx" : "other");
        if (extended && !state().noExtendedInterface) {
            *ppv = static_cast<IVideoPlayerEx *>(this);
            return S_OK;
        }
        if (riid == IID_IVideoPlayerCOM || riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IVideoPlayerCOM *>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return uint32_t(state().record("AddRef", "")) + 2; }
    uint32_t Release() override { return uint32_t(state().record("Release", "")) + 1; }

    HRESULT SetCallback(IVideoPlayerCallback *callback) override
    {
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().callback = callback;
        }
        return state().record("SetCallback", callback ? "set" : "null");
    }

    HRESULT GetTypeInfoCount(uint32_t *count) override
    {
        if (count)
            *count = 1;
        return state().record("GetTypeInfoCount", "");
    }
    HRESULT GetTypeInfo(uint32_t, uint32_t, void **) override { return state().record("GetTypeInfo", ""); }
    HRESULT GetIDsOfNames(REFIID, char16_t **, uint32_t, uint32_t, int32_t *) override
    {
        return state().record("GetIDsOfNames", "");
    }
    HRESULT Invoke(int32_t, REFIID, uint32_t, uint16_t, void *, void *, void *, uint32_t *) override
    {
        return state().record("Invoke", "");
    }

    HRESULT GetAdapterCount(int32_t *count) override
    {
        const HRESULT result = state().record("GetAdapterCount", "");
        if (count)
            *count = int32_t(state().adapters.size());
        return result;
    }
    HRESULT GetAdapterInfo(int32_t index, ADAPTER_INFO *info) override
    {
        state().record("GetAdapterInfo", std::to_string(index));
        if (!info || index < 0 || index >= int32_t(state().adapters.size()))
            return E_FAIL;
        const RecordedAdapter &adapter = state().adapters[size_t(index)];
        if (adapter.result < 0)
            return adapter.result;
        info->Description = recordingString(adapter.description);
        info->DeviceId = recordingString(u"PCI\\DEV_" + std::u16string(1, char16_t(u'0' + index)));
        info->Width = adapter.width;
        info->Height = adapter.height;
        info->MaxTextureWidth = adapter.maxTextureWidth;
        info->MaxTextureHeight = adapter.maxTextureHeight;
        info->RefreshRate = adapter.refreshRate;
        return S_OK;
    }
    HRESULT SetAdapter(int32_t adapter) override { return state().record("SetAdapter", std::to_string(adapter)); }
    HRESULT GetAlignedFrameTime(uint16_t framesAhead, int64_t *time) override
    {
        const HRESULT result = state().record("GetAlignedFrameTime", std::to_string(framesAhead));
        if (time)
            *time = state().alignedFrameTime + framesAhead;
        return result;
    }
    HRESULT SetClockRunMode(int32_t mode, const char *address, int32_t port) override
    {
        return state().record("SetClockRunMode", std::to_string(mode) + "," + (address ? address : "") + "," + std::to_string(port));
    }

    HRESULT SetVolume(int32_t volume) override
    {
        (void)volume; return state().record("SetVolume", std::to_string(int64_t(volume)));
    }
    HRESULT Capture(IZorvaneRenderObject **objects, PointRect *rects, uint32_t count, uint32_t width, uint32_t height, const char16_t *path) override
    {
        (void)objects; (void)rects; (void)count; (void)width; (void)height; (void)path; return state().record("Capture", std::string(objects ? "ptr" : "null") + "," + std::string(rects ? "ptr" : "null") + "," + std::to_string(int64_t(count)) + "," + std::to_string(int64_t(width)) + "," + std::to_string(int64_t(height)) + "," + std::string(path ? "ptr" : "null"));
    }
    HRESULT Close() override
    {
        return state().record("Close", "");
    }
    HRESULT SetMessageWindow(HWND window) override
    {
        (void)window; return state().record("SetMessageWindow", std::to_string(int64_t(window)));
    }
    HRESULT OnWindowSizeChange(int32_t a, int32_t b, int32_t c) override
    {
        (void)a; (void)b; (void)c; return state().record("OnWindowSizeChange", std::to_string(int64_t(a)) + "," + std::to_string(int64_t(b)) + "," + std::to_string(int64_t(c)));
    }
    HRESULT GetAdapter(int32_t *adapter) override
    {
        (void)adapter; return state().record("GetAdapter", std::string(adapter ? "ptr" : "null"));
    }
    HRESULT SetDeviceCount(int32_t count) override
    {
        (void)count; return state().record("SetDeviceCount", std::to_string(int64_t(count)));
    }
    HRESULT SetAdapterForDevice(int32_t device, int32_t adapter) override
    {
        (void)device; (void)adapter; return state().record("SetAdapterForDevice", std::to_string(int64_t(device)) + "," + std::to_string(int64_t(adapter)));
    }
    HRESULT Reserved() override
    {
        return state().record("Reserved", "");
    }
    HRESULT SetHardwareDecoding(int32_t on) override
    {
        (void)on; return state().record("SetHardwareDecoding", std::to_string(int64_t(on)));
    }
    HRESULT SetFPS(int32_t fps) override
    {
        (void)fps; return state().record("SetFPS", std::to_string(int64_t(fps)));
    }
    HRESULT SetDropFrame(int32_t on) override
    {
        (void)on; return state().record("SetDropFrame", std::to_string(int64_t(on)));
    }
    HRESULT GetAntiAliasMax(int32_t *level) override
    {
        (void)level; return state().record("GetAntiAliasMax", std::string(level ? "ptr" : "null"));
    }
    HRESULT SetAntiAlias(int32_t level) override
    {
        (void)level; return state().record("SetAntiAlias", std::to_string(int64_t(level)));
    }
    HRESULT GetAntiAlias(int32_t *level) override
    {
        (void)level; return state().record("GetAntiAlias", std::string(level ? "ptr" : "null"));
    }
    HRESULT CreateFileW(IZorvaneFile **file) override
    {
        (void)file; return state().record("CreateFileW", std::string(file ? "ptr" : "null"));
    }
    HRESULT RemoveFile(IZorvaneFile *file) override
    {
        (void)file; return state().record("RemoveFile", std::string(file ? "ptr" : "null"));
    }
    HRESULT CreateProgram(IZorvaneProgram **program) override
    {
        (void)program; return state().record("CreateProgram", std::string(program ? "ptr" : "null"));
    }
    HRESULT RemoveProgram(IZorvaneProgram *program) override
    {
        (void)program; return state().record("RemoveProgram", std::string(program ? "ptr" : "null"));
    }
    HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t destIndex) override
    {
        (void)program; (void)destIndex; return state().record("ProgramSetLayer", std::string(program ? "ptr" : "null") + "," + std::to_string(int64_t(destIndex)));
    }
    HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index) override
    {
        (void)program; (void)index; return state().record("ProgramGetLayer", std::string(program ? "ptr" : "null") + "," + std::string(index ? "ptr" : "null"));
    }
    HRESULT CreatePlayList(IZorvanePlaylist **playlist) override
    {
        (void)playlist; return state().record("CreatePlayList", std::string(playlist ? "ptr" : "null"));
    }
    HRESULT RemovePlayList(IZorvanePlaylist *playlist) override
    {
        (void)playlist; return state().record("RemovePlayList", std::string(playlist ? "ptr" : "null"));
    }
    HRESULT CreateRenderItem(IZorvaneRenderItem **item) override
    {
        (void)item; return state().record("CreateRenderItem", std::string(item ? "ptr" : "null"));
    }
    HRESULT RemoveRenderItem(IZorvaneRenderItem *item) override
    {
        (void)item; return state().record("RemoveRenderItem", std::string(item ? "ptr" : "null"));
    }
    HRESULT CreateRenderTarget(IZorvaneRenderTarget **target) override
    {
        (void)target; return state().record("CreateRenderTarget", std::string(target ? "ptr" : "null"));
    }
    HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target) override
    {
        (void)target; return state().record("RemoveRenderTarget", std::string(target ? "ptr" : "null"));
    }
    HRESULT CreateFrame(IZorvaneFrame **frame) override
    {
        (void)frame; return state().record("CreateFrame", std::string(frame ? "ptr" : "null"));
    }
    HRESULT RemoveFrame(IZorvaneFrame *frame) override
    {
        (void)frame; return state().record("RemoveFrame", std::string(frame ? "ptr" : "null"));
    }
    HRESULT InvalidateRender() override
    {
        return state().record("InvalidateRender", "");
    }
    HRESULT CreateOutput2(IZorvaneOutput **output) override
    {
        (void)output; return state().record("CreateOutput2", std::string(output ? "ptr" : "null"));
    }
    HRESULT RemoveOutput2(IZorvaneOutput *output) override
    {
        (void)output; return state().record("RemoveOutput2", std::string(output ? "ptr" : "null"));
    }
    HRESULT CreateOutput(BSTR *address, BSTR *url) override
    {
        (void)address; (void)url; return state().record("CreateOutput", std::string(address ? "ptr" : "null") + "," + std::string(url ? "ptr" : "null"));
    }
    HRESULT RemoveOutput(BSTR *url) override
    {
        (void)url; return state().record("RemoveOutput", std::string(url ? "ptr" : "null"));
    }
    HRESULT CreateEffectInstance(const char16_t *effectName, IZorvaneEffectInstance **instance) override
    {
        (void)effectName; (void)instance; return state().record("CreateEffectInstance", std::string(effectName ? "ptr" : "null") + "," + std::string(instance ? "ptr" : "null"));
    }
    HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance) override
    {
        (void)instance; return state().record("RemoveEffectInstance", std::string(instance ? "ptr" : "null"));
    }
    HRESULT SetClockServer(const char *address, int32_t port) override
    {
        (void)address; (void)port; return state().record("SetClockServer", std::string(address ? address : "") + "," + std::to_string(int64_t(port)));
    }
    HRESULT SetRunMode(int32_t mode) override
    {
        (void)mode; return state().record("SetRunMode", std::to_string(int64_t(mode)));
    }
    HRESULT SetClockSource(int32_t source) override
    {
        (void)source; return state().record("SetClockSource", std::to_string(int64_t(source)));
    }
    HRESULT GetClockTime(int64_t *time) override
    {
        (void)time; return state().record("GetClockTime", std::string(time ? "ptr" : "null"));
    }
    HRESULT GetRenderClock(int64_t *time) override
    {
        (void)time; return state().record("GetRenderClock", std::string(time ? "ptr" : "null"));
    }
    HRESULT IsClockSynced(int32_t *synced) override
    {
        (void)synced; return state().record("IsClockSynced", std::string(synced ? "ptr" : "null"));
    }
    HRESULT SetReservedFlag(int32_t flag) override
    {
        (void)flag; return state().record("SetReservedFlag", std::to_string(int64_t(flag)));
    }
    HRESULT SetBaseTime(int64_t time) override
    {
        (void)time; return state().record("SetBaseTime", std::to_string(int64_t(time)));
    }
    HRESULT GetBaseTime(int64_t *time) override
    {
        (void)time; return state().record("GetBaseTime", std::string(time ? "ptr" : "null"));
    }
    HRESULT SetCorrectClock(int32_t on) override
    {
        (void)on; return state().record("SetCorrectClock", std::to_string(int64_t(on)));
    }
    HRESULT SetClockLog(int32_t on) override
    {
        (void)on; return state().record("SetClockLog", std::to_string(int64_t(on)));
    }
    HRESULT BeginUpdate() override
    {
        return state().record("BeginUpdate", "");
    }
    HRESULT EndUpdate() override
    {
        return state().record("EndUpdate", "");
    }
    HRESULT StartEncode(tagEncodeType type) override
    {
        (void)type; return state().record("StartEncode", std::to_string(int64_t(type)));
    }
    HRESULT CancelEncode() override
    {
        return state().record("CancelEncode", "");
    }
    HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override
    {
        (void)item; (void)index; return state().record("SetProgToCanvasRenderItemLayer", std::string(item ? "ptr" : "null") + "," + std::to_string(int64_t(index)));
    }
    HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) override
    {
        (void)item; (void)index; return state().record("GetProgToCanvasRenderItemLayer", std::string(item ? "ptr" : "null") + "," + std::string(index ? "ptr" : "null"));
    }
    HRESULT GetAudioMixer(IZorvaneAudioMixer **mixer) override
    {
        (void)mixer; return state().record("GetAudioMixer", std::string(mixer ? "ptr" : "null"));
    }
    HRESULT StartHibernation(intptr_t a, intptr_t b, intptr_t c) override
    {
        (void)a; (void)b; (void)c; return state().record("StartHibernation", std::to_string(int64_t(a)) + "," + std::to_string(int64_t(b)) + "," + std::to_string(int64_t(c)));
    }
    HRESULT CancelHibernation(intptr_t a, intptr_t b, intptr_t c) override
    {
        (void)a; (void)b; (void)c; return state().record("CancelHibernation", std::to_string(int64_t(a)) + "," + std::to_string(int64_t(b)) + "," + std::to_string(int64_t(c)));
    }
    HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override
    {
        (void)item; (void)index; return state().record("SetCanvasToWinRenderItemLayer", std::string(item ? "ptr" : "null") + "," + std::to_string(int64_t(index)));
    }
    HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) override
    {
        (void)item; (void)index; return state().record("GetCanvasToWinRenderItemLayer", std::string(item ? "ptr" : "null") + "," + std::string(index ? "ptr" : "null"));
    }
    HRESULT SetVerticalSync(int32_t on) override
    {
        (void)on; return state().record("SetVerticalSync", std::to_string(int64_t(on)));
    }
    HRESULT SetRenderEngine(int32_t engine) override
    {
        (void)engine; return state().record("SetRenderEngine", std::to_string(int64_t(engine)));
    }
    HRESULT EnableDecode(int32_t on) override
    {
        (void)on; return state().record("EnableDecode", std::to_string(int64_t(on)));
    }
    HRESULT EnableRender(int32_t on) override
    {
        (void)on; return state().record("EnableRender", std::to_string(int64_t(on)));
    }
    HRESULT GetRenderStatus(BSTR *text) override
    {
        (void)text; return state().record("GetRenderStatus", std::string(text ? "ptr" : "null"));
    }
    HRESULT CreateNdiOutput(IZorvaneOutput **output) override
    {
        (void)output; return state().record("CreateNdiOutput", std::string(output ? "ptr" : "null"));
    }
    HRESULT RemoveNdiOutput(IZorvaneOutput *output) override
    {
        (void)output; return state().record("RemoveNdiOutput", std::string(output ? "ptr" : "null"));
    }
    HRESULT SetCorrectFPS(float fps) override
    {
        (void)fps; return state().record("SetCorrectFPS", recordingFloat(fps));
    }
    HRESULT SetRenderOptimizeOff(int32_t off) override
    {
        (void)off; return state().record("SetRenderOptimizeOff", std::to_string(int64_t(off)));
    }
    HRESULT EnableThreeTexDrawYUV(int32_t on) override
    {
        (void)on; return state().record("EnableThreeTexDrawYUV", std::to_string(int64_t(on)));
    }
    HRESULT SetPresentOnlyOnChange(int32_t on) override
    {
        (void)on; return state().record("SetPresentOnlyOnChange", std::to_string(int64_t(on)));
    }
    // Records whether a key came, never the key
    HRESULT SetClockGroupKey(const char *key) override
    {
        return state().record("SetClockGroupKey", key && *key ? "set" : "empty");
    }

};

} // namespace

extern "C" {

RECORDING_EXPORT IVideoPlayerCOM *GetVideoPlayerInstance()
{
    static RecordingEngine engine;
    state().record("GetVideoPlayerInstance", "");
    return state().noInstance ? nullptr : static_cast<IVideoPlayerCOM *>(&engine);
}

RECORDING_EXPORT void ReelboxFreeString(BSTR text)
{
    if (!text)
        return;
    std::free(text);
    std::lock_guard<std::mutex> lock(state().mutex);
    ++state().stringsFreed;
}

RECORDING_EXPORT RecordingEngineState *RecordingEngineControl()
{
    return &state();
}

} // extern "C"
