#include "cobjectlogger.h"

#include "engine/render/streamurlmask.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void CObjectLogger::append(const char *tag, const char *format, va_list args)
{
    // Room for 1021 characters and the terminator
    char line[1022];
    int used = CEngineLog::narrowPrefix(line, sizeof(line));
    if (used < 0)
        used = 0;
    if (tag) {
        const int n = std::snprintf(line + used, sizeof(line) - used, "%s ", tag);
        if (n > 0)
            used = std::min<int>(used + n, static_cast<int>(sizeof(line)) - 1);
    }
    std::vsnprintf(line + used, sizeof(line) - used, format ? format : "", args);
    std::lock_guard<std::mutex> guard(m_historyLock);
    // Addresses keep their passwords and stream keys out of the history
    m_history.emplace_back(std::strstr(line, "://") ? maskUrlsInText(line) : std::string(line));
    // An object that lives for days keeps its latest calls only
    while (m_history.size() > kMaxHistory)
        m_history.pop_front();
}

void CObjectLogger::addLine(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    append(nullptr, format, args);
    va_end(args);
}

void CObjectLogger::addTaggedLine(const char *tag, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    append(tag, format, args);
    va_end(args);
}

std::vector<std::string> CObjectLogger::historyLines() const
{
    std::lock_guard<std::mutex> guard(m_historyLock);
    return {m_history.begin(), m_history.end()};
}
