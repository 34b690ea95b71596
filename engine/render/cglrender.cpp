#include "cglrender.h"

#include "cenginelog.h"
#include "cengineflags.h"
#include "cfragment.h"
#include "cframeuploader.h"
#include "cglfont.h"
#include "cpicturefile.h"
#include "crenderresources.h"
#include "cthread.h"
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

void glRenderColor(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

double glRenderLength(const PointD &a, const PointD &b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// Native-size fit along one axis: a factor above 1 crops the source about its centre, below 1
// shrinks the destination towards its centre line.
void glRenderFitAxis(PointRect &src, PointRect &dst, double factor, bool horizontal)
{
    if (factor > 1.0) {
        const double c = horizontal ? (src.pt[0].x + src.pt[3].x) / 2.0 : (src.pt[0].y + src.pt[3].y) / 2.0;
        for (PointD &pt : src.pt) {
            double &v = horizontal ? pt.x : pt.y;
            v = c + (v - c) / factor;
        }
    } else if (factor < 1.0) {
        // Corners that move inwards from the near edge, and those on the far edge
        const int edge = horizontal ? 1 : 2;
        const int nearCorners[2] = {0, horizontal ? 2 : 1};
        const int farCorners[2] = {edge, 3};
        const PointD s{(dst.pt[edge].x - dst.pt[0].x) * (1.0 - factor) / 2.0,
                       (dst.pt[edge].y - dst.pt[0].y) * (1.0 - factor) / 2.0};
        for (int i : nearCorners) {
            dst.pt[i].x += s.x;
            dst.pt[i].y += s.y;
        }
        for (int i : farCorners) {
            dst.pt[i].x -= s.x;
            dst.pt[i].y -= s.y;
        }
    }
}

float glRenderRound(double v)
{
    return static_cast<float>(std::floor(v + 0.5));
}

// A picture that can be a render target (kind 8), counted by references.
struct GLRenderSurface
{
    std::atomic<int32_t> references{1};
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
};

std::mutex glRenderSurfaceLock;
std::set<GLRenderSurface *> &glRenderSurfaces()
{
    static std::set<GLRenderSurface *> surfaces;
    return surfaces;
}

void glRenderWriteToFile(void *context, void *data, int size)
{
    FILE *file = static_cast<FILE *>(context);
    if (std::fwrite(data, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size))
        std::clearerr(file);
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
    target->color = createRgbaTexture(width, height);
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

int32_t CGLRender::Present(int64_t chain)
{
    if (!current() || chain == 0)
        return PR_NO_CHAIN;
    auto it = m_displayTargets.find(chain);
    if (it == m_displayTargets.end() || !it->second.hasChain)
        return PR_NO_CHAIN;
    if (m_lost.load())
        return PR_FAILED;
    DisplayTarget &target = it->second;
    if (target.surface == EGL_NO_SURFACE) {
        // Headless: the picture stays in the target's framebuffer
        glFlush();
        return PR_PRESENTED;
    }
    if (!X11Window::isShown(m_device.nativeDisplay(), target.window))
        return PR_HIDDEN;
    resolveDisplayTarget(&target);
    if (!m_device.makeCurrent(target.surface))
        return PR_FAILED;
    int32_t surfaceWidth = target.width;
    int32_t surfaceHeight = target.height;
    m_device.surfaceSize(target.surface, &surfaceWidth, &surfaceHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A context first made current without a surface draws to no buffer of the window
    glDrawBuffer(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    // Our rows run top first; the window's run bottom first
    glBlitFramebuffer(0, 0, target.width, target.height, 0, surfaceHeight, surfaceWidth, 0, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    const bool swapped = m_device.swap(target.surface, m_verticalSync);
    X11Window::flush(m_device.nativeDisplay());
    m_device.makeCurrent(EGL_NO_SURFACE);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return swapped ? PR_PRESENTED : PR_FAILED;
}

// ---------------------------------------------------------------------------------------------
// Render target, camera, viewport

bool CGLRender::bindTarget(GLuint framebuffer, int32_t width, int32_t height)
{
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

GLuint CGLRender::createRgbaTexture(int32_t width, int32_t height)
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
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
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(0));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void *>(16));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(20));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(28));
    glDrawArrays(mode, 0, count);
    return true;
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
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(0));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void *>(16));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(20));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(28));
    glDrawArrays(mode, 0, count);
    return true;
}

