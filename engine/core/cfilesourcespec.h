#pragma once

#include "izorvanefile.h"
#include "reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CBaseInputSource;
class IFileRender;
class IVideoPlayerCallback;
class IVideoRender;
class IZorvaneFile;

// What a media file object opens: its name (a path, an address or a device string) and the
// parameters the Open operations give for each kind of source, and the making of the source from
// them. The host's threads set them; the object's own thread makes the source.
class CFileSourceSpec
{
public:
    // The object the source is made for and the picture of a preview mode.
    struct Context
    {
        int32_t kind = 0;
        // A preview mode opens the picture in place of the media
        bool preview = false;
        std::u16string previewPicture;
        int32_t hardwareDecoding = 0;
        std::shared_ptr<IVideoRender> renderer;
        IFileRender *sink = nullptr;
        IZorvaneFile *file = nullptr;
        IVideoPlayerCallback *callback = nullptr;
        int32_t fileThreadId = 0;
        int32_t renderThreadId = 0;
    };

    // Any thread: the name, under its lock.
    void setPath(const std::u16string &path);
    std::u16string path() const;
    bool pathContains(const char16_t *text) const;
    // The name is a local file (no device string, no address).
    bool isLocal() const { return isLocalPath(path()); }

    void setDevice(int32_t index) { m_deviceIndex = index; }
    // A picture fed from outside (memory and Spout pictures).
    void setFedPicture(int32_t width, int32_t height, bool live, bool pushMode);
    void setMapImage(const std::u16string &eventName, const std::u16string &mapName, HWND window);
    // monitorIndex -1: the window (or the whole screen) is captured.
    void setScreenCapture(HWND window, RECT rect, int32_t fps, int32_t monitorIndex);
    void setFps(int32_t fps) { m_fps = fps; }
    // The size a fed picture opens at: set by its open, then by the size drawn.
    void setImageSize(int32_t width, int32_t height);

    // Makes and opens the source of the kind; opened tells whether it opened. Null when the
    // kind has no source (or the first picture source did not initialise).
    CBaseInputSource *create(const Context &context, bool *opened) const;

    // Extension tables (case-insensitive, end of the path).
    static bool hasPictureExtension(const std::u16string &path);
    static bool hasAudioExtension(const std::u16string &path);
    // False for device strings and network addresses.
    static bool isLocalPath(const std::u16string &path);

private:
    mutable std::mutex m_nameLock;
    std::u16string m_path;
    int32_t m_deviceIndex = 0;
    std::atomic<int32_t> m_imageWidth{0};
    std::atomic<int32_t> m_imageHeight{0};
    bool m_live = false;
    bool m_pushMode = false;
    HWND m_window = 0;
    RECT m_rect{0, 0, 0, 0};
    int32_t m_fps = 0;
    int32_t m_monitorIndex = -1;
    std::u16string m_eventName;
    std::u16string m_mapName;
    HWND m_mapWindow = 0;
};
