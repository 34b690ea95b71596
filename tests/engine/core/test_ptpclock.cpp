// Network clock: wire layout, offset filter, master and slave clocks exchanging real datagrams on
// 127.0.0.1, reconfiguration rules, and an engine following a master.

#include "engine/core/cmanualtimesource.h"
#include "engine/core/crealtimesource.h"
#include "enginehost.h"
#include "engine/core/ptpclock.h"
#include "engine/core/ptpgroupkey.h"
#include "engine/core/ptpmessage.h"
#include "engine/core/ptpoffsetfilter.h"
#include "zvfreeport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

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

// A UDP peer talking to a clock by hand, from a chosen loopback address and port.
class PtpPeer
{
public:
    explicit PtpPeer(const char *localAddress = "127.0.0.1", int localPort = 0)
    {
        m_sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(static_cast<uint16_t>(localPort));
        inet_pton(AF_INET, localAddress, &local.sin_addr);
        m_bound = ::bind(m_sock, reinterpret_cast<sockaddr *>(&local), sizeof(local)) == 0;
    }
    ~PtpPeer() { ::close(m_sock); }
    bool bound() const { return m_bound; }
    void setKey(const std::string &key) { m_key.setKey(key); }

    void send(int port, const uint8_t *data, size_t length, const char *address = "127.0.0.1")
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        inet_pton(AF_INET, address, &to.sin_addr);
        to.sin_port = htons(static_cast<uint16_t>(port));
        ::sendto(m_sock, data, length, 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
    }
    // A request as a slave sends it: padded to its reply's size and tagged under the peer's key.
    void sendMessage(int port, const PTPMessage &message, const char *address = "127.0.0.1")
    {
        uint8_t out[256] = {};
        message.write(out);
        const size_t tag = m_key.tagSize();
        send(port, out, m_key.seal(out, PTPClock::requestLength(message.type, tag) - tag), address);
    }
    // A message as a master sends it: its own length, tagged; to the last sender.
    void answer(const PTPMessage &message)
    {
        uint8_t out[256] = {};
        const size_t length = m_key.seal(out, message.write(out));
        ::sendto(m_sock, out, length, 0, reinterpret_cast<const sockaddr *>(&m_last), sizeof(m_last));
    }
    // One datagram, or empty after the wait.
    std::vector<uint8_t> receive(int timeoutMs = 2000)
    {
        pollfd fd{m_sock, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMs) <= 0)
            return {};
        std::vector<uint8_t> buffer(2048);
        socklen_t length = sizeof(m_last);
        const ssize_t got =
            ::recvfrom(m_sock, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr *>(&m_last), &length);
        buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return buffer;
    }
    // One datagram read as a message under the peer's key; false after the wait or when it is none.
    bool receiveMessage(PTPMessage &message, int timeoutMs = 2000)
    {
        const std::vector<uint8_t> data = receive(timeoutMs);
        const size_t body = m_key.open(data.data(), data.size());
        return body != 0 && message.read(data.data(), body);
    }

private:
    int m_sock = -1;
    bool m_bound = false;
    PTPGroupKey m_key;
    sockaddr_in m_last{};
};

int64_t ptpTestNs(const PTPTimestamp &t)
{
    int64_t ns = -1;
    EXPECT_TRUE(t.toNs(&ns));
    return ns;
}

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
        message.timestamp.secondsHigh = 0x0001;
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
        EXPECT_EQ((out[34] << 8) | out[35], 0x0001);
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
        EXPECT_EQ(back.timestamp.secondsHigh, 0x0001);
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
    const int64_t values[] = {0,  1,  999999999, 1000000000, kPtpMasterMs * 1000000 + 123456, INT64_MAX,
                              -1, -1500000000};
    for (int64_t ns : values) {
        const PTPTimestamp t = PTPTimestamp::fromNs(ns);
        EXPECT_LT(t.nanoseconds, 1000000000u) << ns;
        int64_t back = 0;
        // A time before 1970 wraps to 48-bit seconds beyond what nanoseconds hold
        ASSERT_EQ(t.toNs(&back), ns >= 0) << ns;
        if (ns >= 0)
            EXPECT_EQ(back, ns);
    }
    const PTPTimestamp t = PTPTimestamp::fromNs(kPtpMasterMs * 1000000 + 5);
    EXPECT_EQ(t.secondsLow, uint32_t(kPtpMasterMs / 1000));
    EXPECT_EQ(t.secondsHigh, 0);
    EXPECT_EQ(t.nanoseconds, 5u);
    const PTPTimestamp before = PTPTimestamp::fromNs(-1);
    EXPECT_EQ(before.nanoseconds, 999999999u) << "a negative time borrows one second";
}

