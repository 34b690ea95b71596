// The transcoding assistant's converter against plain baselines in the same run:
// - a 10-s 640 × 360 clip converted through FFMpegCmdTranscoder (its worker, the output parser and
//   the notifications) against the same argument list run by a plain QProcess that only drains
//   the output;
// - the output parser fed a recorded ffmpeg log in chunks of 1023 bytes against splitting the same
//   log at line feeds with QByteArray::split.
#include "benchsmoke.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>

#include "apps/sidekick/ffmpegcmdtranscoder.h"

namespace {

struct Clip
{
    QTemporaryDir folder;
    QString path;
    bool ready = false;

    static Clip &get()
    {
        static Clip clip;
        return clip;
    }

    Clip()
    {
        path = folder.filePath(QStringLiteral("source.mp4"));
        const QString seconds = QString::number(benchsmoke::size(10, 1));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=" + seconds,
                      "-f", "lavfi", "-i", "sine=duration=" + seconds, "-c:v", "libx264", "-preset", "veryfast",
                      "-c:a", "aac", "-shortest", path});
        ready = ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
    }
};

// Waits for the transcoder's end and counts what it reported
class WaitNotify : public MediaCodec::ITranscodeNotify
{
public:
    void onProgress(MediaCodec::Transcoder *, qint64) override { ++progress; }
    void onMessage(MediaCodec::Transcoder *, const char *, int) override { ++messages; }
    void onFinished(MediaCodec::Transcoder *, quint32 exitCode) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        code = exitCode;
        done = true;
        ended.notify_all();
    }
    quint32 wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        ended.wait(lock, [this] { return done; });
        return code;
    }

    int progress = 0;
    int messages = 0;

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    quint32 code = 0;
};

void configure(MediaCodec::FFMpegCmdTranscoder &transcoder, const QString &output)
{
    transcoder.setInput(Clip::get().path);
    transcoder.setOutput(output);
    transcoder.setVideoCodec(1);
    transcoder.setQuality(1);
    transcoder.setSize(640, 360);
    transcoder.setFrameRate(25);
}

void BM_TranscoderRun(benchmark::State &state)
{
    Clip &clip = Clip::get();
    if (!clip.ready) {
        state.SkipWithError("no clip");
        return;
    }
    const QString output = clip.folder.filePath(QStringLiteral("through-transcoder.mp4"));
    int progress = 0;
    for (auto _ : state) {
        MediaCodec::FFMpegCmdTranscoder transcoder;
        configure(transcoder, output);
        WaitNotify notify;
        transcoder.setNotify(&notify);
        QElapsedTimer timer;
        timer.start();
        transcoder.start();
        const quint32 code = notify.wait();
        transcoder.stop();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (code != 0) {
            state.SkipWithError("the transcoder's run failed");
            return;
        }
        progress = notify.progress;
    }
    state.counters["progress_reports"] = progress;
}
BENCHMARK(BM_TranscoderRun)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

void BM_PlainQProcessRun(benchmark::State &state)
{
    Clip &clip = Clip::get();
    if (!clip.ready) {
        state.SkipWithError("no clip");
        return;
    }
    const QString output = clip.folder.filePath(QStringLiteral("through-qprocess.mp4"));
    MediaCodec::FFMpegCmdTranscoder transcoder;
    configure(transcoder, output);
    const QStringList arguments = transcoder.buildArgumentList();
    const QString program = MediaCodec::ProcessRunner::resolveProgram(QStringLiteral("ffmpeg"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.setStandardInputFile(QProcess::nullDevice());
        ffmpeg.start(program, arguments);
        ffmpeg.waitForStarted(10000);
        while (ffmpeg.state() != QProcess::NotRunning) {
            ffmpeg.waitForReadyRead(100);
            ffmpeg.readAll();
        }
        ffmpeg.readAll();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
}
BENCHMARK(BM_PlainQProcessRun)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

// The recorded log of an ffmpeg 5.1 run, repeated to about 4 MiB
const QByteArray &recordedLog()
{
    static const QByteArray log = [] {
        QFile file(QStringLiteral(SIDEKICK_LOG));
        const QByteArray one = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QByteArray all;
        if (one.isEmpty())
            return all;
        const int copies = benchsmoke::size(4 * 1024 * 1024, 64 * 1024) / one.size() + 1;
        for (int i = 0; i < copies; ++i)
            all += one;
        return all;
    }();
    return log;
}

void BM_ParserFeed(benchmark::State &state)
{
    const QByteArray &log = recordedLog();
    if (log.isEmpty()) {
        state.SkipWithError("no recorded log");
        return;
    }
    qint64 lines = 0;
    for (auto _ : state) {
        MediaCodec::FFMpegOutputParser parser;
        parser.logLine = [&lines](const QByteArray &) { ++lines; };
        for (int at = 0; at < log.size(); at += 1023)
            parser.feed(log.constData() + at, qMin(1023, log.size() - at));
        benchmark::DoNotOptimize(parser.fields().size());
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(state.iterations() * log.size());
}
BENCHMARK(BM_ParserFeed)->Unit(benchmark::kMillisecond);

void BM_QByteArraySplit(benchmark::State &state)
{
    const QByteArray &log = recordedLog();
    if (log.isEmpty()) {
        state.SkipWithError("no recorded log");
        return;
    }
    for (auto _ : state) {
        const QList<QByteArray> lines = log.split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * log.size());
}
BENCHMARK(BM_QByteArraySplit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
