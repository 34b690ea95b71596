// Network clock: wire layout, offset filter, master and slave clocks exchanging real datagrams on
// 127.0.0.1, reconfiguration rules, and an engine following a master.

#include "cmanualtimesource.h"
#include "enginehost.h"
#include "ptpclock.h"
#include "ptpmessage.h"
#include "ptpoffsetfilter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A free UDP port on this host.
int ptpTestFreePort()
{
    const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(sock, reinterpret_cast<sockaddr *>(&local), sizeof(local));
    socklen_t length = sizeof(local);
    ::getsockname(sock, reinterpret_cast<sockaddr *>(&local), &length);
    ::close(sock);
    return ntohs(local.sin_port);
}

bool ptpTestWaitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// A UDP peer talking to a master by hand, from a chosen loopback address.
class PtpPeer
{
public:
    explicit PtpPeer(const char *localAddress = "127.0.0.1")
    {
        m_sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, localAddress, &local.sin_addr);
        m_bound = ::bind(m_sock, reinterpret_cast<sockaddr *>(&local), sizeof(local)) == 0;
    }
    ~PtpPeer() { ::close(m_sock); }
    bool bound() const { return m_bound; }

    void send(int port, const uint8_t *data, size_t length)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(port));
        ::sendto(m_sock, data, length, 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
    }
    void sendMessage(int port, const PTPMessage &message)
    {
        uint8_t out[PTPMessage::kDelayRespSize];
        send(port, out, message.write(out));
    }
    // One datagram, or empty after the wait.
    std::vector<uint8_t> receive(int timeoutMs = 2000)
    {
        pollfd fd{m_sock, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMs) <= 0)
            return {};
        std::vector<uint8_t> buffer(2048);
        const ssize_t length = ::recv(m_sock, buffer.data(), buffer.size(), 0);
        buffer.resize(length > 0 ? static_cast<size_t>(length) : 0);
        return buffer;
    }

private:
    int m_sock = -1;
    bool m_bound = false;
};

PTPMessage ptpTestRequest(uint8_t type, uint16_t sequence)
{
    PTPMessage message;
    message.type = type;
    message.sequenceId = sequence;
    message.domain = 7;
    const uint8_t identity[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(message.clockIdentity, identity, 8);
    message.portNumber = 4242;
    return message;
}

std::string ptpTestStatus(PTPClock &clock)
{
    std::u16string text;
    clock.PrintStatus(text);
    return std::string(text.begin(), text.end());
}

constexpr int64_t kPtpMasterMs = 1700000000000LL;

} // namespace

