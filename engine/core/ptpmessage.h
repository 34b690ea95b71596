#pragma once

#include <cstddef>
#include <cstdint>

// A timestamp of the network clock's messages: seconds since 1970 in 48 bits and nanoseconds.
struct PTPTimestamp
{
    uint16_t secondsHigh = 0;
    uint32_t secondsLow = 0;
    uint32_t nanoseconds = 0;

    // Negative times wrap to 48-bit seconds that toNs refuses.
    static PTPTimestamp fromNs(int64_t ns);
    // Nanoseconds since 1970; false when the time does not fit in 64 signed bits or the
    // nanoseconds are not below one second.
    bool toNs(int64_t *ns) const;
    bool fitsNs() const;
};

// The network clock's datagrams, laid out as IEEE 1588-2008 (version 2) messages: a 34-byte header
// (big-endian fields), a 10-byte timestamp, and for Delay_Resp the requesting port identity.
class PTPMessage
{
public:
    enum Type : uint8_t { Sync = 0, DelayReq = 1, FollowUp = 8, DelayResp = 9 };
    static constexpr size_t kHeaderSize = 34;
    static constexpr size_t kSize = 44;
    static constexpr size_t kDelayRespSize = 54;
    static constexpr size_t kMaxDatagram = 1024;

    uint8_t type = Sync;
    uint8_t domain = 0;
    uint16_t sequenceId = 0;
    uint8_t clockIdentity[8] = {};
    uint16_t portNumber = 0;
    PTPTimestamp timestamp;
    // Delay_Resp only
    uint8_t requestingIdentity[8] = {};
    uint16_t requestingPort = 0;
    // Sent in the correction field (little-endian), never read
    uint64_t frequency = 1000000000ull;

    // Writes the message into out (room for 54 bytes); answers its length (44, or 54 for Delay_Resp).
    size_t write(uint8_t *out) const;
    // Reads a received datagram; false when it is 34 bytes or shorter or its timestamp does not
    // fit in nanoseconds. Reads type, domain, sequenceId, source identity, timestamp and (54 bytes
    // or more) the requesting identity.
    bool read(const uint8_t *data, size_t length);
};
