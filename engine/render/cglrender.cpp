#include "cglrender.h"

#include "engine/core/cenginelog.h"
#include "engine/core/cengineflags.h"
#include "cfragment.h"
#include "cframeuploader.h"
#include "cglfont.h"
#include "cpicturefile.h"
#include "crenderresources.h"
#include "engine/core/cthread.h"
#include "cwaveeffect.h"
#include "effectholder.h"
#include "effectparammap.h"
#include "glmath.h"
#include "itemdrawparams.h"
#include "shadersources.h"
#include "textureentry.h"
#include "x11window.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<int32_t> glRenderMaxWidth{8192};
std::atomic<int32_t> glRenderMaxHeight{8192};
std::atomic<int32_t> glRenderOverrideWidth{0};
std::atomic<int32_t> glRenderOverrideHeight{0};

// The effect names the engine may ask for: "main" and the picture effects.
const char *const glRenderEffectNames[] = {
    "main", "Emboss", "Invert", "Sharpen", "Denoise", "NightVision", "Mosaic", "Border", "Fisheye", "Swirl",
    "Magnify", "Kaleidoscope", "Adjust_rgb", "Blur_zoom", "Blur_radial", "Blur", "Offset", "Wave", "Screen_blink",
    "Scale_shake", "Matte", "Mirror", "Cover", "Feather", "Hsla", "Clip", "Shadow", "Adjust_rgb2",
    "Horse_race_lamp", "rgb_to_yuv", "Adjust_rgb3", "Roll", "Wheel", "Cross", "Blinds", "Close", "ScrollText"};

// A picture that can be a render target (kind 8), counted by references.
struct GLRenderSurface
{
    std::atomic<int32_t> references{1};
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Renderer names of the software rasterizers
bool glRenderIsSoftware(const char *name)
{
    std::string renderer = name ? name : "";
    std::transform(renderer.begin(), renderer.end(), renderer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char *software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (renderer.find(software) != std::string::npos)
            return true;
    return false;
}

std::mutex glRenderSurfaceLock;
std::set<GLRenderSurface *> &glRenderSurfaces()
{
    static std::set<GLRenderSurface *> surfaces;
    return surfaces;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction, process-wide values

CGLRender::CGLRender() : m_uploader(std::make_unique<CFrameUploader>(this))
{
    const GLMath::Matrix identity = GLMath::identity();
    std::memcpy(m_wvp, identity.m, sizeof(m_wvp));
}

CGLRender::~CGLRender()
{
    Uninit();
}

int32_t CGLRender::maxTextureWidth()
{
    const int32_t over = glRenderOverrideWidth.load();
    return over > 0 ? over : glRenderMaxWidth.load();
}

int32_t CGLRender::maxTextureHeight()
{
    const int32_t over = glRenderOverrideHeight.load();
    return over > 0 ? over : glRenderMaxHeight.load();
}

void CGLRender::setMaxTextureSizeOverride(int32_t width, int32_t height)
{
    glRenderOverrideWidth = width > 0 ? width : 0;
    glRenderOverrideHeight = height > 0 ? height : 0;
}

bool CGLRender::hasMaxTextureSizeOverride()
{
    return glRenderOverrideWidth.load() > 0 || glRenderOverrideHeight.load() > 0;
}

void CGLRender::simulateDeviceLoss(int32_t lostPolls)
{
    m_lostPolls = lostPolls > 0 ? lostPolls : 0;
    m_lost = true;
}

void CGLRender::failNextResets(int32_t count)
{
    m_failResets = count > 0 ? count : 0;
}

bool CGLRender::current()
{
    // Another renderer of the process may have its context current on this thread
    return m_device.hasContext() && (m_device.isCurrent() || m_device.makeCurrent(EGL_NO_SURFACE));
}

bool CGLRender::onOwnerThread() const
{
    const int32_t owner = m_ownerThread.load();
    return owner == 0 || owner == CThread::currentThreadId();
}

// ---------------------------------------------------------------------------------------------
// Device

int32_t CGLRender::Initialize(HWND window, int32_t adapter, int32_t ownerThreadId)
{
    (void)window;
    if (m_initialized)
        return 0;
    int32_t failure = 0;
    if (!m_device.open(&failure))
        return failure == 1 ? 11000 : 12000;
    m_adapter = adapter;
    m_ownerThread = ownerThreadId != 0 ? ownerThreadId : CThread::currentThreadId();
    m_softwareDevice = glRenderIsSoftware(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0) {
        glRenderMaxWidth = maxSize;
        glRenderMaxHeight = maxSize;
    }
    m_initialized = true;
    if (!createDeviceObjects()) {
        const int32_t code = !m_quadBuffer ? 13000 : (!m_streamBuffer ? 14000 : 15000);
        releaseDeviceObjects(true);
        m_device.close();
        m_initialized = false;
        return code;
    }
    applyDefaultStates();
    return 0;
}

bool CGLRender::createDeviceObjects()
{
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenBuffers(1, &m_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &m_quadBuffer);
        m_quadBuffer = 0;
        return false;
    }
    glGenBuffers(1, &m_streamBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
    glBufferData(GL_ARRAY_BUFFER, 64 * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &m_streamBuffer);
        m_streamBuffer = 0;
        return false;
    }
    glGenSamplers(3, m_samplers);
    const GLenum filters[3] = {GL_LINEAR, GL_NEAREST, GL_LINEAR};
    const GLenum wraps[3] = {GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT};
    for (int i = 0; i < 3; ++i) {
        glSamplerParameteri(m_samplers[i], GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filters[i]));
        glSamplerParameteri(m_samplers[i], GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filters[i]));
        glSamplerParameteri(m_samplers[i], GL_TEXTURE_WRAP_S, static_cast<GLint>(wraps[i]));
        glSamplerParameteri(m_samplers[i], GL_TEXTURE_WRAP_T, static_cast<GLint>(wraps[i]));
    }
    if (!effect("main"))
        return false;
    // The camera's view-projection reaches the main effect again after a reset
    m_effects["main"]->setMatrix("g_WVP", m_wvp);
    return true;
}