TEST(PtpWire, TimestampsBeyondNanosecondsAreRefused)
{
    struct Case
    {
        uint16_t high;
        uint32_t low;
        uint32_t nanoseconds;
        bool fits;
    };
    // INT64_MAX ns is 9223372036 s and 854775807 ns; 9223372036 is 0x2:0x25C17D04
    const Case cases[] = {{0x0002, 0x25C17D04, 854775807, true},
                          {0x0002, 0x25C17D04, 854775808, false},
                          {0x0002, 0x25C17D05, 0, false},
                          {0xFFFF, 0xFFFFFFFF, 999999999, false},
                          {0x0000, 0x00000001, 1000000000, false},
                          {0x0000, 0x00000001, 0xFFFFFFFF, false},
                          {0x0002, 0x25C17D03, 999999999, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << ":" << c.low << "." << c.nanoseconds);
        PTPMessage message = ptpTestRequest(PTPMessage::FollowUp, 3);
        message.timestamp.secondsHigh = c.high;
        message.timestamp.secondsLow = c.low;
        message.timestamp.nanoseconds = c.nanoseconds;
        uint8_t out[64];
        const size_t length = message.write(out);
        PTPMessage back;
        EXPECT_EQ(back.read(out, length), c.fits) << "a time that overflows is no message";
        int64_t ns = 0;
        EXPECT_EQ(message.timestamp.toNs(&ns), c.fits);
    }
}

