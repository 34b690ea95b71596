#pragma once

#include "engine/core/reelboxtypes.h"
#include "engine/core/izorvanefile.h"

#include <cstdint>
#include <memory>
#include <string>

class CBaseInputSource;
class IFileRender;
class IVideoRender;
class IVideoPlayerCallback;

// What a media file object asks of a picture source when it opens one (every Open operation's
// arguments; each kind reads its own).
struct MediaSourceRequest
{
    // 5 shared-memory picture, 6 screen capture, 7 picture sequence, 8 Spout receiver (any kind
    // may be registered)
    int32_t kind = 0;
    std::u16string path;
    int32_t deviceIndex = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool live = false;
    bool pushMode = false;
    std::u16string eventName;
    std::u16string mapName;
    HWND window = 0;
    RECT rect{0, 0, 0, 0};
    int32_t fps = 0;
    int32_t monitorIndex = 0;
    // Wait limit of picture sources (ms)
    int64_t waitLimit = 60000;
    int32_t hardwareDecoding = 0;
    std::shared_ptr<IVideoRender> renderer;
    IFileRender *sink = nullptr;
    IVideoPlayerCallback *callback = nullptr;
    int32_t fileThreadId = 0;
    int32_t renderThreadId = 0;
};

// Openers of the source kinds that live outside the playback folder. An opener creates its
// source, prepares and opens it; it answers the open source, or null (having deleted what it
// made) when it cannot be opened. A kind without opener fails to open with a log line.
class CMediaSourceRegistry
{
public:
    using Opener = CBaseInputSource *(*)(const MediaSourceRequest &request);

    // Replaces the opener of the kind; null removes it. Any thread.
    static void registerOpener(int32_t kind, Opener opener);
    static Opener opener(int32_t kind);
};
