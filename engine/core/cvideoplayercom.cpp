#include "cvideoplayercom.h"

#include "engine/playback/caudiovolume.h"
#include "cbstr.h"
#include "ccallrecord.h"
#include "cengineclock.h"
#include "cheaptrimmer.h"
#include "engine/render/cndiinput.h"
#include "coutputregistry.h"
#include "cenginelog.h"
#include "cprogramlistrender.h"
#include "ptpclock.h"

#include <malloc.h>
#include <cstdlib>
#include <new>
#include <mutex>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}
#include <SDL2/SDL.h>

namespace {
std::mutex videoPlayerInstanceLock;
CVideoPlayerCOM *videoPlayerInstance = nullptr;
} // namespace

IVideoPlayerCOM *CVideoPlayerCOM::instance()
{
    std::lock_guard<std::mutex> guard(videoPlayerInstanceLock);
    if (!videoPlayerInstance) {
        auto *facade = new CVideoPlayerCOM;
        IVideoPlayerCOM *com = nullptr;
        // The query takes the host's reference; the construction's one goes
        facade->QueryInterface(IID_IVideoPlayerCOM, reinterpret_cast<void **>(&com));
        facade->Release();
        videoPlayerInstance = facade;
    }
    return static_cast<IVideoPlayerCOM *>(videoPlayerInstance);
}

CVideoPlayerCOM *CVideoPlayerCOM::existing()
{
    std::lock_guard<std::mutex> guard(videoPlayerInstanceLock);
    return videoPlayerInstance;
}

CVideoPlayerCOM::CVideoPlayerCOM() : CUnknownImpl(u"VideoPlayerCOM")
{
    // Decoded pictures and encoder buffers of a few hundred kB come and go every frame on many
    // threads. glibc raises its mmap threshold past them after the first free, and their space then
    // stays in per-thread arenas: the resident size grew by about 25 MB a minute of playback. A
    // fixed threshold keeps them mapped and gives them back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // What stays behind in the arenas between blocks still in use goes back every few seconds
    m_heapTrimmer.reset(new CHeapTrimmer);
    m_heapTrimmer->begin();
    // Neither repeated lines are skipped nor levels printed
    av_log_set_flags(0);
    avdevice_register_all();
    avformat_network_init();
    // "NDI:" sources arrive through the NDI runtime
    CNdiInput::registerFormat();
    // Sound and video through SDL; the audio driver is the environment's choice
    // (SDL_AUDIODRIVER), video only where a display exists.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        CEngineLog::logToHost("SDL audio: %s", SDL_GetError());
    if (std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        CEngineLog::logToHost("SDL video: %s", SDL_GetError());
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    SDL_EventState(SDL_USEREVENT, SDL_IGNORE);
    m_volume.reset(new (std::nothrow) CAudioVolume);
    CEngineClock::CreateClocks();
    m_engine = new CProgramListRender;
    m_engine->setStop(false);
    m_engine->SetCallback(&m_forwarder);
}

CVideoPlayerCOM::~CVideoPlayerCOM()
{
    m_volume.reset();
    delete m_engine;
    m_engine = nullptr;
    m_heapTrimmer.reset();
    CEngineLog::setHostCallback(nullptr);
    CEngineClock::DestroyClocks();
    std::lock_guard<std::mutex> guard(videoPlayerInstanceLock);
    if (videoPlayerInstance == this)
        videoPlayerInstance = nullptr;
}

const std::vector<InterfaceEntry> &CVideoPlayerCOM::interfaceTable() const
{
    static const std::vector<InterfaceEntry> table = {
        entry<IVideoPlayerCOM, IVideoPlayerCOM>(), entry<IVideoPlayerCOM, IDispatch>(),
        entry<IConnectionPointContainer, IConnectionPointContainer>(), entry<IVideoPlayerEx, IVideoPlayerEx>()};
    return table;
}

HRESULT CVideoPlayerCOM::GetTypeInfoCount(uint32_t *count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT CVideoPlayerCOM::GetTypeInfo(uint32_t, uint32_t, void **typeInfo)
{
    if (typeInfo)
        *typeInfo = nullptr;
    return TYPE_E_CANTLOADLIBRARY;
}

HRESULT CVideoPlayerCOM::GetIDsOfNames(REFIID, char16_t **, uint32_t, uint32_t, int32_t *)
{
    return TYPE_E_CANTLOADLIBRARY;
}

HRESULT CVideoPlayerCOM::Invoke(int32_t, REFIID, uint32_t, uint16_t, void *, void *, void *, uint32_t *)
{
    return TYPE_E_CANTLOADLIBRARY;
}

HRESULT CVideoPlayerCOM::SetVolume(int32_t volume)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetVolume", "lVolume[%d]", volume);
    return volumeResult("SetVolume", m_volume && m_volume->SetLineVolume(0, volume));
}

HRESULT CVideoPlayerCOM::GetVolume(int32_t *volume)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetVolume");
    if (!volume)
        return E_POINTER;
    return volumeResult("GetVolume", m_volume && m_volume->GetLineVolume(0, volume));
}

