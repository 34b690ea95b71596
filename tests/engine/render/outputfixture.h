#pragma once

// Helpers for the encoder and output tests: generated pictures and sound, ffprobe queries,
// ffmpeg receivers on loopback and small TCP readers.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QProcess;
struct AVFrame;

namespace outputtest {
// A BGRA picture of w x h whose colours move with index (so encoders see changing content).
std::vector<uint8_t> movingPicture(int32_t w, int32_t h, int index);
// A sound frame: samples of a sine in the given FFmpeg sample format (packed s16 or planar
// float), channels, rate; its pts is left unset.
AVFrame *sineFrame(int format, int channels, int rate, int samples, int64_t firstSample);
// ffprobe -show_entries entries of stream selection (e.g. "v:0") of the file, "key=value" lines.
QString probe(const QString &file, const QString &selection, const QString &entries);
// Number of video frames ffprobe counts in the file.
int countFrames(const QString &file);
// A temporary folder private to this process.
QString tempDir();
// A port nobody listens on right now.
int freePort();

// An ffmpeg process receiving a stream into a file; stopped (and waited for) when destroyed.
class Receiver
{
public:
    Receiver(const QStringList &arguments);
    ~Receiver();
    bool waitForExit(int ms);
    void kill();
    QProcess *process() { return m_process.get(); }

private:
    std::unique_ptr<QProcess> m_process;
};
// An RTMP server on 127.0.0.1:port copying the stream to file.
std::unique_ptr<Receiver> rtmpReceiver(int port, const QString &file);

// Connects to 127.0.0.1:port, retrying until ms passed; -1 on failure.
int connectTcp(int port, int ms);
// Reads until bytes were read or ms passed; what was read.
std::vector<uint8_t> readBytes(int fd, size_t bytes, int ms);
} // namespace outputtest
