#include "cmapmemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {
// A block that another user made (or could have replaced) is not ours to read.
bool cmapMemoryOwnBlock(int handle, struct stat *attributes)
{
    return ::fstat(handle, attributes) == 0 && attributes->st_uid == ::geteuid() && S_ISREG(attributes->st_mode);
}
} // namespace

CMapMemory::~CMapMemory()
{
    close();
}

std::string CMapMemory::posixName(const std::string &name)
{
    std::string out = !name.empty() && name[0] == '/' ? name : "/" + name;
    // Semaphore names take a "sem." prefix: leave room for it
    if (out.size() < 2 || out.size() > NAME_MAX - 4 || out.find('/', 1) != std::string::npos)
        return std::string();
    return out;
}

bool CMapMemory::open(const std::string &name, bool create, uint64_t size)
{
    const std::string posix = posixName(name);
    if (posix.empty())
        return false;
    if (create) {
        if (size == 0 || size > static_cast<uint64_t>(INT64_MAX))
            return false;
        close();
        m_handle = ::shm_open(posix.c_str(), O_CREAT | O_RDWR, 0600);
        if (m_handle < 0)
            return false;
        struct stat attributes{};
        if (!cmapMemoryOwnBlock(m_handle, &attributes) || ::ftruncate(m_handle, static_cast<off_t>(size)) != 0) {
            close();
            return false;
        }
    } else {
        close();
        m_handle = ::shm_open(posix.c_str(), O_RDWR, 0);
        if (m_handle < 0)
            return false;
        struct stat attributes{};
        if (!cmapMemoryOwnBlock(m_handle, &attributes) || attributes.st_size <= 0) {
            close();
            return false;
        }
        size = static_cast<uint64_t>(attributes.st_size);
    }
    void *view = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_handle, 0);
    if (view == MAP_FAILED) {
        close();
        return false;
    }
    m_view = static_cast<uint8_t *>(view);
    m_size = size;
    if (create && size >= 12) {
        const uint32_t word = static_cast<uint32_t>(size);
        std::memcpy(m_view + 8, &word, sizeof(word));
    }
    return true;
}

bool CMapMemory::intact() const
{
    struct stat attributes{};
    return m_view && m_handle >= 0 && ::fstat(m_handle, &attributes) == 0 &&
           static_cast<uint64_t>(attributes.st_size) >= m_size;
}

void CMapMemory::close()
{
    if (m_view)
        ::munmap(m_view, static_cast<size_t>(m_size));
    m_view = nullptr;
    m_size = 0;
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

bool CMapMemory::unlink(const std::string &name)
{
    const std::string posix = posixName(name);
    return !posix.empty() && ::shm_unlink(posix.c_str()) == 0;
}
