#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace MediaCodec {

class Transcoder;

// Receives a transcoder's reports; every call comes on the transcoder's worker thread.
class ITranscodeNotify
{
public:
    virtual ~ITranscodeNotify() = default;
    // Position reached in the source, in milliseconds.
    virtual void onProgress(Transcoder *transcoder, qint64 ms) = 0;
    // The run has ended; 0 is success.
    virtual void onFinished(Transcoder *transcoder, quint32 code) = 0;
    // One log line (UTF-8, no terminator).
    virtual void onMessage(Transcoder *transcoder, const char *text, int count) = 0;
};

// One conversion, configured before start.
class Transcoder
{
public:
    virtual ~Transcoder() = default;
    // Starts the conversion on a worker; a second call does nothing.
    virtual void start() = 0;
    // Ends the conversion and waits for the worker.
    virtual void stop() = 0;
};

// Exit codes of the child runner besides the program's own.
constexpr quint32 kExitTerminated = 88888888u;
constexpr quint32 kExitNotStarted = 88888889u;

// Runs one console program with an argument list (never a shell), stdin on the null device and
// stdout and stderr merged, handing its output over in chunks of at most 1023 bytes.
class ProcessRunner
{
public:
    using OutputHandler = std::function<void(const char *data, int count)>;
    using StopCheck = std::function<bool()>;

    OutputHandler outputHandler;
    // Asked between reads (at most 100 ms apart); true terminates the child.
    StopCheck stopCheck;

    // Program word: an absolute path, or a name looked up in the program's own folder, then PATH.
    quint32 run(const QString &program, const QStringList &arguments);
    // The command line of the last run, for the log.
    QString commandLine() const { return m_commandLine; }

    // The absolute path the program word resolves to; empty when none.
    static QString resolveProgram(const QString &program);

private:
    QString m_commandLine;
};

// Splits ffmpeg's merged output into lines and reads the progress pairs out of them.
class FFMpegOutputParser
{
public:
    using LineHandler = std::function<void(const QByteArray &line)>;

    // Lines that go to the log.
    LineHandler logLine;

    // Feeds one chunk of output; complete lines are parsed, the tail waits for the next chunk.
    void feed(const char *data, int count);
    // Clears the stage, the fields and the pending line.
    void reset();
    // Parses one line without terminator.
    void parseLine(const QByteArray &line);

    int stage() const { return m_stage; }
    const QMap<QByteArray, QByteArray> &fields() const { return m_fields; }
    QByteArray pendingLine() const { return m_pending; }

    // "hh:mm:ss.cc" to milliseconds; false without a match.
    static bool parseTime(const QByteArray &value, qint64 *ms);

    // The longest incomplete line kept between chunks; a longer one is handled as a line.
    static constexpr int kMaxPendingLine = 64 * 1024;

private:
    void parsePairs(const QByteArray &line);

    int m_stage = 0;
    QMap<QByteArray, QByteArray> m_fields;
    QByteArray m_pending;
};

// Converts one file to MP4 by running the ffmpeg program.
class FFMpegCmdTranscoder : public Transcoder
{
public:
    FFMpegCmdTranscoder() = default;
    ~FFMpegCmdTranscoder() override;

    void start() override;
    void stop() override;

    void setInput(const QString &path) { m_input = path; }
    void setOutput(const QString &path) { m_output = path; }
    void setNotify(ITranscodeNotify *notify) { m_notify = notify; }
    // 0 copy, 1 h264, 2 hevc, 3 vp9.
    void setVideoCodec(int index) { m_videoCodec = index; }
    // 0 copy, 1 aac, 2 mp3, 3 opus.
    void setAudioCodec(int index) { m_audioCodec = index; }
    // Constant rate factor index: 0 → 15, 1 → 20, 2 → 25.
    void setQuality(int index) { m_quality = index; }
    // kbit/s; 0 selects constant quality.
    void setBitrate(int kbps) { m_bitrate = kbps; }
    // 0 keeps the source rate.
    void setFrameRate(float fps) { m_frameRate = fps; }
    // 0 keeps the source size.
    void setSize(int width, int height) { m_width = width; m_height = height; }
    void setNoAudio(bool noAudio) { m_noAudio = noAudio; }

    // The argument text as logged, paths in double quotes.
    QString buildArguments() const;
    // The same arguments as a list for the child process (paths as they are).
    QStringList buildArgumentList() const;
    QString logText() const { return m_logText; }

    // The program word; tests point it elsewhere.
    void setProgram(const QString &program) { m_program = program; }

private:
    // One argument; quoted ones are paths.
    struct Piece
    {
        QString text;
        bool quoted = false;
    };
    QList<Piece> pieces() const;
    void run();

    int m_videoCodec = 0;
    int m_audioCodec = 1;
    int m_width = 0;
    int m_height = 0;
    int m_bitrate = 0;
    int m_quality = 1;
    float m_frameRate = 0.0f;
    bool m_noAudio = false;
    ITranscodeNotify *m_notify = nullptr;
    QString m_input;
    QString m_output;
    QString m_program = QStringLiteral("ffmpeg");
    std::unique_ptr<std::thread> m_worker;
    std::atomic<bool> m_stopRequested{false};
    FFMpegOutputParser m_parser;
    QString m_logText;
};

// True when "ffmpeg -version" runs and exits with 0 (waits at most 10 s).
bool ffmpegAvailable(const QString &program = QStringLiteral("ffmpeg"));

} // namespace MediaCodec
