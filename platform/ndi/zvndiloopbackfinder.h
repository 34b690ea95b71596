#pragma once

#include <string>
#include <vector>

#include "Processing.NDI.Lib.h"
#include "zvndiannouncedir.h"

// A loopback finder: watches the announcement folder (inotify, plus a periodic look for senders
// that ended without withdrawing).
class ZvNdiLoopbackFinder
{
public:
    ZvNdiLoopbackFinder(bool showLocalSources, const char *groups);
    ~ZvNdiLoopbackFinder();

    bool isValid() const { return !m_dir.empty(); }
    // True as soon as the visible set differs from the one last seen; false after the time-out.
    bool waitForSources(uint32_t timeoutMs);
    const NDIlib_source_t *currentSources(uint32_t *count);

private:
    std::vector<ZvNdiAnnouncement> visible() const;

    std::string m_dir;
    int m_inotifyFd = -1;
    bool m_showLocal = true;
    std::string m_groups;
    std::vector<ZvNdiAnnouncement> m_known;
    std::vector<ZvNdiAnnouncement> m_handedOut;
    std::vector<NDIlib_source_t> m_array;
};