void CGLRender::releaseDeviceObjects(bool contextAlive)
{
    dropQueuedSwitches(contextAlive);
    m_uploader->releaseGL(contextAlive);
    for (auto &target : m_displayTargets) {
        if (contextAlive)
            releaseDisplayTarget(&target.second);
        else
            target.second.framebuffer = target.second.color = target.second.msFramebuffer = target.second.msColor = 0;
        if (target.second.surface != EGL_NO_SURFACE)
            m_device.destroySurface(target.second.surface);
        target.second.surface = EGL_NO_SURFACE;
        target.second.hasChain = false;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_textureLock);
        for (auto &texture : m_textures) {
            if (contextAlive)
                texture.second->releaseGL();
            else
                texture.second->forgetGL();
        }
    }
    {
        std::lock_guard<std::mutex> guard(glRenderSurfaceLock);
        for (GLRenderSurface *surface : glRenderSurfaces()) {
            if (contextAlive) {
                if (surface->framebuffer)
                    glDeleteFramebuffers(1, &surface->framebuffer);
                if (surface->texture)
                    glDeleteTextures(1, &surface->texture);
            }
            surface->framebuffer = surface->texture = 0;
        }
    }
    for (auto &holder : m_effects) {
        if (contextAlive)
            holder.second->releaseGL();
    }
    m_effects.clear();
    m_failedEffects.clear();
    if (m_internal && contextAlive)
        m_internal->releaseGL();
    m_internal.reset();
    m_internalFailed = false;
    if (contextAlive) {
        GLuint buffers[4] = {m_quadBuffer, m_streamBuffer, m_gridBuffer, m_gridIndices};
        for (GLuint &buffer : buffers) {
            if (buffer)
                glDeleteBuffers(1, &buffer);
        }
        if (m_vertexArray)
            glDeleteVertexArrays(1, &m_vertexArray);
        if (m_samplers[0])
            glDeleteSamplers(3, m_samplers);
        if (m_textTexture)
            glDeleteTextures(1, &m_textTexture);
    }
    m_quadBuffer = m_streamBuffer = m_gridBuffer = m_gridIndices = 0;
    m_vertexArray = 0;
    m_samplers[0] = m_samplers[1] = m_samplers[2] = 0;
    m_textTexture = 0;
    m_textTextureWidth = m_textTextureHeight = 0;
    m_boundFramebuffer = 0;
    m_targetKind = 0;
    m_targetHandle = 0;
    m_targetWidth = m_targetHeight = 0;
    if (m_boundSurface) {
        ReleaseObject(m_boundSurface);
        m_boundSurface = nullptr;
    }
}

void CGLRender::applyDefaultStates()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_blendAlpha = true;
    setBlendEnabled(false);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindVertexArray(m_vertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
}

bool CGLRender::Uninit()
{
    releaseDeviceObjects(current());
    {
        std::lock_guard<std::recursive_mutex> guard(m_textureLock);
        for (auto &texture : m_textures)
            texture.second->dropKeptFrame();
        m_textures.clear();
    }
    m_displayTargets.clear();
    m_processors.clear();
    m_fonts.clear();
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        m_pendingDeletions.clear();
    }
    m_device.close();
    m_initialized = false;
    return true;
}

bool CGLRender::SetVerticalSync(bool on)
{
    m_verticalSync = on;
    return true;
}

bool CGLRender::GetAntiAliasMax(int32_t *level)
{
    if (!level)
        return false;
    const int32_t samples = CEglDevice::adapter().maxSamples;
    for (int32_t candidate : {16, 8, 4, 2}) {
        if (candidate <= samples) {
            *level = candidate;
            return true;
        }
    }
    *level = CEglDevice::adapter().valid ? 1 : 0;
    return true;
}

bool CGLRender::SetAntiAlias(int32_t level)
{
    if (level == 1)
        level = 0;
    if (level < 0 || level > 16 || (level > 0 && level > CEglDevice::adapter().maxSamples))
        return false;
    m_antiAlias = level;
    return true;
}

bool CGLRender::GetAntiAlias(int32_t *level)
{
    if (!level)
        return false;
    *level = m_antiAlias > 0 ? m_antiAlias : 1;
    return true;
}

bool CGLRender::BeginScene()
{
    return current();
}

bool CGLRender::EndScene()
{
    if (!current())
        return false;
    glFlush();
    return true;
}

int32_t CGLRender::TestCooperativeLevel()
{
    if (!m_initialized)
        return DS_NO_DEVICE;
    if (m_lost.load()) {
        if (m_lostPolls.load() > 0) {
            --m_lostPolls;
            return DS_LOST;
        }
        return DS_NOT_RESET;
    }
    if (m_contextLost || !m_device.hasContext())
        return DS_NOT_RESET;
    return DS_READY;
}

