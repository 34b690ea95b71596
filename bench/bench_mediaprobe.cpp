// Probe throughput of the media library: 200 short clips added to the library and timed until
// every item is initialised (probed on the manager's pool of four), against ffprobe run on the
// same files one after another. Prints files per second of both and their ratio.
#include "benchsmoke.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchwire.h"

namespace {

const int benchClips = benchsmoke::size(200, 4);

struct ProbeClips
{
    QTemporaryDir folder;
    QStringList paths;
    bool ready = false;

    static ProbeClips &get()
    {
        static ProbeClips clips;
        return clips;
    }

    ProbeClips()
    {
        const QString first = folder.filePath(QStringLiteral("clip000.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-f",
                      "lavfi", "-i", "sine=duration=1", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                      "-shortest", first});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return;
        paths << first;
        for (int i = 1; i < benchClips; ++i) {
            const QString copy = folder.filePath(QStringLiteral("clip%1.mp4").arg(i, 3, 10, QLatin1Char('0')));
            if (!QFile::copy(first, copy))
                return;
            paths << copy;
        }
        ready = true;
    }
};

double g_managerSeconds = 0.0;
double g_ffprobeSeconds = 0.0;

void BM_LibraryProbe(benchmark::State &state)
{
    ProbeClips &clips = ProbeClips::get();
    if (!clips.ready) {
        state.SkipWithError("no clips");
        return;
    }
    ZMediaManager *manager = ZMediaManager::instance();
    double total = 0.0;
    for (auto _ : state) {
        manager->createDefaultGroups(false);
        ZMediaGroup *library = manager->topGroup(1);
        QElapsedTimer timer;
        timer.start();
        QList<ZMediaItemBase *> items;
        for (const QString &path : clips.paths)
            items << manager->createFileItem(library, ZSafeObjectRegistry::createGuid(), 1, path);
        bool done = false;
        while (!done) {
            QCoreApplication::processEvents();
            done = true;
            for (ZMediaItemBase *item : items)
                done = done && item->initState() == 3;
            if (!done)
                QThread::usleep(200);
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        state.PauseTiming();
        manager->clear();
        state.ResumeTiming();
    }
    g_managerSeconds = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * benchClips);
}
BENCHMARK(BM_LibraryProbe)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

void BM_FfprobeOneAfterAnother(benchmark::State &state)
{
    ProbeClips &clips = ProbeClips::get();
    if (!clips.ready) {
        state.SkipWithError("no clips");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &path : clips.paths) {
            QProcess probe;
            probe.start(QStringLiteral("/usr/bin/ffprobe"), {"-v", "error", "-show_format", "-show_streams", path});
            probe.waitForFinished(30000);
            probe.readAllStandardOutput();
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_ffprobeSeconds = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * benchClips);
}
BENCHMARK(BM_FfprobeOneAfterAnother)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
    ZShowEngine::setPlayer(loader.engine());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_managerSeconds > 0.0 && g_ffprobeSeconds > 0.0) {
        const double library = benchClips / g_managerSeconds;
        const double ffprobe = benchClips / g_ffprobeSeconds;
        std::printf("library probe: %.1f files/s, ffprobe one after another: %.1f files/s, ratio %.2f\n", library,
                    ffprobe, library / ffprobe);
    }
    ZMediaManager::instance()->clear();
    ZShowEngine::setPlayer(nullptr);
    return 0;
}
