#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One sender's shared block: header, then the RGBA picture. The frame counter is odd while the
// sender writes, so a reader copies only whole pictures. Only blocks of this user are mapped; the
// block's size is checked before each access, and a block that shrank is dropped.
class ZvSpoutSegment
{
public:
    struct Header
    {
        uint32_t magic;
        uint32_t version;
        uint32_t width;
        uint32_t height;
        uint32_t pid;
        uint32_t closed;
        uint64_t frame;
        uint64_t capacity;
        char name[256];
    };
    static constexpr uint32_t kMagic = 0x5053565A;

    ZvSpoutSegment() = default;
    ~ZvSpoutSegment();
    ZvSpoutSegment(const ZvSpoutSegment &) = delete;
    ZvSpoutSegment &operator=(const ZvSpoutSegment &) = delete;

    // Sender side: a new block for the name with room for width x height; false when a live
    // sender of another process holds the name.
    bool create(const std::string &name, uint32_t width, uint32_t height);
    // Writes one picture (RGBA, top row first after conversion); grows the block when needed.
    bool write(const unsigned char *pixels, uint32_t width, uint32_t height, bool bgra, bool invert);
    // Receiver side: maps the name's block; false when there is none, it belongs to another user
    // or it is not a live sender.
    bool attach(const std::string &name);
    // Copies the newest picture when it is newer than lastFrame and of width x height.
    // 1 copied, 0 nothing new, 2 size differs (width and height updated), -1 sender gone or its
    // block shrank (then dropped).
    int read(unsigned char *pixels, uint32_t *width, uint32_t *height, uint64_t *lastFrame, bool bgra, bool invert);
    // Size of the sender's pictures; false when not attached.
    bool size(uint32_t *width, uint32_t *height) const;
    void close();

    // Whether the block still has the size it was mapped with (fstat); false when not mapped.
    bool intact() const;
    // Names of the live senders of this user.
    static std::vector<std::string> senderNames();
    static std::string blockName(const std::string &senderName);

private:
    // Maps bytes of the block and keeps fd for the later size checks.
    bool map(int fd, uint64_t bytes);
    Header *header() const { return reinterpret_cast<Header *>(m_view); }

    uint8_t *m_view = nullptr;
    uint64_t m_bytes = 0;
    int m_fd = -1;
    std::string m_blockName;
    std::string m_senderName;
    bool m_owner = false;
};
