#include "cenginelog.h"

#include "cengineclock.h"
#include "cthread.h"
#include "itimesource.h"
#include "ivideoplayercallback.h"
#include "engine/render/streamurlmask.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

extern "C" {
#include <libavutil/error.h>
}

namespace {
std::atomic<IVideoPlayerCallback *> engineLogHost{nullptr};
std::mutex engineLogSinkLock;
CEngineLog::DebugSink engineLogSink = nullptr;
void *engineLogSinkContext = nullptr;
std::mutex engineLogFolderLock;
std::string engineLogFolderPath;

// Messages seen lately: past the first few copies in a second, a message is held back and counted.
struct EngineLogRepeat
{
    uint64_t hash = 0;
    int64_t windowMs = 0;
    uint32_t passed = 0;
    uint32_t held = 0;
    bool used = false;
};
constexpr size_t kEngineLogRepeatSlots = 32;
std::mutex engineLogRepeatLock;
EngineLogRepeat engineLogRepeats[kEngineLogRepeatSlots];
size_t engineLogRepeatNext = 0;

// False to hold the message back; else *held is how many copies were held back before it.
bool engineLogPassRepeat(uint64_t hash, int64_t nowMs, uint32_t *held)
{
    std::lock_guard<std::mutex> guard(engineLogRepeatLock);
    for (EngineLogRepeat &slot : engineLogRepeats) {
        if (!slot.used || slot.hash != hash)
            continue;
        if (nowMs >= slot.windowMs && nowMs - slot.windowMs < CEngineLog::kRepeatIntervalMs) {
            if (slot.passed < CEngineLog::kRepeatBurst) {
                ++slot.passed;
                *held = 0;
                return true;
            }
            ++slot.held;
            return false;
        }
        // A new second: this copy goes out with the count of those held back
        *held = slot.held;
        slot.held = 0;
        slot.passed = 1;
        slot.windowMs = nowMs;
        return true;
    }
    EngineLogRepeat &slot = engineLogRepeats[engineLogRepeatNext];
    engineLogRepeatNext = (engineLogRepeatNext + 1) % kEngineLogRepeatSlots;
    slot.used = true;
    slot.hash = hash;
    slot.windowMs = nowMs;
    slot.passed = 1;
    slot.held = 0;
    *held = 0;
    return true;
}

// FNV-1a of the message behind the line's "[time] TID = n " prefix.
uint64_t engineLogMessageHash(const char16_t *line, size_t length)
{
    size_t start = 0;
    for (size_t i = 0; i + 7 <= length; ++i) {
        if (line[i] == u'T' && line[i + 1] == u'I' && line[i + 2] == u'D') {
            start = i + 6;
            while (start < length && line[start] != u' ')
                ++start;
            break;
        }
    }
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = start; i < length; ++i) {
        hash ^= line[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// UTF-8 into UTF-16 without allocation; false when it does not fit into capacity.
bool engineLogWiden(const char *in, char16_t *out, size_t capacity, size_t *written)
{
    size_t n = 0;
    const auto *s = reinterpret_cast<const unsigned char *>(in);
    while (*s) {
        uint32_t cp;
        int extra;
        if (*s < 0x80) {
            cp = *s;
            extra = 0;
        } else if ((*s & 0xE0) == 0xC0) {
            cp = *s & 0x1F;
            extra = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            cp = *s & 0x0F;
            extra = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            cp = *s & 0x07;
            extra = 3;
        } else {
            cp = 0xFFFD;
            extra = 0;
        }
        ++s;
        for (int k = 0; k < extra; ++k) {
            if ((*s & 0xC0) != 0x80) {
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (*s & 0x3F);
            ++s;
        }
        const size_t need = cp >= 0x10000 ? 2 : 1;
        if (n + need > capacity)
            return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(cp);
        }
    }
    *written = n;
    return true;
}
} // namespace

int CEngineLog::narrowPrefix(char *out, size_t capacity)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local{};
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    return std::snprintf(out, capacity, "[%02d:%02d:%02d:%03d] TID = %08d ", local.tm_hour, local.tm_min, local.tm_sec,
                         static_cast<int>(now.tv_nsec / 1000000), CThread::currentThreadId());
}

size_t CEngineLog::buildLine(char16_t *out, const char *format, va_list args)
{
    char prefix[64];
    narrowPrefix(prefix, sizeof(prefix));
    size_t used = 0;
    engineLogWiden(prefix, out, kLineCapacity - 1, &used);

    char message[kLineCapacity];
    std::vsnprintf(message, sizeof(message), format ? format : "", args);
    // Addresses keep their passwords and stream keys out of the log
    if (std::strstr(message, "://"))
        std::snprintf(message, sizeof(message), "%s", maskUrlsInText(message).c_str());
    size_t added = 0;
    // A message that does not fit behind the prefix is left out
    if (engineLogWiden(message, out + used, kLineCapacity - 1 - used, &added))
        used += added;
    out[used] = 0;
    return used;
}

void CEngineLog::writeDebug(const char16_t *line, size_t length)
{
    char16_t withFeed[kLineCapacity + 1];
    std::memcpy(withFeed, line, length * sizeof(char16_t));
    bool hasFeed = false;
    for (size_t i = 0; i < length; ++i)
        hasFeed = hasFeed || line[i] == u'\n';
    if (!hasFeed)
        withFeed[length++] = u'\n';
    withFeed[length] = 0;

    std::lock_guard<std::mutex> guard(engineLogSinkLock);
    if (engineLogSink) {
        engineLogSink(withFeed, engineLogSinkContext);
        return;
    }
    char utf8[kLineCapacity * 3 + 4];
    size_t n = 0;
    for (size_t i = 0; i < length; ++i) {
        uint32_t cp = withFeed[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (withFeed[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            utf8[n++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8[n++] = static_cast<char>(0xC0 | (cp >> 6));
            utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8[n++] = static_cast<char>(0xE0 | (cp >> 12));
            utf8[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8[n++] = static_cast<char>(0xF0 | (cp >> 18));
            utf8[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    std::fwrite(utf8, 1, n, stderr);
}

void CEngineLog::logDebug(const char *format, ...)
{
    char16_t line[kLineCapacity];
    va_list args;
    va_start(args, format);
    const size_t length = buildLine(line, format, args);
    va_end(args);
    writeDebug(line, length);
}

void CEngineLog::vlogToHost(const char *format, va_list args)
{
    char16_t line[kLineCapacity];
    size_t length = buildLine(line, format, args);
    // A message repeated every frame goes out a few times a second, then with the count held back
    uint32_t held = 0;
    if (!engineLogPassRepeat(engineLogMessageHash(line, length), CEngineClock::timeSource()->nowMs(), &held))
        return;
    if (held > 0) {
        char note[64];
        std::snprintf(note, sizeof(note), " (repeated %u times)", held);
        size_t added = 0;
        if (engineLogWiden(note, line + length, kLineCapacity - 1 - length, &added)) {
            length += added;
            line[length] = 0;
        }
    }
    if (IVideoPlayerCallback *host = engineLogHost.load())
        host->OnLogMessage(2, line);
    writeDebug(line, length);
}

void CEngineLog::logToHost(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vlogToHost(format, args);
    va_end(args);
}

void CEngineLog::logAvError(int code)
{
    char text[128];
    if (av_strerror(code, text, sizeof(text)) < 0) {
        const char *system = strerror_r(-code, text, sizeof(text));
        if (system != text)
            std::snprintf(text, sizeof(text), "%s", system);
    }
    logToHost("%s", text);
}

void CEngineLog::forgetRepeats()
{
    std::lock_guard<std::mutex> guard(engineLogRepeatLock);
    for (EngineLogRepeat &slot : engineLogRepeats)
        slot = EngineLogRepeat();
    engineLogRepeatNext = 0;
}

void CEngineLog::setHostCallback(IVideoPlayerCallback *callback)
{
    engineLogHost.store(callback);
}

IVideoPlayerCallback *CEngineLog::hostCallback()
{
    return engineLogHost.load();
}

void CEngineLog::setDebugSink(DebugSink sink, void *context)
{
    std::lock_guard<std::mutex> guard(engineLogSinkLock);
    engineLogSink = sink;
    engineLogSinkContext = context;
}

void CEngineLog::setLogFolder(const char *utf8Folder)
{
    std::lock_guard<std::mutex> guard(engineLogFolderLock);
    engineLogFolderPath = utf8Folder ? utf8Folder : "";
}

std::string CEngineLog::logFolder()
{
    {
        std::lock_guard<std::mutex> guard(engineLogFolderLock);
        if (!engineLogFolderPath.empty())
            return engineLogFolderPath;
    }
    const char *state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char *home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : "/tmp") + "/.local/state";
    }
    return base + "/Zorvane Vox/logs";
}

bool CEngineLog::makeFolder(const std::string &folder)
{
    if (folder.empty())
        return false;
    std::string path;
    size_t position = 0;
    while (position != std::string::npos) {
        position = folder.find('/', position + 1);
        path = folder.substr(0, position);
        if (path.empty())
            continue;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info{};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