bool CGLRender::ResetDevice()
{
    if (!m_initialized)
        return false;
    // Release everything of the old context
    releaseDeviceObjects(current());
    m_device.destroyContext();
    if (m_failResets > 0) {
        --m_failResets;
        m_contextLost = true;
        return false;
    }
    if (!m_device.createContext()) {
        m_contextLost = true;
        return false;
    }
    if (!createDeviceObjects()) {
        releaseDeviceObjects(true);
        m_device.destroyContext();
        m_contextLost = true;
        return false;
    }
    m_contextLost = false;
    m_lost = false;
    m_lostPolls = 0;
    applyDefaultStates();
    // Rebuild what the ids stand for
    for (auto &target : m_displayTargets)
        ResizeSwapChain(target.first, 0, 0);
    std::lock_guard<std::recursive_mutex> guard(m_textureLock);
    for (auto &item : m_textures) {
        TextureEntry *e = item.second.get();
        if (e->kept) {
            AVFrame *frame = av_frame_clone(e->kept);
            if (frame) {
                m_uploader->upload(frame, e->processor, e->timing, item.first);
                av_frame_free(&frame);
            }
        } else if (e->kind == TextureEntry::KIND_RESOURCE || e->kind == TextureEntry::KIND_FILE) {
            loadPictureTexture(e);
        } else {
            e->planes[0] = createRgbaTexture(e->width, e->height);
            e->planeWidth[0] = e->width;
            e->planeHeight[0] = e->height;
            e->createPending = false;
        }
    }
    applyDefaultStates();
    return true;
}

