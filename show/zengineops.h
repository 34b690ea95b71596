#pragma once

#include "iunknown.h"

class IZorvaneMedia;
class IZorvaneProgram;
class IZorvaneRenderItem;

// Operations of engine objects that the show model calls and that the engine's published
// interfaces do not declare yet. An engine object that offers them answers QueryInterface with
// these ids; an object that does not is treated as unable to act (calls report failure). Names,
// arguments and results follow the engine's operations of the same names.

// {5B0C6E2A-93D4-4C7E-8F61-2A7D3E9C1B01}
constexpr GUID IID_ZProgramOps = {0x5B0C6E2A, 0x93D4, 0x4C7E, {0x8F, 0x61, 0x2A, 0x7D, 0x3E, 0x9C, 0x1B, 0x01}};
// {5B0C6E2A-93D4-4C7E-8F61-2A7D3E9C1B02}
constexpr GUID IID_ZMediaOps = {0x5B0C6E2A, 0x93D4, 0x4C7E, {0x8F, 0x61, 0x2A, 0x7D, 0x3E, 0x9C, 0x1B, 0x02}};
// {5B0C6E2A-93D4-4C7E-8F61-2A7D3E9C1B03}: answered by file objects only (not by playlists).
constexpr GUID IID_ZFileObject = {0x5B0C6E2A, 0x93D4, 0x4C7E, {0x8F, 0x61, 0x2A, 0x7D, 0x3E, 0x9C, 0x1B, 0x03}};
// {5B0C6E2A-93D4-4C7E-8F61-2A7D3E9C1B04}
constexpr GUID IID_ZRenderItemOps = {0x5B0C6E2A, 0x93D4, 0x4C7E, {0x8F, 0x61, 0x2A, 0x7D, 0x3E, 0x9C, 0x1B, 0x04}};

// The engine program: render items played together on one clock. Negative results are failures.
class IZorvaneProgramOps : public IUnknown
{
public:
    virtual HRESULT AddRenderItem(IZorvaneRenderItem *item) = 0;
    virtual HRESULT DeleteRenderItem(IZorvaneRenderItem *item) = 0;
    virtual HRESULT SetRenderItemLayer(IZorvaneRenderItem *item, int32_t index) = 0;
    virtual HRESULT Play(int64_t at) = 0;
    virtual HRESULT Pause(int64_t at) = 0;
    virtual HRESULT Stop(int64_t at) = 0;
    virtual HRESULT Seek(int64_t position, int64_t at) = 0;
    virtual HRESULT GetDuration(int64_t *duration) = 0;
    virtual HRESULT SetDuration(int64_t duration) = 0;
    virtual HRESULT GetProgressInfo(int64_t *progress) = 0;
    virtual HRESULT SetAudioVolume(int32_t volume) = 0;
    virtual HRESULT SetSyncMode(int32_t sync) = 0;
    virtual HRESULT IsLoaded(int32_t *loaded) = 0;
    virtual HRESULT PlayFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) = 0;
    virtual HRESULT PauseFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) = 0;
    virtual HRESULT SeekFile(int64_t position, int64_t at, int32_t count, IZorvaneMedia **media) = 0;
    virtual HRESULT SyncPlayProgress(IZorvaneProgram *target) = 0;
    virtual HRESULT PlayEx(IZorvaneRenderItem **items, int32_t count, int64_t at) = 0;
    virtual HRESULT PauseEx(IZorvaneRenderItem **items, int32_t count, int64_t at) = 0;

protected:
    ~IZorvaneProgramOps() = default;
};

// A playable media object (file or playlist).
class IZorvaneMediaOps : public IUnknown
{
public:
    virtual HRESULT OpenFile(const char16_t *path) = 0;
    virtual HRESULT Open(int32_t async) = 0;
    virtual HRESULT Play(int64_t at) = 0;
    virtual HRESULT Pause(int64_t at) = 0;
    virtual HRESULT Stop(int64_t at) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT Seek(int64_t position, int64_t at) = 0;
    virtual HRESULT GetCurrentPosition(int64_t *position) = 0;
    virtual HRESULT GetPlayStatus(int32_t *status) = 0;
    // The volume of the audio property record.
    virtual HRESULT SetAudioProperty(int32_t volume) = 0;
    virtual HRESULT EnableStream(int32_t video, int32_t audio) = 0;
    virtual HRESULT SetVideoPreviewMode(int32_t mode) = 0;
    virtual HRESULT GetVideoPreviewMode(int32_t *mode) = 0;
    virtual HRESULT IsLoaded(int32_t *loaded) = 0;
    virtual HRESULT SetForceSyncInfo(int64_t clock, int64_t position, int32_t state) = 0;
    // The synchronisation triple: the clock value, the position at that clock and the play status
    // at that clock.
    virtual HRESULT GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state) = 0;
    // File objects: the audio clock and the video position reached, in milliseconds.
    virtual HRESULT GetStartTime(int64_t *time) = 0;
    virtual HRESULT GetBufferedTime(int64_t *time) = 0;

protected:
    ~IZorvaneMediaOps() = default;
};

// Mirror setters of a render item.
class IZorvaneRenderItemOps : public IUnknown
{
public:
    virtual HRESULT SetHorMirror(int32_t on) = 0;
    virtual HRESULT SetVerMirror(int32_t on) = 0;

protected:
    ~IZorvaneRenderItemOps() = default;
};
