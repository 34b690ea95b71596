#include "zvndiloopbacksender.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <thread>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include "zvndiannouncedir.h"
#include "zvndiframewire.h"

ZvNdiLoopbackSender *ZvNdiLoopbackSender::create(const NDIlib_send_create_t *settings)
{
    ZvNdiLoopbackSender *sender = new ZvNdiLoopbackSender;
    std::string name = settings && settings->p_ndi_name && settings->p_ndi_name[0] ? settings->p_ndi_name
                                                                                   : program_invocation_short_name;
    sender->m_name = ZvNdiAnnounceDir::machineName() + " (" + name + ")";
    const std::string groups = settings && settings->p_groups ? settings->p_groups : "";
    if (!sender->listen() || !sender->announce(groups)) {
        delete sender;
        return nullptr;
    }
    sender->m_clockVideo = settings && settings->clock_video;
    sender->m_source.p_ndi_name = sender->m_name.c_str();
    sender->m_source.p_url_address = sender->m_url.c_str();
    return sender;
}

ZvNdiLoopbackSender::~ZvNdiLoopbackSender()
{
    for (int fd : m_clients)
        ::close(fd);
    if (m_announceFd >= 0) {
        ::unlink(m_file.c_str());
        ::close(m_announceFd);
    }
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

bool ZvNdiLoopbackSender::listen()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 8) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    m_url = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return true;
}

bool ZvNdiLoopbackSender::announce(const std::string &groups)
{
    const std::string dir = ZvNdiAnnounceDir::path();
    if (dir.empty())
        return false;
    static std::atomic<unsigned> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char base[96];
    // Fixed-width time first, so that file names sort in announcement order
    std::snprintf(base, sizeof base, "%016llx-%d-%u", static_cast<unsigned long long>(now.tv_sec) * 1000000000ull
                  + static_cast<unsigned long long>(now.tv_nsec), static_cast<int>(::getpid()), counter++);
    const std::string temp = dir + "/." + base + ".tmp";
    m_file = dir + "/" + base + ".src";

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Locked before it becomes visible, so a reader never takes a live file for a stale one
    if (::flock(fd, LOCK_EX) != 0) {
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    ZvNdiAnnouncement announcement;
    announcement.name = m_name;
    announcement.url = m_url;
    announcement.groups = groups;
    const std::string text = ZvNdiAnnounceDir::format(announcement);
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())
        || ::rename(temp.c_str(), m_file.c_str()) != 0) {
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    m_announceFd = fd;
    return true;
}

void ZvNdiLoopbackSender::acceptWaiting(int timeoutMs)
{
    for (;;) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN))
            return;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // A receiver that stops reading must not hold the sender for long
        timeval limit{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        std::lock_guard<std::mutex> guard(m_clientsLock);
        m_clients.push_back(fd);
        timeoutMs = 0;
    }
}

int ZvNdiLoopbackSender::connections(uint32_t timeoutMs)
{
    acceptWaiting(static_cast<int>(timeoutMs));
    std::lock_guard<std::mutex> guard(m_clientsLock);
    return static_cast<int>(m_clients.size());
}

namespace {
bool zvNdiSendAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

void ZvNdiLoopbackSender::sendVideo(const NDIlib_video_frame_v2_t *frame)
{
    ZvNdiFrameWire wire;
    if (!frame || !ZvNdiFrameWire::describe(*frame, wire))
        return;
    if (m_clockVideo) {
        const auto period = std::chrono::nanoseconds(1000000000ll * wire.rateD / wire.rateN);
        const auto now = std::chrono::steady_clock::now();
        // A caller that fell behind by more than a frame starts a new schedule
        if (!m_paced || m_nextSlot + period < now)
            m_nextSlot = now;
        std::this_thread::sleep_until(m_nextSlot);
        m_nextSlot += period;
        m_paced = true;
    }
    acceptWaiting(0);
    uint8_t header[ZvNdiFrameWire::kHeaderWords * 4];
    wire.toBytes(header);
    const int sourceStride = frame->line_stride_in_bytes > 0 ? frame->line_stride_in_bytes : static_cast<int>(wire.stride);
    std::lock_guard<std::mutex> guard(m_clientsLock);
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        bool ok = zvNdiSendAll(*it, header, sizeof header);
        for (uint32_t row = 0; ok && row < wire.yres; ++row)
            ok = zvNdiSendAll(*it, frame->p_data + static_cast<size_t>(row) * sourceStride, wire.stride);
        if (ok) {
            ++it;
        } else {
            ::close(*it);
            it = m_clients.erase(it);
        }
    }
}