HRESULT CVideoPlayerCOM::SetMute(int32_t mute)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetMute", "bMute[%d]", mute);
    return volumeResult("SetMute", m_volume && m_volume->SetLineMute(0, mute != 0));
}

HRESULT CVideoPlayerCOM::GetMute(int32_t *mute)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetMute");
    if (!mute)
        return E_POINTER;
    bool muted = false;
    const bool done = m_volume && m_volume->GetLineMute(0, &muted);
    if (done)
        *mute = muted ? 1 : 0;
    return volumeResult("GetMute", done);
}

HRESULT CVideoPlayerCOM::volumeResult(const char *operation, bool done)
{
    if (done)
        return S_OK;
    CEngineLog::logToHost("CVideoPlayerCOM::%s failed: %s", operation,
                          m_volume ? m_volume->lastError().c_str() : "no master volume");
    return E_FAIL;
}

HRESULT CVideoPlayerCOM::Capture(IZorvaneRenderObject **objects, PointRect *rects, uint32_t count, uint32_t width,
                                 uint32_t height, const char16_t *path)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::Capture", "count[%u],width[%u],height[%u]", count, width, height);
    if (!m_engine->isRunning() || !objects || count == 0 || !rects || count > 32 || !path)
        return E_FAIL;
    return m_engine->Capture(objects, rects, count, width, height, path) < 0 ? E_FAIL : S_OK;
}

HRESULT CVideoPlayerCOM::Close()
{
    ENGINE_TRACE("CVideoPlayerCOM::Close");
    return m_engine->Close();
}

HRESULT CVideoPlayerCOM::SetMessageWindow(HWND window)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetMessageWindow", "hWnd[0x%lx]", static_cast<unsigned long>(window));
    m_messageWindow = window;
    return S_OK;
}

HRESULT CVideoPlayerCOM::OnWindowSizeChange(int32_t a, int32_t b, int32_t c)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::OnWindowSizeChange", "%d,%d,%d", a, b, c);
    return S_OK;
}

HRESULT CVideoPlayerCOM::GetAdapterCount(int32_t *count)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetAdapterCount");
    return m_engine->GetAdapterCount(count);
}

HRESULT CVideoPlayerCOM::GetAdapterInfo(int32_t index, ADAPTER_INFO *info)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::GetAdapterInfo", "index[%d]", index);
    return m_engine->GetAdapterInfo(index, info);
}

HRESULT CVideoPlayerCOM::SetAdapter(int32_t adapter)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetAdapter", "adapter[%d]", adapter);
    return m_engine->SetAdapter(adapter);
}

HRESULT CVideoPlayerCOM::GetAdapter(int32_t *adapter)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetAdapter");
    return m_engine->GetAdapter(adapter);
}

HRESULT CVideoPlayerCOM::SetDeviceCount(int32_t count)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetDeviceCount", "count[%d]", count);
    return S_OK;
}