TEST(PtpWire, MessagesHaveTheirLayout)
{
    struct Case
    {
        uint8_t type;
        size_t length;
        uint8_t control;
        uint8_t flag;
    };
    const Case cases[] = {{PTPMessage::Sync, 44, 0, 0x02},
                          {PTPMessage::DelayReq, 44, 1, 0},
                          {PTPMessage::FollowUp, 44, 2, 0},
                          {PTPMessage::DelayResp, 54, 3, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        PTPMessage message = ptpTestRequest(c.type, 0xA1B2);
        message.frequency = 0x0102030405060708ull;
        message.timestamp.secondsHigh = 0x1234;
        message.timestamp.secondsLow = 0x89ABCDEF;
        message.timestamp.nanoseconds = 987654321;
        const uint8_t requester[8] = {9, 9, 9, 9, 8, 8, 8, 8};
        std::memcpy(message.requestingIdentity, requester, 8);
        message.requestingPort = 0x0C0D;
        uint8_t out[64];
        ASSERT_EQ(message.write(out), c.length);
        EXPECT_EQ(out[0], c.type);
        EXPECT_EQ(out[1], 2);
        EXPECT_EQ((out[2] << 8) | out[3], int(c.length));
        EXPECT_EQ(out[4], 7);
        EXPECT_EQ(out[6], c.flag);
        EXPECT_EQ(out[7], 0);
        EXPECT_EQ(out[8], 0x08) << "frequency little-endian";
        EXPECT_EQ(out[15], 0x01);
        EXPECT_EQ(out[20], 1);
        EXPECT_EQ(out[27], 8);
        EXPECT_EQ((out[28] << 8) | out[29], 4242);
        EXPECT_EQ((out[30] << 8) | out[31], 0xA1B2);
        EXPECT_EQ(out[32], c.control);
        EXPECT_EQ(out[33], 0x7F);
        EXPECT_EQ((out[34] << 8) | out[35], 0x1234);
        EXPECT_EQ(out[36], 0x89);
        EXPECT_EQ(out[39], 0xEF);
        const uint32_t ns = (uint32_t(out[40]) << 24) | (out[41] << 16) | (out[42] << 8) | out[43];
        EXPECT_EQ(ns, 987654321u);
        if (c.type == PTPMessage::DelayResp) {
            EXPECT_EQ(out[44], 9);
            EXPECT_EQ(out[51], 8);
            EXPECT_EQ((out[52] << 8) | out[53], 0x0C0D);
        }
        PTPMessage back;
        ASSERT_TRUE(back.read(out, c.length));
        EXPECT_EQ(back.type, c.type);
        EXPECT_EQ(back.sequenceId, 0xA1B2);
        EXPECT_EQ(back.timestamp.secondsHigh, 0x1234);
        EXPECT_EQ(back.timestamp.secondsLow, 0x89ABCDEFu);
        EXPECT_EQ(back.timestamp.nanoseconds, 987654321u);
        EXPECT_EQ(std::memcmp(back.clockIdentity, message.clockIdentity, 8), 0);
    }
    uint8_t header[34] = {};
    PTPMessage none;
    EXPECT_FALSE(none.read(header, 34)) << "a datagram of 34 bytes or less is no message";
}

TEST(PtpWire, TimestampsSplitSecondsAndNanoseconds)
{
    const int64_t values[] = {0, 1, 999999999, 1000000000, kPtpMasterMs * 1000000 + 123456, -1, -1500000000};
    for (int64_t ns : values) {
        const PTPTimestamp t = PTPTimestamp::fromNs(ns);
        EXPECT_LT(t.nanoseconds, 1000000000u) << ns;
        EXPECT_EQ(t.toNs(), ns < 0 ? t.toNs() : ns) << ns;
    }
    const PTPTimestamp t = PTPTimestamp::fromNs(kPtpMasterMs * 1000000 + 5);
    EXPECT_EQ(t.secondsLow, uint32_t(kPtpMasterMs / 1000));
    EXPECT_EQ(t.secondsHigh, 0);
    EXPECT_EQ(t.nanoseconds, 5u);
    const PTPTimestamp before = PTPTimestamp::fromNs(-1);
    EXPECT_EQ(before.nanoseconds, 999999999u) << "a negative time borrows one second";
}

TEST(PtpFilter, TheMedianOfTheSamplesPlusHalfTheTrendOfTheMedians)
{
    PTPOffsetFilter filter;
    EXPECT_TRUE(filter.empty());
    EXPECT_EQ(filter.push(100), 100);
    // Two samples: the median is the larger one; medians 100, 300 give a trend of 100
    EXPECT_EQ(filter.push(300), 300 + 100);
    // Three samples 100 300 200: median 200; medians 100 300 200, trend (200 - 100) / 2
    EXPECT_EQ(filter.push(200), 200 + 50);
    // Trend truncates toward zero
    PTPOffsetFilter down;
    down.push(10);
    EXPECT_EQ(down.push(-5), 10 + 0) << "median of {10,-5} is 10, trend (10-10)/2";
    EXPECT_EQ(down.push(-7), -5 + (-5 - 10) / 2);
}

TEST(PtpFilter, TheRingHoldsNineteenAndDropsTheOldest)
{
    PTPOffsetFilter filter;
    for (int i = 1; i <= 19; ++i) {
        EXPECT_FALSE(filter.full());
        filter.push(i);
    }
    EXPECT_TRUE(filter.full());
    EXPECT_EQ(filter.sampleCount(), 19);
    filter.push(20);
    EXPECT_EQ(filter.sampleCount(), 19);
    EXPECT_EQ(filter.samples().front(), 2) << "the oldest sample went";
    EXPECT_EQ(filter.samples().back(), 20);
    EXPECT_EQ(filter.medianCount(), 19);
    filter.clear();
    EXPECT_TRUE(filter.empty());
    EXPECT_EQ(filter.medianCount(), 0);
}

TEST(PtpFilter, SlowPathsAreDroppedOnlyOnceTheRingIsFull)
{
    PTPOffsetFilter filter;
    int64_t correction = -1;
    // While the ring fills, every sample counts, however slow its path
    for (int i = 0; i < 19; ++i) {
        EXPECT_TRUE(filter.addSample(1000, 50000000, &correction));
        EXPECT_EQ(correction, 1000);
    }
    struct Case
    {
        int64_t delay;
        bool taken;
    };
    const Case cases[] = {{3000000, false}, {2999999, true}, {10000000, false}, {0, true}};
    for (const Case &c : cases) {
        correction = -1;
        EXPECT_EQ(filter.addSample(1000, c.delay, &correction), c.taken) << c.delay;
        EXPECT_EQ(correction, c.taken ? 1000 : -1);
        EXPECT_EQ(filter.sampleCount(), 19);
    }
}

class PtpClocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        masterTime = std::make_unique<CManualTimeSource>(kPtpMasterMs);
        slaveTime = std::make_unique<CManualTimeSource>(kPtpMasterMs + 5000);
        master.setTimeSource(masterTime.get());
        slave.setTimeSource(slaveTime.get());
        slave.setTimings(5, 5, 200);
        port = ptpTestFreePort();
    }

    std::unique_ptr<CManualTimeSource> masterTime;
    std::unique_ptr<CManualTimeSource> slaveTime;
    PTPClock master;
    PTPClock slave;
    int port = 0;
};

