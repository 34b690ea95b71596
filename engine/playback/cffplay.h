#pragma once

#include "engine/core/cunknownimpl.h"
#include "ibaseplayer.h"

class VideoState;

// The stand-alone preview player: one file at a time into a window the host owns, with a sound
// device of its own, on the player core's threads (no engine, no mixer).
class CFFPlay : public CUnknownImpl<IBasePlayer>
{
public:
    CFFPlay();
    ~CFFPlay() override;

    void EnableStream(bool video, bool audio, bool subtitle) override;
    void SetVideoPostion(int x, int y, int w, int h) override;
    bool Open(const char *filename, HWND window, int loop) override;
    void Play() override;
    void Pause() override;
    long long GetDuration() override;
    long long GetCurrentPosition() override;
    void Seek(long long position) override;
    void SetVolume(int volume) override;
    void SetMute(int mute) override;
    int GetState() override;
    void Close() override;

    // The core, for diagnostics and tests; replaced at every Close.
    VideoState *core() const { return m_core; }

private:
    // Ends the core's threads and starts over with a fresh core.
    void shutDown();

    VideoState *m_core = nullptr;
    char m_fileName[1024] = {};
    HWND m_window = 0;
    int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
    bool m_opened = false;
};
