#include "cnullrender.h"

#include "cengineflags.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

CNullRender::CNullRender() = default;
CNullRender::~CNullRender() = default;

void CNullRender::record(const char *operation, const char *format, ...)
{
    std::string line = operation;
    if (format) {
        char args[256];
        va_list list;
        va_start(list, format);
        std::vsnprintf(args, sizeof(args), format, list);
        va_end(list);
        line += args;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(line);
    ++m_counts[operation];
}

int32_t CNullRender::Initialize(HWND window, int32_t adapter, int32_t ownerThreadId)
{
    int32_t result;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_holdChanged.wait(guard, [this] { return !m_holdInitialize; });
        if (m_device)
            result = 0;
        else
            result = m_initializeResult;
        m_initAdapter = adapter;
        m_initThread = ownerThreadId;
        if (result == 0)
            m_device = true;
    }
    record("Initialize", "(%lu,%d)=%d", static_cast<unsigned long>(window), adapter, result);
    return result;
}

bool CNullRender::SetVerticalSync(bool on)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_verticalSync = on;
    }
    record("SetVerticalSync", "(%d)", on ? 1 : 0);
    return true;
}

bool CNullRender::GetAntiAliasMax(int32_t *level)
{
    record("GetAntiAliasMax");
    std::lock_guard<std::mutex> guard(m_lock);
    if (!level || !m_device || m_antiAliasMax <= 0)
        return false;
    *level = m_antiAliasMax;
    return true;
}

bool CNullRender::SetAntiAlias(int32_t level)
{
    record("SetAntiAlias", "(%d)", level);
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_device || level < 1 || level > m_antiAliasMax)
        return false;
    m_antiAlias = level;
    return true;
}

bool CNullRender::GetAntiAlias(int32_t *level)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!level)
        return false;
    *level = m_antiAlias;
    return true;
}

bool CNullRender::CreateSwapChain(HWND window, int64_t *chain, int32_t width, int32_t height)
{
    int64_t id = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_device && chain) {
            id = m_nextHandle++;
            m_chains[id] = window;
            *chain = id;
        }
    }
    record("CreateSwapChain", "(%lu,%d,%d)=%lld", static_cast<unsigned long>(window), width, height,
           static_cast<long long>(id));
    return id != 0;
}

bool CNullRender::ResizeSwapChain(int64_t chain, int32_t width, int32_t height)
{
    record("ResizeSwapChain", "(%lld,%d,%d)", static_cast<long long>(chain), width, height);
    return true;
}

bool CNullRender::ReleaseWindowResources(int64_t chain)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_chains.erase(chain);
    }
    record("ReleaseWindowResources", "(%lld)", static_cast<long long>(chain));
    return true;
}

bool CNullRender::SetRenderTarget(int32_t kind, int64_t handle)
{
    bool ok;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ok = m_device && ((kind == RTK_SWAP_CHAIN && m_chains.count(handle)) ||
                          (kind == RTK_TEXTURE && m_textures.count(handle)) || kind == RTK_SURFACE);
        if (ok) {
            m_targetKind = kind;
            m_targetHandle = handle;
        }
    }
    record("SetRenderTarget", "(%d,%lld)", kind, static_cast<long long>(handle));
    return ok;
}

bool CNullRender::GetRenderTarget(int32_t *kind, int64_t *handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (kind)
        *kind = m_targetKind;
    if (handle)
        *handle = m_targetHandle;
    return true;
}

bool CNullRender::SetViewTransform(const RenderCamera &)
{
    record("SetViewTransform");
    return m_device;
}

bool CNullRender::SetViewport(const RenderViewport &viewport)
{
    record("SetViewport", "(%d,%d,%d,%d)", viewport.x, viewport.y, viewport.width, viewport.height);
    std::lock_guard<std::mutex> guard(m_lock);
    m_viewport = viewport;
    return m_device;
}

bool CNullRender::GetViewport(RenderViewport *viewport)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (viewport)
        *viewport = m_viewport;
    return true;
}

bool CNullRender::SetDrawMode(int32_t mode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_drawMode = mode;
    return true;
}

int32_t CNullRender::GetDrawMode()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_drawMode;
}

