#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "ffmpegcmdtranscoder.h"
#include "mediainforeader.h"
#include "transsingle.h"
#include "base/core/zinstance.h"

class ZVideoInfoDisplay;

// Hands a transcoder's reports to the GUI thread.
class ZTransNotify : public MediaCodec::ITranscodeNotify
{
public:
    void onProgress(MediaCodec::Transcoder *transcoder, qint64 ms) override;
    void onFinished(MediaCodec::Transcoder *transcoder, quint32 code) override;
    void onMessage(MediaCodec::Transcoder *transcoder, const char *text, int count) override;
};

// Runs the task queue: one task at a time, in list order. GUI thread, except readMediaInfo.
class ZTransDispatch : public QObject, public Instance<ZTransDispatch>
{
    Q_OBJECT
    friend class Instance<ZTransDispatch>;

public:
    ~ZTransDispatch() override;

    // The parameters that new rows copy.
    TransSinglePtr defaultParam() const { return m_defaultParam; }

    // Switches the queue on and starts the next task.
    void start();
    // Switches the queue off and stops the running conversion (waits for it).
    void stop();
    bool isRunning() const { return m_running; }
    // One step of the queue.
    void dispatchNext();
    // Ends the row's task when it is the running one; true then (callers go on with dispatchNext).
    bool cancelTask(ZVideoInfoDisplay *row);
    // After 2000 ms removes the file the task's last started run wrote (its path taken now) and
    // puts the folder back while objPath still names what it named now. A later run of any task
    // never gets that path meanwhile.
    void removeFailedOutput(const TransSinglePtr &task);
    // The row of the transcoder when it is the current one.
    ZVideoInfoDisplay *displayOf(MediaCodec::Transcoder *transcoder) const;
    bool checkWritable(const TransSingle &task) const;
    bool checkDiskSpace(const TransSingle &task) const;
    // Worker thread: reads the source's information and hands it to the row.
    void readMediaInfo(QPointer<ZVideoInfoDisplay> row, const QString &path);

    // Output path for a task whose objPath is a folder or its last output: the first free name
    // that is not one of the taken paths.
    static QString outputPathFor(const TransSingle &task, const QStringList &taken = {});
    // Paths of failed runs whose removal is scheduled.
    QStringList pendingRemovals() const { return m_pendingRemovals; }
    // Free bytes of the drive that holds the path; -1 when unknown. Tests replace it.
    using FreeSpaceProbe = std::function<qint64(const QString &path)>;
    void setFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }
    // The program word of the transcoders; tests point it elsewhere.
    void setProgram(const QString &program) { m_program = program; }
    QString program() const { return m_program; }
    // The path the running or last started task writes.
    QString lastOutput() const { return m_lastOutput; }

    static constexpr qint64 kMinFreeBytes = 104857600;

private:
    ZTransDispatch();
    void startTask(ZVideoInfoDisplay *row);
    void warn(const QString &title, const QString &text);
    // The current row while it is alive.
    ZVideoInfoDisplay *current() const;

    MediaInfoReader m_reader;
    ZTransNotify m_notify;
    std::shared_ptr<MediaCodec::FFMpegCmdTranscoder> m_currentTranscoder;
    QPointer<ZVideoInfoDisplay> m_currentDisplay;
    TransSinglePtr m_defaultParam;
    bool m_running = false;
    QImage m_probeImage;
    FreeSpaceProbe m_freeSpace;
    QString m_program = QStringLiteral("ffmpeg");
    QString m_lastOutput;
    QStringList m_pendingRemovals;
};
