#pragma once

#include "cegldevice.h"
#include "glapi.h"
#include "engine/core/yuvcolour.h"
#include "engine/core/ivideorender.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CFrameUploader;
class CGLFont;
class EffectHolder;
class TextureEntry;
struct RenderLook;

// The engine's renderer on OpenGL 3.3 core through EGL; it serves render-engine settings 0 and 2.
// Everything is drawn into framebuffer objects whose textures hold the top row first; a window's
// picture is turned the right way up only when it is presented on the window's EGL surface.
// Textures, display targets, fonts and video processors are ids counted from 1 per kind and never
// reused. Render thread only (the thread that called Initialize), except where noted.
class CGLRender : public IVideoRender
{
public:
    CGLRender();
    ~CGLRender() override;

    // ---- IVideoRender
    // 0, or 11000 no EGL display, 12000 no context, 13000/14000 vertex buffers, 15000 no main effect.
    int32_t Initialize(HWND window, int32_t adapter, int32_t ownerThreadId) override;
    bool SetVerticalSync(bool on) override;
    bool GetAntiAliasMax(int32_t *level) override;
    bool SetAntiAlias(int32_t level) override;
    bool GetAntiAlias(int32_t *level) override;
    bool CreateSwapChain(HWND window, int64_t *chain, int32_t width, int32_t height) override;
    bool ResizeSwapChain(int64_t chain, int32_t width, int32_t height) override;
    bool ReleaseWindowResources(int64_t chain) override;
    bool SetRenderTarget(int32_t kind, int64_t handle) override;
    bool GetRenderTarget(int32_t *kind, int64_t *handle) override;
    bool SetViewTransform(const RenderCamera &camera) override;
    bool SetViewport(const RenderViewport &viewport) override;
    bool GetViewport(RenderViewport *viewport) override;
    bool SetDrawMode(int32_t mode) override;
    int32_t GetDrawMode() override;
    bool CreateTexture(uint32_t width, uint32_t height, int32_t renderTarget, int32_t createNow,
                       int64_t *texture) override;
    bool LoadTextureFromResource(int32_t width, int32_t height, void *module, int32_t resourceId,
                                 int64_t *texture) override;
    void ReleaseTexture(int64_t texture) override;
    bool GetTextureSize(int64_t texture, int32_t *width, int32_t *height) override;
    int32_t GetTextureKind(int64_t texture) override;
    int32_t UploadFrame(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture) override;
    bool CreateVideoProcessor(const VideoProcessorDesc &desc, int64_t *processor) override;
    bool DeleteVideoProcessor(int64_t processor) override;
    bool DrawTexture(int64_t texture, const PointRect &source, const PointRect &destination,
                     const DrawDescription &description) override;
    int32_t Present(int64_t chain) override;
    int32_t PreparePresent(int64_t chain) override;
    bool ClearTarget(uint32_t color) override;
    bool FillRects(const RectI *rects, int32_t count, uint32_t color) override;
    bool DrawQuad(const PointRect &quad, const QuadStyle &style) override;
    bool DrawPolyline(const PointD *points, int32_t count, const LineStyle &style) override;
    bool CreateFont(const char16_t *face, int32_t height, int64_t *font) override;
    bool ReleaseFont(int64_t font) override;
    bool DrawText(int64_t font, const char16_t *text, const TextStyle &style) override;
    bool SetAlphaBlend(int32_t on) override;
    bool CopyTexture(int64_t source, int64_t destination) override;
    bool CopySwapChainToTexture(int64_t chain, int64_t texture) override;
    bool PrepareRead(int64_t texture) override;
    bool PrepareReadFrom(int64_t source, int64_t texture) override;
    // *size: the buffer's capacity in bytes on entry, the bytes written on success.
    bool ReadTexture(int64_t texture, const void *rect, uint8_t *buffer, int32_t format, int32_t *size) override;
    const uint8_t *ReadbackPixels(int64_t texture, int32_t *width, int32_t *height) override;
    bool ShareReadback(int64_t source, int64_t texture) override;
    bool ResetDevice() override;
    void *GetTextureResource(int64_t texture) override;
    int32_t TestCooperativeLevel() override;
    ICodeEffect *CreateCodeEffect(const char *name) override;
    bool SetDecodeDevice(void *device) override;

