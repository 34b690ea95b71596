#pragma once

#include "izorvanemedia.h"

class IZorvaneFile;
class IZorvanePlaylist;
struct PLAY_PROPERTY;

// What a playlist event record (play-status category 0) points to; valid only during the call.
// kind is a PLAYER_STATE: 2 first entry ready, 6 seek complete, 8 paused, 9 playing, 10 looped
// to the start, 11 play complete, 13 stopped; key 0 where no entry is named.
struct PLAYLIST_EVENT
{
    int32_t kind;
    IZorvanePlaylist *playlist;
    int32_t key;
};

// Media files played one after another, with a cross-fade at every change, as one medium. Each
// entry has a key chosen by the host and its own PLAY_PROPERTY. Results: 0 success, 1 refused or
// key not found, E_FAIL where stated. Operations that change the list or play run on the engine's
// render thread: from other threads they are queued (the caller waits where noted).
class IZorvanePlaylist : public IZorvaneMedia
{
public:
    // Waits. Adds the file under *key with an all-zero play property.
    virtual HRESULT AddFile(IZorvaneFile *file, int32_t *key) { return E_NOTIMPL; }
    // Waits. Takes over the caller's reference; a key in the list replaces that entry. 1 when the
    // file is not a media file object of this engine or key is null.
    virtual HRESULT AddFile(IZorvaneFile *file, const PLAY_PROPERTY *property, int32_t *key) { return E_NOTIMPL; }
    // Creates a file object through the engine, named with the path, and adds it; the caller gets
    // the file without a reference of its own.
    virtual HRESULT AddFile(const char16_t *path, const PLAY_PROPERTY *property, int32_t *key,
                            IZorvaneFile **file) { return E_NOTIMPL; }
    // Creates `count` file objects (named by path, with the preview mode and optional preview pictures) into
    // files[] and adds them under keys[] with their play properties; waits. 1 for null lists or no engine; the
    // Create failure when a file cannot be made.
    virtual HRESULT AddMultiFilePathWithPlayProperty(const char16_t *const *paths, const PLAY_PROPERTY *properties,
                                                     int32_t previewMode, const char16_t *const *previewPaths,
                                                     const int32_t *keys, IZorvaneFile **files, int32_t count) { return E_NOTIMPL; }
    // Queued. The entry's length in the list stays as computed when it was added.
    virtual HRESULT SetFilePlayProperty(int32_t key, const PLAY_PROPERTY *property) { return E_NOTIMPL; }
    // Waits. The file is closed and released.
    virtual HRESULT RemoveFile(int32_t key) { return E_NOTIMPL; }
    // Number of entries; E_POINTER for null. Any thread.
    virtual HRESULT GetFileCount(int32_t *count) { return E_NOTIMPL; }
    // No reference added.
    virtual HRESULT GetFile(int32_t key, IZorvaneFile **file) { return E_NOTIMPL; }
    // Queued. E_FAIL for a key not in the list.
    virtual HRESULT SwitchPlayFile(int32_t key) { return E_NOTIMPL; }
    // Queued. Event 6 with the key once the entry stands at the position.
    virtual HRESULT SeekPlayFile(int32_t key, int64_t position) { return E_NOTIMPL; }
    // -1 when no entry is current.
    virtual HRESULT GetCurrentFileKey(int32_t *key) { return E_NOTIMPL; }
    // Waits. Closes, removes from the engine and releases every entry.
    virtual HRESULT Clear() { return E_NOTIMPL; }
    // The file's position when the entry is current, else 0; E_FAIL for a key not in the list.
    virtual HRESULT GetFilePosition(int32_t key, int64_t *position) { return E_NOTIMPL; }
    // Queued. descriptor: 4096 bytes.
    virtual HRESULT BindAudioDevice(int32_t device, const void *descriptor) { return E_NOTIMPL; }
    // Queued. Every entry goes back to the default sound device.
    virtual HRESULT CancelBindAudioDevice() { return E_NOTIMPL; }
    // Waits. Closes the open entries, then renames the entries whose file is named oldPath.
    virtual HRESULT ReplaceFileW(const char16_t *newPath, const char16_t *oldPath) { return E_NOTIMPL; }
    // Queued from other threads.
    virtual HRESULT SetVideoPreviewPicPath(IZorvaneFile *file, const char16_t *path) { return E_NOTIMPL; }
    // The entry's play property; 1 for a key not in the list, E_POINTER for null. Any thread.
    virtual HRESULT GetFilePlayProperty(int32_t key, PLAY_PROPERTY *property) { return E_NOTIMPL; }
    // Not offered: E_NOTIMPL.
    virtual HRESULT Reserved1() { return E_NOTIMPL; }
    // The engine's render thread; set by the engine at creation.
    virtual HRESULT SetOwnerThread(int32_t threadId) { return E_NOTIMPL; }
    // The volume last set with SetAudioProperty; E_POINTER for null. Any thread.
    virtual HRESULT GetAudioProperty(int32_t *volume) { return E_NOTIMPL; }
    // A new engine string, freed by the caller.
    virtual HRESULT GetName(BSTR *name) { return E_NOTIMPL; }
    // Not offered: E_NOTIMPL.
    virtual HRESULT Reserved2() { return E_NOTIMPL; }

protected:
    ~IZorvanePlaylist() = default;
};
