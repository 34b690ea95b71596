#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "model/stage/st_pushstreamstru.h"
#include "base/core/zdatapack.h"
#include "base/toolkit/dialogs/ztipdlg.h"

class IZorvaneOutput;
class ZMonitorItem;

// The RTMP push of one output monitor: keeps the project's setting, builds the engine output for
// the monitor, starts and stops it one task at a time on the process-wide thread pool, follows the
// engine's reports and posts every state with message 2801. Main thread, except the two tasks.
class ZV_EXPORT ZPushStreamManager : public QObject
{
    Q_OBJECT

public:
    explicit ZPushStreamManager(QObject *parent = nullptr);
    // Forgets the warning box; the engine output is removed by the stop on project close.
    ~ZPushStreamManager() override;

    // A copy of the setting.
    st_PushStreamStru setting() const;
    // Takes a setting from the dialog: rate normalised, an unknown monitor becomes
    // "{nullptr_guid}"; then stops, restarts, re-binds or leaves the stream (not while the project
    // opens or closes).
    void applySetting(const st_PushStreamStru &setting);
    PushStreamState state() const;
    // The monitor the setting names, or null.
    ZMonitorItem *monitorItem() const;
    // Builds (or with rebindOnly only re-binds the picture of) the engine output; does not start
    // it. 0 disabled, 3 failed, 2 ready. A re-bind asked while a task runs is done after it.
    PushStreamState setupOutput(bool rebindOnly);
    // Queues stop then start / stop alone, and runs the next step.
    void restart();
    void stop();
    // Starts the next queued step unless a task is running.
    void processSteps();
    // Makes the pack the "PushStreams" pack with one "pushStream" child.
    ZDataPack pack(ZDataPack pack) const;
    // Takes a "pushStream" pack; the stream is left disabled.
    void load(const ZDataPack &pack);

    // Whether a start or stop task is running.
    bool isTaskRunning() const;
    bool hasQueuedSteps() const { return !m_steps.isEmpty(); }
    IZorvaneOutput *engineOutput() const { return m_output; }
    // The warning box (made at the first project open), or null.
    ZTipDlg *failureDialog() const { return m_failureDialog.data(); }
    // How long the warning stays (3000 ms).
    void setWarningTime(int ms) { m_warningMs = ms; }

signals:
    // A start or stop task has finished (after its state was posted).
    void taskFinished(int state);

protected:
    // 1151/1153 defaults, 1158 warning box and start, 1159 stop, 1202 stop for the monitor, 2802
    // engine reports.
    void customEvent(QEvent *event) override;

private:
    void setState(PushStreamState state);
    void onTaskFinished();
    void warnIfFailed(PushStreamState state);
    static bool projectBusy();

    st_PushStreamStru m_record;
    PushStreamState m_state = PushStreamOff;
    IZorvaneOutput *m_output = nullptr;
    QFutureWatcher<PushStreamState> m_watcher;
    QList<bool> m_steps;
    mutable QMutex m_mutex;
    QPointer<ZTipDlg> m_failureDialog;
    QTimer m_dialogTimer;
    int m_warningMs = 3000;
    bool m_rebindPending = false;
};
