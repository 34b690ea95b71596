#pragma once

#include <string>

#include "Processing.NDI.Lib.h"

// A loopback receiver: remembers the source it is meant for. Frames arrive with the receive path.
class ZvNdiLoopbackReceiver
{
public:
    explicit ZvNdiLoopbackReceiver(const NDIlib_recv_create_v3_t *settings);

    const std::string &sourceName() const { return m_sourceName; }
    const std::string &sourceUrl() const { return m_sourceUrl; }
    const std::string &receiverName() const { return m_receiverName; }
    NDIlib_recv_color_format_e colorFormat() const { return m_colorFormat; }
    NDIlib_recv_bandwidth_e bandwidth() const { return m_bandwidth; }

private:
    std::string m_sourceName;
    std::string m_sourceUrl;
    std::string m_receiverName;
    NDIlib_recv_color_format_e m_colorFormat = NDIlib_recv_color_format_UYVY_BGRA;
    NDIlib_recv_bandwidth_e m_bandwidth = NDIlib_recv_bandwidth_highest;
};
