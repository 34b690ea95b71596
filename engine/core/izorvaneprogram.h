#pragma once

#include "izorvanerenderobject.h"

class IZorvaneMedia;
class IZorvaneRenderItem;

// One scene: render items played, paused, stopped and sought together on one clock. Results:
// S_OK, E_FAIL (E_NOTIMPL: not offered). Off the render thread calls are queued (execution time `at` for the play
// commands, 0 or less meaning at once) and return at once unless stated otherwise.
class IZorvaneProgram : public IZorvaneRenderObject
{
public:
    // Calling thread; null or empty clears it.
    virtual HRESULT SetName(const char16_t *name) { return E_NOTIMPL; }
    // Appended on top; the program holds a reference.
    virtual HRESULT AddRenderItem(IZorvaneRenderItem *item) { return E_NOTIMPL; }
    // Returns once the render thread no longer draws the item.
    virtual HRESULT DeleteRenderItem(IZorvaneRenderItem *item) { return E_NOTIMPL; }
    // 0 is the bottom layer; E_FAIL outside [0, count - 1].
    virtual HRESULT SetRenderItemLayer(IZorvaneRenderItem *item, int32_t index) { return E_NOTIMPL; }
    // Waits for the render thread; -1 and E_FAIL for an item not in the program.
    virtual HRESULT GetRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) { return E_NOTIMPL; }
    // Plays every item and the program clock at time `at`. Queued off the render thread; S_OK.
    virtual HRESULT Play(int64_t at) { return E_NOTIMPL; }
    // Pauses every item and the program clock at time `at`; queued; S_OK.
    virtual HRESULT Pause(int64_t at) { return E_NOTIMPL; }
    // Stops every item and returns the clock to 0 at time `at`; queued; S_OK.
    virtual HRESULT Stop(int64_t at) { return E_NOTIMPL; }
    // Only the latest of several seeks runs.
    virtual HRESULT Seek(int64_t position, int64_t at) { return E_NOTIMPL; }
    // Waits; releases every item (media are not stopped).
    virtual HRESULT Close() { return E_NOTIMPL; }
    // The program's length in ms (0 while unknown); null is ignored. Any thread; S_OK.
    virtual HRESULT GetDuration(int64_t *duration) { return E_NOTIMPL; }
    // Fixes the length; it is no longer computed from the items.
    virtual HRESULT SetDuration(int64_t duration) { return E_NOTIMPL; }
    // The program clock's position in ms as last published by the render thread; null is ignored. Any thread;
    // S_OK.
    virtual HRESULT GetProgressInfo(int64_t *progress) { return E_NOTIMPL; }
    // Volume 0-100 for every file item of the program; queued; S_OK.
    virtual HRESULT SetAudioVolume(int32_t volume) { return E_NOTIMPL; }
    // Waits.
    virtual HRESULT SetEnable(int32_t enable) { return E_NOTIMPL; }
    // Marks the program as an auxiliary one. Any thread; S_OK.
    virtual HRESULT SetAuxFlag(int32_t flag) { return E_NOTIMPL; }
    // Items follow the program clock.
    virtual HRESULT SetSyncMode(int32_t sync) { return E_NOTIMPL; }
    // Polling: 0 until the render thread found every medium loaded, then 1 once.
    virtual HRESULT IsLoaded(int32_t *loaded) { return E_NOTIMPL; }
    // The listed media only; withClock: the program clock and state follow.
    virtual HRESULT PlayFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) { return E_NOTIMPL; }
    // As PlayFile, pausing the listed media.
    virtual HRESULT PauseFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) { return E_NOTIMPL; }
    // As PlayFile, stopping the listed media (withClock: the clock returns to 0).
    virtual HRESULT StopFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) { return E_NOTIMPL; }
    // As Seek, seeking only the listed media (the program clock pauses and moves too); only the latest
    // seek runs. Queued; S_OK.
    virtual HRESULT SeekFile(int64_t position, int64_t at, int32_t count, IZorvaneMedia **media) { return E_NOTIMPL; }
    // Waits; every item's visibility.
    virtual HRESULT SetRenderItemsEnable(int32_t enable) { return E_NOTIMPL; }
    // Waits; the target program's clock jumps to this program's progress.
    virtual HRESULT SyncPlayProgress(IZorvaneProgram *target) { return E_NOTIMPL; }
    // The listed items become visible, then as Play / Pause.
    virtual HRESULT PlayEx(IZorvaneRenderItem **items, int32_t count, int64_t at) { return E_NOTIMPL; }
    // As PlayEx, pausing.
    virtual HRESULT PauseEx(IZorvaneRenderItem **items, int32_t count, int64_t at) { return E_NOTIMPL; }
    // As Close.
    virtual HRESULT CloseEx(int64_t at) { return E_NOTIMPL; }

protected:
    ~IZorvaneProgram() = default;
};
