#pragma once

#include "reelboxtypes.h"

#include <cstdint>

struct AVFrame;
class ICodeEffect;
struct ItemDrawParams;
struct EffectParamMap;

// A camera looking at a quad: eye, look-at point, up vector, then the projection.
struct RenderCamera
{
    float eye[3];
    float lookAt[3];
    float up[3];
    float fieldOfView;
    float aspect;
    float nearPlane;
    float farPlane;
};

struct RenderViewport
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Timing of an uploaded video frame (ms) and the field to show of an interlaced one.
struct RenderTiming
{
    int64_t pts;
    int64_t duration;
    int32_t fieldSelector;
};

struct VideoProcessorDesc
{
    int32_t width;
    int32_t height;
    int32_t surfaceFormat;
};

// Effect file and technique ("auto": the renderer chooses from the item parameters), the item's
// draw parameters or none, and the named effect parameters.
struct DrawDescription
{
    const char *effectFile;
    const char *technique;
    const ItemDrawParams *item;
    const EffectParamMap *parameters;
};

struct QuadStyle
{
    uint32_t color;
    int32_t width;
    int32_t kind;
};

struct LineStyle
{
    uint32_t color;
    int32_t width;
};

struct TextStyle
{
    uint32_t color;
    PointRect quad;
};

struct RectI
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Render-target kinds of SetRenderTarget.
enum RenderTargetKind : int32_t {
    RTK_TEXTURE = 2,
    RTK_SWAP_CHAIN = 4,
    RTK_SURFACE = 8,
};

// Answers of Present.
enum PresentResult : int32_t {
    PR_PRESENTED = 0,
    PR_FAILED = 1,
    PR_NO_CHAIN = 2,
    PR_HIDDEN = 3,
    // Presented, but nothing waited for the display's vertical blank (a headless target, a swap
    // without vertical sync): the engine paces the frame itself.
    PR_PRESENTED_UNPACED = 4,
};

// Answers of TestCooperativeLevel.
enum DeviceState : int32_t {
    DS_READY = 0,
    DS_NO_DEVICE = 1,
    DS_LOST = 2,
    DS_NOT_RESET = 3,
};

