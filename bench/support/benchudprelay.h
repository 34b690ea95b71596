#pragma once

// A UDP relay on 127.0.0.1 between a client and a server, for benchmarks of a jittery link: each
// datagram is held for a delay drawn from [minUs, maxUs] and a share of them is dropped, in both
// directions. The client sends to port(); the relay answers it from there.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace benchudprelay {

class Relay
{
public:
    Relay(int serverPort, int64_t minUs, int64_t maxUs, double dropShare)
        : m_minUs(minUs), m_maxUs(maxUs), m_dropShare(dropShare)
    {
        m_front = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        m_back = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(local);
        if (m_front < 0 || m_back < 0 || ::bind(m_front, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0
            || ::getsockname(m_front, reinterpret_cast<sockaddr *>(&local), &length) != 0)
            return;
        m_port = ntohs(local.sin_port);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(uint16_t(serverPort));
        if (::connect(m_back, reinterpret_cast<sockaddr *>(&server), sizeof(server)) != 0) {
            m_port = 0;
            return;
        }
        m_thread = std::thread([this] { run(); });
    }

    ~Relay()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_front >= 0)
            ::close(m_front);
        if (m_back >= 0)
            ::close(m_back);
    }

    // The port the client sends to; 0 when the relay did not start.
    int port() const { return m_port; }
    long relayed() const { return m_relayed.load(); }
    long dropped() const { return m_dropped.load(); }

private:
    struct Held
    {
        bool toServer;
        std::string bytes;
    };

    static int64_t nowUs()
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void take(int from, bool toServer)
    {
        char buffer[2048];
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        const ssize_t n = ::recvfrom(from, buffer, sizeof(buffer), MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&peer),
                                     &length);
        if (n <= 0)
            return;
        if (toServer) {
            m_client = peer;
            m_haveClient = true;
        }
        if (m_share(m_random) < m_dropShare) {
            ++m_dropped;
            return;
        }
        const int64_t delay = std::uniform_int_distribution<int64_t>(m_minUs, m_maxUs)(m_random);
        m_held.emplace(nowUs() + delay, Held{toServer, std::string(buffer, size_t(n))});
    }

    void run()
    {
        while (!m_stop.load()) {
            const int64_t now = nowUs();
            while (!m_held.empty() && m_held.begin()->first <= now) {
                const Held &held = m_held.begin()->second;
                if (held.toServer)
                    ::send(m_back, held.bytes.data(), held.bytes.size(), MSG_DONTWAIT);
                else if (m_haveClient)
                    ::sendto(m_front, held.bytes.data(), held.bytes.size(), MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr *>(&m_client), sizeof(m_client));
                ++m_relayed;
                m_held.erase(m_held.begin());
            }
            // Wake for the next datagram due, at most 20 ms on
            const int64_t waitUs = m_held.empty() ? 20000 : std::max<int64_t>(0, m_held.begin()->first - now);
            pollfd p[2] = {{m_front, POLLIN, 0}, {m_back, POLLIN, 0}};
            timespec timeout{0, long(std::min<int64_t>(waitUs, 20000) * 1000)};
            if (::ppoll(p, 2, &timeout, nullptr) <= 0)
                continue;
            if (p[0].revents & POLLIN)
                take(m_front, true);
            if (p[1].revents & POLLIN)
                take(m_back, false);
        }
    }

    int m_front = -1;
    int m_back = -1;
    int m_port = 0;
    int64_t m_minUs;
    int64_t m_maxUs;
    double m_dropShare;
    sockaddr_in m_client{};
    bool m_haveClient = false;
    std::multimap<int64_t, Held> m_held;
    std::mt19937 m_random{20261229};
    std::uniform_real_distribution<double> m_share{0.0, 1.0};
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_relayed{0};
    std::atomic<long> m_dropped{0};
    std::thread m_thread;
};

} // namespace benchudprelay
