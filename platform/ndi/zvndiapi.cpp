// The exported NDI calls: forwarded to the vendor runtime when one is loaded, otherwise served by
// the loopback transport.

#include "Processing.NDI.Lib.h"
#include "zvndiloopbackfinder.h"
#include "zvndiloopbackreceiver.h"
#include "zvndiloopbacksender.h"
#include "zvndiruntime.h"

extern "C" {

bool NDIlib_initialize(void)
{
    return ZvNdiRuntime::instance().initialize();
}

void NDIlib_destroy(void)
{
    ZvNdiRuntime::instance().destroy();
}

const char *NDIlib_version(void)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->version();
    return "ZvNdi loopback 1.0";
}

bool NDIlib_is_supported_CPU(void)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->is_supported_CPU();
    return true;
}

const char *ZvNdi_transport_name(void)
{
    return ZvNdiRuntime::instance().vendor() ? "runtime" : "loopback";
}

NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t *p_create_settings)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->find_create_v2(p_create_settings);
    auto *finder = new ZvNdiLoopbackFinder(p_create_settings ? p_create_settings->show_local_sources : true,
                                           p_create_settings ? p_create_settings->p_groups : nullptr);
    if (!finder->isValid()) {
        delete finder;
        return nullptr;
    }
    return finder;
}

void NDIlib_find_destroy(NDIlib_find_instance_t p_instance)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->find_destroy(p_instance);
    delete static_cast<ZvNdiLoopbackFinder *>(p_instance);
}

const NDIlib_source_t *NDIlib_find_get_current_sources(NDIlib_find_instance_t p_instance, uint32_t *p_no_sources)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->find_get_current_sources(p_instance, p_no_sources);
    if (!p_instance) {
        if (p_no_sources)
            *p_no_sources = 0;
        return nullptr;
    }
    return static_cast<ZvNdiLoopbackFinder *>(p_instance)->currentSources(p_no_sources);
}

bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t p_instance, uint32_t timeout_in_ms)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->find_wait_for_sources(p_instance, timeout_in_ms);
    if (!p_instance)
        return false;
    return static_cast<ZvNdiLoopbackFinder *>(p_instance)->waitForSources(timeout_in_ms);
}

NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t *p_create_settings)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->recv_create_v3(p_create_settings);
    return new ZvNdiLoopbackReceiver(p_create_settings);
}

void NDIlib_recv_destroy(NDIlib_recv_instance_t p_instance)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->recv_destroy(p_instance);
    delete static_cast<ZvNdiLoopbackReceiver *>(p_instance);
}

NDIlib_send_instance_t NDIlib_send_create(const NDIlib_send_create_t *p_create_settings)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->send_create(p_create_settings);
    return ZvNdiLoopbackSender::create(p_create_settings);
}

void NDIlib_send_destroy(NDIlib_send_instance_t p_instance)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->send_destroy(p_instance);
    delete static_cast<ZvNdiLoopbackSender *>(p_instance);
}

const NDIlib_source_t *NDIlib_send_get_source_name(NDIlib_send_instance_t p_instance)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->send_get_source_name(p_instance);
    return p_instance ? static_cast<ZvNdiLoopbackSender *>(p_instance)->source() : nullptr;
}

void NDIlib_send_send_video_v2(NDIlib_send_instance_t p_instance, const NDIlib_video_frame_v2_t *p_video_data)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->send_send_video_v2(p_instance, p_video_data);
    if (p_instance)
        static_cast<ZvNdiLoopbackSender *>(p_instance)->sendVideo(p_video_data);
}

int NDIlib_send_get_no_connections(NDIlib_send_instance_t p_instance, uint32_t timeout_in_ms)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->send_get_no_connections(p_instance, timeout_in_ms);
    return p_instance ? static_cast<ZvNdiLoopbackSender *>(p_instance)->connections(timeout_in_ms) : 0;
}

void NDIlib_recv_connect(NDIlib_recv_instance_t p_instance, const NDIlib_source_t *p_src)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->recv_connect(p_instance, p_src);
    if (p_instance)
        static_cast<ZvNdiLoopbackReceiver *>(p_instance)->connectTo(p_src);
}

NDIlib_frame_type_e NDIlib_recv_capture_v2(NDIlib_recv_instance_t p_instance, NDIlib_video_frame_v2_t *p_video_data,
                                           NDIlib_audio_frame_v2_t *p_audio_data, NDIlib_metadata_frame_t *p_metadata,
                                           uint32_t timeout_in_ms)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->recv_capture_v2(p_instance, p_video_data, p_audio_data, p_metadata, timeout_in_ms);
    if (!p_instance)
        return NDIlib_frame_type_error;
    return static_cast<ZvNdiLoopbackReceiver *>(p_instance)->capture(p_video_data, timeout_in_ms);
}

void NDIlib_recv_free_video_v2(NDIlib_recv_instance_t p_instance, const NDIlib_video_frame_v2_t *p_video_data)
{
    if (const auto *v = ZvNdiRuntime::instance().vendor())
        return v->recv_free_video_v2(p_instance, p_video_data);
    ZvNdiLoopbackReceiver::freeVideo(p_video_data);
}

} // extern "C"
