#include "zvspoutsegment.h"

#include "platform/busguard/cbusguard.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char *spoutBlockPrefix = "zvspout-";

bool spoutProcessAlive(uint32_t pid)
{
    return pid != 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

uint64_t spoutLoadFrame(const ZvSpoutSegment::Header *header)
{
    return __atomic_load_n(&header->frame, __ATOMIC_ACQUIRE);
}

// Copies rows, swapping red and blue and flipping the order when asked.
void spoutCopyRows(unsigned char *to, const unsigned char *from, uint32_t width, uint32_t height, bool swap, bool flip)
{
    const size_t row = static_cast<size_t>(width) * 4;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char *source = from + row * (flip ? height - 1 - y : y);
        unsigned char *target = to + row * y;
        if (!swap) {
            std::memcpy(target, source, row);
            continue;
        }
        for (uint32_t x = 0; x < width; ++x) {
            target[x * 4 + 0] = source[x * 4 + 2];
            target[x * 4 + 1] = source[x * 4 + 1];
            target[x * 4 + 2] = source[x * 4 + 0];
            target[x * 4 + 3] = source[x * 4 + 3];
        }
    }
}
} // namespace

ZvSpoutSegment::~ZvSpoutSegment()
{
    close();
}

std::string ZvSpoutSegment::blockName(const std::string &senderName)
{
    // FNV-1a of the name: any name, one short POSIX name; the header holds the whole name
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : senderName) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "/%s%u-%016llx", spoutBlockPrefix, static_cast<unsigned>(::getuid()),
                  static_cast<unsigned long long>(hash));
    return text;
}

bool ZvSpoutSegment::map(int fd, uint64_t bytes)
{
    void *view = ::mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    m_view = static_cast<uint8_t *>(view);
    m_bytes = bytes;
    m_fd = fd;
    return true;
}

bool ZvSpoutSegment::intact() const
{
    struct stat attributes{};
    return m_view && m_fd >= 0 && ::fstat(m_fd, &attributes) == 0 &&
           static_cast<uint64_t>(attributes.st_size) >= m_bytes;
}

bool ZvSpoutSegment::create(const std::string &name, uint32_t width, uint32_t height)
{
    close();
    if (name.empty() || name.size() > 255 || width == 0 || height == 0 || width > 16384 || height > 16384)
        return false;
    const std::string block = blockName(name);
    {
        // A live sender of another process keeps its name
        ZvSpoutSegment existing;
        if (existing.attach(name) && existing.header()->pid != static_cast<uint32_t>(::getpid()))
            return false;
    }
    ::shm_unlink(block.c_str());
    const int fd = ::shm_open(block.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    if (fd < 0)
        return false;
    const uint64_t capacity = static_cast<uint64_t>(width) * height * 4;
    const uint64_t bytes = sizeof(Header) + capacity;
    if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        ::close(fd);
        ::shm_unlink(block.c_str());
        return false;
    }
    if (!map(fd, bytes)) {
        ::shm_unlink(block.c_str());
        return false;
    }
    Header *h = header();
    std::memset(h, 0, sizeof(Header));
    h->version = 1;
    h->width = width;
    h->height = height;
    h->pid = static_cast<uint32_t>(::getpid());
    h->capacity = capacity;
    std::memcpy(h->name, name.data(), name.size());
    __atomic_store_n(&h->magic, kMagic, __ATOMIC_RELEASE);
    m_blockName = block;
    m_senderName = name;
    m_owner = true;
    return true;
}

bool ZvSpoutSegment::write(const unsigned char *pixels, uint32_t width, uint32_t height, bool bgra, bool invert)
{
    if (!m_view || !m_owner || !pixels || width == 0 || height == 0)
        return false;
    const uint64_t needed = static_cast<uint64_t>(width) * height * 4;
    // A block cut short under us is replaced, never written past its end
    if (!intact() || needed > header()->capacity) {
        // A larger picture: a new block under the same name; receivers see the old one closed
        const std::string name = m_senderName;
        if (!create(name, width, height))
            return false;
    }
    Header *h = header();
    const uint64_t frame = spoutLoadFrame(h);
    __atomic_store_n(&h->frame, frame + 1, __ATOMIC_RELEASE);
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    h->width = width;
    h->height = height;
    spoutCopyRows(m_view + sizeof(Header), pixels, width, height, bgra, invert);
    __atomic_store_n(&h->frame, frame + 2, __ATOMIC_RELEASE);
    return true;
}