bool CGLRender::convertIntoPlane0(TextureEntry *e, const char *technique, int32_t colorSpace, bool fullRange,
                                  float packedWidth)
{
    EffectHolder *holder = internalEffect();
    if (!holder || !holder->setTechnique(technique))
        return false;
    const GLuint framebuffer = textureFramebuffer(e);
    if (!framebuffer)
        return false;
    holder->setTexture("g_TexY", e->staging[0]);
    holder->setTexture("g_TexU", e->staging[1]);
    holder->setTexture("g_TexV", e->staging[2]);
    holder->setTexture("g_Tex", e->staging[0]);
    // ITU-R BT.601 or BT.709 weights, limited (16..235, 16..240) or full range
    const double kr = colorSpace == 1 ? 0.2126 : 0.299;
    const double kb = colorSpace == 1 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    const double ys = fullRange ? 1.0 : 255.0 / 219.0;
    const double yo = fullRange ? 0.0 : -16.0 / 219.0;
    const double cs = fullRange ? 1.0 : 255.0 / 224.0;
    const double co = fullRange ? -128.0 / 255.0 : -128.0 / 224.0;
    const double rv = 2.0 * (1.0 - kr);
    const double gu = 2.0 * kb * (1.0 - kb) / kg;
    const double gv = 2.0 * kr * (1.0 - kr) / kg;
    const double bu = 2.0 * (1.0 - kb);
    // Column by column: the factors of y, u, v and the constant
    const float matrix[16] = {static_cast<float>(ys), static_cast<float>(ys), static_cast<float>(ys), 0.0f,
                              0.0f, static_cast<float>(-gu * cs), static_cast<float>(bu * cs), 0.0f,
                              static_cast<float>(rv * cs), static_cast<float>(-gv * cs), 0.0f, 0.0f,
                              static_cast<float>(yo + rv * co), static_cast<float>(yo - (gu + gv) * co),
                              static_cast<float>(yo + bu * co), 1.0f};
    holder->setMatrix("zv_Matrix", matrix);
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
// Texture drawing

bool CGLRender::DrawTexture(int64_t texture, const PointRect &source, const PointRect &destination,
                            const DrawDescription &description)
{
    if (!description.effectFile || !description.technique || !current())
        return false;
    TextureEntry *e = entry(texture);
    if (!e)
        return false;
    ++CEngineFlags::drawCounter;
    if (!ensurePlane0(e))
        return false;
    const std::string effectName = description.effectFile;
    EffectHolder *holder = effect(effectName);
    if (!holder)
        return false;
    bindEffectTexture(holder, "g_Tex", texture);
    holder->setFloat("g_TexWidth", static_cast<float>(e->width));
    holder->setFloat("g_TexHeight", static_cast<float>(e->height));

    std::string technique = description.technique;
    PointRect src = source;
    PointRect dst = destination;
    bool sourceGiven = !(src.pt[3].x == 0.0 && src.pt[3].y == 0.0);
    const bool isMain = effectName == "main";
    if (isMain && technique == "auto") {
        if (!description.item)
            return false;
        const RenderLook &look = *description.item;
        const int32_t contentWidth = e->contentWidth > 0 ? e->contentWidth : e->width;
        const int32_t contentHeight = e->contentHeight > 0 ? e->contentHeight : e->height;
        // 1. Aspect handling
        const double q = glRenderLength(dst.pt[0], dst.pt[1]);
        const double p = glRenderLength(dst.pt[0], dst.pt[2]);
        const double k = look.aspect;
        if (look.ratioMode == 1 && k > 0.0 && p > 0.0 && q > 0.0) {
            QuadStyle bar{look.barColor, 0, 3};
            if (q < k * p) {
                const double f = (p - q / k) * 0.5 / p;
                const PointD d{f * (dst.pt[2].x - dst.pt[0].x), f * (dst.pt[2].y - dst.pt[0].y)};
                if (!look.noBars) {
                    const PointRect top{{dst.pt[0], dst.pt[1], {dst.pt[0].x + d.x + 1, dst.pt[0].y + d.y + 1},
                                         {dst.pt[1].x + d.x + 1, dst.pt[1].y + d.y + 1}}};
                    const PointRect bottom{{{dst.pt[2].x - d.x - 1, dst.pt[2].y - d.y - 1},
                                            {dst.pt[3].x - d.x - 1, dst.pt[3].y - d.y - 1}, dst.pt[2], dst.pt[3]}};
                    DrawQuad(top, bar);
                    DrawQuad(bottom, bar);
                }
                for (int i = 0; i < 2; ++i) {
                    dst.pt[i].x += d.x;
                    dst.pt[i].y += d.y;
                    dst.pt[i + 2].x -= d.x;
                    dst.pt[i + 2].y -= d.y;
                }
            } else if (q > k * p) {
                const double f = (q - k * p) * 0.5 / q;
                const PointD d{f * (dst.pt[1].x - dst.pt[0].x), f * (dst.pt[1].y - dst.pt[0].y)};
                if (!look.noBars) {
                    const PointRect left{{dst.pt[0], {dst.pt[0].x + d.x + 1, dst.pt[0].y + d.y + 1}, dst.pt[2],
                                          {dst.pt[2].x + d.x + 1, dst.pt[2].y + d.y + 1}}};
                    const PointRect right{{{dst.pt[1].x - d.x - 1, dst.pt[1].y - d.y - 1}, dst.pt[1],
                                           {dst.pt[3].x - d.x - 1, dst.pt[3].y - d.y - 1}, dst.pt[3]}};
                    DrawQuad(left, bar);
                    DrawQuad(right, bar);
                }
                for (int i = 0; i < 4; i += 2) {
                    dst.pt[i].x += d.x;
                    dst.pt[i].y += d.y;
                    dst.pt[i + 1].x -= d.x;
                    dst.pt[i + 1].y -= d.y;
                }
            }
        } else if (look.ratioMode == 2 && p > 0.0 && q > 0.0) {
            double a = 0.0;
            double dd = 0.0;
            const double sa = glRenderLength(src.pt[0], src.pt[1]);
            const double sd = glRenderLength(src.pt[0], src.pt[2]);
            if (sourceGiven && sa > 0.0 && sd > 0.0) {
                a = sa / q;
                dd = sd / p;
            } else {
                const double w = e->width;
                const double h = e->height;
                src = PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
                sourceGiven = true;
                a = w / q;
                dd = h / p;
            }
            glRenderFitAxis(src, dst, a, true);
            glRenderFitAxis(src, dst, dd, false);
        }
        // 2. Clip fractions
        const float left = contentWidth > 0 ? look.leftClip / contentWidth : look.leftClip;
        const float right = contentWidth > 0 ? look.rightClip / contentWidth : look.rightClip;
        const float up = contentHeight > 0 ? look.upClip / contentHeight : look.upClip;
        const float down = contentHeight > 0 ? look.downClip / contentHeight : look.downClip;
        // 3. The HDR-to-SDR look
        float bright = look.bright;
        float contrast = look.contrast;
        float saturation = look.saturation;
        if (look.presetLook) {
            bright = 0.08f;
            contrast = 0.5f;
            saturation = 0.6f;
        }
        // 4. Parameters
        holder->setFloat("g_LeftClip", left);
        holder->setFloat("g_RightClip", right);
        holder->setFloat("g_UpClip", up);
        holder->setFloat("g_DownClip", down);
        holder->setBool("g_bEnableFileAlpha", look.fileAlpha != 0);
        holder->setBool("g_bEnable16_235To0_255", look.rangeExpansion != 0);
        holder->setBool("g_bHorMirror", look.horMirror != 0);
        holder->setBool("g_bVerMirror", look.verMirror != 0);
        holder->setBool("g_bClipStretch", look.clipStretch != 0);
        holder->setFloat("g_Contrast", contrast * 0.5f + 0.5f);
        holder->setFloat("g_Saturation", saturation * 0.5f + 0.5f);
        holder->setFloat("g_Bright", bright * 0.5f + 0.5f);
        holder->setFloat("g_Alpha", look.alpha);
        holder->setFloat("g_Feather", look.feather);
        holder->setFloat("g_CircleCorner", look.circleCorner);
        // Rounded corners need the size of the area they are drawn on
        holder->setFloat("g_Long", static_cast<float>(glRenderLength(dst.pt[0], dst.pt[1])));
        holder->setFloat("g_Wide", static_cast<float>(glRenderLength(dst.pt[0], dst.pt[2])));
        float color[4];
        holder->setBool("g_bEnableMatte", look.matteOn != 0);
        glRenderColor(look.matteColor, color);
        holder->setVector("g_MatteColor", color);
        holder->setFloat("g_MatteRange", look.matteRange);
        holder->setBool("g_bDarkCompensate", look.darkCompensateOn != 0);
        glRenderColor(look.darkCompensateColor, color);
        holder->setVector("g_DarkCompColor", color);
        holder->setBool("g_bEnableForeColor", look.foreColorOn != 0);
        if (look.foreColorOn) {
            glRenderColor(look.foreColor, color);
            holder->setVector("g_ForeColor", color);
        }
        // 5. Cover and map
        const bool cover = look.coverOn && look.coverTexture && entry(look.coverTexture);
        holder->setBool("g_bEnableCover", cover);
        if (cover) {
            holder->setBool("g_bCoverReverse", look.coverReverse != 0);
            bindEffectTexture(holder, "g_CoverTex", look.coverTexture);
        }
        const bool map = look.mapOn && look.mapTexture && entry(look.mapTexture);
        holder->setBool("g_bEnableMap", map);
        if (map)
            bindEffectTexture(holder, "g_MapTex", look.mapTexture);
        // 6. Four-point mapping
        bool fourPoint = look.fourPoint != 0;
        if (fourPoint) {
            double su[4] = {0, 1, 0, 1};
            double sv[4] = {0, 0, 1, 1};
            if (sourceGiven) {
                const double sw = look.sourceWidth > 0 ? look.sourceWidth : contentWidth;
                const double sh = look.sourceHeight > 0 ? look.sourceHeight : contentHeight;
                for (int i = 0; i < 4; ++i) {
                    su[i] = sw > 0 ? src.pt[i].x / sw : 0.0;
                    sv[i] = sh > 0 ? src.pt[i].y / sh : 0.0;
                }
            }
            // Corners in the order first, second, fourth, third
            const int order[4] = {0, 1, 3, 2};
            double rows[16];
            float vecU[4];
            float vecV[4];
            for (int r = 0; r < 4; ++r) {
                const PointD &cd = dst.pt[order[r]];
                rows[r * 4 + 0] = 1.0;
                rows[r * 4 + 1] = cd.x;
                rows[r * 4 + 2] = cd.y;
                rows[r * 4 + 3] = cd.x * cd.y;
                vecU[r] = static_cast<float>(su[order[r]]);
                vecV[r] = static_cast<float>(sv[order[r]]);
            }
            double inverse[16];
            if (GLMath::invert(rows, inverse)) {
                float matrix[16];
                for (int i = 0; i < 16; ++i)
                    matrix[i] = static_cast<float>(inverse[i]);
                holder->setMatrix("g_matFourSample", matrix);
                holder->setVector("g_vecFourSampleU", vecU);
                holder->setVector("g_vecFourSampleV", vecV);
            } else {
                fourPoint = false;
            }
        }
        holder->setBool("g_bFourSample", fourPoint);
        // 7. The projector warp grid
        if (look.deformationOn && look.deformationGrid)
            return drawWarpGrid(holder, dst, look.deformationGrid);
        // 8. The cheapest technique that covers the look
        const bool noClips = left == 0.0f && right == 0.0f && up == 0.0f && down == 0.0f;
        const bool plain = !look.matteOn && !look.coverOn && !look.mapOn && look.circleCorner == 0.0f &&
                           !look.horMirror && !look.verMirror && !fourPoint && !look.fourPoint && !look.darkCompensateOn;
        const char *base = "EffectHigh";
        if (noClips && plain && look.fileAlpha && !look.rangeExpansion && contrast == 0.0f && bright == 0.0f &&
            saturation == 0.0f && look.alpha == 1.0f && look.feather == 0.0f)
            base = "TextureColor";
        else if (noClips && plain && look.fileAlpha && look.feather == 0.0f)
            base = "EffectLow";
        else if (noClips && plain)
            base = "EffectMiddle";
        technique = std::string(base) + (m_vertexMode == 1 ? "_2D_Tech" : "_3D_Tech");
    } else if (!isMain && description.parameters) {
        for (const auto &item : description.parameters->entries) {
            const EffectParamRecord &r = item.second;
            if (r.type == "FLOAT") {
                holder->setFloat(r.name, std::strtof(r.value.c_str(), nullptr));
            } else if (r.type == "INT") {
                holder->setInt(r.name, static_cast<int32_t>(std::strtol(r.value.c_str(), nullptr, 10)));
            } else if (r.type == "BOOL") {
                holder->setBool(r.name, r.value == "true");
            } else if (r.type == "TEXTURE") {
                bindEffectTexture(holder, r.name, std::strtoll(r.value.c_str(), nullptr, 10));
            } else if (r.type == "FLOAT4") {
                float color[4];
                glRenderColor(static_cast<uint32_t>(std::strtoull(r.value.c_str(), nullptr, 10)), color);
                holder->setVector(r.name, color);
            }
        }
    }
    holder->setTechnique(technique);
    m_lastTechnique = holder->currentTechnique() ? holder->currentTechnique()->name : std::string();

    // Texture coordinates and positions, in fan order first, second, fourth, third
    float u[4] = {0, 1, 0, 1};
    float v[4] = {0, 0, 1, 1};
    if (sourceGiven) {
        const double cw = e->contentWidth > 0 ? e->contentWidth : e->width;
        const double ch = e->contentHeight > 0 ? e->contentHeight : e->height;
        for (int i = 0; i < 4; ++i) {
            u[i] = static_cast<float>(src.pt[i].x / cw);
            v[i] = static_cast<float>(src.pt[i].y / ch);
        }
    }
    const int order[4] = {0, 1, 3, 2};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const int c = order[i];
        const float x = glRenderRound(dst.pt[c].x);
        const float y = glRenderRound(dst.pt[c].y);
        quad[i] = Vertex{x, y, 0.0f, 1.0f, 0xFFFFFFFFu, u[c], v[c], x, y};
    }
    setBlendEnabled(true);
    return drawWithEffect(holder, quad, 4, GL_TRIANGLE_FAN);
}

