#pragma once

#include <cstdint>
#include <string>

// A named shared-memory block (POSIX shm) mapped whole, read-write. A name without a leading
// "/" gets one; names holding another "/" are refused. Blocks of another user are refused.
class CMapMemory
{
public:
    CMapMemory() = default;
    ~CMapMemory();
    CMapMemory(const CMapMemory &) = delete;
    CMapMemory &operator=(const CMapMemory &) = delete;

    // With create: makes (or resizes) the block to size bytes and writes the size as a 32-bit
    // word at byte 8; size 0 fails. Without: maps the existing block with its own size. False for
    // a block that belongs to another user.
    bool open(const std::string &name, bool create, uint64_t size);
    // Whether the block still holds every byte of the mapping (fstat); false when none is open.
    // A caller checks it before reading, since bytes past a shrunk block's end raise SIGBUS.
    bool intact() const;
    // Unmaps and closes; the block itself stays for its other users.
    void close();
    // Removes the name (creator side).
    static bool unlink(const std::string &name);
    // The POSIX name of a block or semaphore name; empty when it cannot be one.
    static std::string posixName(const std::string &name);

    uint8_t *view() const { return m_view; }
    uint64_t size() const { return m_size; }

private:
    uint8_t *m_view = nullptr;
    uint64_t m_size = 0;
    int m_handle = -1;
};