TEST(PtpGroupKey, HmacSha256MatchesTheRfc4231Vectors)
{
    struct Case
    {
        std::string key;
        std::string data;
        const char *hex;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case &c : cases) {
        uint8_t tag[PTPGroupKey::kTagSize];
        ASSERT_TRUE(PTPGroupKey::hmacSha256(c.key.data(), c.key.size(),
                                            reinterpret_cast<const uint8_t *>(c.data.data()), c.data.size(), tag));
        char hex[2 * PTPGroupKey::kTagSize + 1];
        for (size_t i = 0; i < PTPGroupKey::kTagSize; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", tag[i]);
        EXPECT_STREQ(hex, c.hex) << c.data;
    }
}

TEST(PtpGroupKey, ADatagramOpensOnlyWithItsTag)
{
    PTPGroupKey none;
    PTPGroupKey key;
    key.setKey("group one");
    PTPGroupKey other;
    other.setKey("group two");
    uint8_t sealed[PTPMessage::kSize + PTPGroupKey::kTagSize];
    const size_t length = key.seal(sealed, ptpTestRequest(PTPMessage::Sync, 1).write(sealed));
    ASSERT_EQ(length, PTPMessage::kSize + PTPGroupKey::kTagSize);
    EXPECT_EQ(key.open(sealed, length), PTPMessage::kSize);
    EXPECT_EQ(other.open(sealed, length), 0u) << "another key";
    EXPECT_EQ(key.open(sealed, PTPMessage::kSize), 0u) << "untagged";
    EXPECT_EQ(key.open(sealed, PTPGroupKey::kTagSize), 0u) << "nothing but a tag";
    EXPECT_EQ(none.open(sealed, PTPMessage::kSize), PTPMessage::kSize) << "no key: no tag";
    for (size_t i : {size_t(0), size_t(30), length - 1}) {
        uint8_t changed[sizeof sealed];
        std::memcpy(changed, sealed, sizeof sealed);
        changed[i] ^= 0x01;
        EXPECT_EQ(key.open(changed, length), 0u) << "byte " << i << " changed";
    }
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
        port = zvtest::freeLoopbackPort();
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
    EXPECT_EQ(ptpTestNs(reply.timestamp), kPtpMasterMs * 1000000);
    std::vector<uint8_t> follow = peer.receive();
    ASSERT_EQ(follow.size(), 44u);
    ASSERT_TRUE(reply.read(follow.data(), follow.size()));
    EXPECT_EQ(reply.type, PTPMessage::FollowUp);
    EXPECT_EQ(reply.sequenceId, 77);
    EXPECT_EQ(ptpTestNs(reply.timestamp), kPtpMasterMs * 1000000);

    masterTime->advance(1500);
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 78));
    std::vector<uint8_t> resp = peer.receive();
    ASSERT_EQ(resp.size(), 54u);
    ASSERT_TRUE(reply.read(resp.data(), resp.size()));
    EXPECT_EQ(reply.type, PTPMessage::DelayResp);
    EXPECT_EQ(reply.sequenceId, 78);
    EXPECT_EQ(reply.domain, 7) << "the request's domain is repeated";
    EXPECT_EQ(ptpTestNs(reply.timestamp), (kPtpMasterMs + 1500) * 1000000);
    EXPECT_EQ(reply.requestingIdentity[0], 1);
    EXPECT_EQ(reply.requestingIdentity[7], 8);
    EXPECT_EQ(reply.requestingPort, 4242);

    // Short datagrams, other message types and requests shorter than their answers get none;
    // the request after them is the first one answered
    uint8_t header[34] = {};
    peer.send(port, header, sizeof(header));
    peer.sendMessage(port, ptpTestRequest(PTPMessage::FollowUp, 79));
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayResp, 80));
    uint8_t bare[2 * PTPMessage::kSize] = {};
    peer.send(port, bare, ptpTestRequest(PTPMessage::Sync, 81).write(bare));
    peer.send(port, bare, ptpTestRequest(PTPMessage::Sync, 82).write(bare) + 43);
    peer.send(port, bare, ptpTestRequest(PTPMessage::DelayReq, 83).write(bare));
    peer.send(port, bare, ptpTestRequest(PTPMessage::DelayReq, 84).write(bare) + 9);
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 85));
    ASSERT_TRUE(peer.receiveMessage(reply));
    EXPECT_EQ(reply.sequenceId, 85);
}

TEST_F(PtpClocks, NoDatagramStopsTheMasterOnlyItsOwnProcessDoes)
{
    master.SetRunMode(0, "127.0.0.1", port);
    PtpPeer peer;
    auto answers = [&](uint16_t sequence) {
        peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, sequence));
        PTPMessage reply;
        return peer.receiveMessage(reply) && reply.sequenceId == sequence;
    };
    ASSERT_TRUE(answers(1));
    const char *stops[] = {"SHUTDOWN", "SHUTDOWX"};
    uint16_t sequence = 2;
    for (const char *text : stops) {
        peer.send(port, reinterpret_cast<const uint8_t *>(text), 8);
        EXPECT_TRUE(answers(sequence++)) << text << " from 127.0.0.1 is ignored";
    }
    EXPECT_TRUE(master.hasWorker());
    master.SetRunMode(-1, "127.0.0.1", port);
    EXPECT_FALSE(master.hasWorker());
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, sequence));
    EXPECT_TRUE(peer.receive(300).empty()) << "the stopped master answers nothing";
}

