#include "ptpclock.h"
#include "cthreadsignalstack.h"

#include "cengineclock.h"
#include "cenginelog.h"
#include "crealtimesource.h"
#include "ctextconv.h"
#include "itimesource.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace ptpclock {
// Room for the longest datagram this clock sends: a padded Sync request with its tag
constexpr size_t kSendRoom = 2 * PTPMessage::kSize + 2 * PTPGroupKey::kTagSize;

// later - earlier, when it neither overflows nor exceeds the largest step.
bool stepBetween(int64_t later, int64_t earlier, int64_t *step)
{
    return !__builtin_sub_overflow(later, earlier, step) && *step > -PTPClock::kMaxStepNs &&
           *step < PTPClock::kMaxStepNs;
}

void raisePriority(std::thread &thread, const char *name)
{
    pthread_setname_np(thread.native_handle(), name);
    // Time-critical where the system allows it; an ordinary thread otherwise
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}

uint32_t randomWord()
{
    static std::mutex lock;
    static std::mt19937 generator(static_cast<uint32_t>(std::time(nullptr)) ^
                                  static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::lock_guard<std::mutex> guard(lock);
    return generator();
}

int64_t steadyNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace ptpclock

PTPClock::PTPClock()
{
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_socketsReady = m_wakeFd >= 0;
}

PTPClock::~PTPClock()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        StopServer();
        stopSlave();
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void PTPClock::setTimeSource(ITimeSource *source)
{
    m_timeSource.store(source);
}

void PTPClock::setTimings(int fillingPauseMs, int steadyPauseMs, int receiveTimeoutMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_fillingPauseMs = fillingPauseMs;
    m_steadyPauseMs = steadyPauseMs;
    m_receiveTimeoutMs = receiveTimeoutMs;
}

int64_t PTPClock::localTimeNs()
{
    ITimeSource *source = m_timeSource.load();
    if (!source)
        source = CEngineClock::timeSource();
    if (!dynamic_cast<CRealTimeSource *>(source))
        return source->nowMs() * 1000000;
    // The wall clock is read once; later times follow the monotonic counter
    std::call_once(m_baseOnce, [this] {
        timespec wall{};
        clock_gettime(CLOCK_REALTIME, &wall);
        m_baseSteadyNs = ptpclock::steadyNs();
        m_baseWallNs = static_cast<int64_t>(wall.tv_sec) * 1000000000 + (wall.tv_nsec / 1000000) * 1000000;
    });
    const int64_t elapsed = ptpclock::steadyNs() - m_baseSteadyNs;
    return m_baseWallNs + elapsed + elapsed / 1000 * m_rateOffsetPpb.load() / 1000000;
}

PTPTimestamp PTPClock::GetPtpTime(int64_t offsetNs)
{
    return PTPTimestamp::fromNs(localTimeNs() - offsetNs);
}

int64_t PTPClock::offsetNs()
{
    m_offsetLock.Lock();
    const int64_t value = m_offsetNs;
    m_offsetLock.Unlock();
    return value;
}

void PTPClock::setOffsetNs(int64_t value)
{
    m_offsetLock.Lock();
    m_offsetNs = value;
    m_offsetLock.Unlock();
}

int64_t PTPClock::correctionOffsetNs()
{
    return offsetNs();
}

int64_t PTPClock::GetTime()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int64_t offset = offsetNs();
    const PTPTimestamp time = GetPtpTime(offset);
    if (m_mode == 1 && m_jumpPending && !m_filter.empty()) {
        m_jumpPending = false;
        m_pendingJump = (m_lastOffset - offset) / 1000000;
    }
    m_lastOffset = offset;
    const int64_t seconds = (static_cast<int64_t>(time.secondsHigh) << 32) + time.secondsLow;
    return seconds * 1000 + time.nanoseconds / 1000000;
}

bool PTPClock::IsSynced()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_mode == 0)
        return true;
    if (m_mode == 1)
        return !m_filter.empty();
    return false;
}

void PTPClock::SetServer(const char *address, int32_t port)
{
    const std::string text = address ? address : "";
    std::lock_guard<std::mutex> guard(m_lock);
    if (text == m_address)
        return;
    m_address = text;
    m_port = port;
    ApplyMode();
}

void PTPClock::SetRunMode(int32_t mode, const char *address, int32_t port)
{
    const std::string text = address ? address : "";
    std::lock_guard<std::mutex> guard(m_lock);
    CEngineLog::logToHost("PTP Server SetRunMode ,ip=%s, port=%d, mode=%d, _ip=%s, _port=%d, _mode=%d", text.c_str(),
                          port, mode, m_address.c_str(), m_port, m_mode);
    if (mode == m_mode && text == m_address && port == m_port)
        return;
    m_address = text;
    m_port = port;
    m_jumpPending = m_mode == 1 && mode == 1;
    m_pendingJump = 0;
    m_mode = mode;
    ApplyMode();
}