bool CGLRender::drawWarpGrid(EffectHolder *holder, const PointRect &dst, const float *grid)
{
    constexpr int side = 129;
    constexpr int vertexCount = side * side;
    constexpr int cells = side - 1;
    if (!m_gridBuffer) {
        glGenBuffers(1, &m_gridBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_gridBuffer);
        glBufferData(GL_ARRAY_BUFFER, vertexCount * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!m_gridIndices) {
        std::vector<uint16_t> indices;
        indices.reserve(cells * cells * 6);
        for (int n = 0; n < cells; ++n) {
            for (int m = 0; m < cells; ++m) {
                const uint16_t b = static_cast<uint16_t>(side * n + m);
                const uint16_t more[6] = {b, static_cast<uint16_t>(b + 130), static_cast<uint16_t>(b + 129),
                                          b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 130)};
                indices.insert(indices.end(), more, more + 6);
            }
        }
        glGenBuffers(1, &m_gridIndices);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gridIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_DYNAMIC_DRAW);
    }
    std::vector<Vertex> vertices(vertexCount);
    for (int n = 0; n < side; ++n) {
        for (int m = 0; m < side; ++m) {
            const float gu = grid[(n * side + m) * 2];
            const float gv = grid[(n * side + m) * 2 + 1];
            const float x = glRenderRound(dst.pt[0].x + (dst.pt[1].x - dst.pt[0].x) * gu);
            const float y = glRenderRound(dst.pt[0].y + (dst.pt[3].y - dst.pt[1].y) * gv);
            vertices[static_cast<size_t>(n * side + m)] =
                Vertex{x, y, 0.0f, 1.0f, 0xFFFFFFFFu, m / 128.0f, n / 128.0f, x, y};
        }
    }
    holder->setTechnique("TextureColor_Projector_2D_Tech");
    m_lastTechnique = "TextureColor_Projector_2D_Tech";
    std::string error;
    if (!holder->bind(EffectHolder::STAGE_SCREEN, m_activeViewport, m_wvp, m_samplers, &error)) {
        if (!error.empty())
            CEngineLog::logToHost("CGLRender: effect main: %s", error.c_str());
        return false;
    }
    setBlendEnabled(true);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gridIndices);
    glBindBuffer(GL_ARRAY_BUFFER, m_gridBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(0));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void *>(16));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(20));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(28));
    glDrawElements(GL_TRIANGLES, cells * cells * 6, GL_UNSIGNED_SHORT, nullptr);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Simple drawing

