#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

#include "base/core/zglobal.h"

class IVideoPlayerCOM;
struct FILE_INFO;

// What the code below the composition root asks of the engine loader: the engine in use, the
// engine library and its own exports, the engine clock. The loader (app/approot) implements it
// and installs the two lookups at wiring; until then both answer null.
class ZV_EXPORT IEngineAccess
{
public:
    // States of a push stream announced with message 2802.
    enum PushStreamState : int { PushStreamRetrying = 4, PushStreamReconnected = 5, PushStreamFailed = 7 };
    // The record a category-0 play status points to.
    struct PlaylistRecord
    {
        int32_t kind;
        void *playlist;
        int32_t fileIndex;
    };

    static constexpr int kDefaultTextureSize = 8192;

    virtual ~IEngineAccess();

    // The engine interface; null when the engine library gave none.
    virtual IVideoPlayerCOM *engine() const = 0;
    // Maximum texture size of the chosen adapter; 8192 x 8192 until known.
    virtual QSize maxTextureSize() const = 0;
    // The engine's frame-aligned clock time, framesAhead frames on.
    virtual qint64 correctClock(int framesAhead) = 0;
    // The engine library's file.
    virtual QString libraryPath() const = 0;
    // Frees a string the engine handed out
    virtual void freeString(char16_t *text) const = 0;
    // The engine library's file probe: non-zero when the zeroed record was filled. Any thread;
    // the caller frees the texts (releaseMediaFileInfo).
    virtual int getFileInfo(const QString &path, FILE_INFO *info) const = 0;
    // The engine library's snapshot: 1 when the picture of the video at timeMs was written. Any
    // thread; blocks up to the engine's limit.
    virtual int saveVideoSnapshot(const QString &videoPath, qint64 timeMs, int width, int height,
                                  const QString &imagePath) const = 0;
    // Ends the snapshots running now. Any thread.
    virtual void cancelVideoSnapshots() const = 0;
};

// The program's engine loader, made on first use; null before wiring and once released.
ZV_EXPORT IEngineAccess *engineAccess();
// The loader whose engine library is loaded; null when none. Any thread.
ZV_EXPORT IEngineAccess *activeEngineAccess();
// The program's loader's engine; null without one.
ZV_EXPORT IVideoPlayerCOM *engineInUse();
// libReelbox.so beside the application library.
ZV_EXPORT QString defaultEngineLibraryPath();

// The lookups the composition root installs (empty ones answer null). At wiring, before any
// other thread runs.
struct EngineAccessLookups
{
    IEngineAccess *(*program)() = nullptr;
    IEngineAccess *(*active)() = nullptr;
};
ZV_EXPORT void installEngineAccess(EngineAccessLookups lookups);
