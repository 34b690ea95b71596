#include "zvndiloopbackreceiver.h"

#include "zvndiannouncedir.h"
#include "zvndiframewire.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

ZvNdiLoopbackReceiver::ZvNdiLoopbackReceiver(const NDIlib_recv_create_v3_t *settings)
{
    if (!settings)
        return;
    if (settings->source_to_connect_to.p_ndi_name)
        m_sourceName = settings->source_to_connect_to.p_ndi_name;
    if (settings->source_to_connect_to.p_url_address)
        m_sourceUrl = settings->source_to_connect_to.p_url_address;
    if (settings->p_ndi_recv_name)
        m_receiverName = settings->p_ndi_recv_name;
    m_colorFormat = settings->color_format;
    m_bandwidth = settings->bandwidth;
}

ZvNdiLoopbackReceiver::~ZvNdiLoopbackReceiver()
{
    disconnect();
}

void ZvNdiLoopbackReceiver::disconnect()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void ZvNdiLoopbackReceiver::connectTo(const NDIlib_source_t *source)
{
    disconnect();
    m_wasConnected = false;
    m_sourceName = source && source->p_ndi_name ? source->p_ndi_name : "";
    m_sourceUrl = source && source->p_url_address ? source->p_url_address : "";
}

bool ZvNdiLoopbackReceiver::ensureConnected()
{
    if (m_fd >= 0)
        return true;
    if (m_sourceName.empty() && m_sourceUrl.empty())
        return false;
    // Only where a live announcement of this user points
    std::string url;
    for (const ZvNdiAnnouncement &a : ZvNdiAnnounceDir::scan())
        if ((m_sourceName.empty() || a.name == m_sourceName) && (m_sourceUrl.empty() || a.url == m_sourceUrl))
            url = a.url;
    sockaddr_in address{};
    if (!loopbackAddress(url, &address))
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_wasConnected = true;
    return true;
}

namespace {
// Reads exactly size bytes before the deadline; false on end, error or time-out.
bool zvNdiReadAll(int fd, uint8_t *out, size_t size, std::chrono::steady_clock::time_point deadline)
{
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const ssize_t n = ::recv(fd, out, size, 0);
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

NDIlib_frame_type_e ZvNdiLoopbackReceiver::capture(NDIlib_video_frame_v2_t *video, uint32_t timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    if (!ensureConnected()) {
        // A source that was there and went away is an error; one not there yet is just no frame
        if (m_wasConnected)
            return NDIlib_frame_type_error;
        std::this_thread::sleep_until(std::min(deadline, start + std::chrono::milliseconds(20)));
        return NDIlib_frame_type_none;
    }
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeoutMs)) <= 0)
        return NDIlib_frame_type_none;
    uint8_t header[ZvNdiFrameWire::kHeaderWords * 4];
    // Once a frame begins, the rest follows at once from a live sender
    const auto frameDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    if (!zvNdiReadAll(m_fd, header, sizeof header, frameDeadline)) {
        disconnect();
        return NDIlib_frame_type_error;
    }
    const ZvNdiFrameWire wire = ZvNdiFrameWire::fromBytes(header);
    if (!wire.plausible()) {
        disconnect();
        return NDIlib_frame_type_error;
    }
    auto *data = static_cast<uint8_t *>(std::malloc(wire.dataSize));
    if (!data || !zvNdiReadAll(m_fd, data, wire.dataSize, frameDeadline)) {
        std::free(data);
        disconnect();
        return NDIlib_frame_type_error;
    }
    if (!video) {
        std::free(data);
        return NDIlib_frame_type_none;
    }
    *video = NDIlib_video_frame_v2_t{};
    video->xres = static_cast<int>(wire.xres);
    video->yres = static_cast<int>(wire.yres);
    video->FourCC = static_cast<NDIlib_FourCC_video_type_e>(wire.fourcc);
    video->frame_rate_N = static_cast<int>(wire.rateN);
    video->frame_rate_D = static_cast<int>(wire.rateD);
    video->frame_format_type = NDIlib_frame_format_type_progressive;
    video->timecode = NDIlib_send_timecode_synthesize;
    video->p_data = data;
    video->line_stride_in_bytes = static_cast<int>(wire.stride);
    return NDIlib_frame_type_video;
}

bool ZvNdiLoopbackReceiver::loopbackAddress(const std::string &url, sockaddr_in *address)
{
    const size_t colon = url.rfind(':');
    if (colon == std::string::npos || colon + 1 >= url.size())
        return false;
    const std::string host = url.substr(0, colon);
    const std::string portText = url.substr(colon + 1);
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long port = std::strtol(portText.c_str(), nullptr, 10);
    sockaddr_in parsed{};
    parsed.sin_family = AF_INET;
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, host.c_str(), &parsed.sin_addr) != 1 ||
        (ntohl(parsed.sin_addr.s_addr) >> 24) != 127)
        return false;
    parsed.sin_port = htons(static_cast<uint16_t>(port));
    *address = parsed;
    return true;
}

void ZvNdiLoopbackReceiver::freeVideo(const NDIlib_video_frame_v2_t *video)
{
    if (video)
        std::free(video->p_data);
}