bool ZvSpoutSegment::attach(const std::string &name)
{
    close();
    const std::string block = blockName(name);
    const int fd = ::shm_open(block.c_str(), O_RDWR, 0);
    if (fd < 0)
        return false;
    struct stat attributes{};
    // Another user's block is never believed, whatever its name
    if (::fstat(fd, &attributes) != 0 || attributes.st_uid != ::geteuid() || !S_ISREG(attributes.st_mode) ||
        attributes.st_size < static_cast<off_t>(sizeof(Header))) {
        ::close(fd);
        return false;
    }
    if (!map(fd, static_cast<uint64_t>(attributes.st_size)))
        return false;
    const Header *h = header();
    // What another process wrote is checked against the block before it is believed
    const bool valid = __atomic_load_n(&h->magic, __ATOMIC_ACQUIRE) == kMagic && h->closed == 0 &&
                       h->capacity <= m_bytes - sizeof(Header) && std::strncmp(h->name, name.c_str(), 256) == 0 &&
                       spoutProcessAlive(h->pid);
    if (!valid) {
        close();
        return false;
    }
    m_blockName = block;
    m_senderName = name;
    return true;
}

int ZvSpoutSegment::read(unsigned char *pixels, uint32_t *width, uint32_t *height, uint64_t *lastFrame, bool bgra,
                         bool invert)
{
    if (!m_view || m_owner)
        return -1;
    if (!intact()) {
        // Shrunk since it was mapped: reading on could run past its end
        close();
        return -1;
    }
    const Header *h = header();
    if (__atomic_load_n(&h->closed, __ATOMIC_ACQUIRE) != 0 || !spoutProcessAlive(h->pid))
        return -1;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const uint64_t before = spoutLoadFrame(h);
        if (before & 1u)
            continue;
        if (before == 0 || before == *lastFrame)
            return 0;
        const uint32_t w = h->width;
        const uint32_t ht = h->height;
        if (w == 0 || ht == 0 || static_cast<uint64_t>(w) * ht * 4 > h->capacity ||
            static_cast<uint64_t>(w) * ht * 4 > m_bytes - sizeof(Header))
            return -1;
        if (w != *width || ht != *height) {
            *width = w;
            *height = ht;
            return 2;
        }
        if (!pixels)
            return 0;
        // A block cut between the check and the copy ends the copy, not the process
        const unsigned char *from = m_view + sizeof(Header);
        if (!CBusGuard::run([&] { spoutCopyRows(pixels, from, w, ht, bgra, invert); })) {
            close();
            return -1;
        }
        __atomic_thread_fence(__ATOMIC_SEQ_CST);
        if (spoutLoadFrame(h) == before) {
            *lastFrame = before;
            return 1;
        }
    }
    return 0;
}

bool ZvSpoutSegment::size(uint32_t *width, uint32_t *height) const
{
    if (!intact())
        return false;
    *width = header()->width;
    *height = header()->height;
    return true;
}

void ZvSpoutSegment::close()
{
    if (m_view) {
        if (m_owner) {
            if (intact())
                __atomic_store_n(&header()->closed, 1u, __ATOMIC_RELEASE);
            ::shm_unlink(m_blockName.c_str());
        }
        ::munmap(m_view, static_cast<size_t>(m_bytes));
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_view = nullptr;
    m_bytes = 0;
    m_owner = false;
}

std::vector<std::string> ZvSpoutSegment::senderNames()
{
    std::vector<std::string> names;
    char prefix[64];
    std::snprintf(prefix, sizeof(prefix), "%s%u-", spoutBlockPrefix, static_cast<unsigned>(::getuid()));
    DIR *dir = ::opendir("/dev/shm");
    if (!dir)
        return names;
    while (dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix, std::strlen(prefix)) != 0)
            continue;
        const int fd = ::shm_open((std::string("/") + entry->d_name).c_str(), O_RDONLY, 0);
        if (fd < 0)
            continue;
        Header copy{};
        struct stat attributes{};
        const bool read = ::fstat(fd, &attributes) == 0 && attributes.st_uid == ::geteuid() &&
                          ::pread(fd, &copy, sizeof(copy), 0) == static_cast<ssize_t>(sizeof(copy));
        ::close(fd);
        if (!read || copy.magic != kMagic || copy.closed != 0 || !spoutProcessAlive(copy.pid))
            continue;
        copy.name[255] = '\0';
        names.emplace_back(copy.name);
    }
    ::closedir(dir);
    return names;
}