bool CGLRender::ClearTarget(uint32_t color)
{
    if (!current())
        return false;
    float c[4];
    glRenderColor(color, c);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool CGLRender::FillRects(const RectI *rects, int32_t count, uint32_t color)
{
    if (!current() || !rects)
        return false;
    float c[4];
    glRenderColor(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glEnable(GL_SCISSOR_TEST);
    for (int32_t i = 0; i < count; ++i) {
        const RectI &r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
}

bool CGLRender::drawFilledQuad(const PointD corners[4], uint32_t color)
{
    EffectHolder *holder = effect("main");
    if (!holder)
        return false;
    holder->setTechnique(m_vertexMode == 1 ? "VertexColor_2D_Tech" : "VertexColor_3D_Tech");
    const int order[4] = {0, 1, 3, 2};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const float x = glRenderRound(corners[order[i]].x);
        const float y = glRenderRound(corners[order[i]].y);
        quad[i] = Vertex{x, y, 0.0f, 1.0f, color, uv[i][0], uv[i][1], x, y};
    }
    setBlendEnabled(false);
    return drawWithEffect(holder, quad, 4, GL_TRIANGLE_FAN);
}

bool CGLRender::drawLines(const PointD *points, int32_t count, int32_t width, uint32_t color, bool patterned)
{
    EffectHolder *holder = effect("main");
    if (!holder || count < 2)
        return holder != nullptr;
    holder->setTechnique("VertexColor_2D_Tech");
    const float half = static_cast<float>(std::max(width, 1)) / 2.0f;
    m_lineVertices.clear();
    auto addQuad = [this, color](float ax, float ay, float bx, float by, float nx, float ny, float h) {
        const float p[4][2] = {{ax + nx * h, ay + ny * h}, {bx + nx * h, by + ny * h}, {bx - nx * h, by - ny * h},
                               {ax - nx * h, ay - ny * h}};
        const int tri[6] = {0, 1, 2, 0, 2, 3};
        for (int i : tri)
            m_lineVertices.push_back(Vertex{p[i][0], p[i][1], 0.0f, 1.0f, color, 0, 0, p[i][0], p[i][1]});
    };
    for (int32_t i = 0; i + 1 < count; ++i) {
        // Through the pixel centres of the rounded points
        const float ax = glRenderRound(points[i].x) + 0.5f;
        const float ay = glRenderRound(points[i].y) + 0.5f;
        const float bx = glRenderRound(points[i + 1].x) + 0.5f;
        const float by = glRenderRound(points[i + 1].y) + 0.5f;
        float dx = bx - ax;
        float dy = by - ay;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0.0f) {
            addQuad(ax - 0.5f, ay, ax + 0.5f, ay, 0.0f, 1.0f, half);
            continue;
        }
        dx /= length;
        dy /= length;
        const float nx = -dy;
        const float ny = dx;
        if (!patterned) {
            addQuad(ax - dx * 0.5f, ay - dy * 0.5f, bx + dx * 0.5f, by + dy * 0.5f, nx, ny, half);
            continue;
        }
        // Patterned: one pixel on, one off
        for (float s = -0.5f; s < length + 0.5f; s += 2.0f) {
            const float e = std::min(s + 1.0f, length + 0.5f);
            addQuad(ax + dx * s, ay + dy * s, ax + dx * e, ay + dy * e, nx, ny, half);
        }
    }
    if (m_lineVertices.empty())
        return true;
    const int32_t savedMode = m_vertexMode;
    m_vertexMode = 1;
    const bool ok = drawWithEffect(holder, m_lineVertices.data(), static_cast<int32_t>(m_lineVertices.size()), GL_TRIANGLES);
    m_vertexMode = savedMode;
    return ok;
}

bool CGLRender::DrawQuad(const PointRect &quad, const QuadStyle &style)
{
    if (!current())
        return false;
    if (style.kind == 3 || style.kind == 4)
        return drawFilledQuad(quad.pt, style.color);
    if (style.kind != 1 && style.kind != 2)
        return true;
    PointD c[4] = {quad.pt[0], quad.pt[1], quad.pt[2], quad.pt[3]};
    // An upright rectangle keeps its outline inside: right and bottom edges one pixel in
    double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const PointD &p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bool upright = maxX > minX && maxY > minY;
    int cornerMask = 0;
    for (const PointD &p : c) {
        const bool onX = p.x == minX || p.x == maxX;
        const bool onY = p.y == minY || p.y == maxY;
        if (!onX || !onY) {
            upright = false;
            break;
        }
        cornerMask |= 1 << ((p.x == maxX ? 1 : 0) + (p.y == maxY ? 2 : 0));
    }
    // The first two corners share an edge (normal order or a quarter turn)
    if (upright && cornerMask == 15 && (c[0].y == c[1].y || c[0].x == c[1].x)) {
        for (PointD &p : c) {
            if (p.x == maxX)
                p.x -= 1.0;
            if (p.y == maxY)
                p.y -= 1.0;
        }
    }
    const PointD outline[5] = {c[0], c[1], c[3], c[2], c[0]};
    setBlendEnabled(false);
    return drawLines(outline, 5, style.width, style.color, style.kind == 2);
}

bool CGLRender::DrawPolyline(const PointD *points, int32_t count, const LineStyle &style)
{
    if (!current() || !points || count < 0)
        return false;
    return drawLines(points, count, style.width, style.color, false);
}

bool CGLRender::CreateFont(const char16_t *face, int32_t height, int64_t *font)
{
    if (!font || !face || !current())
        return false;
    FontEntry fontEntry;
    fontEntry.face = face;
    fontEntry.height = height;
    fontEntry.font = std::make_unique<CGLFont>(fontEntry.face, height);
    if (!fontEntry.font->load())
        return false;
    *font = ++m_lastFont;
    m_fonts[*font] = std::move(fontEntry);
    return true;
}

bool CGLRender::ReleaseFont(int64_t font)
{
    if (font == 0)
        return false;
    m_fonts.erase(font);
    return true;
}

bool CGLRender::DrawText(int64_t font, const char16_t *text, const TextStyle &style)
{
    if (!current() || font == 0 || !text)
        return false;
    auto it = m_fonts.find(font);
    if (it == m_fonts.end())
        return false;
    const int32_t left = static_cast<int32_t>(style.quad.pt[0].x);
    const int32_t top = static_cast<int32_t>(style.quad.pt[0].y);
    const int32_t right = static_cast<int32_t>(style.quad.pt[3].x);
    const int32_t bottom = static_cast<int32_t>(style.quad.pt[3].y);
    std::vector<uint8_t> coverage;
    int32_t width = 0;
    int32_t height = 0;
    if (!it->second.font->rasterize(std::u16string(text), &coverage, &width, &height))
        return false;
    if (width > m_textTextureWidth || height > m_textTextureHeight || !m_textTexture) {
        if (m_textTexture)
            glDeleteTextures(1, &m_textTexture);
        m_textTextureWidth = std::max(width, m_textTextureWidth);
        m_textTextureHeight = std::max(height, m_textTextureHeight);
        glGenTextures(1, &m_textTexture);
        glBindTexture(GL_TEXTURE_2D, m_textTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_textTextureWidth, m_textTextureHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, m_textTexture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    EffectHolder *holder = internalEffect();
    if (!holder || !holder->setTechnique("GlyphColor"))
        return false;
    holder->setTexture("g_Tex", m_textTexture);
    float color[4];
    glRenderColor(style.color, color);
    holder->setVector("zv_Color", color);
    // Centred on one line; a pixel grid position keeps the glyphs sharp
    const float x0 = static_cast<float>(left + ((right - left) - width) / 2);
    const float y0 = static_cast<float>(top + ((bottom - top) - height) / 2);
    const float x1 = x0 + static_cast<float>(width);
    const float y1 = y0 + static_cast<float>(height);
    const float u1 = static_cast<float>(width) / static_cast<float>(m_textTextureWidth);
    const float v1 = static_cast<float>(height) / static_cast<float>(m_textTextureHeight);
    const Vertex quad[4] = {{x0, y0, 0, 1, 0xFFFFFFFFu, 0, 0, x0, y0},
                            {x1, y0, 0, 1, 0xFFFFFFFFu, u1, 0, x1, y0},
                            {x1, y1, 0, 1, 0xFFFFFFFFu, u1, v1, x1, y1},
                            {x0, y1, 0, 1, 0xFFFFFFFFu, 0, v1, x0, y1}};
    const bool savedAlpha = m_blendAlpha;
    SetBlendMode(1);
    setBlendEnabled(true);
    // Clipped to the rectangle
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, top, std::max(0, right - left), std::max(0, bottom - top));
    const int32_t savedMode = m_vertexMode;
    m_vertexMode = 1;
    const bool ok = drawWithEffect(holder, quad, 4, GL_TRIANGLE_FAN);
    m_vertexMode = savedMode;
    glDisable(GL_SCISSOR_TEST);
    setBlendEnabled(false);
    SetBlendMode(savedAlpha ? 1 : 0);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Copies and read-back

bool CGLRender::CopyTexture(int64_t source, int64_t destination)
{
    if (!current() || source == 0 || destination == 0 || source == destination)
        return false;
    TextureEntry *from = entry(source);
    TextureEntry *to = entry(destination);
    if (!from || !to || !ensurePlane0(from))
        return false;
    if (!to->planes[0] && !ensurePlane0(to)) {
        to->planes[0] = createRgbaTexture(to->width, to->height);
        if (!to->planes[0])
            return false;
        to->planeWidth[0] = to->width;
        to->planeHeight[0] = to->height;
        to->createPending = false;
    }
    const GLuint read = textureFramebuffer(from);
    const GLuint draw = textureFramebuffer(to);
    if (!read || !draw)
        return false;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glBlitFramebuffer(0, 0, from->planeWidth[0], from->planeHeight[0], 0, 0, to->planeWidth[0], to->planeHeight[0],
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return true;
}

bool CGLRender::CopySwapChainToTexture(int64_t chain, int64_t texture)
{
    if (!current() || chain == 0 || texture == 0)
        return false;
    TextureEntry *e = entry(texture);
    auto it = m_displayTargets.find(chain);
    if (!e || it == m_displayTargets.end() || !it->second.hasChain)
        return false;
    DisplayTarget &target = it->second;
    if (!e->planes[0] && !ensurePlane0(e)) {
        e->planes[0] = createRgbaTexture(e->width, e->height);
        if (!e->planes[0])
            return false;
        e->planeWidth[0] = e->width;
        e->planeHeight[0] = e->height;
    }
    const GLuint draw = textureFramebuffer(e);
    if (!draw)
        return false;
    resolveDisplayTarget(&target);
    const int32_t tw = e->planeWidth[0];
    const int32_t th = e->planeHeight[0];
    const double chainAspect = static_cast<double>(target.width) / target.height;
    const double textureAspect = static_cast<double>(tw) / th;
    int32_t dw = tw;
    int32_t dh = th;
    if (chainAspect > textureAspect)
        dh = static_cast<int32_t>(tw / chainAspect);
    else
        dw = static_cast<int32_t>(th * chainAspect);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, draw);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return true;
}

bool CGLRender::readPlane0(TextureEntry *e, std::vector<uint8_t> *pixels)
{
    const GLuint framebuffer = textureFramebuffer(e);
    if (!framebuffer)
        return false;
    pixels->resize(static_cast<size_t>(e->planeWidth[0]) * static_cast<size_t>(e->planeHeight[0]) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, e->planeWidth[0], e->planeHeight[0], GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return true;
}

bool CGLRender::PrepareRead(int64_t texture)
{
    if (!current() || texture == 0)
        return false;
    TextureEntry *e = entry(texture);
    if (!e || !ensurePlane0(e))
        return false;
    if (!readPlane0(e, &e->readback))
        return false;
    e->hasReadback = true;
    return true;
}

bool CGLRender::ReadTexture(int64_t texture, const void *rect, uint8_t *buffer, int32_t format, int32_t *size)
{
    (void)rect;
    if (texture == 0 || !buffer || !size)
        return false;
    TextureEntry *e = entry(texture);
    if (!e || !e->hasReadback)
        return false;
    const size_t pixels = e->readback.size() / 4;
    const size_t bytesPerPixel = (format == 2 || format == 3) ? 3 : 4;
    const size_t needed = pixels * bytesPerPixel;
    // The caller's capacity bounds what is written
    if (*size < 0 || static_cast<size_t>(*size) < needed || needed > 0x7FFFFFFF)
        return false;
    const uint8_t *from = e->readback.data();
    switch (format) {
    case 1:
        for (size_t i = 0; i < pixels; ++i, from += 4, buffer += 4) {
            buffer[0] = from[2];
            buffer[1] = from[1];
            buffer[2] = from[0];
            buffer[3] = from[3];
        }
        break;
    case 2:
        for (size_t i = 0; i < pixels; ++i, from += 4, buffer += 3) {
            buffer[0] = from[0];
            buffer[1] = from[1];
            buffer[2] = from[2];
        }
        break;
    case 3:
        for (size_t i = 0; i < pixels; ++i, from += 4, buffer += 3) {
            buffer[0] = from[2];
            buffer[1] = from[1];
            buffer[2] = from[0];
        }
        break;
    default:
        std::memcpy(buffer, from, needed);
        break;
    }
    *size = static_cast<int32_t>(needed);
    return true;
}

bool CGLRender::SaveTextureToFile(int64_t texture, int32_t fileKind, const PointRect *rect, const char *path)
{
    if (!current() || texture == 0 || !path)
        return false;
    TextureEntry *e = entry(texture);
    if (!e || !ensurePlane0(e))
        return false;
    std::vector<uint8_t> pixels;
    if (!readPlane0(e, &pixels))
        return false;
    if (fileKind != 0 && fileKind != 1)
        return true;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = e->planeWidth[0];
    int32_t y1 = e->planeHeight[0];
    if (rect) {
        x0 = std::max(0, static_cast<int32_t>(rect->pt[0].x));
        y0 = std::max(0, static_cast<int32_t>(rect->pt[0].y));
        x1 = std::min(x1, static_cast<int32_t>(rect->pt[3].x));
        y1 = std::min(y1, static_cast<int32_t>(rect->pt[3].y));
    }
    if (x1 <= x0 || y1 <= y0)
        return false;
    const int32_t w = x1 - x0;
    const int32_t h = y1 - y0;
    const int components = fileKind == 0 ? 4 : 3;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * components);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *from = pixels.data() + (static_cast<size_t>(y0 + y) * e->planeWidth[0] + x0) * 4;
        uint8_t *to = rgb.data() + static_cast<size_t>(y) * w * components;
        for (int32_t x = 0; x < w; ++x, from += 4, to += components) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if (components == 4)
                to[3] = from[3];
        }
    }
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    const int written = fileKind == 0 ? stbi_write_bmp_to_func(glRenderWriteToFile, file, w, h, components, rgb.data())
                                      : stbi_write_jpg_to_func(glRenderWriteToFile, file, w, h, components, rgb.data(), 90);
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    std::fclose(file);
    return written != 0 && flushed;
}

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