HRESULT CVideoPlayerCOM::SetAdapterForDevice(int32_t device, int32_t adapter)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetAdapterForDevice", "device[%d],adapter[%d]", device, adapter);
    return S_OK;
}

HRESULT CVideoPlayerCOM::Reserved()
{
    return S_OK;
}

HRESULT CVideoPlayerCOM::SetHardwareDecoding(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetHardwareDecoding", "bEnable[%d]", on);
    return m_engine->SetHardwareDecoding(on);
}

HRESULT CVideoPlayerCOM::SetFPS(int32_t fps)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetFPS", "fps[%d]", fps);
    return m_engine->SetFPS(fps);
}

HRESULT CVideoPlayerCOM::SetDropFrame(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetDropFrame", "bDrop[%d]", on);
    return m_engine->SetDropFrame(on);
}

HRESULT CVideoPlayerCOM::GetAntiAliasMax(int32_t *level)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetAntiAliasMax");
    return m_engine->GetAntiAliasMax(level);
}

HRESULT CVideoPlayerCOM::SetAntiAlias(int32_t level)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetAntiAlias", "level[%d]", level);
    return m_engine->SetAntiAlias(level);
}

HRESULT CVideoPlayerCOM::GetAntiAlias(int32_t *level)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetAntiAlias");
    return m_engine->GetAntiAlias(level);
}

HRESULT CVideoPlayerCOM::CreateFileW(IZorvaneFile **file)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateFileW", "ppFile[0x%p]", static_cast<void *>(file));
    return m_engine->CreateFileW(file);
}

HRESULT CVideoPlayerCOM::RemoveFile(IZorvaneFile *file)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveFile", "pFile[0x%p]", static_cast<void *>(file));
    return m_engine->RemoveFile(file);
}

HRESULT CVideoPlayerCOM::CreateProgram(IZorvaneProgram **program)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateProgram", "ppPorgram[0x%p]", static_cast<void *>(program));
    return m_engine->CreateProgram(program);
}

HRESULT CVideoPlayerCOM::RemoveProgram(IZorvaneProgram *program)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveProgram", "pProgram[0x%p]", static_cast<void *>(program));
    return m_engine->RemoveProgram(program);
}

HRESULT CVideoPlayerCOM::ProgramSetLayer(IZorvaneProgram *program, int32_t destIndex)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::ProgramSetLayer", "pProgram[0x%p],destIndex[%d]", static_cast<void *>(program),
                      destIndex);
    return m_engine->ProgramSetLayer(program, destIndex);
}

HRESULT CVideoPlayerCOM::ProgramGetLayer(IZorvaneProgram *program, int32_t *index)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::ProgramGetLayer", "pProgram[0x%p] destIndex[0x%p]", static_cast<void *>(program),
                      static_cast<void *>(index));
    return m_engine->ProgramGetLayer(program, index);
}

HRESULT CVideoPlayerCOM::CreatePlayList(IZorvanePlaylist **playlist)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreatePlayList", "ppPlayList[0x%p]", static_cast<void *>(playlist));
    return m_engine->CreatePlayList(playlist);
}

HRESULT CVideoPlayerCOM::RemovePlayList(IZorvanePlaylist *playlist)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemovePlayList", "pPlayList[0x%p]", static_cast<void *>(playlist));
    return m_engine->RemovePlayList(playlist);
}

HRESULT CVideoPlayerCOM::CreateRenderItem(IZorvaneRenderItem **item)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateRenderItem", "ppRenderItem[0x%p]", static_cast<void *>(item));
    return m_engine->CreateRenderItem(item);
}

HRESULT CVideoPlayerCOM::RemoveRenderItem(IZorvaneRenderItem *item)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveRenderItem", "pRenderItem[0x%p]", static_cast<void *>(item));
    return m_engine->RemoveRenderItem(item);
}

