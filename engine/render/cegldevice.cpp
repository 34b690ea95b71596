#include "cegldevice.h"

#include "x11window.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
std::atomic<bool> eglDeviceForceHeadless{false};

EGLDisplay eglDeviceSurfacelessDisplay()
{
    return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// One X connection and its initialised EGL display serve every device of the process and stay
// open to the end, as the surfaceless display does. Mesa keeps an EGL display per native display
// address: a connection closed and opened again at the same address got the terminated display
// back, and the next window surface made on it crashed in the driver now and then.
std::mutex eglDeviceX11Lock;
void *eglDeviceX11 = nullptr;
EGLDisplay eglDeviceX11Display = EGL_NO_DISPLAY;

// The shared X connection and its EGL display; false (both left empty) when there is no X
// server or EGL cannot use it. Tried again at the next open after a failure.
bool eglDeviceSharedX11(void **x11, EGLDisplay *display)
{
    std::lock_guard<std::mutex> guard(eglDeviceX11Lock);
    if (!eglDeviceX11) {
        void *connection = X11Window::openDisplay();
        if (!connection)
            return false;
        EGLDisplay egl = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, connection, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, &major, &minor)) {
            X11Window::closeDisplay(connection);
            return false;
        }
        eglDeviceX11 = connection;
        eglDeviceX11Display = egl;
    }
    *x11 = eglDeviceX11;
    *display = eglDeviceX11Display;
    return true;
}

bool eglDeviceHasExtension(EGLDisplay display, const char *name)
{
    const char *list = eglQueryString(display, EGL_EXTENSIONS);
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char *p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    }
    return false;
}

EGLContext eglDeviceMakeContext(EGLDisplay display, EGLConfig config)
{
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}
} // namespace

const CEglDevice::AdapterFacts &CEglDevice::adapter()
{
    static AdapterFacts facts;
    static std::once_flag once;
    std::call_once(once, [] {
        // Probe on a context of our own; whatever was current on this thread comes back
        const EGLDisplay savedDisplay = eglGetCurrentDisplay();
        const EGLContext savedContext = eglGetCurrentContext();
        const EGLSurface savedDraw = eglGetCurrentSurface(EGL_DRAW);
        const EGLSurface savedRead = eglGetCurrentSurface(EGL_READ);
        EGLDisplay display = eglDeviceSurfacelessDisplay();
        EGLint major = 0;
        EGLint minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
            return;
        EGLContext context = EGL_NO_CONTEXT;
        if (eglDeviceHasExtension(display, "EGL_KHR_no_config_context") ||
            eglDeviceHasExtension(display, "EGL_MESA_configless_context"))
            context = eglDeviceMakeContext(display, EGL_NO_CONFIG_KHR);
        if (context == EGL_NO_CONTEXT)
            return;
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            const char *vendor = reinterpret_cast<const char *>(glGetString(GL_VENDOR));
            const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
            const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
            facts.vendor = vendor ? vendor : "";
            facts.renderer = renderer ? renderer : "";
            facts.version = version ? version : "";
            GLint value = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
            facts.maxTextureSize = value;
            value = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &value);
            facts.maxSamples = value;
            facts.valid = facts.maxTextureSize > 0;
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(display, context);
        if (savedContext != EGL_NO_CONTEXT)
            eglMakeCurrent(savedDisplay, savedDraw, savedRead, savedContext);
        if (!eglDeviceForceHeadless.load()) {
            void *x11 = X11Window::openDisplay();
            if (x11) {
                X11Window::screenMode(x11, &facts.screenWidth, &facts.screenHeight, &facts.refreshRate);
                X11Window::closeDisplay(x11);
            }
        }
    });
    return facts;
}

void CEglDevice::setForceHeadless(bool on)
{
    eglDeviceForceHeadless = on;
}

bool CEglDevice::forceHeadless()
{
    return eglDeviceForceHeadless.load();
}

CEglDevice::CEglDevice() = default;

CEglDevice::~CEglDevice()
{
    close();
}

bool CEglDevice::open(int32_t *failure)
{
    int32_t ignored = 0;
    if (!failure)
        failure = &ignored;
    *failure = 0;
    if (isOpen()) {
        if (hasContext() || createContext())
            return true;
        *failure = 2;
        return false;
    }
    if (eglDeviceForceHeadless.load() || !eglDeviceSharedX11(&m_x11, &m_display)) {
        m_x11 = nullptr;
        m_display = eglDeviceSurfacelessDisplay();
        EGLint major = 0;
        EGLint minor = 0;
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, &major, &minor)) {
            m_display = EGL_NO_DISPLAY;
            *failure = 1;
            return false;
        }
    }
    m_noConfigContext = eglDeviceHasExtension(m_display, "EGL_KHR_no_config_context") ||
                        eglDeviceHasExtension(m_display, "EGL_MESA_configless_context");
    if (!m_noConfigContext && !chooseConfig()) {
        close();
        *failure = 2;
        return false;
    }
    if (!createContext()) {
        close();
        *failure = 2;
        return false;
    }
    return true;
}