    // ---- Further operations of the renderer
    // Releases every object and the device; true.
    bool Uninit();
    bool BeginScene();
    bool EndScene();
    // 1 blending on, 2 off, other values ignored; true.
    bool EnableAlphaBlend(int32_t mode);
    // 0 copy (one, zero), 1 alpha (source alpha, inverse source alpha), others ignored; true.
    bool SetBlendMode(int32_t mode);
    bool GetCamera(RenderCamera *camera);
    // A picture file as a texture of width x height (opaque black becomes transparent).
    bool CreateTextureFromFile(int32_t width, int32_t height, const char *path, int64_t *texture);
    // File kind 0 BMP, 1 JPEG; rect (first to fourth corner) or null for the whole texture.
    bool SaveTextureToFile(int64_t texture, int32_t fileKind, const PointRect *rect, const char *path);
    // Surfaces: reference-counted pictures that can be render targets (kind 8).
    bool CreateSurfaceFromFile(int32_t width, int32_t height, const char *path, void **surface);
    bool CreateSurfaceFromPixels(int32_t width, int32_t height, const uint32_t *pixels, void **surface);
    bool ReleaseObject(void *object);
    // The engine cannot tell this renderer from its Direct3D predecessor: true.
    bool IsDirect3DRender() const { return true; }

    // ---- Process-wide
    // Maximum texture size of the adapter (8192 until a renderer has read it).
    static int32_t maxTextureWidth();
    static int32_t maxTextureHeight();
    // Tests: a smaller maximum than the adapter's (0, 0 removes it).
    static void setMaxTextureSizeOverride(int32_t width, int32_t height);
    static bool hasMaxTextureSizeOverride();

    // ---- Test hooks
    // The device is lost: Present answers 1, TestCooperativeLevel 2 for lostPolls calls, then 3
    // until ResetDevice succeeds.
    void simulateDeviceLoss(int32_t lostPolls);
    // The next count device resets fail after releasing everything.
    void failNextResets(int32_t count);
    // Where 4:2:0 pictures become BGRA: -1 by the device, 0 a shader pass, 1 libswscale on the CPU.
    void setCpuColourConversion(int32_t mode);
    // Whether CPU-converted pictures are uploaded through mapped pixel buffers: -1 by the device
    // (a GPU), 0 never, 1 wherever persistent mappings are offered.
    void setPixelBufferUploads(int32_t mode);
    // Technique of the last textured draw.
    std::string lastTechnique() const { return m_lastTechnique; }
    bool headless() const { return m_device.headless(); }
    int32_t textureCount() const { return static_cast<int32_t>(m_textures.size()); }
    void ObjectCounts(int64_t *textures, int64_t *chains) override;