void PTPClock::setGroupKey(const std::string &key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (key == m_groupKey.key())
        return;
    CEngineLog::logToHost("PTP group key %s", key.empty() ? "cleared" : "set");
    stopSlave();
    StopServer();
    m_groupKey.setKey(key);
    ApplyMode();
}

size_t PTPClock::requestLength(uint8_t type, size_t tagSize)
{
    if (type == PTPMessage::Sync)
        return 2 * (PTPMessage::kSize + tagSize);
    if (type == PTPMessage::DelayReq)
        return PTPMessage::kDelayRespSize + tagSize;
    return PTPMessage::kSize + tagSize;
}

int64_t PTPClock::TakeClockJump()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int64_t jump = m_pendingJump;
    m_pendingJump = 0;
    return jump;
}

int32_t PTPClock::mode()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_mode;
}

int32_t PTPClock::lastError()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastError;
}

bool PTPClock::hasWorker()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_serverThread.joinable() || m_slaveThread.joinable();
}

void PTPClock::clockIdentity(uint8_t out[8])
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::memcpy(out, m_serverIdentity, 8);
}

void PTPClock::PrintStatus(std::u16string &text)
{
    const bool synced = IsSynced();
    std::lock_guard<std::mutex> guard(m_lock);
    char line[512];
    const char *name = m_mode == 0 ? "master" : m_mode == 1 ? "salve" : "standalone";
    std::snprintf(line, sizeof(line), "%-15s = %s\r\n", "ClockMode", name);
    text += CTextConv::toUtf16(line);
    if (m_mode == 1) {
        std::snprintf(line, sizeof(line), "%-15s = %s:%d(%d)\r\n", "MasterClock", m_address.c_str(), m_port,
                      synced ? 1 : 0);
        text += CTextConv::toUtf16(line);
    }
    if (m_lastError != 0) {
        std::snprintf(line, sizeof(line), "%-15s = %d\r\n", "ClockErr", m_lastError);
        text += CTextConv::toUtf16(line);
    }
}

void PTPClock::wakeWorker()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
        (void)written;
    }
}

void PTPClock::ApplyMode()
{
    stopSlave();
    StopServer();
    if (m_address.empty() || m_port == 0)
        return;
    int result = 0;
    if (m_mode == 0)
        result = startServer();
    else if (m_mode == 1)
        result = startSlave();
    m_lastError = result;
}

void PTPClock::stopSlave()
{
    if (!m_slaveThread.joinable())
        return;
    m_running = false;
    wakeWorker();
    m_slaveThread.join();
    uint64_t drained = 0;
    ssize_t got = ::read(m_wakeFd, &drained, sizeof(drained));
    (void)got;
    ::close(m_slaveSocket);
    m_slaveSocket = -1;
    m_filter.clear();
}

int PTPClock::ConnectUdp(const char *host, int port, int *out)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (!host || getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return 7;
    sockaddr_in target{};
    std::memcpy(&target, found->ai_addr, sizeof(target));
    freeaddrinfo(found);
    target.sin_port = htons(static_cast<uint16_t>(port));
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return 4;
    if (::connect(sock, reinterpret_cast<sockaddr *>(&target), sizeof(target)) != 0) {
        ::close(sock);
        return 8;
    }
    *out = sock;
    return 0;
}

int PTPClock::startServer()
{
    CEngineLog::logToHost("PTP Run In Master Mode, Address=%s:%d", m_address.c_str(), m_port);
    const uint16_t port = static_cast<uint16_t>(m_port);
    CEngineLog::logToHost("PTP Server StartServer ,port=%d", port);
    uint8_t identity[8];
    const uint32_t low = ptpclock::randomWord();
    const uint32_t high = ptpclock::randomWord();
    std::memcpy(identity, &low, 4);
    std::memcpy(identity + 4, &high, 4);
    if (m_running.load())
        return 1;
    if (!m_socketsReady)
        return 2;
    // The master listens on the configured address only
    sockaddr_in local{};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(m_address.c_str(), nullptr, &hints, &found) != 0 || !found) {
        CEngineLog::logToHost("PTP Server address %s unknown", m_address.c_str());
        return 7;
    }
    std::memcpy(&local, found->ai_addr, sizeof(local));
    freeaddrinfo(found);
    local.sin_port = htons(port);
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        CEngineLog::logToHost("PTP Server create socket failed , err=%d", 4);
        return 4;
    }
    if (::bind(sock, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0) {
        CEngineLog::logToHost("PTP Server create socket failed , err=%d", 5);
        ::close(sock);
        return 5;
    }
    m_serverSocket = sock;
    m_serverPort = port;
    std::memcpy(m_serverIdentity, identity, 8);
    m_running = true;
    m_serverThread = std::thread([this] {
        CThreadSignalStack::prepare();
        serverThread();
    });
    ptpclock::raisePriority(m_serverThread, "PTPServer");
    return 0;
}

