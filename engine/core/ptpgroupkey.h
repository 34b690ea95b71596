#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The group key of the hosts that share one network clock: every datagram carries an
// HMAC-SHA256 tag over its bytes, appended at its end. An empty key sends no tag and accepts
// untagged datagrams. Not thread-safe: the clock sets it only while no worker runs.
class PTPGroupKey
{
public:
    static constexpr size_t kTagSize = 32;

    void setKey(const std::string &key) { m_key = key; }
    const std::string &key() const { return m_key; }
    bool enabled() const { return !m_key.empty(); }
    // Bytes a tag adds to each datagram: 32 with a key, else 0.
    size_t tagSize() const { return enabled() ? kTagSize : 0; }
    // Appends the tag after the first length bytes (the buffer has room for tagSize more);
    // answers the datagram's new length.
    size_t seal(uint8_t *buffer, size_t length) const;
    // The datagram's length without its tag; 0 when a key is set and the datagram is too short
    // for a tag or its tag is wrong.
    size_t open(const uint8_t *data, size_t length) const;

    // HMAC-SHA256 (RFC 2104) of data under key; false when the library failed.
    static bool hmacSha256(const void *key, size_t keyLength, const uint8_t *data, size_t length,
                           uint8_t out[kTagSize]);

private:
    std::string m_key;
};
