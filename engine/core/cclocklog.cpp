#include "cclocklog.h"

#include "cengineclock.h"
#include "cenginelog.h"
#include "itimesource.h"

#include <cerrno>
#include <cstring>
#include <string>

CClockLog::~CClockLog()
{
    close();
}

void CClockLog::open()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A log that cannot be written is reported once; switching the log on again retries
    if (m_file || m_failed)
        return;
    const std::string folder = CEngineLog::logFolder();
    char name[64];
    std::snprintf(name, sizeof(name), "/zorvane_%u.log", CEngineClock::timeSource()->tickMs());
    if (CEngineLog::makeFolder(folder))
        m_file = std::fopen((folder + name).c_str(), "w");
    if (!m_file) {
        m_failed = true;
        CEngineLog::logToHost("CProgramListRender: the clock log %s%s cannot be written: %s", folder.c_str(), name,
                              std::strerror(errno));
    }
}

void CClockLog::close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void CClockLog::allowRetry()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_failed = false;
}

void CClockLog::write(const char *text, bool flush)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file)
        return;
    std::fputs(text, m_file);
    if (flush)
        std::fflush(m_file);
}
