#pragma once

#include "engine/core/reelboxtypes.h"

// The stand-alone preview player handed out by CreatePlayer. Called from the thread that owns the
// window; Open and Close block that thread until the player's threads have got there.
class IBasePlayer
{
public:
    // Answers 0 and hands out no interface.
    virtual HRESULT QueryInterface(REFIID riid, void **ppv) = 0;
    virtual uint32_t AddRef() = 0;
    // The last release destroys the player (closing it first).
    virtual uint32_t Release() = 0;
    virtual ~IBasePlayer() = default;
    // Which kinds of stream the next Open uses; video false also means no picture at all.
    virtual void EnableStream(bool video, bool audio, bool subtitle) = 0;
    // Display rectangle inside the window; w or h 0 means the whole window at the next Open.
    virtual void SetVideoPostion(int x, int y, int w, int h) = 0;
    // Opens the file paused (loop != 0 repeats it endlessly); false on failure (the player is then
    // closed again) or for a null window.
    virtual bool Open(const char *filename, HWND window, int loop) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Milliseconds; 0 when not opened.
    virtual long long GetDuration() = 0;
    virtual long long GetCurrentPosition() = 0;
    virtual void Seek(long long position) = 0;
    // Percent: 100 is full scale, above amplifies.
    virtual void SetVolume(int volume) = 0;
    virtual void SetMute(int mute) = 0;
    // PLAYER_STATE numbering: 0 ready, 1 opening, 2 opened, 3 open failed, 15 closed.
    virtual int GetState() = 0;
    virtual void Close() = 0;
};
