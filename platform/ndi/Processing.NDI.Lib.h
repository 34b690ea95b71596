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

#define NDI_LIB_FOURCC(ch0, ch1, ch2, ch3)                                                                     \
    ((uint32_t)(uint8_t)(ch0) | ((uint32_t)(uint8_t)(ch1) << 8) | ((uint32_t)(uint8_t)(ch2) << 16) |               \
     ((uint32_t)(uint8_t)(ch3) << 24))

typedef enum NDIlib_FourCC_video_type_e {
    NDIlib_FourCC_video_type_UYVY = NDI_LIB_FOURCC('U', 'Y', 'V', 'Y'),
    NDIlib_FourCC_video_type_BGRA = NDI_LIB_FOURCC('B', 'G', 'R', 'A'),
    NDIlib_FourCC_video_type_BGRX = NDI_LIB_FOURCC('B', 'G', 'R', 'X'),
    NDIlib_FourCC_video_type_RGBA = NDI_LIB_FOURCC('R', 'G', 'B', 'A'),
    NDIlib_FourCC_video_type_RGBX = NDI_LIB_FOURCC('R', 'G', 'B', 'X'),
    NDIlib_FourCC_video_type_max = 0x7fffffff
} NDIlib_FourCC_video_type_e;

typedef enum NDIlib_frame_format_type_e {
    NDIlib_frame_format_type_progressive = 1,
    NDIlib_frame_format_type_interleaved = 0,
    NDIlib_frame_format_type_field_0 = 2,
    NDIlib_frame_format_type_field_1 = 3,
    NDIlib_frame_format_type_max = 0x7fffffff
} NDIlib_frame_format_type_e;

typedef enum NDIlib_frame_type_e {
    NDIlib_frame_type_none = 0,
    NDIlib_frame_type_video = 1,
    NDIlib_frame_type_audio = 2,
    NDIlib_frame_type_metadata = 3,
    NDIlib_frame_type_error = 4,
    NDIlib_frame_type_status_change = 100,
    NDIlib_frame_type_max = 0x7fffffff
} NDIlib_frame_type_e;

#define NDIlib_send_timecode_synthesize INT64_MAX

typedef struct NDIlib_video_frame_v2_t
{
    int xres;
    int yres;
    NDIlib_FourCC_video_type_e FourCC;
    int frame_rate_N;
    int frame_rate_D;
    float picture_aspect_ratio;
    NDIlib_frame_format_type_e frame_format_type;
    int64_t timecode;
    uint8_t *p_data;
    union {
        int line_stride_in_bytes;
        int data_size_in_bytes;
    };
    const char *p_metadata;
    int64_t timestamp;
} NDIlib_video_frame_v2_t;

// Audio and metadata frames are never exchanged by the system; receivers pass null for them.
typedef struct NDIlib_audio_frame_v2_t NDIlib_audio_frame_v2_t;
typedef struct NDIlib_metadata_frame_t NDIlib_metadata_frame_t;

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
// Switches the receiver to another source (null disconnects).
PROCESSINGNDILIB_API void NDIlib_recv_connect(NDIlib_recv_instance_t p_instance, const NDIlib_source_t *p_src);
// Waits up to the time-out for a frame: video (p_video filled; give it back with
// NDIlib_recv_free_video_v2), none, or error when the source went away.
PROCESSINGNDILIB_API NDIlib_frame_type_e NDIlib_recv_capture_v2(NDIlib_recv_instance_t p_instance,
                                                                NDIlib_video_frame_v2_t *p_video_data,
                                                                NDIlib_audio_frame_v2_t *p_audio_data,
                                                                NDIlib_metadata_frame_t *p_metadata,
                                                                uint32_t timeout_in_ms);
PROCESSINGNDILIB_API void NDIlib_recv_free_video_v2(NDIlib_recv_instance_t p_instance,
                                                    const NDIlib_video_frame_v2_t *p_video_data);

// Sender: announced to finders from creation until destruction.
PROCESSINGNDILIB_API NDIlib_send_instance_t NDIlib_send_create(const NDIlib_send_create_t *p_create_settings);
PROCESSINGNDILIB_API void NDIlib_send_destroy(NDIlib_send_instance_t p_instance);
PROCESSINGNDILIB_API const NDIlib_source_t *NDIlib_send_get_source_name(NDIlib_send_instance_t p_instance);
// Sends one picture to every connected receiver; with video clocking the call paces the caller
// at the frame's rate.
PROCESSINGNDILIB_API void NDIlib_send_send_video_v2(NDIlib_send_instance_t p_instance,
                                                    const NDIlib_video_frame_v2_t *p_video_data);
// Receivers connected right now.
PROCESSINGNDILIB_API int NDIlib_send_get_no_connections(NDIlib_send_instance_t p_instance, uint32_t timeout_in_ms);

// Stand-in only: "runtime" when an installed NDI runtime serves the calls, "loopback" otherwise.
// The environment variable ZV_NDI_TRANSPORT=loopback keeps an installed runtime unused.
PROCESSINGNDILIB_API const char *ZvNdi_transport_name(void);

#ifdef __cplusplus
}
#endif
