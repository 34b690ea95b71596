#pragma once

#include <QtGlobal>

class ZFileItemPlayModes;
class ZFileItemSound;
class ZProgramFileItemBase;
class ZFileItemShared;

// Play control of a file item on its engine object: play, pause, seek, positions, reopening, and
// the play states the engine reports with the steps of the first open. Main thread.
class ZFileItemPlayback
{
public:
    ZFileItemPlayback(ZProgramFileItemBase &file, ZFileItemShared &shared, ZFileItemPlayModes &modes,
                      ZFileItemSound &sound)
        : m_file(file), m_shared(shared), m_modes(modes), m_sound(sound)
    {
    }

    void refreshPlayState();
    void onCoreOpened();
    bool play(qint64 clock);
    bool pause(qint64 clock);
    bool seek(qint64 position, qint64 clock);
    bool isLoaded() const;
    bool readPosition(qint64 &position) const;
    qint64 currentPosition() const;
    bool reopen();
    void setPlayState(int state);
    void storeRuntimeState();
    void forceSyncInfo(qint64 clock, qint64 position, int state);
    bool isSeekDone() const { return m_seekDone; }
    bool isClosing() const { return m_closing; }
    void setClosing(bool closing) { m_closing = closing; }
    bool hasOpenedOnce() const { return m_openedOnce; }
    void setOpenedOnce(bool opened) { m_openedOnce = opened; }

private:
    using File = ZProgramFileItemBase;
    void firstOpenSteps(int state);

    ZProgramFileItemBase &m_file;
    ZFileItemShared &m_shared;
    ZFileItemPlayModes &m_modes;
    ZFileItemSound &m_sound;
    bool m_seekDone = true;
    bool m_closing = false;
    bool m_openedOnce = false;
};
