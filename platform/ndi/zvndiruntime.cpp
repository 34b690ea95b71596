#include "zvndiruntime.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <type_traits>

#include "zvndiannouncedir.h"

ZvNdiRuntime &ZvNdiRuntime::instance()
{
    static ZvNdiRuntime runtime;
    return runtime;
}

const ZvNdiRuntime::VendorCalls *ZvNdiRuntime::vendor()
{
    std::call_once(m_chosen, [this] { choose(); });
    return m_useVendor ? &m_calls : nullptr;
}

void ZvNdiRuntime::choose()
{
    const char *transport = std::getenv("ZV_NDI_TRANSPORT");
    if (transport && std::strcmp(transport, "loopback") == 0)
        return;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer runtimes end the process on a deep-binding dlopen: sanitized builds always
    // use the loopback transport
    return;
#endif
    std::string candidates[4];
    int n = 0;
    if (const char *dir = std::getenv("NDI_RUNTIME_DIR_V6"); dir && *dir == '/')
        candidates[n++] = std::string(dir) + "/libndi.so.6";
    if (const char *dir = std::getenv("NDI_RUNTIME_DIR_V5"); dir && *dir == '/')
        candidates[n++] = std::string(dir) + "/libndi.so.5";
    candidates[n++] = "libndi.so.6";
    candidates[n++] = "libndi.so.5";
    for (int i = 0; i < n; ++i) {
        if (loadVendor(candidates[i].c_str())) {
            m_useVendor = true;
            return;
        }
    }
}

bool ZvNdiRuntime::loadVendor(const char *path)
{
    // Deep binding: the runtime keeps calling its own NDIlib_* functions, not these stand-ins.
    // The address sanitizer's runtime refuses deep binding; its builds load the runtime plainly.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const int binding = 0;
#else
    const int binding = RTLD_DEEPBIND;
#endif
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL | binding);
    if (!handle)
        return false;
    VendorCalls calls;
    bool complete = true;
    auto resolve = [&](auto &slot, const char *name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
        if (!slot)
            complete = false;
    };
    resolve(calls.initialize, "NDIlib_initialize");
    resolve(calls.destroy, "NDIlib_destroy");
    resolve(calls.version, "NDIlib_version");
    resolve(calls.is_supported_CPU, "NDIlib_is_supported_CPU");
    resolve(calls.find_create_v2, "NDIlib_find_create_v2");
    resolve(calls.find_destroy, "NDIlib_find_destroy");
    resolve(calls.find_get_current_sources, "NDIlib_find_get_current_sources");
    resolve(calls.find_wait_for_sources, "NDIlib_find_wait_for_sources");
    resolve(calls.recv_create_v3, "NDIlib_recv_create_v3");
    resolve(calls.recv_destroy, "NDIlib_recv_destroy");
    resolve(calls.send_create, "NDIlib_send_create");
    resolve(calls.send_destroy, "NDIlib_send_destroy");
    resolve(calls.send_get_source_name, "NDIlib_send_get_source_name");
    resolve(calls.send_send_video_v2, "NDIlib_send_send_video_v2");
    resolve(calls.send_get_no_connections, "NDIlib_send_get_no_connections");
    resolve(calls.recv_connect, "NDIlib_recv_connect");
    resolve(calls.recv_capture_v2, "NDIlib_recv_capture_v2");
    resolve(calls.recv_free_video_v2, "NDIlib_recv_free_video_v2");
    if (!complete) {
        dlclose(handle);
        return false;
    }
    m_handle = handle;
    m_calls = calls;
    return true;
}

bool ZvNdiRuntime::initialize()
{
    const VendorCalls *calls = vendor();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (calls) {
        if (!calls->initialize())
            return false;
    } else if (ZvNdiAnnounceDir::path().empty()) {
        return false;
    }
    ++m_initCount;
    return true;
}

void ZvNdiRuntime::destroy()
{
    const VendorCalls *calls = vendor();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_initCount <= 0)
        return;
    --m_initCount;
    if (calls)
        calls->destroy();
}

int ZvNdiRuntime::initCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initCount;
}
