// Sanitizer options of a test program in a sanitized build: its own through the sanitizers'
// default hooks (also when it only lists its tests), and its children's through the environment.
// Options already in the environment win.
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

#ifdef ZV_LSAN_OPTIONS
extern "C" const char *__lsan_default_options()
{
    return ZV_LSAN_OPTIONS;
}
#endif
#ifdef ZV_ASAN_OPTIONS
extern "C" const char *__asan_default_options()
{
    return ZV_ASAN_OPTIONS;
}
#endif
#ifdef ZV_KEEP_GL_DRIVERS
// Mesa's GL drivers (swrast_dri.so, and the vendor libraries libGLX_mesa and libEGL_mesa that
// glvnd loads per display) keep lifetime allocations that only the driver's own globals
// point to, and Mesa unloads the driver when a display closes: the leak check at exit would then
// count them as leaks of an unmapped, nameless module that no suppression can name, and
// ThreadSanitizer ends a program whose suppressed library goes away. The test programs keep the
// drivers loaded until the process ends (exported by the linker, this dlclose comes before the C
// library's).
extern "C" int dlclose(void *handle)
{
    static const auto next = reinterpret_cast<int (*)(void *)>(::dlsym(RTLD_NEXT, "dlclose"));
    link_map *map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name &&
        ((std::strstr(map->l_name, "/dri/") && std::strstr(map->l_name, "_dri.so")) ||
         std::strstr(map->l_name, "/libGLX_mesa.so") || std::strstr(map->l_name, "/libEGL_mesa.so")))
        return 0;
    return next ? next(handle) : -1;
}
#endif
#ifdef ZV_UBSAN_OPTIONS
extern "C" const char *__ubsan_default_options()
{
    return ZV_UBSAN_OPTIONS;
}
#endif

namespace {
const bool g_childrenOptions = [] {
#ifdef ZV_LSAN_OPTIONS
    ::setenv("LSAN_OPTIONS", ZV_LSAN_OPTIONS, 0);
#endif
#ifdef ZV_ASAN_OPTIONS
    ::setenv("ASAN_OPTIONS", ZV_ASAN_OPTIONS, 0);
#endif
#ifdef ZV_UBSAN_OPTIONS
    ::setenv("UBSAN_OPTIONS", ZV_UBSAN_OPTIONS, 0);
#endif
    return true;
}();
} // namespace
