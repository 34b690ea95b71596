#pragma once

#include "glapi.h"

#include <cstdint>
#include <string>

// The renderer's device: an EGL display and an OpenGL 3.3 core context. On an X server
// ($DISPLAY) the display is the X11 platform, which also gives window surfaces; otherwise Mesa's
// surfaceless platform, where everything is drawn into framebuffer objects.
class CEglDevice
{
public:
    // What the first device of the process found (probed once, on any thread).
    struct AdapterFacts
    {
        bool valid = false;
        std::string vendor;
        std::string renderer;
        std::string version;
        int32_t maxTextureSize = 0;
        int32_t maxSamples = 0;
        int32_t screenWidth = 1920;
        int32_t screenHeight = 1080;
        int32_t refreshRate = 60;
    };
    static const AdapterFacts &adapter();

    // Tests: no X11 platform even when $DISPLAY is set (devices opened afterwards).
    static void setForceHeadless(bool on);
    static bool forceHeadless();

    CEglDevice();
    ~CEglDevice();
    CEglDevice(const CEglDevice &) = delete;
    CEglDevice &operator=(const CEglDevice &) = delete;

    // Display and context, made current on the calling thread; false when either fails, with
    // failure 1 for the display and 2 for the context.
    bool open(int32_t *failure = nullptr);
    // Destroys the surfaces' context; the displays stay open, shared by the process's devices.
    void close();
    bool isOpen() const { return m_display != EGL_NO_DISPLAY; }
    // The context alone (a device reset makes a new one); current on the calling thread.
    bool createContext();
    void destroyContext();
    bool hasContext() const { return m_context != EGL_NO_CONTEXT; }
    bool headless() const { return m_x11 == nullptr; }
    // The X Display of the device, null when headless.
    void *nativeDisplay() const { return m_x11; }

    EGLSurface createWindowSurface(uintptr_t window);
    void destroySurface(EGLSurface surface);
    // Binds the context with the surface as default framebuffer (EGL_NO_SURFACE: none).
    bool makeCurrent(EGLSurface surface);
    bool isCurrent() const;
    bool swap(EGLSurface surface, bool verticalSync);
    bool surfaceSize(EGLSurface surface, int32_t *width, int32_t *height);

private:
    bool chooseConfig();
    EGLConfig windowConfig(uintptr_t window);

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLConfig m_config = nullptr;
    bool m_noConfigContext = false;
    void *m_x11 = nullptr;
};
