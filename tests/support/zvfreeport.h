#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zvtest {

// A port of 127.0.0.1 that nobody holds just now, of the socket type (SOCK_DGRAM, SOCK_STREAM);
// 0 when none could be had.
inline int freeLoopbackPort(int type = SOCK_DGRAM)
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

} // namespace zvtest
