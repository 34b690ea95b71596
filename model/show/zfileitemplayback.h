#pragma once

#include <QtGlobal>

class ZProgramFileItemBase;

// Play control of a file item on its engine object: play, pause, seek, positions, reopening, and
// the play states the engine reports with the steps of the first open. Main thread.
class ZFileItemPlayback
{
public:
    explicit ZFileItemPlayback(ZProgramFileItemBase &file) : m_file(file) {}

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

private:
    using File = ZProgramFileItemBase;
    void firstOpenSteps(int state);

    ZProgramFileItemBase &m_file;
};