HRESULT CVideoPlayerCOM::CreateRenderTarget(IZorvaneRenderTarget **target)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateRenderTarget", "ppObject[0x%p]", static_cast<void *>(target));
    return m_engine->CreateRenderTarget(target);
}

HRESULT CVideoPlayerCOM::RemoveRenderTarget(IZorvaneRenderTarget *target)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveRenderTarget", "pObject[0x%p]", static_cast<void *>(target));
    return m_engine->RemoveRenderTarget(target);
}

HRESULT CVideoPlayerCOM::CreateFrame(IZorvaneFrame **frame)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateFrame", "ppFrame[0x%p]", static_cast<void *>(frame));
    return m_engine->CreateFrame(frame);
}

HRESULT CVideoPlayerCOM::RemoveFrame(IZorvaneFrame *frame)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveFrame", "pFrame[0x%p]", static_cast<void *>(frame));
    // Frames belong to their owner alone; it releases them
    return E_NOTIMPL;
}

HRESULT CVideoPlayerCOM::InvalidateRender()
{
    ENGINE_TRACE("CVideoPlayerCOM::InvalidateRender");
    return m_engine->InvalidateRender();
}

HRESULT CVideoPlayerCOM::CreateOutput2(IZorvaneOutput **output)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateOutput2", "ppOutput[0x%p]", static_cast<void *>(output));
    return m_engine->CreateOutput(COutputRegistry::kEncoder, output);
}

HRESULT CVideoPlayerCOM::RemoveOutput2(IZorvaneOutput *output)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveOutput2", "pOutput[0x%p]", static_cast<void *>(output));
    return m_engine->RemoveListedOutput(output, COutputRegistry::kEncoder, false);
}

HRESULT CVideoPlayerCOM::CreateOutput(BSTR *address, BSTR *url)
{
    ENGINE_TRACE("CVideoPlayerCOM::CreateOutput");
    if (!address || !url)
        return E_FAIL;
    return m_engine->CreateOutput(*address, url);
}

HRESULT CVideoPlayerCOM::RemoveOutput(BSTR *url)
{
    ENGINE_TRACE("CVideoPlayerCOM::RemoveOutput");
    if (!url)
        return E_FAIL;
    return m_engine->RemoveOutput(*url);
}

HRESULT CVideoPlayerCOM::CreateOutput(const char *kind, IZorvaneOutput **output)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateOutput", "Kind[%s] ppOutput[0x%p]", kind ? kind : "",
                      static_cast<void *>(output));
    return m_engine->CreateOutput(kind, output);
}

HRESULT CVideoPlayerCOM::RemoveOutput(IZorvaneOutput *output)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveOutput", "pOutput[0x%p]", static_cast<void *>(output));
    return m_engine->RemoveListedOutput(output, nullptr, true);
}

HRESULT CVideoPlayerCOM::CreateEffectInstance(const char16_t *effectName, IZorvaneEffectInstance **instance)
{
    ENGINE_TRACE("CVideoPlayerCOM::CreateEffectInstance");
    return m_engine->CreateEffectInstance(effectName, instance);
}

HRESULT CVideoPlayerCOM::RemoveEffectInstance(IZorvaneEffectInstance *instance)
{
    ENGINE_TRACE("CVideoPlayerCOM::RemoveEffectInstance");
    return m_engine->RemoveEffectInstance(instance);
}

HRESULT CVideoPlayerCOM::SetClockServer(const char *address, int32_t port)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetClockServer", "port[%d]", port);
    if (PTPClock *network = CEngineClock::networkClock())
        network->SetServer(address, static_cast<uint16_t>(port));
    return S_OK;
}

HRESULT CVideoPlayerCOM::SetRunMode(int32_t mode)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetRunMode", "mode[%d]", mode);
    return m_engine->SetRunMode(mode);
}

HRESULT CVideoPlayerCOM::SetClockRunMode(int32_t mode, const char *address, int32_t port)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetClockRunMode", "mode[%d],port[%d]", mode, port);
    return m_engine->SetClockRunMode(mode, address, port);
}