bool CNullRender::CreateTexture(uint32_t width, uint32_t height, int32_t renderTarget, int32_t createNow,
                                int64_t *texture)
{
    int64_t id = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_device && texture) {
            id = m_nextHandle++;
            m_textures[id] = Texture{static_cast<int32_t>(width), static_cast<int32_t>(height), {}};
            *texture = id;
        }
    }
    record("CreateTexture", "(%u,%u,%d,%d)=%lld", width, height, renderTarget, createNow, static_cast<long long>(id));
    return id != 0;
}

bool CNullRender::LoadTextureFromResource(int32_t width, int32_t height, void *, int32_t resourceId, int64_t *texture)
{
    record("LoadTextureFromResource", "(%d,%d,%d)", width, height, resourceId);
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_device || !texture)
        return false;
    const int64_t id = m_nextHandle++;
    m_textures[id] = Texture{width, height, {}};
    *texture = id;
    return true;
}

void CNullRender::ReleaseTexture(int64_t texture)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_textures.erase(texture);
    }
    record("ReleaseTexture", "(%lld)", static_cast<long long>(texture));
}

bool CNullRender::GetTextureSize(int64_t texture, int32_t *width, int32_t *height)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return false;
    if (width)
        *width = it->second.width;
    if (height)
        *height = it->second.height;
    return true;
}

int32_t CNullRender::GetTextureKind(int64_t texture)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_textures.count(texture) ? 1 : 0;
}

int32_t CNullRender::UploadFrame(AVFrame *frame, int64_t, const RenderTiming &, int64_t texture)
{
    record("UploadFrame", "(%lld)", static_cast<long long>(texture));
    std::lock_guard<std::mutex> guard(m_lock);
    return frame && m_textures.count(texture) ? 0 : -1;
}

bool CNullRender::CreateVideoProcessor(const VideoProcessorDesc &, int64_t *)
{
    record("CreateVideoProcessor");
    return false;
}

bool CNullRender::DeleteVideoProcessor(int64_t)
{
    return true;
}

bool CNullRender::DrawTexture(int64_t texture, const PointRect &, const PointRect &, const DrawDescription &description)
{
    ++CEngineFlags::drawCounter;
    record("DrawTexture", "(%lld,%s)", static_cast<long long>(texture),
           description.technique ? description.technique : "");
    return m_device;
}

int32_t CNullRender::Present(int64_t chain)
{
    int32_t result;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_device || !m_chains.count(chain)) {
            result = PR_NO_CHAIN;
        } else if (!m_presentResults.empty()) {
            result = m_presentResults.front();
            m_presentResults.pop_front();
        } else {
            result = PR_PRESENTED;
        }
    }
    record("Present", "(%lld)=%d", static_cast<long long>(chain), result);
    return result;
}

int32_t CNullRender::PreparePresent(int64_t chain)
{
    // Not recorded: the call logs show what reaches the display
    std::lock_guard<std::mutex> guard(m_lock);
    return m_device && m_chains.count(chain) ? PR_PRESENTED : PR_NO_CHAIN;
}

bool CNullRender::ClearTarget(uint32_t color)
{
    record("ClearTarget", "(%08x)", color);
    return m_device;
}

bool CNullRender::FillRects(const RectI *, int32_t count, uint32_t color)
{
    record("FillRects", "(%d,%08x)", count, color);
    return m_device;
}

bool CNullRender::DrawQuad(const PointRect &, const QuadStyle &style)
{
    record("DrawQuad", "(%08x,%d)", style.color, style.kind);
    return m_device;
}

bool CNullRender::DrawPolyline(const PointD *, int32_t count, const LineStyle &)
{
    record("DrawPolyline", "(%d)", count);
    return m_device;
}

bool CNullRender::CreateFont(const char16_t *, int32_t height, int64_t *font)
{
    record("CreateFont", "(%d)", height);
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_device || !font)
        return false;
    *font = m_nextHandle++;
    return true;
}

bool CNullRender::ReleaseFont(int64_t font)
{
    record("ReleaseFont", "(%lld)", static_cast<long long>(font));
    return true;
}

bool CNullRender::DrawText(int64_t, const char16_t *, const TextStyle &)
{
    record("DrawText");
    return m_device;
}

bool CNullRender::SetAlphaBlend(int32_t on)
{
    record("SetAlphaBlend", "(%d)", on);
    return true;
}

bool CNullRender::CopyTexture(int64_t source, int64_t destination)
{
    record("CopyTexture", "(%lld,%lld)", static_cast<long long>(source), static_cast<long long>(destination));
    std::lock_guard<std::mutex> guard(m_lock);
    return source != destination && m_textures.count(source) && m_textures.count(destination);
}

