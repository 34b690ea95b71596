#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

class IVideoPlayerCallback;

#define ENGINE_PRINTF(a, b) __attribute__((format(printf, a, b)))

// Engine log lines: "[hh:mm:ss:mmm] TID = %08d " then the message, to the debug output and,
// for logToHost, to the host callback (level 2). Any thread; no allocation on the log path.
// logToHost lets kRepeatBurst copies of one message through in a second and holds back the rest;
// the first copy of the next second ends with " (repeated N times)".
class CEngineLog
{
public:
    using DebugSink = void (*)(const char16_t *line, void *context);

    static void logDebug(const char *format, ...) ENGINE_PRINTF(1, 2);
    static void logToHost(const char *format, ...) ENGINE_PRINTF(1, 2);
    static void vlogToHost(const char *format, va_list args);
    // FFmpeg's text for an error code, or the system text of the negated code.
    static void logAvError(int code);

    // The host callback (the facade's forwarder); null drops host lines.
    static void setHostCallback(IVideoPlayerCallback *callback);
    static IVideoPlayerCallback *hostCallback();
    // Where debug output goes; null restores the default (standard error).
    static void setDebugSink(DebugSink sink, void *context);

    // Builds a full line (prefix + message) into out (capacity 1024); answers its length.
    static size_t buildLine(char16_t *out, const char *format, va_list args);
    // The narrow prefix "[%02d:%02d:%02d:%03d] TID = %08d " into out (capacity at least 64).
    static int narrowPrefix(char *out, size_t capacity);

    // Forgets the messages seen lately: their times belong to a clock that is replaced.
    static void forgetRepeats();

    static constexpr size_t kLineCapacity = 1024;
    static constexpr int64_t kRepeatIntervalMs = 1000;
    static constexpr uint32_t kRepeatBurst = 3;

    // Folder of the engine's own log files (the clock log): set by the host; by default
    // "$XDG_STATE_HOME/Zorvane Vox/logs" (~/.local/state when the variable is unset).
    static void setLogFolder(const char *utf8Folder);
    static std::string logFolder();
    // Creates the folder and its parents; true when it exists afterwards.
    static bool makeFolder(const std::string &folder);

private:
    static void writeDebug(const char16_t *line, size_t length);
};
