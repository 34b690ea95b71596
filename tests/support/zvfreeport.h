#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>

namespace zvtest {

namespace freeport {

// Whether a socket of the type can be bound to the port on every address just now.
inline bool bindable(int type, int port)
{
    const int sock = ::socket(AF_INET, type, 0);
    if (sock < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(port));
    const bool bound = ::bind(sock, reinterpret_cast<sockaddr *>(&local), sizeof(local)) == 0;
    ::close(sock);
    return bound;
}

// The first port the kernel hands out to a socket bound to port 0 or connecting out.
inline int ephemeralLow()
{
    int low = 32768;
    int high = 60999;
    if (FILE *range = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (std::fscanf(range, "%d %d", &low, &high) != 2)
            low = 32768;
        std::fclose(range);
    }
    return low;
}

// A port of 127.0.0.1 the kernel gives to a socket bound to port 0; 0 when none could be had.
inline int kernelPort(int type)
{
    const int sock = ::socket(AF_INET, type, 0);
    if (sock < 0)
        return 0;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(local);
    const bool bound = ::bind(sock, reinterpret_cast<sockaddr *>(&local), sizeof(local)) == 0
                       && ::getsockname(sock, reinterpret_cast<sockaddr *>(&local), &length) == 0;
    ::close(sock);
    return bound ? ntohs(local.sin_port) : 0;
}

} // namespace freeport

// A port that nobody holds just now, for a server of the program under test (TCP and UDP, every
// address); 0 when none could be had. It is drawn at random below the kernel's range of
// ephemeral ports: between this look and the server's listen no other socket is handed it (a
// port from a bind to port 0 can be, to another process of a busy machine), tests of two test
// runs at once pick apart, and a process is never given one port twice.
inline int freeLoopbackPort(int type = SOCK_DGRAM)
{
    static std::mutex lock;
    static std::set<int> given;
    static std::mt19937 random(unsigned(::getpid())
                               ^ unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::lock_guard<std::mutex> guard(lock);
    const int low = 10000;
    const int high = freeport::ephemeralLow() - 1;
    if (high > low) {
        std::uniform_int_distribution<int> pick(low, high);
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int port = pick(random);
            if (given.count(port) || !freeport::bindable(SOCK_STREAM, port) || !freeport::bindable(SOCK_DGRAM, port))
                continue;
            given.insert(port);
            return port;
        }
    }
    const int port = freeport::kernelPort(type);
    given.insert(port);
    return port;
}

} // namespace zvtest
