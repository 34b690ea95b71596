#include "zvndiloopbackfinder.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace zvndiloopbackfinder {
// Senders that die do not touch the folder: look again at least this often.
constexpr int kRescanMs = 100;
}

ZvNdiLoopbackFinder::ZvNdiLoopbackFinder(bool showLocalSources, const char *groups)
    : m_dir(ZvNdiAnnounceDir::path()), m_showLocal(showLocalSources), m_groups(groups ? groups : "")
{
    if (m_dir.empty())
        return;
    m_inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotifyFd >= 0
        && ::inotify_add_watch(m_inotifyFd, m_dir.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE) < 0) {
        ::close(m_inotifyFd);
        m_inotifyFd = -1;
    }
}

ZvNdiLoopbackFinder::~ZvNdiLoopbackFinder()
{
    if (m_inotifyFd >= 0)
        ::close(m_inotifyFd);
}

std::vector<ZvNdiAnnouncement> ZvNdiLoopbackFinder::visible() const
{
    // Every loopback sender runs on this machine
    if (!m_showLocal)
        return {};
    std::vector<ZvNdiAnnouncement> all = ZvNdiAnnounceDir::scan();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [this](const ZvNdiAnnouncement &a) { return !ZvNdiAnnounceDir::groupsMatch(a.groups, m_groups); }),
              all.end());
    return all;
}

bool ZvNdiLoopbackFinder::waitForSources(uint32_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<ZvNdiAnnouncement> now = visible();
        if (now != m_known) {
            m_known = std::move(now);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        const int slice = static_cast<int>(std::min<long long>(left, zvndiloopbackfinder::kRescanMs));
        if (m_inotifyFd >= 0) {
            pollfd p{m_inotifyFd, POLLIN, 0};
            if (::poll(&p, 1, slice) > 0) {
                char events[4096];
                while (::read(m_inotifyFd, events, sizeof events) > 0) {
                }
            }
        } else {
            ::usleep(static_cast<useconds_t>(slice) * 1000);
        }
    }
}

const NDIlib_source_t *ZvNdiLoopbackFinder::currentSources(uint32_t *count)
{
    m_known = visible();
    m_handedOut = m_known;
    m_array.clear();
    for (const ZvNdiAnnouncement &a : m_handedOut) {
        NDIlib_source_t source{};
        source.p_ndi_name = a.name.c_str();
        source.p_url_address = a.url.c_str();
        m_array.push_back(source);
    }
    if (count)
        *count = static_cast<uint32_t>(m_array.size());
    return m_array.empty() ? nullptr : m_array.data();
}
