// Thumbnail throughput: 40 H.264 clips and 40 JPEGs (made by ffmpeg) through ZThumbnailManager on
// its pool of ten, with an empty thumbnail cache each time, against the ffmpeg program run on the
// same files one after another ("-ss 2 -i F -frames:v 1 -s 320x180"). Prints thumbnails per
// second of both and their ratio.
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
#include <memory>
#include <vector>

#include "model/media/zfilemediaitem.h"
#include "model/media/zimagemediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zthumbnailmanager.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchwire.h"

namespace {

const int benchClips = benchsmoke::size(40, 2);
const int benchPictures = benchsmoke::size(40, 2);

bool runFfmpeg(const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

// Every file has its own content, so the content-keyed cache holds one thumbnail per file.
struct ThumbnailSources
{
    QTemporaryDir folder;
    QStringList clips;
    QStringList pictures;
    bool ready = false;

    static ThumbnailSources &get()
    {
        static ThumbnailSources sources;
        return sources;
    }

    ThumbnailSources()
    {
        const QString first = folder.filePath(QStringLiteral("source.mp4"));
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=4", "-c:v", "libx264", "-g", "50",
                        "-preset", "ultrafast", first}))
            return;
        for (int i = 0; i < benchClips; ++i) {
            const QString clip = folder.filePath(QStringLiteral("clip%1.mp4").arg(i, 2, 10, QLatin1Char('0')));
            if (!runFfmpeg({"-i", first, "-c", "copy", "-metadata", QStringLiteral("title=clip %1").arg(i), clip}))
                return;
            clips << clip;
        }
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-frames:v", QString::number(benchPictures),
                        folder.filePath(QStringLiteral("picture%02d.jpg"))}))
            return;
        for (int i = 1; i <= benchPictures; ++i)
            pictures << folder.filePath(QStringLiteral("picture%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        ready = true;
    }

    QStringList all() const { return clips + pictures; }
};

double g_managerSeconds = 0.0;
int g_managerDelivered = 0;
int g_managerMissing = 0;
double g_ffmpegSeconds = 0.0;

void BM_ThumbnailManager(benchmark::State &state)
{
    ThumbnailSources &sources = ThumbnailSources::get();
    if (!sources.ready) {
        state.SkipWithError("no sources");
        return;
    }
    ZThumbnailManager *manager = ZThumbnailManager::instance();
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    int delivered = 0;
    QObject::connect(manager, &ZThumbnailManager::getMeidaImageDone, [&delivered](ZMediaItemBase *, const QImage &image) {
        if (!image.isNull())
            ++delivered;
    });
    std::vector<std::unique_ptr<ZMediaItemBase>> items;
    for (const QString &clip : sources.clips)
        items.push_back(std::make_unique<ZFileMediaItem>(1, ZSafeObjectRegistry::createGuid(), clip));
    for (const QString &picture : sources.pictures)
        items.push_back(std::make_unique<ZImageMediaItem>(ZSafeObjectRegistry::createGuid(), picture));
    double total = 0.0;
    for (auto _ : state) {
        for (const QString &path : sources.all())
            QFile::remove(cache->thumbnailPath(path));
        delivered = 0;
        QElapsedTimer timer;
        timer.start();
        for (const auto &item : items)
            manager->requestThumbnail(item.get());
        // Until every picture arrived or every job has ended
        while (delivered < int(items.size())) {
            QCoreApplication::processEvents();
            if (manager->queuedJobs() == 0 && manager->runningJobs() == 0) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                if (delivered < int(items.size()))
                    break;
            }
            QThread::usleep(200);
        }
        // A snapshot the engine stops at its 5 s limit gives no picture: counted, not hidden
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        g_managerDelivered += delivered;
        g_managerMissing += int(items.size()) - delivered;
    }
    g_managerSeconds = total;
    state.counters["missing"] = g_managerMissing;
    state.SetItemsProcessed(g_managerDelivered);
}
BENCHMARK(BM_ThumbnailManager)->UseManualTime()->Iterations(benchsmoke::size(3, 1))->Unit(benchmark::kMillisecond);

void BM_FfmpegOneAfterAnother(benchmark::State &state)
{
    ThumbnailSources &sources = ThumbnailSources::get();
    if (!sources.ready) {
        state.SkipWithError("no sources");
        return;
    }
    const QString out = sources.folder.filePath(QStringLiteral("ffmpeg-thumbnail.jpg"));
    double total = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &path : sources.all()) {
            QProcess ffmpeg;
            ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                         {"-v", "error", "-y", "-ss", "2", "-i", path, "-frames:v", "1", "-s", "320x180", out});
            ffmpeg.waitForFinished(30000);
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_ffmpegSeconds = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(benchClips + benchPictures));
}
BENCHMARK(BM_FfmpegOneAfterAnother)->UseManualTime()->Iterations(benchsmoke::size(2, 1))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_managerSeconds > 0.0 && g_ffmpegSeconds > 0.0) {
        const int files = benchClips + benchPictures;
        const double manager = g_managerDelivered / g_managerSeconds;
        const double ffmpeg = files / g_ffmpegSeconds;
        std::printf("thumbnail manager: %.1f thumbnails/s (%d missing), ffmpeg one after another: %.1f thumbnails/s, "
                    "ratio %.2f\n",
                    manager, g_managerMissing, ffmpeg, manager / ffmpeg);
    }
    return 0;
}