TEST_F(PtpClocks, AMasterListensOnItsConfiguredAddressOnly)
{
    master.SetRunMode(0, "127.0.0.1", port);
    ASSERT_EQ(master.lastError(), 0);
    PtpPeer peer;
    PTPMessage reply;
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 1), "127.0.0.2");
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 2), "127.0.0.1");
    ASSERT_TRUE(peer.receiveMessage(reply));
    EXPECT_EQ(reply.sequenceId, 2) << "the request to another address of this host went unanswered";

    PTPClock second;
    second.SetRunMode(0, "127.0.0.2", port);
    EXPECT_EQ(second.lastError(), 0) << "the same port on another address is free";
    peer.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 3), "127.0.0.2");
    ASSERT_TRUE(peer.receiveMessage(reply));
    EXPECT_EQ(reply.sequenceId, 3);

    PTPClock unknown;
    unknown.SetRunMode(0, "no.such.host.invalid", port);
    EXPECT_EQ(unknown.lastError(), 7);
    EXPECT_FALSE(unknown.hasWorker());
}

TEST_F(PtpClocks, WithAGroupKeyOnlyDatagramsTaggedUnderItAreAnswered)
{
    master.setGroupKey("stage left");
    master.SetRunMode(0, "127.0.0.1", port);
    PtpPeer plain;
    PtpPeer wrong;
    wrong.setKey("stage right");
    PtpPeer member;
    member.setKey("stage left");
    PTPMessage reply;
    plain.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 1));
    wrong.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 2));
    member.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 3));
    ASSERT_TRUE(member.receiveMessage(reply)) << "the answer carries the group's tag";
    EXPECT_EQ(reply.sequenceId, 3);
    EXPECT_TRUE(plain.receive(100).empty());
    EXPECT_TRUE(wrong.receive(100).empty());

    // A slave of the group follows; a key set later restarts the master under it
    slave.setGroupKey("stage left");
    slave.SetRunMode(1, "127.0.0.1", port);
    ASSERT_TRUE(ptpTestWaitFor([&] { return slave.IsSynced(); }));
    EXPECT_EQ(slave.GetTime(), kPtpMasterMs);
    master.setGroupKey("");
    plain.sendMessage(port, ptpTestRequest(PTPMessage::DelayReq, 4));
    ASSERT_TRUE(plain.receiveMessage(reply));
    EXPECT_EQ(reply.sequenceId, 4);
}

// A hand-made master on a port, answering a slave's Syncs under its own key and counting the
// requests it saw.
struct PtpFakeMaster
{
    PtpPeer peer;
    int syncs = 0;
    int delayRequests = 0;

    PtpFakeMaster(int port, const std::string &key) : peer("127.0.0.1", port) { peer.setKey(key); }

    // Answers each Sync with a Sync and a Follow_Up carrying followTime, until count Syncs or a
    // Delay_Req came or the slave fell silent.
    void serve(int count, const PTPTimestamp &followTime)
    {
        while (syncs < count && delayRequests == 0) {
            const std::vector<uint8_t> data = peer.receive(3000);
            if (data.empty())
                return;
            // The slave's tag trails its padding; the message itself starts the datagram
            PTPMessage request;
            if (!request.read(data.data(), data.size()))
                continue;
            if (request.type == PTPMessage::DelayReq) {
                ++delayRequests;
                continue;
            }
            ++syncs;
            PTPMessage answer;
            answer.sequenceId = request.sequenceId;
            answer.type = PTPMessage::Sync;
            answer.timestamp = PTPTimestamp::fromNs(kPtpMasterMs * 1000000);
            peer.answer(answer);
            answer.type = PTPMessage::FollowUp;
            answer.timestamp = followTime;
            peer.answer(answer);
        }
    }
};

