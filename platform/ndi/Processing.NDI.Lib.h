#pragma once

// The NDI calls the system makes, with the vendor SDK's names and structure layouts. Served by an
// installed NDI runtime (libndi.so.6 / .5) when one is present, otherwise by a loopback transport
// for senders and receivers on this machine.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PROCESSINGNDILIB_API __attribute__((visibility("default")))

typedef void *NDIlib_find_instance_t;
typedef void *NDIlib_recv_instance_t;
typedef void *NDIlib_send_instance_t;

typedef struct NDIlib_source_t
{
    // "MACHINE (Source name)"
    const char *p_ndi_name;
    union {
        // "address:port"
        const char *p_url_address;
        const char *p_ip_address;
    };
} NDIlib_source_t;

typedef struct NDIlib_find_create_t
{
    bool show_local_sources;
    // Comma-separated group names; null means the default group "public".
    const char *p_groups;
    const char *p_extra_ips;
} NDIlib_find_create_t;

typedef enum NDIlib_recv_bandwidth_e {
    NDIlib_recv_bandwidth_metadata_only = -10,
    NDIlib_recv_bandwidth_audio_only = 10,
    NDIlib_recv_bandwidth_lowest = 0,
    NDIlib_recv_bandwidth_highest = 100,
    NDIlib_recv_bandwidth_max = 0x7fffffff
} NDIlib_recv_bandwidth_e;

typedef enum NDIlib_recv_color_format_e {
    NDIlib_recv_color_format_BGRX_BGRA = 0,
    NDIlib_recv_color_format_UYVY_BGRA = 1,
    NDIlib_recv_color_format_RGBX_RGBA = 2,
    NDIlib_recv_color_format_UYVY_RGBA = 3,
    NDIlib_recv_color_format_fastest = 100,
    NDIlib_recv_color_format_best = 101,
    NDIlib_recv_color_format_max = 0x7fffffff
} NDIlib_recv_color_format_e;

typedef struct NDIlib_recv_create_v3_t
{
    NDIlib_source_t source_to_connect_to;
    NDIlib_recv_color_format_e color_format;
    NDIlib_recv_bandwidth_e bandwidth;
    bool allow_video_fields;
    const char *p_ndi_recv_name;
} NDIlib_recv_create_v3_t;

typedef struct NDIlib_send_create_t
{
    const char *p_ndi_name;
    const char *p_groups;
    bool clock_video;
    bool clock_audio;
} NDIlib_send_create_t;

// Library life: every successful initialise is balanced by one destroy.
PROCESSINGNDILIB_API bool NDIlib_initialize(void);
PROCESSINGNDILIB_API void NDIlib_destroy(void);
PROCESSINGNDILIB_API const char *NDIlib_version(void);
PROCESSINGNDILIB_API bool NDIlib_is_supported_CPU(void);

// Source finder. Null settings: local sources shown, default groups. The array from
// get_current_sources stays valid until the next call on the same finder or its destruction.
PROCESSINGNDILIB_API NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t *p_create_settings);
PROCESSINGNDILIB_API void NDIlib_find_destroy(NDIlib_find_instance_t p_instance);
PROCESSINGNDILIB_API const NDIlib_source_t *NDIlib_find_get_current_sources(NDIlib_find_instance_t p_instance,
                                                                             uint32_t *p_no_sources);
// True when the set of sources changed within the time-out.
PROCESSINGNDILIB_API bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t p_instance, uint32_t timeout_in_ms);

// Receiver. Null settings: not connected, default format and bandwidth.
PROCESSINGNDILIB_API NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t *p_create_settings);
PROCESSINGNDILIB_API void NDIlib_recv_destroy(NDIlib_recv_instance_t p_instance);

// Sender: announced to finders from creation until destruction.
PROCESSINGNDILIB_API NDIlib_send_instance_t NDIlib_send_create(const NDIlib_send_create_t *p_create_settings);
PROCESSINGNDILIB_API void NDIlib_send_destroy(NDIlib_send_instance_t p_instance);
PROCESSINGNDILIB_API const NDIlib_source_t *NDIlib_send_get_source_name(NDIlib_send_instance_t p_instance);

// Stand-in only: "runtime" when an installed NDI runtime serves the calls, "loopback" otherwise.
// The environment variable ZV_NDI_TRANSPORT=loopback keeps an installed runtime unused.
PROCESSINGNDILIB_API const char *ZvNdi_transport_name(void);

#ifdef __cplusplus
}
#endif
