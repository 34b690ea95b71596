#pragma once

#include <QDateTime>
#include <QReadWriteLock>

#include "kinds/items/countdown/st_countdownmediastru.h"
#include "model/show/zprogramsinglefileitem.h"

// A placement of a count-down or count-up clock. The clock follows its program's start, pause
// and stop; the count-down media item's picture maker reads and advances the timing from its own
// thread, always through the lock.
class ZV_EXPORT ZProgramCountDownItem : public ZProgramSingleFileItem
{
    Q_OBJECT

public:
    // Program command codes.
    enum Command { CmdStart = 0, CmdPause = 1, CmdStop = 2 };

    struct Timing
    {
        // Count-down: the moment the count reaches zero; count-up: the moment counting started.
        QDateTime reference;
        // Remaining (count-down) or elapsed (count-up) seconds, shown while not running.
        qint64 seconds = 60;
        bool running = false;
        bool paused = false;
        bool resetPending = true;
    };

    ZProgramCountDownItem(const QString &guid, ZMediaItemBase *media);
    ~ZProgramCountDownItem() override;

    void onCoreOpened() override;
    void setPlayState(int state) override;

    // Any thread.
    void resetTime(qint64 seconds);
    void applyProgramCommand(int code);
    Timing timing() const;
    void setTiming(const Timing &timing);

    st_CountDownMediaStru settings() const
    {
        QReadLocker lock(&m_lock);
        return m_settings;
    }
    // Takes the settings of a count-down media item; other media change nothing.
    void updateFromMedia(ZMediaItemBase *media);
    // The same, then back to the start: the full length of a count-down, zero of a count-up.
    void restartFromMedia(ZMediaItemBase *media);
    // New settings of the media item: the count starts again from its new length (zero of a
    // count-up) and keeps its state: a running count goes on counting, a paused or stopped one
    // waits there.
    void retimeFromMedia(ZMediaItemBase *media);

    // "倒计时" (count-down) or "正计时" (count-up) with the smallest number from 1 that no media
    // item of that type is named yet.
    static QString defaultName(int mediaType);

protected:
    void customEvent(QEvent *event) override;

private:
    void resetTimeLocked(qint64 seconds);

    mutable QReadWriteLock m_lock;
    Timing m_timing;
    st_CountDownMediaStru m_settings;
};