TEST_F(PtpClocks, ASlaveTakesOnlyRepliesTaggedUnderItsKeyWithTimesThatFit)
{
    struct Case
    {
        const char *slaveKey;
        const char *masterKey;
        PTPTimestamp followTime;
        bool follows;
    };
    PTPTimestamp overflowing;
    overflowing.secondsHigh = 0xFFFF;
    overflowing.secondsLow = 0xFFFFFFFF;
    overflowing.nanoseconds = 999999999;
    PTPTimestamp badNanoseconds = PTPTimestamp::fromNs(kPtpMasterMs * 1000000);
    badNanoseconds.nanoseconds = 1000000000;
    const PTPTimestamp good = PTPTimestamp::fromNs(kPtpMasterMs * 1000000);
    const Case cases[] = {{"", "", good, true},           {"k", "k", good, true},
                          {"k", "", good, false},          {"k", "other", good, false},
                          {"", "", overflowing, false},    {"", "", badNanoseconds, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "slave key '" << c.slaveKey << "', master key '" << c.masterKey << "'");
        const int fakePort = zvtest::freeLoopbackPort();
        PtpFakeMaster fake(fakePort, c.masterKey);
        ASSERT_TRUE(fake.peer.bound());
        PTPClock follower;
        CManualTimeSource time(kPtpMasterMs + 5000);
        follower.setTimeSource(&time);
        follower.setTimings(5, 5, 100);
        follower.setGroupKey(c.slaveKey);
        follower.SetRunMode(1, "127.0.0.1", fakePort);
        // A slave that takes the Follow_Up goes on with a Delay_Req; one that refuses asks again
        fake.serve(3, c.followTime);
        EXPECT_EQ(fake.delayRequests > 0, c.follows) << fake.syncs << " syncs";
        follower.SetRunMode(-1, "", 0);
    }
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
    const int slavePort = zvtest::freeLoopbackPort();
    slave.SetRunMode(0, "127.0.0.1", slavePort);
    PtpPeer peer;
    peer.sendMessage(slavePort, ptpTestRequest(PTPMessage::DelayReq, 9));
    std::vector<uint8_t> resp = peer.receive();
    PTPMessage reply;
    ASSERT_TRUE(reply.read(resp.data(), resp.size()));
    EXPECT_EQ(ptpTestNs(reply.timestamp), (kPtpMasterMs + 40) * 1000000);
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
    const int otherPort = zvtest::freeLoopbackPort();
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

    // A new address restarts it under a new identity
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
    // From now on every pause and receive of the worker lasts ten minutes: only a wake ends it
    slave.setTimings(600000, 600000, 600000);
    std::future<void> stopped = std::async(std::launch::async, [&] { slave.SetRunMode(-1, "127.0.0.1", port); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the worker is woken, not waited out";
    EXPECT_FALSE(slave.hasWorker());
}

using PtpEngine = EngineHostTest;

TEST_F(PtpEngine, AnEngineFollowsAMasterAndReportsTheSynchronisation)
{
    CManualTimeSource masterClock(kPtpMasterMs + 250000);
    PTPClock master;
    master.setTimeSource(&masterClock);
    const int port = zvtest::freeLoopbackPort();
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

// A clock told to run fast (a second machine's crystal, for benchmarks on one machine): its local
// time advances by the steady time between two readings times the rate, bracketed by the steady
// readings taken around each of them.
TEST(PtpLocalTime, ARateOffsetMakesTheRealClocksLocalTimeRunFast)
{
    const auto steady = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    };
    struct Case
    {
        int64_t ppb;
    };
    for (const Case c : {Case{0}, Case{100000000}, Case{-50000000}}) {
        CRealTimeSource real;
        PTPClock clock;
        clock.setTimeSource(&real);
        clock.setRateOffsetPpb(c.ppb);
        const int64_t s0 = steady();
        const int64_t first = clock.localTimeNs();
        const int64_t s1 = steady();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const int64_t s2 = steady();
        const int64_t second = clock.localTimeNs();
        const int64_t s3 = steady();
        const double rate = 1.0 + double(c.ppb) / 1e9;
        // The first reading fixes the base: its own offset is none
        EXPECT_GE(double(second - first), double(s2 - s1) * rate - 2000) << c.ppb;
        EXPECT_LE(double(second - first), double(s3 - s0) * rate + 2000) << c.ppb;
    }
}
