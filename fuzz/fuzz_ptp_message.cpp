// Network-clock messages. The input holds up to four datagrams, each after a length byte: the
// first goes to a master clock as a request (its answers are read back), the other three answer a
// slave clock's Sync and Delay_Req requests as its master would (their sequence numbers made to
// match); the slave turns their timestamps into nanoseconds. Each datagram is also read directly.
#include "engine/core/ptpclock.h"
#include "engine/core/ptpmessage.h"
#include "zvfuzzsupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
PTPClock *ptpMaster = nullptr;
PTPClock *ptpSlave = nullptr;
int ptpClient = -1;
int ptpFakeMaster = -1;
sockaddr_in ptpMasterAddress{};

int ptpBoundSocket(sockaddr_in *address)
{
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    if (sock < 0 || ::bind(sock, reinterpret_cast<sockaddr *>(&local), length) != 0 ||
        ::getsockname(sock, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        abort();
    if (address)
        *address = local;
    return sock;
}

int ptpFreePort()
{
    sockaddr_in address{};
    const int sock = ptpBoundSocket(&address);
    ::close(sock);
    return ntohs(address.sin_port);
}

// Receives one datagram within the time; its length, or -1.
ssize_t ptpReceive(int sock, uint8_t *buffer, size_t size, int ms, sockaddr_in *from)
{
    pollfd p{sock, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1)
        return -1;
    socklen_t length = sizeof *from;
    return ::recvfrom(sock, buffer, size, 0, reinterpret_cast<sockaddr *>(from), &length);
}

void ptpReadDirect(const std::vector<uint8_t> &datagram)
{
    PTPMessage message;
    message.read(datagram.data(), datagram.size());
}

// Answers the slave's next request with the datagram, its sequence number set to the request's.
bool ptpAnswerSlave(std::vector<uint8_t> answer, int count, const std::vector<uint8_t> *second)
{
    uint8_t request[PTPMessage::kMaxDatagram];
    sockaddr_in from{};
    const ssize_t length = ptpReceive(ptpFakeMaster, request, sizeof request, 100, &from);
    if (length < 32)
        return false;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> datagram = i == 0 ? answer : *second;
        if (datagram.size() >= 32)
            std::memcpy(datagram.data() + 30, request + 30, 2);
        ::sendto(ptpFakeMaster, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&from), sizeof from);
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const int masterPort = ptpFreePort();
    ptpMaster = new PTPClock;
    ptpMaster->SetRunMode(0, "127.0.0.1", masterPort);
    ptpMasterAddress.sin_family = AF_INET;
    ptpMasterAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ptpMasterAddress.sin_port = htons(static_cast<uint16_t>(masterPort));
    ptpClient = ptpBoundSocket(nullptr);

    sockaddr_in fake{};
    ptpFakeMaster = ptpBoundSocket(&fake);
    ptpSlave = new PTPClock;
    ptpSlave->setTimings(1, 1, 30);
    ptpSlave->SetRunMode(1, "127.0.0.1", ntohs(fake.sin_port));
    if (!ptpMaster->hasWorker() || !ptpSlave->hasWorker())
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::vector<uint8_t>> datagrams;
    size_t at = 0;
    while (datagrams.size() < 4 && at < size) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        datagrams.emplace_back(data + at + 1, data + at + 1 + length);
        at += 1 + length;
    }
    for (const std::vector<uint8_t> &datagram : datagrams)
        ptpReadDirect(datagram);

    if (!datagrams.empty()) {
        ::sendto(ptpClient, datagrams[0].data(), datagrams[0].size(), 0,
                 reinterpret_cast<const sockaddr *>(&ptpMasterAddress), sizeof ptpMasterAddress);
        uint8_t reply[PTPMessage::kMaxDatagram];
        sockaddr_in from{};
        for (ssize_t length; (length = ptpReceive(ptpClient, reply, sizeof reply, 5, &from)) >= 0;) {
            PTPMessage answer;
            answer.read(reply, static_cast<size_t>(length));
        }
    }
    if (datagrams.size() >= 3 && ptpAnswerSlave(datagrams[1], 2, &datagrams[2]) && datagrams.size() >= 4)
        ptpAnswerSlave(datagrams[3], 1, nullptr);
    (void)ptpSlave->GetTime();
    (void)ptpSlave->correctionOffsetNs();
    (void)ptpSlave->TakeClockJump();
    return 0;
}
