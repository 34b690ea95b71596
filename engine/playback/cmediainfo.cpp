#include "cmediainfo.h"
#include "engine/core/clocalmedia.h"

#include "engine/core/ctextconv.h"

#include <MediaInfo/MediaInfo.h>

#include <climits>
#include <cwctype>

void *CMediaInfo::openMediaInfo(const char *utf8Path)
{
    if (!utf8Path || !*utf8Path || clocalmedia::isSpecialFile(utf8Path))
        return nullptr;
    auto *handle = new MediaInfoLib::MediaInfo;
    const std::u16string wide16 = CTextConv::toUtf16(utf8Path);
    std::wstring wide;
    wide.reserve(wide16.size());
    for (size_t i = 0; i < wide16.size(); ++i) {
        char32_t c = wide16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide16.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide16[i + 1] - 0xDC00);
            ++i;
        }
        wide.push_back(static_cast<wchar_t>(c));
    }
    if (handle->Open(wide) != 1) {
        delete handle;
        return nullptr;
    }
    return handle;
}

std::wstring CMediaInfo::getMediaInfoText(void *handle, const wchar_t *parameter)
{
    auto *info = static_cast<MediaInfoLib::MediaInfo *>(handle);
    return info->Get(MediaInfoLib::Stream_Video, 0, parameter, MediaInfoLib::Info_Text, MediaInfoLib::Info_Name);
}

void CMediaInfo::closeMediaInfo(void *handle)
{
    auto *info = static_cast<MediaInfoLib::MediaInfo *>(handle);
    info->Close();
    delete info;
}

int CMediaInfo::parseDuration(const std::wstring &text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

int CMediaInfo::durationMs(const char *utf8Path)
{
    void *handle = openMediaInfo(utf8Path);
    if (!handle)
        return 0;
    const int duration = parseDuration(getMediaInfoText(handle, L"Duration"));
    closeMediaInfo(handle);
    return duration;
}