bool CGLRender::SetDecodeDevice(void *device)
{
    // Hardware decoders need no device from the renderer here
    (void)device;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Display targets

void CGLRender::releaseDisplayTarget(DisplayTarget *target)
{
    if (target->framebuffer)
        glDeleteFramebuffers(1, &target->framebuffer);
    if (target->color)
        glDeleteTextures(1, &target->color);
    if (target->msFramebuffer)
        glDeleteFramebuffers(1, &target->msFramebuffer);
    if (target->msColor)
        glDeleteRenderbuffers(1, &target->msColor);
    target->framebuffer = target->color = target->msFramebuffer = target->msColor = 0;
    if (m_targetKind == RTK_SWAP_CHAIN) {
        m_boundFramebuffer = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

bool CGLRender::buildDisplayTarget(DisplayTarget *target, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (!m_device.headless() && target->window) {
        target->surface = m_device.createWindowSurface(target->window);
        if (target->surface == EGL_NO_SURFACE)
            return false;
    }
    // A multisampled picture resolves into it: then the same format as its RGBA8 buffer
    target->color = createRgbaTexture(width, height, m_antiAlias > 1 ? GL_RGBA8 : 0);
    if (!target->color)
        return false;
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    target->samples = 0;
    if (ok && m_antiAlias > 1) {
        glGenRenderbuffers(1, &target->msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, target->msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_antiAlias, GL_RGBA8, width, height);
        glGenFramebuffers(1, &target->msFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target->msFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->msColor);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        target->samples = m_antiAlias;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    if (!ok) {
        releaseDisplayTarget(target);
        if (target->surface != EGL_NO_SURFACE)
            m_device.destroySurface(target->surface);
        target->surface = EGL_NO_SURFACE;
        return false;
    }
    // A new back buffer starts opaque black
    const GLuint clearTarget = target->msFramebuffer ? target->msFramebuffer : target->framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, clearTarget);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    target->width = width;
    target->height = height;
    target->hasChain = true;
    return true;
}

void CGLRender::resolveDisplayTarget(DisplayTarget *target)
{
    if (!target->msFramebuffer)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
    glBlitFramebuffer(0, 0, target->width, target->height, 0, 0, target->width, target->height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
}

bool CGLRender::CreateSwapChain(HWND window, int64_t *chain, int32_t width, int32_t height)
{
    if (!chain || !current())
        return false;
    if (width == 0 || height == 0) {
        int32_t w = 0;
        int32_t h = 0;
        if (X11Window::clientSize(m_device.nativeDisplay(), window, &w, &h)) {
            width = w;
            height = h;
        }
    }
    DisplayTarget target;
    target.window = window;
    if (!buildDisplayTarget(&target, width, height)) {
        CEngineLog::logToHost("d3d9调用CreateDisplayTarget->CreateAdditionalSwapChain失败,[width:%d,height:%d]", width,
                              height);
        return false;
    }
    *chain = ++m_lastDisplayTarget;
    m_displayTargets[*chain] = target;
    return true;
}

bool CGLRender::ResizeSwapChain(int64_t chain, int32_t width, int32_t height)
{
    auto it = m_displayTargets.find(chain);
    if (it == m_displayTargets.end())
        return true;
    DisplayTarget &target = it->second;
    int32_t newWidth = target.width;
    int32_t newHeight = target.height;
    if (width != 0 && height != 0) {
        newWidth = width;
        newHeight = height;
    }
    if (newWidth == target.width && newHeight == target.height && target.hasChain)
        return true;
    if (!current())
        return false;
    releaseDisplayTarget(&target);
    if (target.surface != EGL_NO_SURFACE)
        m_device.destroySurface(target.surface);
    target.surface = EGL_NO_SURFACE;
    target.hasChain = false;
    if (!buildDisplayTarget(&target, newWidth, newHeight)) {
        CEngineLog::logToHost("d3d9调用ResetDisplayTarget->CreateAdditionalSwapChain失败,[width:%d,height:%d]", newWidth,
                              newHeight);
        return false;
    }
    return true;
}

bool CGLRender::ReleaseWindowResources(int64_t chain)
{
    auto it = m_displayTargets.find(chain);
    if (it == m_displayTargets.end())
        return true;
    if (current())
        releaseDisplayTarget(&it->second);
    if (it->second.surface != EGL_NO_SURFACE)
        m_device.destroySurface(it->second.surface);
    if (m_targetKind == RTK_SWAP_CHAIN && m_targetHandle == chain) {
        m_targetKind = 0;
        m_targetHandle = 0;
    }
    m_displayTargets.erase(it);
    return true;
}

int32_t CGLRender::PreparePresent(int64_t chain)
{
    if (!current() || chain == 0)
        return PR_NO_CHAIN;
    auto it = m_displayTargets.find(chain);
    if (it == m_displayTargets.end() || !it->second.hasChain)
        return PR_NO_CHAIN;
    if (m_lost.load())
        return PR_FAILED;
    DisplayTarget &target = it->second;
    target.prepared = false;
    if (target.surface == EGL_NO_SURFACE) {
        glFinish();
        return PR_PRESENTED;
    }
    if (!X11Window::isShown(m_device.nativeDisplay(), target.window))
        return PR_HIDDEN;
    if (!drawIntoWindow(&target))
        return PR_FAILED;
    // A software rasteriser draws the queued frame only now: the swap then just shows it
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    target.prepared = true;
    return PR_PRESENTED;
}

bool CGLRender::drawIntoWindow(DisplayTarget *target)
{
    limitQueuedSwitches();
    resolveDisplayTarget(target);
    if (!m_device.makeCurrent(target->surface))
        return false;
    int32_t surfaceWidth = target->width;
    int32_t surfaceHeight = target->height;
    m_device.surfaceSize(target->surface, &surfaceWidth, &surfaceHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A context first made current without a surface draws to no buffer of the window
    glDrawBuffer(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    // Our rows run top first; the window's run bottom first
    glBlitFramebuffer(0, 0, target->width, target->height, 0, surfaceHeight, surfaceWidth, 0, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    return true;
}

int32_t CGLRender::Present(int64_t chain)
{
    if (!current() || chain == 0)
        return PR_NO_CHAIN;
    auto it = m_displayTargets.find(chain);
    if (it == m_displayTargets.end() || !it->second.hasChain)
        return PR_NO_CHAIN;
    DisplayTarget &target = it->second;
    const bool prepared = target.prepared;
    target.prepared = false;
    if (m_lost.load())
        return PR_FAILED;
    if (target.surface == EGL_NO_SURFACE) {
        // Headless: the picture stays in the target's framebuffer, finished as a swap finishes it
        // (the present's time is when it is drawn, not when it was queued); no display paces the
        // loop
        glFinish();
        return PR_PRESENTED_UNPACED;
    }
    if (prepared) {
        // Drawn and checked shown by PreparePresent
        if (!m_device.makeCurrent(target.surface))
            return PR_FAILED;
    } else {
        if (!X11Window::isShown(m_device.nativeDisplay(), target.window))
            return PR_HIDDEN;
        if (!drawIntoWindow(&target))
            return PR_FAILED;
    }
    const bool swapped = m_device.swap(target.surface, m_verticalSync);
    X11Window::flush(m_device.nativeDisplay());
    m_device.makeCurrent(EGL_NO_SURFACE);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    if (!swapped)
        return PR_FAILED;
    return m_verticalSync ? PR_PRESENTED : PR_PRESENTED_UNPACED;
}

// ---------------------------------------------------------------------------------------------
// Render target, camera, viewport

void CGLRender::limitQueuedSwitches()
{
    if (!m_softwareDevice)
        return;
    if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
        m_queuedSwitches.push_back(fence);
    while (m_queuedSwitches.size() > kQueuedSwitches) {
        GLsync oldest = m_queuedSwitches.front();
        m_queuedSwitches.pop_front();
        glClientWaitSync(oldest, 0, 2000000000ull);
        glDeleteSync(oldest);
    }
}

void CGLRender::dropQueuedSwitches(bool contextAlive)
{
    for (GLsync fence : m_queuedSwitches) {
        if (contextAlive)
            glDeleteSync(fence);
    }
    m_queuedSwitches.clear();
}

bool CGLRender::bindTarget(GLuint framebuffer, int32_t width, int32_t height)
{
    if (framebuffer != m_boundFramebuffer)
        limitQueuedSwitches();
    m_boundFramebuffer = framebuffer;
    m_targetWidth = width;
    m_targetHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    m_activeViewport[0] = 0.0f;
    m_activeViewport[1] = 0.0f;
    m_activeViewport[2] = static_cast<float>(std::max(width, 1));
    m_activeViewport[3] = static_cast<float>(std::max(height, 1));
    return true;
}

bool CGLRender::SetRenderTarget(int32_t kind, int64_t handle)
{
    if (!current())
        return false;
    GLuint framebuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
    void *surface = nullptr;
    if (kind == RTK_TEXTURE) {
        TextureEntry *e = entry(handle);
        if (!e || !ensurePlane0(e))
            return false;
        // Drawn into: its texels are no longer the upload's
        e->opaque = false;
        framebuffer = textureFramebuffer(e);
        width = e->planeWidth[0];
        height = e->planeHeight[0];
    } else if (kind == RTK_SWAP_CHAIN) {
        auto it = m_displayTargets.find(handle);
        if (it == m_displayTargets.end() || !it->second.hasChain)
            return false;
        framebuffer = it->second.msFramebuffer ? it->second.msFramebuffer : it->second.framebuffer;
        width = it->second.width;
        height = it->second.height;
    } else if (kind == RTK_SURFACE) {
        GLRenderSurface *s = reinterpret_cast<GLRenderSurface *>(static_cast<intptr_t>(handle));
        {
            std::lock_guard<std::mutex> guard(glRenderSurfaceLock);
            if (!s || !glRenderSurfaces().count(s))
                return false;
        }
        if (!s->framebuffer && s->texture) {
            glGenFramebuffers(1, &s->framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, s->framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s->texture, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
        }
        if (!s->framebuffer)
            return false;
        framebuffer = s->framebuffer;
        width = s->width;
        height = s->height;
        surface = s;
    } else {
        return false;
    }
    if (!framebuffer)
        return false;
    bindTarget(framebuffer, width, height);
    // A surface handed over stays referenced while it is the target
    if (m_boundSurface)
        ReleaseObject(m_boundSurface);
    m_boundSurface = surface;
    m_targetKind = kind;
    m_targetHandle = handle;
    return true;
}

bool CGLRender::GetRenderTarget(int32_t *kind, int64_t *handle)
{
    if (kind)
        *kind = m_targetKind;
    if (handle)
        *handle = m_targetHandle;
    return true;
}

bool CGLRender::renderTargetSize(int32_t *width, int32_t *height) const
{
    if (m_targetWidth <= 0 || m_targetHeight <= 0)
        return false;
    *width = m_targetWidth;
    *height = m_targetHeight;
    return true;
}

bool CGLRender::SetViewTransform(const RenderCamera &camera)
{
    m_camera = camera;
    const GLMath::Matrix view = GLMath::lookAtLH(camera.eye, camera.lookAt, camera.up);
    const GLMath::Matrix projection = GLMath::perspectiveFovLH(camera.fieldOfView, camera.aspect, camera.nearPlane, camera.farPlane);
    const GLMath::Matrix wvp = GLMath::multiply(view, projection);
    std::memcpy(m_wvp, wvp.m, sizeof(m_wvp));
    auto it = m_effects.find("main");
    if (it != m_effects.end())
        it->second->setMatrix("g_WVP", m_wvp);
    return true;
}

bool CGLRender::GetCamera(RenderCamera *camera)
{
    if (!camera)
        return false;
    *camera = m_camera;
    return true;
}

bool CGLRender::SetViewport(const RenderViewport &viewport)
{
    if (!current() || viewport.width <= 0 || viewport.height <= 0)
        return false;
    m_viewport = viewport;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    m_activeViewport[0] = static_cast<float>(viewport.x);
    m_activeViewport[1] = static_cast<float>(viewport.y);
    m_activeViewport[2] = static_cast<float>(viewport.width);
    m_activeViewport[3] = static_cast<float>(viewport.height);
    return true;
}

bool CGLRender::GetViewport(RenderViewport *viewport)
{
    if (!viewport)
        return false;
    *viewport = m_viewport;
    return true;
}

bool CGLRender::SetDrawMode(int32_t mode)
{
    m_vertexMode = mode;
    return true;
}

int32_t CGLRender::GetDrawMode()
{
    return m_vertexMode;
}

float CGLRender::currentViewport(int32_t index) const
{
    return m_activeViewport[index];
}

// ---------------------------------------------------------------------------------------------
// Blending

void CGLRender::setBlendEnabled(bool on)
{
    m_blendEnabled = on;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

bool CGLRender::EnableAlphaBlend(int32_t mode)
{
    if (current() && (mode == 1 || mode == 2))
        setBlendEnabled(mode == 1);
    return true;
}

bool CGLRender::SetBlendMode(int32_t mode)
{
    if (!current() || (mode != 0 && mode != 1))
        return true;
    m_blendAlpha = mode == 1;
    if (m_blendAlpha)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_ONE, GL_ZERO);
    return true;
}

bool CGLRender::SetAlphaBlend(int32_t on)
{
    if (on == 1)
        return SetBlendMode(1);
    if (on == 0)
        return SetBlendMode(0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Textures

TextureEntry *CGLRender::entry(int64_t texture)
{
    if (texture == 0)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(m_textureLock);
    auto it = m_textures.find(texture);
    return it == m_textures.end() ? nullptr : it->second.get();
}

GLuint CGLRender::createRgbaTexture(int32_t width, int32_t height, GLenum internalFormat)
{
    if (width <= 0 || height <= 0)
        return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLenum format = internalFormat != 0 ? internalFormat : pictureFormat();
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

bool CGLRender::ensurePlane0(TextureEntry *e)
{
    if (!e)
        return false;
    if (e->planes[0])
        return true;
    if (!e->createPending || !onOwnerThread() || !current())
        return false;
    e->planes[0] = createRgbaTexture(e->width, e->height);
    if (!e->planes[0])
        return false;
    e->planeWidth[0] = e->width;
    e->planeHeight[0] = e->height;
    e->createPending = false;
    return true;
}

GLuint CGLRender::textureFramebuffer(TextureEntry *e)
{
    if (!e->planes[0])
        return 0;
    if (!e->framebuffer) {
        glGenFramebuffers(1, &e->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, e->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e->planes[0], 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
        if (!complete) {
            glDeleteFramebuffers(1, &e->framebuffer);
            e->framebuffer = 0;
        }
    }
    return e->framebuffer;
}

void CGLRender::runPendingDeletions()
{
    std::vector<int64_t> pending;
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        pending.swap(m_pendingDeletions);
    }
    for (int64_t texture : pending)
        destroyTexture(texture);
}

void CGLRender::destroyTexture(int64_t texture)
{
    std::lock_guard<std::recursive_mutex> guard(m_textureLock);
    auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return;
    if (current()) {
        if (m_targetKind == RTK_TEXTURE && m_targetHandle == texture) {
            m_boundFramebuffer = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            m_targetKind = 0;
            m_targetHandle = 0;
        }
        it->second->releaseGL();
    }
    m_textures.erase(it);
}

bool CGLRender::CreateTexture(uint32_t width, uint32_t height, int32_t renderTarget, int32_t createNow, int64_t *texture)
{
    if (!texture || !m_initialized || width == 0 || height == 0)
        return false;
    const bool owner = onOwnerThread();
    if (owner)
        runPendingDeletions();
    auto e = std::make_unique<TextureEntry>();
    e->contentWidth = static_cast<int32_t>(std::min<uint32_t>(width, 0x7FFFFFFF));
    e->contentHeight = static_cast<int32_t>(std::min<uint32_t>(height, 0x7FFFFFFF));
    e->width = std::min(e->contentWidth, maxTextureWidth());
    e->height = std::min(e->contentHeight, maxTextureHeight());
    e->kind = renderTarget ? TextureEntry::KIND_RENDER_TARGET : TextureEntry::KIND_PLAIN;
    e->format = createNow ? 1 : 0;
    if (createNow) {
        if (owner && current()) {
            e->planes[0] = createRgbaTexture(e->width, e->height);
            if (!e->planes[0])
                return false;
            e->planeWidth[0] = e->width;
            e->planeHeight[0] = e->height;
        } else {
            // Made on the owner thread when it is first used
            e->createPending = true;
        }
    }
    std::lock_guard<std::recursive_mutex> guard(m_textureLock);
    *texture = ++m_lastTexture;
    m_textures[*texture] = std::move(e);
    return true;
}

bool CGLRender::loadPictureTexture(TextureEntry *e)
{
    CPictureFile::Picture picture;
    bool ok = false;
    if (e->kind == TextureEntry::KIND_RESOURCE) {
        ok = CRenderResources::picture(e->resourceId, e->width, e->height, &picture);
    } else {
        CPictureFile::Picture decoded;
        ok = CPictureFile::decodeFile(e->name, &decoded) &&
             CPictureFile::scale(decoded, e->width > 0 ? e->width : decoded.width,
                                 e->height > 0 ? e->height : decoded.height, &picture);
    }
    if (!ok)
        return false;
    CPictureFile::keyOpaqueBlack(&picture);
    const int32_t width = std::min(picture.width, maxTextureWidth());
    const int32_t height = std::min(picture.height, maxTextureHeight());
    GLuint plane = createRgbaTexture(width, height);
    if (!plane)
        return false;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, picture.bgra.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    e->releasePlanes();
    e->planes[0] = plane;
    e->planeWidth[0] = width;
    e->planeHeight[0] = height;
    e->width = width;
    e->height = height;
    e->format = 1;
    return true;
}

bool CGLRender::LoadTextureFromResource(int32_t width, int32_t height, void *module, int32_t resourceId, int64_t *texture)
{
    if (!texture || !current())
        return false;
    auto e = std::make_unique<TextureEntry>();
    e->kind = TextureEntry::KIND_RESOURCE;
    e->module = module;
    e->resourceId = resourceId;
    return addPictureTexture(std::move(e), width, height, texture);
}

bool CGLRender::addPictureTexture(std::unique_ptr<TextureEntry> e, int32_t width, int32_t height, int64_t *texture)
{
    e->width = e->contentWidth = width;
    e->height = e->contentHeight = height;
    if (!loadPictureTexture(e.get()))
        return false;
    e->contentWidth = e->width;
    e->contentHeight = e->height;
    std::lock_guard<std::recursive_mutex> guard(m_textureLock);
    *texture = ++m_lastTexture;
    m_textures[*texture] = std::move(e);
    return true;
}

bool CGLRender::CreateTextureFromFile(int32_t width, int32_t height, const char *path, int64_t *texture)
{
    if (!texture || !path || !current())
        return false;
    auto e = std::make_unique<TextureEntry>();
    e->kind = TextureEntry::KIND_FILE;
    e->name = path;
    return addPictureTexture(std::move(e), width, height, texture);
}

void CGLRender::ObjectCounts(int64_t *textures, int64_t *chains)
{
    std::lock_guard<std::recursive_mutex> guard(m_textureLock);
    *textures = static_cast<int64_t>(m_textures.size());
    *chains = static_cast<int64_t>(m_displayTargets.size());
}

void CGLRender::ReleaseTexture(int64_t texture)
{
    if (texture == 0)
        return;
    if (!onOwnerThread()) {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        m_pendingDeletions.push_back(texture);
        return;
    }
    destroyTexture(texture);
}

bool CGLRender::GetTextureSize(int64_t texture, int32_t *width, int32_t *height)
{
    TextureEntry *e = entry(texture);
    if (!e)
        return false;
    if (width)
        *width = e->width;
    if (height)
        *height = e->height;
    return true;
}

int32_t CGLRender::GetTextureKind(int64_t texture)
{
    TextureEntry *e = entry(texture);
    return e ? e->format : 0;
}

void *CGLRender::GetTextureResource(int64_t texture)
{
    TextureEntry *e = entry(texture);
    if (!e)
        return nullptr;
    ensurePlane0(e);
    return e->planes;
}

void CGLRender::setCpuColourConversion(int32_t mode)
{
    m_uploader->setCpuConversion(mode);
}

void CGLRender::setPixelBufferUploads(int32_t mode)
{
    m_uploader->setPixelBufferUploads(mode);
}

int32_t CGLRender::UploadFrame(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture)
{
    if (!current() || m_contextLost)
        return -1;
    return m_uploader->upload(frame, processor, timing, texture);
}

bool CGLRender::CreateVideoProcessor(const VideoProcessorDesc &desc, int64_t *processor)
{
    if (!processor || !current())
        return false;
    if (desc.surfaceFormat != 7 && desc.surfaceFormat != 8 && desc.surfaceFormat != 3)
        return false;
    if (desc.width <= 0 || desc.height <= 0)
        return false;
    *processor = ++m_lastProcessor;
    m_processors[*processor] = VideoProcessor{desc.width, desc.height, desc.surfaceFormat};
    return true;
}

bool CGLRender::DeleteVideoProcessor(int64_t processor)
{
    m_processors.erase(processor);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Effects

EffectHolder *CGLRender::effect(const std::string &name)
{
    auto it = m_effects.find(name);
    if (it != m_effects.end())
        return it->second.get();
    if (m_failedEffects.count(name))
        return nullptr;
    bool known = false;
    for (const char *candidate : glRenderEffectNames) {
        if (name == candidate) {
            known = true;
            break;
        }
    }
    if (!known)
        return nullptr;
    const std::string sourceName = name == "main" ? name : "effects/" + name;
    auto holder = std::make_unique<EffectHolder>(name);
    if (!holder->load(ShaderSources::find(sourceName.c_str()))) {
        // Logged once; the failure holds until the next reset
        CEngineLog::logToHost("CGLRender: effect %s cannot be loaded", name.c_str());
        m_failedEffects.insert(name);
        return nullptr;
    }
    EffectHolder *result = holder.get();
    m_effects[name] = std::move(holder);
    return result;
}

EffectHolder *CGLRender::internalEffect()
{
    if (m_internal)
        return m_internal.get();
    if (m_internalFailed)
        return nullptr;
    auto holder = std::make_unique<EffectHolder>("internal");
    if (!holder->load(ShaderSources::find("internal"))) {
        CEngineLog::logToHost("CGLRender: the renderer's own programs cannot be loaded");
        m_internalFailed = true;
        return nullptr;
    }
    m_internal = std::move(holder);
    return m_internal.get();
}

bool CGLRender::bindEffectTexture(EffectHolder *holder, const std::string &name, int64_t texture)
{
    TextureEntry *e = entry(texture);
    if (!holder || !e)
        return false;
    ensurePlane0(e);
    // Raw YUV kinds are converted by their technique with the kept frame's matrix and range
    if (e->format == 13 || e->format == 3 || e->format == 7 || e->format == 5 || e->format == 6) {
        float matrix[16];
        yuvToRgbMatrix(e->kept ? yuvColourOf(e->kept) : YuvColour(), matrix);
        holder->setMatrix("g_matYuv", matrix);
    }
    switch (e->format) {
    case 13:
        holder->setInt("g_iColorSpace", e->kept && e->kept->colorspace == AVCOL_SPC_BT709 ? 2 : 1);
        return holder->setTexture(name, e->planes[0]);
    case 3:
        holder->setTexture("g_TexY", e->planes[0]);
        holder->setTexture("g_TexU", e->planes[1]);
        holder->setTexture("g_TexV", e->planes[2]);
        return true;
    case 7:
        holder->setTexture("g_TexY", e->planes[0]);
        holder->setTexture("g_TexU", e->planes[1]);
        return true;
    default:
        return holder->setTexture(name, e->planes[0]);
    }
}

bool CGLRender::drawWithEffect(EffectHolder *holder, const Vertex *vertices, int32_t count, GLenum mode)
{
    if (!holder || !holder->currentTechnique() || count <= 0)
        return false;
    const EffectHolder::Stage stage = m_vertexMode == 1 ? EffectHolder::STAGE_SCREEN : EffectHolder::STAGE_CAMERA;
    std::string error;
    if (!holder->bind(stage, m_activeViewport, m_wvp, m_samplers, &error)) {
        if (!error.empty())
            CEngineLog::logToHost("CGLRender: effect %s: %s", holder->name().c_str(), error.c_str());
        return false;
    }
    const GLuint buffer = count <= 4 ? m_quadBuffer : m_streamBuffer;
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (buffer == m_quadBuffer)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices);
    else
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    setVertexLayout();
    glDrawArrays(mode, 0, count);
    return true;
}

// Position, colour and two texture coordinates of the bound vertex buffer, as Vertex lays them out.
void CGLRender::setVertexLayout()
{
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(0));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void *>(16));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(20));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(28));
}

ICodeEffect *CGLRender::CreateCodeEffect(const char *name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "WaveEffect") == 0)
        return new CWaveEffect(this);
    if (std::strcmp(name, "Fragment") == 0)
        return new CFragment(this);
    return nullptr;
}

bool CGLRender::drawTexturedMesh(const float *vertices, int32_t count, GLenum mode, const float wvp[16], GLuint texture)
{
    if (!vertices || count <= 0 || !current())
        return false;
    EffectHolder *holder = internalEffect();
    if (!holder || !holder->setTechnique("MeshTexture"))
        return false;
    holder->setTexture("g_Tex", texture);
    std::vector<Vertex> mesh(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const float *v = vertices + i * 5;
        mesh[static_cast<size_t>(i)] = Vertex{v[0], v[1], v[2], 1.0f, 0xFFFFFFFFu, v[3], v[4], v[0], v[1]};
    }
    std::string error;
    if (!holder->bind(EffectHolder::STAGE_CAMERA, m_activeViewport, wvp, m_samplers, &error)) {
        if (!error.empty())
            CEngineLog::logToHost("CGLRender: mesh program: %s", error.c_str());
        return false;
    }
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(Vertex)), mesh.data(), GL_STREAM_DRAW);
    setVertexLayout();
    glDrawArrays(mode, 0, count);
    return true;
}

bool CGLRender::convertIntoPlane0(TextureEntry *e, const char *technique, const YuvConversionPass &pass)
{
    EffectHolder *holder = internalEffect();
    if (!holder || !holder->setTechnique(technique))
        return false;
    const GLuint framebuffer = textureFramebuffer(e);
    if (!framebuffer)
        return false;
    holder->setTexture("g_TexY", e->staging[0]);
    holder->setTexture("g_TexU", e->staging[1]);
    holder->setTexture("g_TexV", e->staging[2] ? e->staging[2] : e->staging[1]);
    holder->setTexture("g_TexA", e->staging[3] ? e->staging[3] : e->staging[0]);
    holder->setTexture("g_Tex", e->staging[0]);
    float matrix[16];
    yuvToRgbMatrix(pass.colour, matrix);
    holder->setMatrix("zv_Matrix", matrix);
    holder->setVector("zv_Scale", pass.scale);
    holder->setVector("zv_ChromaDiv", pass.chromaDiv);
    holder->setBool("zv_PairedChroma", pass.pairedChroma);
    holder->setBool("zv_HasAlpha", pass.alpha);
    const float packedWidth = pass.packedWidth;
    holder->setFloat("zv_Width", packedWidth);
    const float w = static_cast<float>(e->planeWidth[0]);
    const float h = static_cast<float>(e->planeHeight[0]);
    const Vertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0, 0, 0},
                            {w, 0, 0, 1, 0xFFFFFFFFu, 1, 0, w, 0},
                            {w, h, 0, 1, 0xFFFFFFFFu, 1, 1, w, h},
                            {0, h, 0, 1, 0xFFFFFFFFu, 0, 1, 0, h}};
    // Draw into the plane and come back to the caller's target
    const GLuint savedFramebuffer = m_boundFramebuffer;
    const int32_t savedWidth = m_targetWidth;
    const int32_t savedHeight = m_targetHeight;
    float savedViewport[4];
    std::memcpy(savedViewport, m_activeViewport, sizeof(savedViewport));
    const int32_t savedMode = m_vertexMode;
    const bool savedBlend = m_blendEnabled;
    bindTarget(framebuffer, e->planeWidth[0], e->planeHeight[0]);
    setBlendEnabled(false);
    m_vertexMode = 1;
    const bool ok = drawWithEffect(holder, quad, 4, GL_TRIANGLE_FAN);
    m_vertexMode = savedMode;
    setBlendEnabled(savedBlend);
    m_boundFramebuffer = savedFramebuffer;
    m_targetWidth = savedWidth;
    m_targetHeight = savedHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer);
    std::memcpy(m_activeViewport, savedViewport, sizeof(savedViewport));
    glViewport(static_cast<GLint>(savedViewport[0]), static_cast<GLint>(savedViewport[1]),
               static_cast<GLsizei>(savedViewport[2]), static_cast<GLsizei>(savedViewport[3]));
    return ok;
}