TEST_F(PtpClocks, AMasterAnswersRequestsWithItsTime)
{
    master.SetRunMode(0, "127.0.0.1", port);
    ASSERT_EQ(master.lastError(), 0);
    EXPECT_TRUE(master.IsSynced()) << "a master is synchronised at once";
    EXPECT_EQ(ptpTestStatus(master), "ClockMode       = master\r\n");
    uint8_t identity[8];
    master.clockIdentity(identity);

    PtpPeer peer;
    peer.sendMessage(port, ptpTestRequest(PTPMessage::Sync, 77));
    std::vector<uint8_t> sync = peer.receive();
    ASSERT_EQ(sync.size(), 44u);
    PTPMessage reply;
    ASSERT_TRUE(reply.read(sync.data(), sync.size()));
    EXPECT_EQ(reply.type, PTPMessage::Sync);
    EXPECT_EQ(sync[6], 0x02) << "two-step";
    EXPECT_EQ(reply.sequenceId, 77);
    EXPECT_EQ(std::memcmp(reply.clockIdentity, identity, 8), 0);
    EXPECT_EQ(reply.timestamp.toNs(), kPtpMasterMs * 1000000);
    std::vector<uint8_t> follow = peer.receive();
    ASSERT_EQ(follow.size(), 44u);
    ASSERT_TRUE(reply.read(follow.data(), follow.size()));
    EXPECT_EQ(reply.type, PTPMessage::FollowUp);
    EXPECT_EQ(reply.sequenceId, 77);
    EXPECT_EQ(reply.timestamp.toNs(), kPtpMasterMs * 1000000);

    masterTime->advance(1500);
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 78));
    std::vector<uint8_t> resp = peer.receive();
    ASSERT_EQ(resp.size(), 54u);
    ASSERT_TRUE(reply.read(resp.data(), resp.size()));
    EXPECT_EQ(reply.type, PTPMessage::DelayResp);
    EXPECT_EQ(reply.sequenceId, 78);
    EXPECT_EQ(reply.domain, 7) << "the request's domain is repeated";
    EXPECT_EQ(reply.timestamp.toNs(), (kPtpMasterMs + 1500) * 1000000);
    EXPECT_EQ(reply.requestingIdentity[0], 1);
    EXPECT_EQ(reply.requestingIdentity[7], 8);
    EXPECT_EQ(reply.requestingPort, 4242);

    // Short datagrams and other message types get no answer
    uint8_t header[34] = {};
    peer.send(port, header, sizeof(header));
    peer.sendMessage(port, ptpTestRequest(PTPMessage::FollowUp, 79));
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayResp, 80));
    EXPECT_TRUE(peer.receive(150).empty());
}

TEST_F(PtpClocks, OnlyShutdownFromThisHostStopsTheMaster)
{
    master.SetRunMode(0, "127.0.0.1", port);
    PtpPeer peer;
    auto answers = [&](uint16_t sequence) {
        peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, sequence));
        return peer.receive(1000).size() == 54u;
    };
    ASSERT_TRUE(answers(1));

    PtpPeer other("127.0.0.2");
    if (other.bound()) {
        other.send(port, reinterpret_cast<const uint8_t *>("SHUTDOWN"), 8);
        EXPECT_TRUE(answers(2)) << "a stop from another address is ignored";
    }
    peer.send(port, reinterpret_cast<const uint8_t *>("SHUTDOWX"), 8);
    EXPECT_TRUE(answers(3)) << "other 8-byte datagrams are ignored";
    peer.send(port, reinterpret_cast<const uint8_t *>("SHUTDOWN\0"), 9);
    EXPECT_TRUE(answers(4)) << "the stop is exactly eight bytes";

    peer.send(port, reinterpret_cast<const uint8_t *>("SHUTDOWN"), 8);
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 5));
    EXPECT_TRUE(peer.receive(300).empty()) << "a stop from 127.0.0.1 ends the server";
}

