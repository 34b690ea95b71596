#pragma once

#include <mutex>

#include "Processing.NDI.Lib.h"

// Chooses, once per process, what serves the NDI calls: an installed vendor runtime or the
// loopback transport, and counts initialisations.
class ZvNdiRuntime
{
public:
    struct VendorCalls
    {
        bool (*initialize)(void) = nullptr;
        void (*destroy)(void) = nullptr;
        const char *(*version)(void) = nullptr;
        bool (*is_supported_CPU)(void) = nullptr;
        NDIlib_find_instance_t (*find_create_v2)(const NDIlib_find_create_t *) = nullptr;
        void (*find_destroy)(NDIlib_find_instance_t) = nullptr;
        const NDIlib_source_t *(*find_get_current_sources)(NDIlib_find_instance_t, uint32_t *) = nullptr;
        bool (*find_wait_for_sources)(NDIlib_find_instance_t, uint32_t) = nullptr;
        NDIlib_recv_instance_t (*recv_create_v3)(const NDIlib_recv_create_v3_t *) = nullptr;
        void (*recv_destroy)(NDIlib_recv_instance_t) = nullptr;
        NDIlib_send_instance_t (*send_create)(const NDIlib_send_create_t *) = nullptr;
        void (*send_destroy)(NDIlib_send_instance_t) = nullptr;
        const NDIlib_source_t *(*send_get_source_name)(NDIlib_send_instance_t) = nullptr;
        void (*send_send_video_v2)(NDIlib_send_instance_t, const NDIlib_video_frame_v2_t *) = nullptr;
        int (*send_get_no_connections)(NDIlib_send_instance_t, uint32_t) = nullptr;
        void (*recv_connect)(NDIlib_recv_instance_t, const NDIlib_source_t *) = nullptr;
        NDIlib_frame_type_e (*recv_capture_v2)(NDIlib_recv_instance_t, NDIlib_video_frame_v2_t *,
                                               NDIlib_audio_frame_v2_t *, NDIlib_metadata_frame_t *,
                                               uint32_t) = nullptr;
        void (*recv_free_video_v2)(NDIlib_recv_instance_t, const NDIlib_video_frame_v2_t *) = nullptr;
    };

    static ZvNdiRuntime &instance();

    // The vendor runtime's calls; null when the loopback transport serves.
    const VendorCalls *vendor();
    bool initialize();
    void destroy();
    int initCount();

private:
    ZvNdiRuntime() = default;
    void choose();
    bool loadVendor(const char *path);

    std::once_flag m_chosen;
    void *m_handle = nullptr;
    VendorCalls m_calls;
    bool m_useVendor = false;
    std::mutex m_mutex;
    int m_initCount = 0;
};