// ---------------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------------
// Surfaces

bool CGLRender::CreateSurfaceFromPixels(int32_t width, int32_t height, const uint32_t *pixels, void **surface)
{
    if (width <= 0 || height <= 0 || !pixels || !surface || !current())
        return false;
    GLuint texture = createRgbaTexture(width, height);
    if (!texture)
        return false;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    GLRenderSurface *s = new GLRenderSurface;
    s->texture = texture;
    s->width = width;
    s->height = height;
    {
        std::lock_guard<std::mutex> guard(glRenderSurfaceLock);
        glRenderSurfaces().insert(s);
    }
    *surface = s;
    return true;
}

bool CGLRender::CreateSurfaceFromFile(int32_t width, int32_t height, const char *path, void **surface)
{
    if (width <= 0 || height <= 0 || !path || !surface)
        return false;
    CPictureFile::Picture decoded;
    CPictureFile::Picture scaled;
    if (!CPictureFile::decodeFile(path, &decoded) || !CPictureFile::scale(decoded, width, height, &scaled))
        return false;
    return CreateSurfaceFromPixels(width, height, reinterpret_cast<const uint32_t *>(scaled.bgra.data()), surface);
}

bool CGLRender::ReleaseObject(void *object)
{
    if (!object)
        return false;
    GLRenderSurface *s = static_cast<GLRenderSurface *>(object);
    {
        std::lock_guard<std::mutex> guard(glRenderSurfaceLock);
        if (!glRenderSurfaces().count(s))
            return false;
        if (--s->references > 0)
            return true;
        glRenderSurfaces().erase(s);
    }
    if (current()) {
        if (s->framebuffer)
            glDeleteFramebuffers(1, &s->framebuffer);
        if (s->texture)
            glDeleteTextures(1, &s->texture);
    }
    if (m_boundSurface == s)
        m_boundSurface = nullptr;
    delete s;
    return true;
}