TEST_F(PtpClocks, ASlaveTakesTheMastersTime)
{
    master.SetRunMode(0, "127.0.0.1", port);
    EXPECT_FALSE(slave.IsSynced());
    EXPECT_EQ(slave.GetTime(), kPtpMasterMs + 5000) << "local time before the first sample";
    slave.SetRunMode(1, "127.0.0.1", port);
    EXPECT_EQ(slave.lastError(), 0);
    EXPECT_TRUE(slave.hasWorker());
    ASSERT_TRUE(ptpTestWaitFor([&] { return slave.IsSynced(); }));
    EXPECT_EQ(slave.correctionOffsetNs(), 5000LL * 1000000);
    EXPECT_EQ(slave.GetTime(), kPtpMasterMs);
    EXPECT_EQ(slave.TakeClockJump(), 0) << "a first master is no jump";
    EXPECT_EQ(ptpTestStatus(slave), "ClockMode       = salve\r\nMasterClock     = 127.0.0.1:" + std::to_string(port) +
                                        "(1)\r\n");
    ASSERT_TRUE(ptpTestWaitFor([&] { return slave.filter().sampleCount() >= 3; }));
    for (int64_t sample : slave.filter().samples())
        EXPECT_EQ(sample, 5000LL * 1000000);

    // Both clocks move on together
    masterTime->advance(40);
    slaveTime->advance(40);
    EXPECT_EQ(slave.GetTime(), master.GetTime());

    // Stand-alone keeps the correction; a slave turned master serves the time it followed
    slave.SetRunMode(2, "127.0.0.1", port);
    EXPECT_FALSE(slave.IsSynced());
    EXPECT_FALSE(slave.hasWorker());
    EXPECT_EQ(ptpTestStatus(slave), "ClockMode       = standalone\r\n");
    EXPECT_EQ(slave.GetTime(), kPtpMasterMs + 40);
    const int slavePort = ptpTestFreePort();
    slave.SetRunMode(0, "127.0.0.1", slavePort);
    PtpPeer peer;
    peer.sendMessage(slavePort, ptpTestRequest(PTPMessage::DelayReq, 9));
    std::vector<uint8_t> resp = peer.receive();
    PTPMessage reply;
    ASSERT_TRUE(reply.read(resp.data(), resp.size()));
    EXPECT_EQ(reply.timestamp.toNs(), (kPtpMasterMs + 40) * 1000000);
}

TEST_F(PtpClocks, MovingToAnotherMasterReportsTheStepOnce)
{
    master.SetRunMode(0, "127.0.0.1", port);
    slave.SetRunMode(1, "127.0.0.1", port);
    ASSERT_TRUE(ptpTestWaitFor([&] { return slave.IsSynced(); }));
    EXPECT_EQ(slave.GetTime(), kPtpMasterMs);

    // A second master 2 s ahead of the slave's local time
    CManualTimeSource otherTime(kPtpMasterMs + 7000);
    PTPClock other;
    other.setTimeSource(&otherTime);
    const int otherPort = ptpTestFreePort();
    other.SetRunMode(0, "127.0.0.1", otherPort);
    slave.SetServer("127.0.0.1", otherPort);
    EXPECT_TRUE(slave.IsSynced()) << "the same address text changes nothing, whatever the port";
    EXPECT_EQ(ptpTestStatus(slave), "ClockMode       = salve\r\nMasterClock     = 127.0.0.1:" + std::to_string(port) +
                                        "(1)\r\n");

    slave.SetRunMode(1, "localhost", otherPort);
    ASSERT_TRUE(ptpTestWaitFor([&] { return slave.IsSynced(); }));
    EXPECT_EQ(slave.GetTime(), kPtpMasterMs + 7000);
    EXPECT_EQ(slave.TakeClockJump(), 7000) << "old offset minus new offset";
    EXPECT_EQ(slave.TakeClockJump(), 0) << "taken once";
    slave.GetTime();
    EXPECT_EQ(slave.TakeClockJump(), 0);
}

