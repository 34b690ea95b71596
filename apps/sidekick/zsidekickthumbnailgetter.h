#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <thread>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zinstance.h"

class ZVideoInfoDisplay;

namespace MediaCodec {
class ThumbnailMaker;

// Told on the maker's worker when its ffmpeg run has ended.
class IThumbnailNotify
{
public:
    virtual ~IThumbnailNotify() = default;
    virtual void onThumbnail(ThumbnailMaker *maker, quint32 code) = 0;
};

// Makes one 300 x 240 picture of a source with the ffmpeg program on a worker of its own.
class ThumbnailMaker
{
public:
    ThumbnailMaker() = default;
    // Ends a running ffmpeg and joins the worker.
    ~ThumbnailMaker();
    void setInput(const QString &path) { m_input = path; }
    void setOutput(const QString &path) { m_output = path; }
    void setNotify(IThumbnailNotify *notify) { m_notify = notify; }
    void setProgram(const QString &program) { m_program = program; }
    void start();
    // The argument text as a log would show it.
    QString buildArguments() const;
    QStringList buildArgumentList() const;

private:
    QString m_input;
    QString m_output;
    QString m_program = QStringLiteral("ffmpeg");
    IThumbnailNotify *m_notify = nullptr;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<std::thread> m_worker;
};
} // namespace MediaCodec

// Sidekick's own getter; the application library has one of that name for the media library.
namespace Sidekick {

class ZThumbnailNotify : public MediaCodec::IThumbnailNotify
{
public:
    void onThumbnail(MediaCodec::ThumbnailMaker *maker, quint32 code) override;
};

// Gives every task row a picture of its source, one job at a time in list order. GUI thread.
class ZThumbnailGetter : public QObject, public Instance<ZThumbnailGetter>
{
    Q_OBJECT
    friend class Instance<ZThumbnailGetter>;

public:
    // Empties the thumbnail folder.
    ~ZThumbnailGetter() override;
    // Starts the next job unless one runs.
    void makeNext();
    ZVideoInfoDisplay *displayOf(MediaCodec::ThumbnailMaker *maker) const;
    // The picture of the current job, empty without one.
    QImage loadThumbnail() const;
    // Ends the row's job (its ffmpeg is killed) and goes on with the next row.
    void release(ZVideoInfoDisplay *row);
    QString folder() const { return m_folder; }
    void setProgram(const QString &program) { m_program = program; }

private:
    ZThumbnailGetter();

    std::shared_ptr<MediaCodec::ThumbnailMaker> m_job;
    QPointer<ZVideoInfoDisplay> m_row;
    QString m_folder;
    QString m_currentOutput;
    ZThumbnailNotify m_notify;
    QString m_program = QStringLiteral("ffmpeg");
};

// The body of the log window: one text edit over a copy of the log text.
class ZRecordView : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZRecordView(const QString &text, QWidget *parent = nullptr);
};

} // namespace Sidekick