// The renderer the engine draws through. Textures, swap chains, fonts and video processors are
// non-zero 64-bit handles. Every operation answers false (or 0, or none) without a device. The
// engine calls it on the render thread (its owner thread) unless stated.
class IVideoRender
{
public:
    // 0 on success, else an error code for the start-up failure message; again 0 once initialised.
    virtual int32_t Initialize(HWND window, int32_t adapter, int32_t ownerThreadId) = 0;
    // Presents on the vertical blank when on (new swap chains and the device at its next reset).
    virtual bool SetVerticalSync(bool on) = 0;
    // Largest multisample count the adapter offers (16, 8, 4 or 2; 1 without multisampling). False for null.
    virtual bool GetAntiAliasMax(int32_t *level) = 0;
    // Multisample count for swap chains made afterwards (0 or 1: none); false above what the adapter offers.
    virtual bool SetAntiAlias(int32_t level) = 0;
    // The multisample count in use (1: none). False for null.
    virtual bool GetAntiAlias(int32_t *level) = 0;
    // A swap chain on the window (its client size when width or height is 0).
    virtual bool CreateSwapChain(HWND window, int64_t *chain, int32_t width, int32_t height) = 0;
    // Rebuilds the chain at the new size (0 x 0: the window's size); true for an unknown chain or an unchanged
    // size.
    virtual bool ResizeSwapChain(int64_t chain, int32_t width, int32_t height) = 0;
    // Destroys the chain and its window surface; true also for an unknown chain.
    virtual bool ReleaseWindowResources(int64_t chain) = 0;
    // Directs drawing into a texture, a swap chain or a handed-over surface (RenderTargetKind); false for an
    // unknown handle.
    virtual bool SetRenderTarget(int32_t kind, int64_t handle) = 0;
    // The current target's kind and handle (each out may be null).
    virtual bool GetRenderTarget(int32_t *kind, int64_t *handle) = 0;
    // Camera of three-dimensional drawing (the world-view-projection of the draws that follow).
    virtual bool SetViewTransform(const RenderCamera &camera) = 0;
    // Pixel area of the target drawn into; false for an empty one.
    virtual bool SetViewport(const RenderViewport &viewport) = 0;
    // The current viewport; false for null.
    virtual bool GetViewport(RenderViewport *viewport) = 0;
    // 1 two-dimensional, 2 three-dimensional drawing.
    virtual bool SetDrawMode(int32_t mode) = 0;
    // The current draw mode (see SetDrawMode).
    virtual int32_t GetDrawMode() = 0;
    // Any thread: called on the owner thread it first carries out queued releases.
    virtual bool CreateTexture(uint32_t width, uint32_t height, int32_t renderTarget, int32_t createNow,
                               int64_t *texture) = 0;
    // A texture of a picture compiled into the engine, scaled to width x height.
    virtual bool LoadTextureFromResource(int32_t width, int32_t height, void *module, int32_t resourceId,
                                         int64_t *texture) = 0;
    // Any thread: off the owner thread the release is queued.
    virtual void ReleaseTexture(int64_t texture) = 0;
    // The texture's pixel size; false for an unknown texture. Any thread.
    virtual bool GetTextureSize(int64_t texture, int32_t *width, int32_t *height) = 0;
    // The texture's pixel format as the renderer knows it (it chooses the drawing technique); 0 for an
    // unknown texture. Any thread.
    virtual int32_t GetTextureKind(int64_t texture) = 0;
    // 0 done, -1 failure, 1 pixel format not supported.
    virtual int32_t UploadFrame(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture) = 0;
    // A converter for decoded frames of that size and surface format (3, 7 and 8 are offered).
    virtual bool CreateVideoProcessor(const VideoProcessorDesc &desc, int64_t *processor) = 0;
    // Forgets the processor; true.
    virtual bool DeleteVideoProcessor(int64_t processor) = 0;
    // Adds one to the process-wide draw counter per draw.
    virtual bool DrawTexture(int64_t texture, const PointRect &source, const PointRect &destination,
                             const DrawDescription &description) = 0;
    // A PresentResult.
    virtual int32_t Present(int64_t chain) = 0;
    // Readies the chain's next Present: its picture is drawn into the window and finished, so the
    // Present that follows only shows it. Draws to the chain in between are not shown by it.
    // PR_HIDDEN, PR_NO_CHAIN or PR_FAILED when that Present would answer so; else PR_PRESENTED.
    virtual int32_t PreparePresent(int64_t chain) = 0;
    // Fills the whole current target with the colour (ARGB).
    virtual bool ClearTarget(uint32_t color) = 0;
    // Fills the rectangles of the current target with the colour, unblended; empty ones are skipped.
    virtual bool FillRects(const RectI *rects, int32_t count, uint32_t color) = 0;
    // Outline (style kind 1 solid, 2 patterned) or filled quad (3, 4) of the given width and colour; other kinds
    // draw nothing.
    virtual bool DrawQuad(const PointRect &quad, const QuadStyle &style) = 0;
    // Connected line segments of the given width and colour.
    virtual bool DrawPolyline(const PointD *points, int32_t count, const LineStyle &style) = 0;
    // A font of that face and pixel height; false when it cannot be loaded.
    virtual bool CreateFont(const char16_t *face, int32_t height, int64_t *font) = 0;
    // Forgets the font; false for handle 0.
    virtual bool ReleaseFont(int64_t font) = 0;
    // One line of text centred in the style's quad and clipped to it.
    virtual bool DrawText(int64_t font, const char16_t *text, const TextStyle &style) = 0;
    // 1 blends by the source alpha, 0 draws opaque; other values change nothing.
    virtual bool SetAlphaBlend(int32_t on) = 0;
    // Copies (scaling) one texture into another.
    virtual bool CopyTexture(int64_t source, int64_t destination) = 0;
    // Copies the chain's last picture into the texture.
    virtual bool CopySwapChainToTexture(int64_t chain, int64_t texture) = 0;
    // Reads the texture's pixels back from the graphics device for ReadTexture; false when that fails.
    virtual bool PrepareRead(int64_t texture) = 0;
    // Reads source's pixels back for ReadTexture and ReadbackPixels of texture, as CopyTexture
    // into texture and PrepareRead of it would, without the copy on the device; texture's own
    // pixels stay as they are. False when the two differ in size or the read fails.
    virtual bool PrepareReadFrom(int64_t source, int64_t texture) = 0;
    // Copies the pixels PrepareRead read into buffer (format 0 BGRA, 1 RGBA, 2 BGR, 3 RGB; `rect` is not used).
    // *size: the capacity in bytes on entry, the bytes written on success; false when it is too small.
    virtual bool ReadTexture(int64_t texture, const void *rect, uint8_t *buffer, int32_t format, int32_t *size) = 0;
    // The pixels PrepareRead read, where they lie (B, G, R, A, top row first, *width x *height,
    // rows of *width x 4 bytes), for a consumer that reads them once without a copy of its own.
    // Valid until the texture is read again or released; null when nothing was read.
    virtual const uint8_t *ReadbackPixels(int64_t texture, int32_t *width, int32_t *height) = 0;
    // Gives texture the read-back of source, the same pixels and not a copy (for the frames of
    // several consumers of one picture); a later read of either gets storage of its own. False
    // when source has none or the two are one.
    virtual bool ShareReadback(int64_t source, int64_t texture) = 0;
    // Recreates the device after a loss and rebuilds chains and uploaded frames; false while the device cannot
    // be made again.
    virtual bool ResetDevice() = 0;
    // The device objects behind a texture (the renderer's own planes); null for an unknown texture.
    virtual void *GetTextureResource(int64_t texture) = 0;
    // A DeviceState.
    virtual int32_t TestCooperativeLevel() = 0;
    // A built-in programmed effect by name ("WaveEffect", "Fragment"); null for others.
    virtual ICodeEffect *CreateCodeEffect(const char *name) = 0;
    // Device for hardware decoders; false: this renderer hands none out.
    virtual bool SetDecodeDevice(void *device) = 0;

    // The numbers of textures and of swap chains the renderer holds (for the figures of long
    // runs); -1 each where it keeps no such list.
    virtual void ObjectCounts(int64_t *textures, int64_t *chains)
    {
        *textures = -1;
        *chains = -1;
    }

    // Destroyed by the engine once its render thread has ended.
    virtual ~IVideoRender() = default;
};