    // ---- For the frame uploader and the output effects (render thread)
    TextureEntry *entry(int64_t texture);
    bool ensurePlane0(TextureEntry *entry);
    // Draws the whole staging planes of the entry into plane 0 through an internal technique.
    bool convertIntoPlane0(TextureEntry *entry, const char *technique, const YuvConversionPass &pass);
    // A textured mesh of (x, y, z, u, v) vertices through the view-projection wvp; the
    // current render target, viewport and blend state apply.
    bool drawTexturedMesh(const float *vertices, int32_t count, GLenum mode, const float wvp[16], GLuint texture);
    bool renderTargetSize(int32_t *width, int32_t *height) const;
    // The device exists and its context is current on this thread.
    bool hasDevice() { return current(); }
    bool hasProcessor(int64_t processor) const { return m_processors.count(processor) != 0; }
    // True on a software rasterizer (llvmpipe and the like); known once Initialize succeeded.
    bool softwareDevice() const { return m_softwareDevice; }
    // Internal format of BGRA pictures and render targets: unsized on a software rasterizer, so
    // that it stores them as B, G, R, A and uploads and read-backs are plain copies; RGBA8 on a GPU.
    GLenum pictureFormat() const { return m_softwareDevice ? GL_RGBA : GL_RGBA8; }

private:
    struct DisplayTarget
    {
        HWND window = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool hasChain = false;
        EGLSurface surface = EGL_NO_SURFACE;
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint msFramebuffer = 0;
        GLuint msColor = 0;
        int32_t samples = 0;
        // Drawn into the window's back buffer and finished by PreparePresent
        bool prepared = false;
    };
    struct VideoProcessor
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = 0;
    };
    struct FontEntry
    {
        std::u16string face;
        int32_t height = 0;
        std::unique_ptr<CGLFont> font;
    };
    struct Vertex
    {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
        float px, py;
    };

    bool onOwnerThread() const;
    bool current();
    void runPendingDeletions();
    void destroyTexture(int64_t texture);
    bool createDeviceObjects();
    void releaseDeviceObjects(bool contextAlive);
    void applyDefaultStates();
    bool buildDisplayTarget(DisplayTarget *target, int32_t width, int32_t height);
    void releaseDisplayTarget(DisplayTarget *target);
    void resolveDisplayTarget(DisplayTarget *target);
    // Makes the window's surface current and draws the target's picture into its back buffer.
    bool drawIntoWindow(DisplayTarget *target);
    GLuint textureFramebuffer(TextureEntry *entry);
    // A BGRA texture of pictureFormat(), or of internalFormat when that is given.
    GLuint createRgbaTexture(int32_t width, int32_t height, GLenum internalFormat = 0);
    bool bindTarget(GLuint framebuffer, int32_t width, int32_t height);
    // Before drawing into another framebuffer: a software rasteriser keeps a finished batch's
    // framebuffer and textures until it reuses that batch, and adds a batch whenever drawing runs
    // ahead of it, so switches without a wait would grow what it holds for good; at most
    // kQueuedSwitches switches stay unfinished.
    void limitQueuedSwitches();
    void dropQueuedSwitches(bool contextAlive);
    EffectHolder *effect(const std::string &name);
    EffectHolder *internalEffect();
    bool bindEffectTexture(EffectHolder *holder, const std::string &name, int64_t texture);
    bool drawWithEffect(EffectHolder *holder, const Vertex *vertices, int32_t count, GLenum mode);
    bool drawLookPath(EffectHolder *holder, TextureEntry *entry, const PointRect &source, PointRect *destination,
                      const RenderLook &look, std::string *technique, bool *done);
    bool drawWarpGrid(EffectHolder *holder, const PointRect &destination, const float *grid);
    bool drawFilledQuad(const PointD corners[4], uint32_t color);
    bool drawLines(const PointD *points, int32_t count, int32_t width, uint32_t color, bool patterned);
    void setBlendEnabled(bool on);
    void setVertexLayout();
    bool loadPictureTexture(TextureEntry *entry);
    // Loads the entry's picture at the asked size and registers it under a new texture id.
    bool addPictureTexture(std::unique_ptr<TextureEntry> entry, int32_t width, int32_t height, int64_t *texture);
    bool readPlane0(TextureEntry *entry, std::vector<uint8_t> *pixels);
    float currentViewport(int32_t index) const;

    CEglDevice m_device;
    std::unique_ptr<CFrameUploader> m_uploader;
    bool m_initialized = false;
    bool m_softwareDevice = false;
    std::atomic<int32_t> m_ownerThread{0};
    bool m_verticalSync = true;
    int32_t m_antiAlias = 0;
    int32_t m_adapter = 0;

    int32_t m_targetKind = 0;
    int64_t m_targetHandle = 0;
    GLuint m_boundFramebuffer = 0;
    int32_t m_targetWidth = 0;
    int32_t m_targetHeight = 0;
    void *m_boundSurface = nullptr;
    RenderCamera m_camera{};
    float m_wvp[16];
    RenderViewport m_viewport{0, 0, 0, 0};
    float m_activeViewport[4] = {0, 0, 1, 1};
    int32_t m_vertexMode = 2;
    bool m_blendEnabled = true;
    bool m_blendAlpha = true;

    std::map<int64_t, DisplayTarget> m_displayTargets;
    int64_t m_lastDisplayTarget = 0;
    // Textures may be registered from other threads
    mutable std::recursive_mutex m_textureLock;
    std::map<int64_t, std::unique_ptr<TextureEntry>> m_textures;
    int64_t m_lastTexture = 0;
    std::map<int64_t, VideoProcessor> m_processors;
    int64_t m_lastProcessor = 0;
    std::map<int64_t, FontEntry> m_fonts;
    int64_t m_lastFont = 0;
    std::mutex m_pendingLock;
    std::vector<int64_t> m_pendingDeletions;
    static constexpr size_t kQueuedSwitches = 3;
    std::deque<GLsync> m_queuedSwitches;

    std::map<std::string, std::unique_ptr<EffectHolder>> m_effects;
    std::set<std::string> m_failedEffects;
    std::unique_ptr<EffectHolder> m_internal;
    bool m_internalFailed = false;

    GLuint m_vertexArray = 0;
    GLuint m_quadBuffer = 0;
    GLuint m_streamBuffer = 0;
    GLuint m_gridBuffer = 0;
    GLuint m_gridIndices = 0;
    GLuint m_samplers[3] = {0, 0, 0};
    GLuint m_textTexture = 0;
    int32_t m_textTextureWidth = 0;
    int32_t m_textTextureHeight = 0;
    std::vector<Vertex> m_lineVertices;
    std::string m_lastTechnique;

    std::atomic<int32_t> m_lostPolls{0};
    std::atomic<bool> m_lost{false};
    int32_t m_failResets = 0;
    bool m_contextLost = false;
};
