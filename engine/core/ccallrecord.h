#pragma once

#include "cenginelog.h"

// Opened on the stack at the entry of every public engine method: the name text
// ("Class::Method"), the arguments in the method's own format and the object. The argument half
// is cleared at the end of the call. The innermost record of a thread is reachable for
// diagnostics through current().
class CCallRecord
{
public:
    using TraceSink = void (*)(const char *name, const char *arguments, const void *object, void *context);

    CCallRecord(const void *object, const char *name, const char *format = nullptr, ...) ENGINE_PRINTF(4, 5);
    ~CCallRecord();
    CCallRecord(const CCallRecord &) = delete;
    CCallRecord &operator=(const CCallRecord &) = delete;

    const char *name() const { return m_name; }
    const char *arguments() const { return m_arguments; }
    const void *object() const { return m_object; }
    const CCallRecord *previous() const { return m_previous; }

    // Innermost open record of the calling thread, or null.
    static const CCallRecord *current();
    // Observer of every opened record (diagnostics and tests); null switches it off.
    static void setTraceSink(TraceSink sink, void *context);

private:
    char m_name[512];
    char m_arguments[512];
    const void *m_object;
    CCallRecord *m_previous;
};

#define ENGINE_TRACE(name) CCallRecord engineCallRecord(this, name)
#define ENGINE_TRACE_ARGS(name, ...) CCallRecord engineCallRecord(this, name, __VA_ARGS__)
