#pragma once

#include "reelboxtypes.h"

#include <string>

// Engine strings: UTF-16 characters behind a 32-bit byte length, zero-terminated. Allocated and
// freed only by the engine.
class CBstr
{
public:
    static BSTR alloc(const char16_t *text);
    static BSTR allocLen(const char16_t *text, uint32_t length);
    static BSTR fromUtf8(const char *text);
    static BSTR fromU16(const std::u16string &text) { return allocLen(text.data(), static_cast<uint32_t>(text.size())); }
    static void free(BSTR text);
    // Characters, without the terminator; 0 for null.
    static uint32_t length(BSTR text);
};
