#pragma once

// Little-endian packed records of the blend classes: a writer that appends and a reader that
// refuses to read past its bytes (every read reports whether it had the bytes).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Meshfold {

// Rounded half away from zero, NaN as 0, kept within a billion.
inline int roundHalf(double v)
{
    if (!(v == v))
        return 0;
    return int(std::lround(std::min(std::max(v, -1e9), 1e9)));
}

class RecordWriter
{
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void i32(int32_t v)
    {
        const uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(uint8_t(u >> (8 * i)));
    }
    void f64(double v)
    {
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(uint8_t(u >> (8 * i)));
    }
    void bytes(const unsigned char *data, int size) { m_bytes.insert(m_bytes.end(), data, data + size); }
    std::vector<unsigned char> &result() { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

class RecordReader
{
public:
    RecordReader(const unsigned char *data, int64_t size) : m_data(data), m_size(data ? size : 0) {}
    bool u8(uint8_t *v)
    {
        if (left() < 1)
            return false;
        *v = m_data[m_pos++];
        return true;
    }
    bool i32(int32_t *v)
    {
        if (left() < 4)
            return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= uint32_t(m_data[m_pos + i]) << (8 * i);
        m_pos += 4;
        *v = int32_t(u);
        return true;
    }
    bool f64(double *v)
    {
        if (left() < 8)
            return false;
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u |= uint64_t(m_data[m_pos + i]) << (8 * i);
        m_pos += 8;
        std::memcpy(v, &u, 8);
        return true;
    }
    // The next size bytes (not copied); null when fewer are left or size is negative.
    const unsigned char *take(int64_t size)
    {
        if (size < 0 || left() < size)
            return nullptr;
        const unsigned char *at = m_data + m_pos;
        m_pos += size;
        return at;
    }
    int64_t left() const { return m_size - m_pos; }

private:
    const unsigned char *m_data;
    int64_t m_size;
    int64_t m_pos = 0;
};

// Copies a written record into an owned buffer and hands out its length and address.
inline void handOut(std::vector<unsigned char> &buffer, std::vector<unsigned char> &&record, int *size,
                    unsigned char **bytes)
{
    buffer = std::move(record);
    if (size)
        *size = int(buffer.size());
    if (bytes)
        *bytes = buffer.data();
}

} // namespace Meshfold
