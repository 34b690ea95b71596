#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

namespace MediaLibPrivate {
struct Handle;
}

// Source information of one task.
struct VideoInfo
{
    qint64 duration = 0; // ms
    qint32 width = 0;
    qint32 height = 0;
    float frameRate = 0.0f;
    qint64 bitRate = 0;    // bit/s of the video stream
    quint64 fileSize = 0;  // bytes
    QString codec;         // "h264", "h265" or the library's format name
};

namespace MediaCodec {

// One MediaInfo handle opened on one file for the wrap's whole life.
class MediaInfoWrap
{
public:
    enum StreamKind { General = 0, Video = 1, Audio = 2 };

    // Null when the file cannot be opened.
    static std::shared_ptr<MediaInfoWrap> open(const QString &path);
    ~MediaInfoWrap();

    // Parameter text (possibly empty); false when the stream kind is absent (not for General).
    bool get(StreamKind kind, int number, const QString &name, QString *out) const;
    bool get(StreamKind kind, int number, const QString &name, qint32 *out) const;
    bool get(StreamKind kind, int number, const QString &name, float *out) const;
    bool get(StreamKind kind, int number, const QString &name, qint64 *out) const;
    bool get(StreamKind kind, int number, const QString &name, quint64 *out) const;

private:
    MediaInfoWrap() = default;
    std::unique_ptr<MediaLibPrivate::Handle> m_handle;
};

} // namespace MediaCodec

// The holder of the current wrap with one getter per value; each getter leaves its out value
// unchanged when it answers false.
class MediaInfoReader
{
public:
    // Drops the current file, then opens the path.
    bool open(const QString &path);
    bool duration(qint64 *ms) const;
    bool fileSize(quint64 *bytes) const;
    bool bitRate(qint64 *bps) const;
    bool frameRate(float *fps) const;
    bool size(qint32 *width, qint32 *height) const;
    // "HEVC" → "h265", "AVC" → "h264", else the format as given.
    bool format(QString *codec) const;

    // Opens the path and fills the record; zero where a value cannot be read.
    static VideoInfo read(MediaInfoReader &reader, const QString &path);

private:
    std::shared_ptr<MediaCodec::MediaInfoWrap> m_wrap;
};