void PTPClock::StopServer()
{
    const int port = m_serverPort;
    CEngineLog::logToHost("PTP Server StopServer , port=%d", port);
    if (m_serverThread.joinable()) {
        // The stop travels on this process's own wake-up channel, never over the network
        m_running = false;
        wakeWorker();
        m_serverThread.join();
        uint64_t drained = 0;
        ssize_t got = ::read(m_wakeFd, &drained, sizeof(drained));
        (void)got;
        if (::close(m_serverSocket) != 0)
            CEngineLog::logToHost("PTP Server close socket failed ,port=%d, err = %d", port, errno);
        else
            CEngineLog::logToHost("PTP Server has stop successfully , port=%d", port);
        m_serverSocket = -1;
    }
    CEngineLog::logToHost("PTP Server StopServer return , port=%d", port);
}

void PTPClock::serverThread()
{
    const int port = m_serverPort;
    const int sock = m_serverSocket;
    CEngineLog::logToHost("PTP Server thread has running %d", port);
    uint8_t buffer[PTPMessage::kMaxDatagram];
    const size_t tagSize = m_groupKey.tagSize();
    PTPMessage request;
    PTPMessage answer;
    std::memcpy(answer.clockIdentity, m_serverIdentity, 8);
    answer.portNumber = m_serverPort;
    while (m_running.load()) {
        pollfd fds[2] = {{sock, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            if (!m_running.load())
                break;
        }
        if (!(fds[0].revents & (POLLIN | POLLERR)))
            continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t length =
            ::recvfrom(sock, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (length < 0) {
            if (!m_running.load())
                break;
            pollfd wake{m_wakeFd, POLLIN, 0};
            ::poll(&wake, 1, 500);
            continue;
        }
        const PTPTimestamp received = GetPtpTime(offsetNs());
        // Untagged or wrongly tagged datagrams are not looked at
        const size_t body = m_groupKey.open(buffer, static_cast<size_t>(length));
        if (body == 0 || !request.read(buffer, body))
            continue;
        // No answer is larger than its request
        if (static_cast<size_t>(length) < requestLength(request.type, tagSize))
            continue;
        const socklen_t toLength = sizeof(from);
        if (request.type == PTPMessage::Sync) {
            answer.type = PTPMessage::Sync;
            answer.domain = 0;
            answer.sequenceId = request.sequenceId;
            answer.timestamp = GetPtpTime(offsetNs());
            serverSend(sock, answer, &from, toLength);
            answer.timestamp = GetPtpTime(offsetNs());
            answer.type = PTPMessage::FollowUp;
            serverSend(sock, answer, &from, toLength);
        } else if (request.type == PTPMessage::DelayReq) {
            answer.type = PTPMessage::DelayResp;
            answer.domain = request.domain;
            answer.sequenceId = request.sequenceId;
            answer.timestamp = received;
            std::memcpy(answer.requestingIdentity, request.clockIdentity, 8);
            answer.requestingPort = request.portNumber;
            serverSend(sock, answer, &from, toLength);
        }
    }
    CEngineLog::logToHost("PTP Server thread will return %d", port);
}

void PTPClock::serverSend(int sock, const PTPMessage &message, const void *peer, unsigned peerLength)
{
    uint8_t out[ptpclock::kSendRoom];
    const size_t size = m_groupKey.seal(out, message.write(out));
    ::sendto(sock, out, size, 0, static_cast<const sockaddr *>(peer), static_cast<socklen_t>(peerLength));
}

int PTPClock::startSlave()
{
    CEngineLog::logToHost("PTP Run In SALVE Mode, MasterAddress=%s:%d", m_address.c_str(), m_port);
    if (!m_socketsReady)
        return 2;
    int sock = -1;
    const int code = ConnectUdp(m_address.c_str(), static_cast<uint16_t>(m_port), &sock);
    if (code != 0)
        return code;
    m_slaveSocket = sock;
    std::memcpy(m_slaveIdentity, m_serverIdentity, 8);
    m_slavePortNumber = m_serverPort;
    m_running = true;
    m_filter.clear();
    m_slaveThread = std::thread([this] {
        CThreadSignalStack::prepare();
        slaveThread();
    });
    ptpclock::raisePriority(m_slaveThread, "PTPSlave");
    return 0;
}

bool PTPClock::slaveSend(uint8_t type, uint16_t sequence)
{
    PTPMessage message;
    message.type = type;
    message.sequenceId = sequence;
    std::memcpy(message.clockIdentity, m_slaveIdentity, 8);
    message.portNumber = m_slavePortNumber;
    message.timestamp = GetPtpTime(0);
    uint8_t out[ptpclock::kSendRoom] = {};
    message.write(out);
    // Padded so that the master's answers are no larger than the request
    const size_t tagSize = m_groupKey.tagSize();
    const size_t size = m_groupKey.seal(out, requestLength(type, tagSize) - tagSize);
    return ::send(m_slaveSocket, out, size, 0) == static_cast<ssize_t>(size);
}

bool PTPClock::slaveRead(PTPMessage &message, const uint8_t *data, int length)
{
    const size_t body = m_groupKey.open(data, static_cast<size_t>(length));
    return body != 0 && message.read(data, body);
}

int PTPClock::slaveReceive(uint8_t *buffer)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const int elapsed = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        const int left = m_receiveTimeoutMs - elapsed;
        if (left <= 0)
            return m_running.load() ? 0 : -1;
        pollfd fds[2] = {{m_slaveSocket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, left);
        if (!m_running.load())
            return -1;
        if (ready <= 0)
            continue;
        if (fds[0].revents & (POLLIN | POLLERR)) {
            const ssize_t length = ::recv(m_slaveSocket, buffer, PTPMessage::kMaxDatagram, 0);
            if (length >= 0)
                return static_cast<int>(length);
            // An error (no master listening) counts as nothing received once the time-out ran out
        }
    }
}

bool PTPClock::slavePause(int ms)
{
    pollfd wake{m_wakeFd, POLLIN, 0};
    if (m_running.load())
        ::poll(&wake, 1, ms);
    return m_running.load();
}

void PTPClock::slaveThread()
{
    uint8_t buffer[PTPMessage::kMaxDatagram];
    PTPMessage message;
    uint16_t sequence = static_cast<uint16_t>(ptpclock::randomWord());
    bool sendRequest = true;
    bool knowMaster = false;
    uint8_t master[8] = {};
    auto pauseMs = [this] { return m_filter.full() ? m_steadyPauseMs.load() : m_fillingPauseMs.load(); };
    // Answers 1 for a good reply of the type and sequence, 0 to go on with the next cycle, -1 to stop
    int64_t receivedNs = 0;
    auto expect = [&](uint8_t type) {
        const int length = slaveReceive(buffer);
        receivedNs = localTimeNs();
        if (length < 0)
            return -1;
        if (length == 0) {
            ++sequence;
            sendRequest = true;
            return slavePause(pauseMs()) ? 0 : -1;
        }
        if (!slaveRead(message, buffer, length) || message.type != type ||
            message.sequenceId != sequence) {
            sendRequest = false;
            return slavePause(pauseMs()) ? 0 : -1;
        }
        return 1;
    };
    while (m_running.load()) {
        if (sendRequest)
            slaveSend(PTPMessage::Sync, sequence);
        int state = expect(PTPMessage::Sync);
        const int64_t t2 = receivedNs;
        if (state < 0)
            break;
        if (state == 0)
            continue;
        if (!knowMaster || std::memcmp(master, message.clockIdentity, 8) != 0) {
            knowMaster = true;
            std::memcpy(master, message.clockIdentity, 8);
            m_filter.clear();
        }
        state = expect(PTPMessage::FollowUp);
        if (state < 0)
            break;
        if (state == 0)
            continue;
        int64_t t1 = 0;
        message.timestamp.toNs(&t1);
        ++sequence;
        slaveSend(PTPMessage::DelayReq, sequence);
        const int64_t t3 = localTimeNs();
        state = expect(PTPMessage::DelayResp);
        if (state < 0)
            break;
        if (state == 0)
            continue;
        int64_t t4 = 0;
        message.timestamp.toNs(&t4);
        int64_t a = 0;
        int64_t b = 0;
        // A master whose time lies beyond any real step is not followed
        if (ptpclock::stepBetween(t2, t1, &a) && ptpclock::stepBetween(t4, t3, &b)) {
            const int64_t delay = (a + b) / 2;
            const int64_t sample = (a - b) / 2;
            int64_t correction = 0;
            if (m_filter.addSample(sample, delay, &correction))
                setOffsetNs(correction);
        }
        ++sequence;
        sendRequest = true;
        bool going = true;
        for (int i = 0; i < 4 && going; ++i)
            going = slavePause(pauseMs());
    }
}