bool CNullRender::CopySwapChainToTexture(int64_t chain, int64_t texture)
{
    record("CopySwapChainToTexture", "(%lld,%lld)", static_cast<long long>(chain), static_cast<long long>(texture));
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chains.count(chain) && m_textures.count(texture);
}

bool CNullRender::PrepareRead(int64_t texture)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_textures.count(texture) != 0;
}

bool CNullRender::PrepareReadFrom(int64_t source, int64_t texture)
{
    record("PrepareReadFrom", "(%lld,%lld)", static_cast<long long>(source), static_cast<long long>(texture));
    std::lock_guard<std::mutex> guard(m_lock);
    auto from = m_textures.find(source);
    auto to = m_textures.find(texture);
    return from != m_textures.end() && to != m_textures.end() && from->second.width == to->second.width &&
           from->second.height == to->second.height;
}

bool CNullRender::ReadTexture(int64_t texture, const void *, uint8_t *buffer, int32_t, int32_t *size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return buffer && size && m_textures.count(texture);
}

bool CNullRender::ShareReadback(int64_t source, int64_t texture)
{
    record("ShareReadback", "(%lld,%lld)", static_cast<long long>(source), static_cast<long long>(texture));
    std::lock_guard<std::mutex> guard(m_lock);
    return source != texture && m_textures.count(source) && m_textures.count(texture);
}

const uint8_t *CNullRender::ReadbackPixels(int64_t texture, int32_t *width, int32_t *height)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_textures.find(texture);
    if (found == m_textures.end() || !width || !height || found->second.width <= 0 || found->second.height <= 0)
        return nullptr;
    Texture &t = found->second;
    t.readback.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
    *width = t.width;
    *height = t.height;
    return t.readback.data();
}

bool CNullRender::ResetDevice()
{
    bool ok = true;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_resetResults.empty()) {
            ok = m_resetResults.front() != 0;
            m_resetResults.pop_front();
        }
    }
    record("ResetDevice", "=%d", ok ? 1 : 0);
    return ok;
}

void *CNullRender::GetTextureResource(int64_t)
{
    return nullptr;
}

int32_t CNullRender::TestCooperativeLevel()
{
    int32_t state;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_deviceStates.empty()) {
            state = m_deviceStates.front();
            m_deviceStates.pop_front();
        } else {
            state = m_device ? DS_READY : DS_NO_DEVICE;
        }
    }
    record("TestCooperativeLevel", "=%d", state);
    return state;
}

ICodeEffect *CNullRender::CreateCodeEffect(const char *)
{
    return nullptr;
}

bool CNullRender::SetDecodeDevice(void *)
{
    return false;
}

int32_t CNullRender::CallCount(const char *operation)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_counts.find(operation ? operation : "");
    return it == m_counts.end() ? 0 : it->second;
}

size_t CNullRender::CallLog(char *buffer, size_t capacity)
{
    std::string text;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const std::string &line : m_calls) {
            text += line;
            text += '\n';
        }
    }
    if (buffer && capacity > 0) {
        const size_t n = std::min(text.size(), capacity - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return text.size();
}

void CNullRender::ClearCalls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
    m_counts.clear();
}

void CNullRender::SetInitializeResult(int32_t result)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_initializeResult = result;
}

void CNullRender::HoldInitialize(bool hold)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_holdInitialize = hold;
    }
    m_holdChanged.notify_all();
}

void CNullRender::QueuePresentResults(const int32_t *results, int32_t count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int32_t i = 0; results && i < count; ++i)
        m_presentResults.push_back(results[i]);
}

void CNullRender::QueueDeviceStates(const int32_t *states, int32_t count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int32_t i = 0; states && i < count; ++i)
        m_deviceStates.push_back(states[i]);
}

void CNullRender::QueueResetResults(const int32_t *results, int32_t count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int32_t i = 0; results && i < count; ++i)
        m_resetResults.push_back(results[i]);
}

void CNullRender::SetAntiAliasMax(int32_t level)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_antiAliasMax = level;
}

int32_t CNullRender::InitializeAdapter()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_initAdapter;
}

int32_t CNullRender::InitializeThreadId()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_initThread;
}

int32_t CNullRender::VerticalSync()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_verticalSync ? 1 : 0;
}
