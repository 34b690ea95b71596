#include "filerenderutils.h"

#include "cbstr.h"
#include "ctextconv.h"

#include <chrono>
#include <climits>

#include <sys/stat.h>

namespace filerender {

const char *stateName(int32_t state)
{
    static const char *const names[] = {"PS_READY",   "PS_OPENING",       "PS_OPENED", "PS_OPEN_FAILED",
                                        "PS_BUFFERING", "PS_SEEKING",     "PS_SEEK_COMPLETE", "PS_PAUSING",
                                        "PS_PAUSED",  "PS_PLAYING",       "PS_LOOPED", "PS_PLAY_COMPLETE",
                                        "PS_STOPING", "PS_STOPED",        "PS_CLOSING", "PS_CLOSED"};
    return state >= 0 && state < 16 ? names[state] : "PS_UNKNOWN";
}

std::u16string lower(const std::u16string &text)
{
    std::u16string out(text);
    for (auto &c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

bool endsWith(const std::u16string &text, const char16_t *suffix)
{
    const std::u16string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

bool pathExists(const std::u16string &path, bool *isFolder)
{
    struct stat info;
    if (::stat(CTextConv::toUtf8(path).c_str(), &info) != 0)
        return false;
    if (isFolder)
        *isFolder = S_ISDIR(info.st_mode);
    return true;
}

std::string narrow(const std::u16string &text)
{
    return CTextConv::toUtf8(text);
}

uint32_t tickNow()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void freeFileInfo(FILE_INFO *info)
{
    CBstr::free(info->fileName);
    CBstr::free(info->formatName);
    for (int i = 0; i < info->videoCount && i < kFileInfoMaxStreams; ++i) {
        CBstr::free(info->video[i].codecName);
        CBstr::free(info->video[i].pixelFormatName);
        CBstr::free(info->video[i].reservedText);
    }
    for (int i = 0; i < info->audioCount && i < kFileInfoMaxStreams; ++i) {
        CBstr::free(info->audio[i].codecName);
        CBstr::free(info->audio[i].sampleFormatName);
        CBstr::free(info->audio[i].reservedText);
        CBstr::free(info->audio[i].language);
    }
}

bool samePlayProperty(const PLAY_PROPERTY &a, const PLAY_PROPERTY &b)
{
    return a.llStartTime == b.llStartTime && a.llInPoint == b.llInPoint && a.llOutPoint == b.llOutPoint &&
           a.llDuration == b.llDuration && a.bLoop == b.bLoop && a.iEndMode == b.iEndMode &&
           a.bHoldLastFrame == b.bHoldLastFrame && a.bUseInOut == b.bUseInOut &&
           a.iPlayTimeType == b.iPlayTimeType && a.llPlayCount == b.llPlayCount;
}

// start + length without overflow
int64_t endOf(int64_t start, int64_t length)
{
    if (length > 0 && start > INT64_MAX - length)
        return INT64_MAX;
    if (length < 0 && start < INT64_MIN - length)
        return INT64_MIN;
    return start + length;
}

int64_t smallestPositive(std::initializer_list<int64_t> values)
{
    int64_t best = 0;
    for (int64_t v : values)
        if (v > 0 && (best == 0 || v < best))
            best = v;
    return best;
}

} // namespace filerender
