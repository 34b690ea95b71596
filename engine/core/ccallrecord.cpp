#include "ccallrecord.h"

#include "engine/render/streamurlmask.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
thread_local CCallRecord *callRecordInnermost = nullptr;
std::atomic<CCallRecord::TraceSink> callRecordSink{nullptr};
std::atomic<void *> callRecordSinkContext{nullptr};
} // namespace

CCallRecord::CCallRecord(const void *object, const char *name, const char *format, ...)
    : m_object(object), m_previous(callRecordInnermost)
{
    std::memset(m_name, 0, sizeof(m_name));
    std::memset(m_arguments, 0, sizeof(m_arguments));
    if (name)
        std::snprintf(m_name, sizeof(m_name), "%s", name);
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(m_arguments, sizeof(m_arguments), format, args);
        va_end(args);
        // Addresses keep their passwords and stream keys out of the trace
        if (std::strstr(m_arguments, "://"))
            std::snprintf(m_arguments, sizeof(m_arguments), "%s", maskUrlsInText(m_arguments).c_str());
    }
    callRecordInnermost = this;
    if (TraceSink sink = callRecordSink.load())
        sink(m_name, m_arguments, m_object, callRecordSinkContext.load());
}

CCallRecord::~CCallRecord()
{
    std::memset(m_arguments, 0, sizeof(m_arguments));
    callRecordInnermost = m_previous;
}

const CCallRecord *CCallRecord::current()
{
    return callRecordInnermost;
}

void CCallRecord::setTraceSink(TraceSink sink, void *context)
{
    callRecordSinkContext.store(context);
    callRecordSink.store(sink);
}
