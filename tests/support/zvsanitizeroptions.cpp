// Sanitizer options of a test program in a sanitized build: its own through the sanitizers'
// default hooks (also when it only lists its tests), and its children's through the environment.
// Options already in the environment win.
#include <cstdlib>

#ifdef ZV_LSAN_OPTIONS
extern "C" const char *__lsan_default_options()
{
    return ZV_LSAN_OPTIONS;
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
#ifdef ZV_UBSAN_OPTIONS
    ::setenv("UBSAN_OPTIONS", ZV_UBSAN_OPTIONS, 0);
#endif
    return true;
}();
} // namespace
