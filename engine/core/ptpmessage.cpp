#include "ptpmessage.h"

#include <cstring>

namespace ptpmessage {
void put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
uint16_t get16(const uint8_t *p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
uint32_t get32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace ptpmessage

PTPTimestamp PTPTimestamp::fromNs(int64_t ns)
{
    int64_t seconds = ns / 1000000000;
    int64_t rest = ns - seconds * 1000000000;
    if (rest < 0) {
        rest += 1000000000;
        seconds -= 1;
    }
    PTPTimestamp t;
    t.secondsLow = static_cast<uint32_t>(static_cast<uint64_t>(seconds));
    t.secondsHigh = static_cast<uint16_t>(static_cast<uint64_t>(seconds) >> 32);
    t.nanoseconds = static_cast<uint32_t>(rest);
    return t;
}

bool PTPTimestamp::toNs(int64_t *ns) const
{
    if (!fitsNs())
        return false;
    const int64_t seconds = (static_cast<int64_t>(secondsHigh) << 32) + secondsLow;
    *ns = seconds * 1000000000 + nanoseconds;
    return true;
}

bool PTPTimestamp::fitsNs() const
{
    constexpr int64_t kMaxSeconds = INT64_MAX / 1000000000;
    constexpr uint32_t kMaxRest = static_cast<uint32_t>(INT64_MAX % 1000000000);
    const int64_t seconds = (static_cast<int64_t>(secondsHigh) << 32) + secondsLow;
    if (nanoseconds >= 1000000000u || seconds > kMaxSeconds)
        return false;
    return seconds < kMaxSeconds || nanoseconds <= kMaxRest;
}

size_t PTPMessage::write(uint8_t *out) const
{
    using namespace ptpmessage;
    const size_t length = type == DelayResp ? kDelayRespSize : kSize;
    std::memset(out, 0, length);
    out[0] = type & 0x0F;
    out[1] = 2;
    put16(out + 2, static_cast<uint16_t>(length));
    out[4] = domain;
    if (type == Sync)
        out[6] = 0x02;
    for (int i = 0; i < 8; ++i)
        out[8 + i] = static_cast<uint8_t>(frequency >> (8 * i));
    std::memcpy(out + 20, clockIdentity, 8);
    put16(out + 28, portNumber);
    put16(out + 30, sequenceId);
    out[32] = type == Sync ? 0 : type == DelayReq ? 1 : type == FollowUp ? 2 : type == DelayResp ? 3 : 5;
    out[33] = 0x7F;
    put16(out + 34, timestamp.secondsHigh);
    put32(out + 36, timestamp.secondsLow);
    put32(out + 40, timestamp.nanoseconds);
    if (type == DelayResp) {
        std::memcpy(out + 44, requestingIdentity, 8);
        put16(out + 52, requestingPort);
    }
    return length;
}

bool PTPMessage::read(const uint8_t *data, size_t length)
{
    using namespace ptpmessage;
    if (!data || length <= kHeaderSize)
        return false;
    type = data[0] & 0x0F;
    domain = data[4];
    std::memcpy(clockIdentity, data + 20, 8);
    portNumber = get16(data + 28);
    sequenceId = get16(data + 30);
    // A short body reads as zero
    uint8_t body[20] = {};
    std::memcpy(body, data + kHeaderSize, length - kHeaderSize < sizeof(body) ? length - kHeaderSize : sizeof(body));
    timestamp.secondsHigh = get16(body);
    timestamp.secondsLow = get32(body + 2);
    timestamp.nanoseconds = get32(body + 6);
    std::memcpy(requestingIdentity, body + 10, 8);
    requestingPort = get16(body + 18);
    return timestamp.fitsNs();
}
