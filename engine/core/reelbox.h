#pragma once

// Exports of libReelbox.so, the video engine. Resolve them by name (dlopen/QLibrary).

#include "ivideoplayercom.h"
#include "reelboxtypes.h"

class IReelboxTestHooks;

extern "C" {
// The process's engine facade (one per process while the host holds it); null on failure.
REELBOX_EXPORT IVideoPlayerCOM *GetVideoPlayerInstance();
// A new stand-alone preview player owned by the caller; null when none can be made.
REELBOX_EXPORT IBasePlayer *CreatePlayer();
// Probes a media file; 1 when the record was filled, 0 otherwise.
REELBOX_EXPORT int GetFileInfo(const char16_t *path, FILE_INFO *info);
// Saves the frame of a video at timeMs as a picture; 1 on success, 0 otherwise.
REELBOX_EXPORT int SaveVideoSnapshot(const char16_t *videoPath, int64_t timeMs, int width, int height,
                                     const char16_t *imagePath);
// Kills the programs of the snapshots running now; their calls return 0 at once.
REELBOX_EXPORT void CancelVideoSnapshots();
// Switches the display topology to extend (extend != 0) and back; 1 done, 0 failed or unchanged.
REELBOX_EXPORT int ExtendMonitor(int extend);
// Marker read by hybrid-graphics drivers; the engine never reads it.
REELBOX_EXPORT extern const int32_t NvOptimusEnablementCuda;

// Engine strings: the host frees every string the engine hands out with ReelboxFreeString.
REELBOX_EXPORT BSTR ReelboxAllocString(const char16_t *text);
REELBOX_EXPORT void ReelboxFreeString(BSTR text);
REELBOX_EXPORT uint32_t ReelboxStringLen(BSTR text);
// Folder of the engine's own log files (UTF-8); by default under the XDG state folder.
REELBOX_EXPORT void SetEngineLogFolder(const char *utf8Folder);

// Hooks for the engine's tests and benchmarks.
REELBOX_EXPORT IReelboxTestHooks *ReelboxTestHooks();
}
