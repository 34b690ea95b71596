#pragma once

#include "cwindowgeometry.h"
#include "reelboxtypes.h"

#include <map>
#include <memory>

class CRenderTarget;
class IVideoRender;

// The device objects the composition draws with: the renderer, the built-in images, the text
// texture, the fonts, and the sizes of windows. Render thread.
class CSceneDevice
{
public:
    // Built-in images by resource id.
    enum Image : int32_t {
        ImageAudioOnly = 213,
        ImageHandle = 214,
        ImageHandleSelected = 248,
        ImageRotationEnd = 215,
        ImageRotationCentre = 216,
        ImageWatermark = 217,
        ImageOpenFailed = 218,
    };
    static constexpr int32_t kTextTextureWidth = 720;
    static constexpr int32_t kTextTextureHeight = 300;

    CSceneDevice();
    ~CSceneDevice();
    CSceneDevice(const CSceneDevice &) = delete;
    CSceneDevice &operator=(const CSceneDevice &) = delete;

    void setRenderer(std::shared_ptr<IVideoRender> renderer) { m_renderer = std::move(renderer); }
    IVideoRender *renderer() const { return m_renderer.get(); }
    const std::shared_ptr<IVideoRender> &sharedRenderer() const { return m_renderer; }

    // Loads every built-in image at its size; false without a renderer or when one failed
    // (which then stays missing).
    bool loadBuiltinImages();
    void releaseBuiltinImages();
    // The image's texture, 0 when missing. Blue digits 0-9, red digits 0-9.
    int64_t image(int32_t resource) const;
    static int32_t blueDigit(int digit);
    static int32_t redDigit(int digit);
    static int32_t builtinImageCount();

    // The text texture and the fonts, created when missing; released by releaseTextObjects.
    void prepareTextObjects();
    void releaseTextObjects();
    int64_t textTexture() const { return m_textTexture; }
    int64_t smallFont() const { return m_smallFont; }
    int64_t largeFont() const { return m_largeFont; }
    // "Arial" of that pixel size: the small font for 16, else cached by size; 0 when it cannot
    // be made.
    int64_t font(int32_t size);

    // A window target's size: its own, or its window's client area when that is 0 x 0 (0 x 0
    // when unknown).
    void windowSize(const CRenderTarget *target, int32_t *width, int32_t *height);
    // The client area of a window, else the fallback size.
    void clientArea(HWND window, int32_t fallbackWidth, int32_t fallbackHeight, int32_t *width, int32_t *height);
    // Makes the target's surface the render target with a viewport over all of it (when its
    // size is known); false when it has none.
    bool selectSurface(CRenderTarget *target);
    // Makes a texture the render target with a viewport of its size.
    bool selectTexture(int64_t texture, int32_t width, int32_t height);

private:
    std::shared_ptr<IVideoRender> m_renderer;
    std::map<int32_t, int64_t> m_images;
    int64_t m_textTexture = 0;
    int64_t m_smallFont = 0;
    int64_t m_largeFont = 0;
    std::map<int32_t, int64_t> m_fontCache;
    CWindowGeometry m_windows;
};