HRESULT CVideoPlayerCOM::SetClockSource(int32_t source)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetClockSource", "source[%d]", source);
    CEngineClock::SetClockSource(source);
    return S_OK;
}

HRESULT CVideoPlayerCOM::GetClockTime(int64_t *time)
{
    if (!time)
        return E_POINTER;
    *time = CEngineClock::GetClockTime(nullptr);
    return S_OK;
}

HRESULT CVideoPlayerCOM::GetRenderClock(int64_t *time)
{
    if (!time)
        return E_POINTER;
    *time = CEngineClock::GetRenderClock();
    return S_OK;
}

HRESULT CVideoPlayerCOM::GetAlignedFrameTime(uint16_t framesAhead, int64_t *time)
{
    if (!time)
        return E_POINTER;
    const int32_t fps = m_engine->fps();
    const int64_t now = CEngineClock::GetClockTime(nullptr);
    if (fps <= 0) {
        // Without a frame rate there is no frame slot to align to
        *time = now;
        return E_FAIL;
    }
    const int64_t period = 1000 / fps;
    const int64_t last = CEngineClock::GetRenderClock();
    const int64_t passed = now - last >= period / 2 ? 1 : 0;
    *time = last + period * (framesAhead + passed) + period / 2;
    return S_OK;
}

HRESULT CVideoPlayerCOM::IsClockSynced(int32_t *synced)
{
    if (!synced)
        return E_POINTER;
    PTPClock *network = CEngineClock::networkClock();
    *synced = network && network->IsSynced() ? 1 : 0;
    return S_OK;
}

HRESULT CVideoPlayerCOM::SetReservedFlag(int32_t)
{
    return S_OK;
}

HRESULT CVideoPlayerCOM::SetBaseTime(int64_t time)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetBaseTime", "time[%lld]", static_cast<long long>(time));
    return m_engine->SetBaseTime(time);
}

HRESULT CVideoPlayerCOM::GetBaseTime(int64_t *time)
{
    if (!time)
        return E_POINTER;
    return m_engine->GetBaseTime(time);
}

HRESULT CVideoPlayerCOM::SetCorrectClock(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetCorrectClock", "on[%d]", on);
    return m_engine->SetCorrectClock(on);
}

HRESULT CVideoPlayerCOM::SetClockLog(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetClockLog", "on[%d]", on);
    return m_engine->SetClockLog(on);
}

HRESULT CVideoPlayerCOM::BeginUpdate()
{
    ENGINE_TRACE("CVideoPlayerCOM::BeginUpdate");
    return m_engine->BeginUpdate();
}

HRESULT CVideoPlayerCOM::EndUpdate()
{
    ENGINE_TRACE("CVideoPlayerCOM::EndUpdate");
    return m_engine->EndUpdate();
}

HRESULT CVideoPlayerCOM::StartEncode(tagEncodeType type)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::StartEncode", "type[%d]", static_cast<int>(type));
    return m_engine->StartEncode(type);
}

HRESULT CVideoPlayerCOM::CancelEncode()
{
    ENGINE_TRACE("CVideoPlayerCOM::CancelEncode");
    return m_engine->CancelEncode();
}

HRESULT CVideoPlayerCOM::SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetProgToCanvasRenderItemLayer", "pItem[0x%p],index[%d]",
                      static_cast<void *>(item), index);
    return m_engine->SetProgToCanvasRenderItemLayer(item, index);
}

HRESULT CVideoPlayerCOM::GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetProgToCanvasRenderItemLayer");
    return m_engine->GetProgToCanvasRenderItemLayer(item, index);
}

HRESULT CVideoPlayerCOM::GetAudioMixer(IZorvaneAudioMixer **mixer)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetAudioMixer");
    if (mixer)
        *mixer = m_engine->audioMixer();
    return S_OK;
}

HRESULT CVideoPlayerCOM::StartHibernation(intptr_t, intptr_t, intptr_t)
{
    return m_engine->StartHibernation();
}

