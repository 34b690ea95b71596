#pragma once

#include <string>

struct sockaddr_in;

#include "Processing.NDI.Lib.h"

// A loopback receiver: connects to its source's TCP endpoint and reads the pictures the sender
// writes. It connects only to a loopback address that a live announcement in the private folder
// gives for the source (by name, by address, or both).
class ZvNdiLoopbackReceiver
{
public:
    explicit ZvNdiLoopbackReceiver(const NDIlib_recv_create_v3_t *settings);
    ~ZvNdiLoopbackReceiver();

    const std::string &sourceName() const { return m_sourceName; }
    const std::string &sourceUrl() const { return m_sourceUrl; }
    const std::string &receiverName() const { return m_receiverName; }
    NDIlib_recv_color_format_e colorFormat() const { return m_colorFormat; }
    NDIlib_recv_bandwidth_e bandwidth() const { return m_bandwidth; }

    void connectTo(const NDIlib_source_t *source);
    // Video when a picture came within the time-out (its data is allocated for the caller and
    // given back with freeVideo), none when nothing came, error when the source is gone or sent
    // something that is not a picture.
    NDIlib_frame_type_e capture(NDIlib_video_frame_v2_t *video, uint32_t timeoutMs);
    static void freeVideo(const NDIlib_video_frame_v2_t *video);
    // Reads "a.b.c.d:port" into address when a.b.c.d lies in 127.0.0.0/8 and the port in 1..65535.
    static bool loopbackAddress(const std::string &url, struct sockaddr_in *address);

private:
    bool ensureConnected();
    void disconnect();

    std::string m_sourceName;
    std::string m_sourceUrl;
    std::string m_receiverName;
    NDIlib_recv_color_format_e m_colorFormat = NDIlib_recv_color_format_UYVY_BGRA;
    NDIlib_recv_bandwidth_e m_bandwidth = NDIlib_recv_bandwidth_highest;
    int m_fd = -1;
    bool m_wasConnected = false;
};
