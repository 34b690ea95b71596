#pragma once

#include "cenginelog.h"

#include <list>
#include <mutex>
#include <string>
#include <vector>

// In-memory history of an object's calls, oldest first, freed with the object; the latest
// kMaxHistory lines are kept.
class CObjectLogger
{
public:
    static constexpr size_t kMaxHistory = 256;

    CObjectLogger() = default;
    CObjectLogger(const CObjectLogger &) = delete;
    CObjectLogger &operator=(const CObjectLogger &) = delete;

    // Prefix, then the message; at most 1021 characters in total. Any thread.
    void addLine(const char *format, ...) ENGINE_PRINTF(2, 3);
    // Prefix, the tag ("Class::Method"), one blank, then the message.
    void addTaggedLine(const char *tag, const char *format, ...) ENGINE_PRINTF(3, 4);

    std::vector<std::string> historyLines() const;

private:
    void append(const char *tag, const char *format, va_list args);

    mutable std::mutex m_historyLock;
    std::list<std::string> m_history;
};