HRESULT CVideoPlayerCOM::CancelHibernation(intptr_t, intptr_t, intptr_t)
{
    return m_engine->CancelHibernation();
}

HRESULT CVideoPlayerCOM::SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetCanvasToWinRenderItemLayer", "pItem[0x%p],index[%d]",
                      static_cast<void *>(item), index);
    return m_engine->SetCanvasToWinRenderItemLayer(item, index);
}

HRESULT CVideoPlayerCOM::GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetCanvasToWinRenderItemLayer");
    return m_engine->GetCanvasToWinRenderItemLayer(item, index);
}

HRESULT CVideoPlayerCOM::SetVerticalSync(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetVerticalSync", "bSync[%d]", on);
    return m_engine->SetVerticalSync(on);
}

HRESULT CVideoPlayerCOM::SetRenderEngine(int32_t engine)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetRenderEngine", "engine[%d]", engine);
    return m_engine->SetRenderEngine(engine);
}

HRESULT CVideoPlayerCOM::EnableDecode(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::EnableDecode", "bEnable[%d]", on);
    return m_engine->EnableDecode(on);
}

HRESULT CVideoPlayerCOM::EnableRender(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::EnableRender", "bEnable[%d]", on);
    return m_engine->EnableRender(on);
}

HRESULT CVideoPlayerCOM::GetRenderStatus(BSTR *text)
{
    ENGINE_TRACE("CVideoPlayerCOM::GetRenderStatus");
    return m_engine->GetRenderStatus(text);
}

HRESULT CVideoPlayerCOM::CreateNdiOutput(IZorvaneOutput **output)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::CreateNdiOutput", "ppOutput[0x%p]", static_cast<void *>(output));
    return m_engine->CreateOutput(COutputRegistry::kNdi, output);
}

HRESULT CVideoPlayerCOM::RemoveNdiOutput(IZorvaneOutput *output)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::RemoveNdiOutput", "pOutput[0x%p]", static_cast<void *>(output));
    return m_engine->RemoveListedOutput(output, COutputRegistry::kNdi, true);
}

HRESULT CVideoPlayerCOM::SetCorrectFPS(float fps)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetCorrectFPS", "fps[%0.2f]", static_cast<double>(fps));
    return m_engine->SetCorrectFPS(fps);
}

HRESULT CVideoPlayerCOM::SetRenderOptimizeOff(int32_t off)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetRenderOptimizeOff", "bOff[%d]", off);
    return m_engine->SetRenderOptimizeOff(off);
}

HRESULT CVideoPlayerCOM::EnableThreeTexDrawYUV(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::EnableThreeTexDrawYUV", "bEnable[%d]", on);
    return m_engine->EnableThreeTexDrawYUV(on);
}

HRESULT CVideoPlayerCOM::SetPresentOnlyOnChange(int32_t on)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetPresentOnlyOnChange", "bOn[%d]", on);
    return m_engine->SetPresentOnlyOnChange(on);
}

HRESULT CVideoPlayerCOM::SetClockGroupKey(const char *key)
{
    // The key itself never reaches a trace
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetClockGroupKey", "set[%d]", key && *key ? 1 : 0);
    if (PTPClock *network = CEngineClock::networkClock())
        network->setGroupKey(key ? key : "");
    return S_OK;
}

HRESULT CVideoPlayerCOM::SetCallback(IVideoPlayerCallback *callback)
{
    ENGINE_TRACE_ARGS("CVideoPlayerCOM::SetCallback", "pCallback[0x%p]", static_cast<void *>(callback));
    m_forwarder.setHost(callback);
    return S_OK;
}

HRESULT CVideoPlayerCOM::EnumConnectionPoints(void **ppEnum)
{
    if (ppEnum)
        *ppEnum = nullptr;
    return E_NOTIMPL;
}

HRESULT CVideoPlayerCOM::FindConnectionPoint(REFIID, void **ppCP)
{
    if (ppCP)
        *ppCP = nullptr;
    return CONNECT_E_NOCONNECTION;
}
