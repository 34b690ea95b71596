#include "zvndiloopbacksender.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    for (const Client &client : m_clients)
        ::close(client.fd);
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
        || ::listen(m_listenFd, 16) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    m_url = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return true;
}

bool ZvNdiLoopbackSender::announce(const std::string &groups)
{
    ZvNdiAnnouncement announcement;
    announcement.name = m_name;
    announcement.url = m_url;
    announcement.groups = groups;
    m_announceFd = ZvNdiAnnounceDir::publish(announcement, &m_file);
    return m_announceFd >= 0;
}

long ZvNdiLoopbackSender::peerUser(int fd)
{
    sockaddr_in peer{};
    sockaddr_in local{};
    socklen_t peerLength = sizeof peer;
    socklen_t localLength = sizeof local;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) != 0 || peer.sin_family != AF_INET)
        return -1;
    // The peer's socket is the row whose local end is the peer and whose remote end is us
    FILE *table = std::fopen("/proc/net/tcp", "re");
    if (!table)
        return -1;
    char line[512];
    long uid = -1;
    while (uid < 0 && std::fgets(line, sizeof line, table)) {
        unsigned int localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0, state = 0;
        unsigned long owner = 0;
        if (std::sscanf(line, " %*u: %8X:%4X %8X:%4X %2X %*X:%*X %*X:%*X %*X %lu", &localAddress, &localPort,
                        &remoteAddress, &remotePort, &state, &owner) != 6)
            continue;
        if (localAddress == peer.sin_addr.s_addr && localPort == ntohs(peer.sin_port) &&
            remoteAddress == local.sin_addr.s_addr && remotePort == ntohs(local.sin_port))
            uid = static_cast<long>(owner);
    }
    std::fclose(table);
    return uid;
}

void ZvNdiLoopbackSender::acceptWaiting(int timeoutMs)
{
    for (;;) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN))
            return;
        timeoutMs = 0;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        std::lock_guard<std::mutex> guard(m_clientsLock);
        // Pictures go to this user's receivers only, and to a bounded number of them
        if (m_clients.size() >= kMaxClients || peerUser(fd) != static_cast<long>(::geteuid())) {
            ::close(fd);
            continue;
        }
        Client client;
        client.fd = fd;
        client.progress = std::chrono::steady_clock::now();
        m_clients.push_back(std::move(client));
    }
}

int ZvNdiLoopbackSender::connections(uint32_t timeoutMs)
{
    acceptWaiting(static_cast<int>(timeoutMs));
    std::lock_guard<std::mutex> guard(m_clientsLock);
    return static_cast<int>(m_clients.size());
}

long ZvNdiLoopbackSender::sendSome(Client &client, const uint8_t *data, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(client.fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0)
            return -1;
        sent += static_cast<size_t>(n);
        client.progress = std::chrono::steady_clock::now();
    }
    return static_cast<long>(sent);
}

bool ZvNdiLoopbackSender::flush(Client &client)
{
    if (!client.pending)
        return true;
    const std::vector<uint8_t> &bytes = *client.pending;
    const long sent = sendSome(client, bytes.data() + client.pendingOffset, bytes.size() - client.pendingOffset);
    if (sent < 0)
        return false;
    client.pendingOffset += static_cast<size_t>(sent);
    if (client.pendingOffset == bytes.size()) {
        client.pending.reset();
        client.pendingOffset = 0;
    }
    return true;
}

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
    std::lock_guard<std::mutex> guard(m_clientsLock);
    if (m_clients.empty())
        return;
    // Header and rows in one block, written to each receiver as far as its socket takes it
    const size_t headerSize = ZvNdiFrameWire::kHeaderWords * 4;
    // A block still being written to a receiver stays as it is; the next picture takes a new one
    if (!m_frame || m_frame.use_count() > 1)
        m_frame = std::make_shared<std::vector<uint8_t>>();
    std::vector<uint8_t> &block = *m_frame;
    block.resize(headerSize + wire.dataSize);
    wire.toBytes(block.data());
    const int sourceStride = frame->line_stride_in_bytes > 0 ? frame->line_stride_in_bytes : static_cast<int>(wire.stride);
    for (uint32_t row = 0; row < wire.yres; ++row)
        std::memcpy(block.data() + headerSize + static_cast<size_t>(row) * wire.stride,
                    frame->p_data + static_cast<size_t>(row) * sourceStride, wire.stride);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        Client &client = *it;
        bool keep = flush(client);
        if (keep && !client.pending) {
            // Nothing left of an earlier picture: this one starts now, its rest kept for later
            const long sent = sendSome(client, block.data(), block.size());
            keep = sent >= 0;
            if (keep && static_cast<size_t>(sent) < block.size()) {
                client.pending = m_frame;
                client.pendingOffset = static_cast<size_t>(sent);
            }
        } else if (keep && now - client.progress > std::chrono::milliseconds(kStalledClientMs)) {
            keep = false;
        }
        if (keep) {
            ++it;
        } else {
            ::close(client.fd);
            it = m_clients.erase(it);
        }
    }
}
