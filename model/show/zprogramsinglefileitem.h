#pragma once

#include "model/show/zprogramfileitembase.h"

// The file item with one engine object: every file kind derives from it. After Play Complete the
// next play starts the media again from 0.
class ZV_EXPORT ZProgramSingleFileItem : public ZProgramFileItemBase
{
    Q_OBJECT

public:
    ZProgramSingleFileItem(const QString &guid, ZMediaItemBase *media);

    bool play(qint64 clock) override;
    bool pause(qint64 clock) override;
    bool setAudioEnabled(bool enabled, bool sync) override;
    void setPlayState(int state) override;
    // On its first rectangle.
    void applyHdrToSdr(bool on) override;
    // Seeks video and audio media to their stored start point when it is above 0.
    void seekToMediaStart();
    // The picture media switched its optimised copy: show a new engine object of it, with the
    // crop rescaled to the new picture size. False (nothing changed) when no object can be made.
    bool swapCore();
    bool isRestartPending() const { return m_restartPending; }

private:
    void restartFromZero();

    bool m_restartPending = false;
};