void CEglDevice::close()
{
    destroyContext();
    // Both displays stay initialised, and the X connection open: other devices of the process
    // share them
    m_x11 = nullptr;
    m_display = EGL_NO_DISPLAY;
    m_config = nullptr;
}

bool CEglDevice::chooseConfig()
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE, m_x11 ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                 EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    return eglChooseConfig(m_display, attributes, &m_config, 1, &count) && count > 0;
}

bool CEglDevice::createContext()
{
    if (m_display == EGL_NO_DISPLAY)
        return false;
    if (m_context != EGL_NO_CONTEXT)
        return true;
    m_context = eglDeviceMakeContext(m_display, m_noConfigContext ? EGL_NO_CONFIG_KHR : m_config);
    if (m_context == EGL_NO_CONTEXT)
        return false;
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        eglDestroyContext(m_display, m_context);
        m_context = EGL_NO_CONTEXT;
        return false;
    }
    return true;
}

void CEglDevice::destroyContext()
{
    if (m_context == EGL_NO_CONTEXT)
        return;
    if (eglGetCurrentContext() == m_context)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
    m_context = EGL_NO_CONTEXT;
}

EGLConfig CEglDevice::windowConfig(uintptr_t window)
{
    if (!m_noConfigContext)
        return m_config;
    const uint32_t visual = X11Window::visualId(m_x11, window);
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                 EGL_BLUE_SIZE, 8, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(m_display, attributes, nullptr, 0, &count) || count <= 0)
        return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(m_display, attributes, configs.data(), count, &count);
    for (EGLint i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(m_display, configs[static_cast<size_t>(i)], EGL_NATIVE_VISUAL_ID, &id) &&
            static_cast<uint32_t>(id) == visual)
            return configs[static_cast<size_t>(i)];
    }
    if (visual == 0)
        return count > 0 ? configs[0] : nullptr;
    // A visual no config names (a toolkit's GLX visual, say): a config of the window's depth
    const int32_t depth = X11Window::depth(m_x11, window);
    for (EGLint i = 0; i < count; ++i) {
        EGLint bits = 0;
        if (eglGetConfigAttrib(m_display, configs[static_cast<size_t>(i)], EGL_BUFFER_SIZE, &bits) && bits == depth)
            return configs[static_cast<size_t>(i)];
    }
    return nullptr;
}

EGLSurface CEglDevice::createWindowSurface(uintptr_t window)
{
    if (!m_x11 || !window || m_display == EGL_NO_DISPLAY)
        return EGL_NO_SURFACE;
    EGLConfig config = windowConfig(window);
    if (!config)
        return EGL_NO_SURFACE;
    unsigned long native = static_cast<unsigned long>(window);
    return eglCreatePlatformWindowSurface(m_display, config, &native, nullptr);
}

void CEglDevice::destroySurface(EGLSurface surface)
{
    if (surface == EGL_NO_SURFACE || m_display == EGL_NO_DISPLAY)
        return;
    if (eglGetCurrentSurface(EGL_DRAW) == surface)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    eglDestroySurface(m_display, surface);
}

bool CEglDevice::makeCurrent(EGLSurface surface)
{
    if (m_context == EGL_NO_CONTEXT)
        return false;
    if (eglGetCurrentContext() == m_context && eglGetCurrentSurface(EGL_DRAW) == surface)
        return true;
    return eglMakeCurrent(m_display, surface, surface, m_context) == EGL_TRUE;
}

bool CEglDevice::isCurrent() const
{
    return m_context != EGL_NO_CONTEXT && eglGetCurrentContext() == m_context;
}

bool CEglDevice::swap(EGLSurface surface, bool verticalSync)
{
    if (surface == EGL_NO_SURFACE)
        return false;
    eglSwapInterval(m_display, verticalSync ? 1 : 0);
    return eglSwapBuffers(m_display, surface) == EGL_TRUE;
}

bool CEglDevice::surfaceSize(EGLSurface surface, int32_t *width, int32_t *height)
{
    EGLint w = 0;
    EGLint h = 0;
    if (!eglQuerySurface(m_display, surface, EGL_WIDTH, &w) || !eglQuerySurface(m_display, surface, EGL_HEIGHT, &h))
        return false;
    *width = w;
    *height = h;
    return true;
}
