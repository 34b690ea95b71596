// Background music: adding 500 files to the play list (probe, entry, command) against the
// engine's GetFileInfo alone on the same files, and rebuilding a 1,000-row list model of the
// panel against a QStringListModel of the same names. Prints both ratios.
#include "benchsmoke.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "engine/playback/playbacktypes.h"
#include "model/audio/zaudioplayer.h"
#include "model/audio/zaudioplaymanager.h"
#include "surfaces/audiopanels/zaudioplaywidget.h"
#include "benchwire.h"

namespace {

const int benchFiles = benchsmoke::size(500, 4);
const int benchRows = benchsmoke::size(1000, 10);

struct ToneFiles
{
    QTemporaryDir folder;
    QStringList paths;
    bool ready = false;

    static ToneFiles &get()
    {
        static ToneFiles files;
        return files;
    }

    ToneFiles()
    {
        const QString first = folder.filePath(QStringLiteral("tone000.mp3"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=1", first});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return;
        paths << first;
        for (int i = 1; i < benchFiles; ++i) {
            const QString copy = folder.filePath(QStringLiteral("tone%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
            if (!QFile::copy(first, copy))
                return;
            paths << copy;
        }
        ready = true;
    }
};

double g_addSeconds = 0.0;
double g_probeSeconds = 0.0;
double g_modelSeconds = 0.0;
double g_plainModelSeconds = 0.0;

void BM_AddAudioFiles(benchmark::State &state)
{
    ToneFiles &files = ToneFiles::get();
    if (!files.ready) {
        state.SkipWithError("no files");
        return;
    }
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    double total = 0.0;
    for (auto _ : state) {
        manager->stop();
        QElapsedTimer timer;
        timer.start();
        manager->addAudioFiles(files.paths);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (manager->playList().size() != files.paths.size())
            state.SkipWithError("files missing from the list");
    }
    g_addSeconds = total / double(state.iterations());
    manager->stop();
}
BENCHMARK(BM_AddAudioFiles)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

void BM_GetFileInfoAlone(benchmark::State &state)
{
    ToneFiles &files = ToneFiles::get();
    QLibrary library(QStringLiteral(REELBOX_LIBRARY));
    using Probe = int (*)(const char16_t *, FILE_INFO *);
    auto probe = reinterpret_cast<Probe>(library.resolve("GetFileInfo"));
    using FreeString = void (*)(BSTR);
    auto freeString = reinterpret_cast<FreeString>(library.resolve("ReelboxFreeString"));
    if (!files.ready || !probe || !freeString) {
        state.SkipWithError("no files or no probe");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &path : files.paths) {
            FILE_INFO info;
            std::memset(&info, 0, sizeof info);
            const std::u16string wide = path.toStdU16String();
            probe(wide.c_str(), &info);
            freeString(info.fileName);
            freeString(info.formatName);
            for (int i = 0; i < qBound(0, int(info.audioCount), kFileInfoMaxStreams); ++i) {
                freeString(info.audio[i].codecName);
                freeString(info.audio[i].sampleFormatName);
                freeString(info.audio[i].reservedText);
                freeString(info.audio[i].language);
            }
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_probeSeconds = total / double(state.iterations());
}
BENCHMARK(BM_GetFileInfoAlone)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

QList<AudioPlayItem__> rowsOfEntries()
{
    QList<AudioPlayItem__> entries;
    for (int i = 0; i < benchRows; ++i) {
        AudioPlayItem__ item;
        item.name = QStringLiteral("entry %1").arg(i);
        item.duration = 1000 * i;
        item.mode = i % 3;
        entries << item;
    }
    return entries;
}

void BM_PlayListModelRebuild(benchmark::State &state)
{
    const QList<AudioPlayItem__> entries = rowsOfEntries();
    ZAudioPlayListModel model;
    double total = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        model.setModelDatas(ZAudioPlayWidget::toAudioPlayListItems(entries));
        model.setModelPlayingIndex(benchRows / 2);
        ZAudioPlayListModel::resetModel(&model);
        benchmark::DoNotOptimize(model.rowCount());
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_modelSeconds = total / double(state.iterations());
}
BENCHMARK(BM_PlayListModelRebuild)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlainStringListModel(benchmark::State &state)
{
    const QList<AudioPlayItem__> entries = rowsOfEntries();
    QStringListModel model;
    double total = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QStringList names;
        for (const AudioPlayItem__ &entry : entries)
            names << entry.name;
        model.setStringList(names);
        benchmark::DoNotOptimize(model.rowCount());
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_plainModelSeconds = total / double(state.iterations());
}
BENCHMARK(BM_PlainStringListModel)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    ZAudioPlayer::setEngineLibraryPath(QStringLiteral(REELBOX_LIBRARY));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_addSeconds > 0.0 && g_probeSeconds > 0.0)
        std::printf("addAudioFiles: %.1f files/s, GetFileInfo alone: %.1f files/s, ratio %.2f\n",
                    benchFiles / g_addSeconds, benchFiles / g_probeSeconds, g_probeSeconds / g_addSeconds);
    if (g_modelSeconds > 0.0 && g_plainModelSeconds > 0.0)
        std::printf("%d-row list model rebuild: %.1f us, QStringListModel: %.1f us, ratio %.2f\n", benchRows,
                    g_modelSeconds * 1e6, g_plainModelSeconds * 1e6, g_plainModelSeconds / g_modelSeconds);
    return 0;
}
