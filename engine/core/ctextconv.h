#pragma once

#include <string>

// UTF-8 <-> UTF-16 conversion for engine strings. Malformed input becomes U+FFFD.
class CTextConv
{
public:
    static std::u16string toUtf16(const char *utf8, size_t length = std::string::npos);
    static std::string toUtf8(const char16_t *utf16, size_t length = std::u16string::npos);
    static std::string toUtf8(const std::u16string &utf16) { return toUtf8(utf16.c_str(), utf16.size()); }
    static size_t length(const char16_t *text);
};
