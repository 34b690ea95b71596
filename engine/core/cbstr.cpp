#include "cbstr.h"

#include "ctextconv.h"

#include <cstdlib>
#include <cstring>

BSTR CBstr::allocLen(const char16_t *text, uint32_t length)
{
    if (length > (UINT32_MAX - 8) / 2)
        return nullptr;
    auto *block = static_cast<char *>(std::malloc(sizeof(uint32_t) + (static_cast<size_t>(length) + 1) * 2));
    if (!block)
        return nullptr;
    const uint32_t bytes = length * 2;
    std::memcpy(block, &bytes, sizeof(bytes));
    auto *chars = reinterpret_cast<char16_t *>(block + sizeof(uint32_t));
    if (text)
        std::memcpy(chars, text, static_cast<size_t>(length) * 2);
    else
        std::memset(chars, 0, static_cast<size_t>(length) * 2);
    chars[length] = 0;
    return chars;
}

BSTR CBstr::alloc(const char16_t *text)
{
    if (!text)
        return nullptr;
    return allocLen(text, static_cast<uint32_t>(CTextConv::length(text)));
}

BSTR CBstr::fromUtf8(const char *text)
{
    return fromU16(CTextConv::toUtf16(text ? text : ""));
}

void CBstr::free(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<char *>(text) - sizeof(uint32_t));
}

uint32_t CBstr::length(BSTR text)
{
    if (!text)
        return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<char *>(text) - sizeof(uint32_t), sizeof(bytes));
    return bytes / 2;
}
