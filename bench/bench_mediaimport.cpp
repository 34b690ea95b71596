// The media commands: importing a folder of 1,000 files (copies of a clip and a picture) through
// the user operation until its 1612, against creating the same files' items directly; and media
// commands rebuilt from their packs against built from typed arguments. Prints both ratios.
#include "benchsmoke.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/media/cmdmediarename.h"
#include "base/core/zcommandfactory.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "actions/user/zusercallerimpl.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchwire.h"

namespace {

const int importFiles = benchsmoke::size(1000, 8);

struct ImportFiles
{
    QTemporaryDir folder;
    QStringList paths;
    bool ready = false;

    static ImportFiles &get()
    {
        static ImportFiles files;
        return files;
    }

    static bool ffmpeg(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
        return process.waitForFinished(60000) && process.exitCode() == 0;
    }

    ImportFiles()
    {
        const QString clip = folder.filePath(QStringLiteral("source.mp4.tmp"));
        const QString picture = folder.filePath(QStringLiteral("source.png.tmp"));
        if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-c:v", "libx264", "-preset",
                     "ultrafast", "-f", "mp4", clip})
            || !ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180", "-frames:v", "1", "-f", "image2", "-c:v", "png",
                        picture}))
            return;
        for (int i = 0; i < importFiles; ++i) {
            const bool isClip = i % 4 != 0;
            const QString copy =
                folder.filePath(QStringLiteral("media/f%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(isClip ? "mp4" : "png"));
            QDir().mkpath(QFileInfo(copy).absolutePath());
            if (!QFile::copy(isClip ? clip : picture, copy))
                return;
            paths << copy;
        }
        ready = true;
    }
};

// Counts message 1612.
class Announcements : public QObject
{
public:
    Announcements() { ZMsgEngine::instance()->subscribe(this, 1612); }
    ~Announcements() override { ZMsgEngine::instance()->removeReceiver(this); }
    int count = 0;

protected:
    void customEvent(QEvent *) override { ++count; }
};

double g_importSeconds = 0.0;
double g_createSeconds = 0.0;
double g_typedSeconds = 0.0;
double g_rebuiltSeconds = 0.0;

// Times one run per iteration into a fresh library's media group and empties the library after
// each; the mean seconds of a run, 0 without files.
double timeRuns(benchmark::State &state, const std::function<void(ZMediaGroup *, const QStringList &)> &run)
{
    ImportFiles &files = ImportFiles::get();
    if (!files.ready) {
        state.SkipWithError("no files");
        return 0.0;
    }
    ZMediaManager *manager = ZMediaManager::instance();
    double total = 0.0;
    for (auto _ : state) {
        manager->createDefaultGroups(false);
        ZMediaGroup *library = manager->topGroup(1);
        QElapsedTimer timer;
        timer.start();
        run(library, files.paths);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        state.PauseTiming();
        manager->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * importFiles);
    return total / double(state.iterations());
}

void BM_ImportFolder(benchmark::State &state)
{
    g_importSeconds = timeRuns(state, [](ZMediaGroup *library, const QStringList &paths) {
        Announcements announcements;
        ZUserCallerImpl::instance()->importIntoMediaGroup(QFileInfo(paths.first()).absolutePath(), library->guid());
        // The import's own announcement is the last one, sent when its job ends.
        while (library->childCount() == 0 || announcements.count == 0)
            QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_ImportFolder)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

void BM_CreateItemsDirectly(benchmark::State &state)
{
    g_createSeconds = timeRuns(state, [](ZMediaGroup *library, const QStringList &paths) {
        ZMediaManager *manager = ZMediaManager::instance();
        ZMediaGroup *group = manager->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("media"), 1,
                                                  library, -1, false, true);
        for (const QString &path : paths)
            manager->createFileItem(group, ZSafeObjectRegistry::createGuid(), ZMediaManager::mediaTypeOfFile(path), path);
    });
}
BENCHMARK(BM_CreateItemsDirectly)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

QList<ZCMD::ZCommandPtr> typedCommands()
{
    const QString a = ZSafeObjectRegistry::createGuid();
    const QString b = ZSafeObjectRegistry::createGuid();
    return {ZCMD::ZCommandPtr(new CmdImpl::Media::AddGroup(a, "group", 1, b, -1, false, true)),
            ZCMD::ZCommandPtr(new CmdImpl::Media::Rename(a, "name")),
            ZCMD::ZCommandPtr(new CmdImpl::Media::MoveMediaNodes({a, b}, b, 3))};
}

void BM_CommandsTyped(benchmark::State &state)
{
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(typedCommands());
    g_typedSeconds = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
}
BENCHMARK(BM_CommandsTyped);

void BM_CommandsRebuiltFromPacks(benchmark::State &state)
{
    QList<QPair<int, ZDataPack>> packs;
    for (const ZCMD::ZCommandPtr &command : typedCommands())
        packs.append({command->type(), command->pack()});
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        for (const auto &pack : packs)
            benchmark::DoNotOptimize(ZCMD::createCommand(pack.first, pack.second));
    }
    g_rebuiltSeconds = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
}
BENCHMARK(BM_CommandsRebuiltFromPacks);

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
    if (g_importSeconds > 0.0 && g_createSeconds > 0.0)
        std::printf("import of %d files: %.0f ms, direct creation: %.0f ms, ratio %.2f\n", importFiles,
                    g_importSeconds * 1000, g_createSeconds * 1000, g_importSeconds / g_createSeconds);
    if (g_typedSeconds > 0.0 && g_rebuiltSeconds > 0.0)
        std::printf("commands rebuilt from packs: %.2f x the time of typed construction\n",
                    g_rebuiltSeconds / g_typedSeconds);
    ZMediaManager::instance()->clear();
    ZShowEngine::setPlayer(nullptr);
    return 0;
}