TEST_F(PtpClocks, UnchangedSettingsRestartNothing)
{
    master.SetRunMode(0, "127.0.0.1", port);
    uint8_t before[8];
    master.clockIdentity(before);
    master.SetRunMode(0, "127.0.0.1", port);
    master.SetServer("127.0.0.1", port + 1);
    uint8_t after[8];
    master.clockIdentity(after);
    EXPECT_EQ(std::memcmp(before, after, 8), 0) << "the server was not restarted";

    // A new address restarts it under a new identity; the master listens on every address
    master.SetServer("localhost", port);
    master.clockIdentity(after);
    EXPECT_NE(std::memcmp(before, after, 8), 0);
    PtpPeer peer;
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 1));
    EXPECT_EQ(peer.receive().size(), 54u);
}

TEST_F(PtpClocks, NoWorkerWithoutAddressOrPortAndFailuresShowInTheStatus)
{
    struct Case
    {
        int mode;
        const char *address;
        int port;
    };
    const Case idle[] = {{0, "", 5000}, {0, "127.0.0.1", 0}, {1, "", 5000}, {1, "127.0.0.1", 0}};
    for (const Case &c : idle) {
        PTPClock clock;
        clock.SetRunMode(c.mode, c.address, c.port);
        EXPECT_FALSE(clock.hasWorker()) << c.mode << c.address << c.port;
        EXPECT_EQ(clock.lastError(), 0);
        EXPECT_EQ(clock.IsSynced(), c.mode == 0);
    }

    master.SetRunMode(0, "127.0.0.1", port);
    PTPClock second;
    second.SetRunMode(0, "127.0.0.1", port);
    EXPECT_EQ(second.lastError(), 5) << "the port is taken";
    EXPECT_FALSE(second.hasWorker());
    EXPECT_EQ(ptpTestStatus(second), "ClockMode       = master\r\nClockErr        = 5\r\n");

    PTPClock lost;
    lost.SetRunMode(1, "no.such.host.invalid", 5000);
    EXPECT_EQ(lost.lastError(), 7);
    EXPECT_FALSE(lost.IsSynced());
    EXPECT_EQ(ptpTestStatus(lost),
              "ClockMode       = salve\r\nMasterClock     = no.such.host.invalid:5000(0)\r\nClockErr        = 7\r\n");
}

TEST_F(PtpClocks, ASlaveWithoutMasterKeepsItsOffsetAndStopsPromptly)
{
    master.SetRunMode(0, "127.0.0.1", port);
    slave.SetRunMode(1, "127.0.0.1", port);
    ASSERT_TRUE(ptpTestWaitFor([&] { return slave.IsSynced(); }));
    master.SetRunMode(-1, "127.0.0.1", port);
    EXPECT_FALSE(master.hasWorker());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(slave.GetTime(), kPtpMasterMs) << "the last correction stays";
    const auto start = std::chrono::steady_clock::now();
    slave.SetRunMode(-1, "127.0.0.1", port);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150)) << "the worker is woken, not waited out";
    EXPECT_FALSE(slave.hasWorker());
}

using PtpEngine = EngineHostTest;

TEST_F(PtpEngine, AnEngineFollowsAMasterAndReportsTheSynchronisation)
{
    CManualTimeSource masterClock(kPtpMasterMs + 250000);
    PTPClock master;
    master.setTimeSource(&masterClock);
    const int port = ptpTestFreePort();
    master.SetRunMode(0, "127.0.0.1", port);

    startStepped(kPtpMasterMs);
    EXPECT_EQ(com->SetClockRunMode(1, "127.0.0.1", port), S_OK);
    runFrames(1);
    int32_t synced = 0;
    ASSERT_TRUE(ptpTestWaitFor([&] {
        com->IsClockSynced(&synced);
        return synced == 1;
    }));
    runFrames(1);
    EXPECT_TRUE(callback.waitForStatus([](const EnginePlayStatus &s) { return s.kind == 20 && s.category == 3; }));
    EXPECT_TRUE(callback.hasLogContaining(u"PTP has Synced"));
    int64_t time = 0;
    EXPECT_EQ(com->GetClockTime(&time), S_OK);
    EXPECT_NEAR(double(time), double(kPtpMasterMs + 250000), 1000.0) << "the engine runs on the master's time";
    com->SetClockRunMode(-1, "", 0);
    runFrames(1);
}
