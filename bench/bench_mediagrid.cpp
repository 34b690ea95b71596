// The thumbnail grid: a relayout of 1,000 items (ZMediaPlayContainer::relayout, which binds tiles
// only to the rows in view) against re-placing 1,000 plain QFrames in a QGridLayout; and a tile's first seek to
// its first picture on the screen (the engine's stand-alone player opening the file into the tile's
// window) against `ffmpeg -ss T -i F -frames:v 1 -f null -`. Needs an X server (xvfb-run).
#include "benchsmoke.h"

#include <memory>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "base/core/zsafeobjectregistry.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchwire.h"

namespace {

const int Tiles = benchsmoke::size(1000, 100);
constexpr int TileWidth = 109;
constexpr int TileHeight = 88;
constexpr qint64 SeekMs = 2000;

struct BenchGrid
{
    BenchGrid()
    {
        ZMediaManager *manager = ZMediaManager::instance();
        manager->createDefaultGroups(false);
        group = manager->topGroup(ZMediaManager::MediaGroupType);
        grid.setTileSize(TileWidth, TileHeight);
        grid.resize(1200, 800);
        group->beginUpdate();
        for (int i = 0; i < Tiles; ++i) {
            st_PreplanMediaStru record;
            record.resourceid = ZSafeObjectRegistry::createGuid();
            record.name = QStringLiteral("item %1").arg(i);
            manager->createItemFromInfo(group, record);
        }
        group->endUpdate();
        grid.setGroup(group, {});
    }

    ZMediaGroup *group = nullptr;
    ZMediaPlayContainer grid;
};

// Made on first use and deleted by main while the application still exists: a widget that
// outlives the application crashes the exit
std::unique_ptr<BenchGrid> &benchGridHolder()
{
    static std::unique_ptr<BenchGrid> built;
    return built;
}

BenchGrid &benchGrid()
{
    std::unique_ptr<BenchGrid> &built = benchGridHolder();
    if (!built)
        built = std::make_unique<BenchGrid>();
    return *built;
}

void BM_GridRelayout(benchmark::State &state)
{
    BenchGrid &bench = benchGrid();
    int width = 1200;
    for (auto _ : state) {
        // A width change that changes the column count, as a resize does
        width = width == 1200 ? 900 : 1200;
        bench.grid.resize(width, 800);
        bench.grid.relayout();
    }
    state.counters["tiles"] = bench.grid.laidOutCount();
}

void BM_PlainGridRelayout(benchmark::State &state)
{
    QWidget area;
    auto *layout = new QGridLayout(&area);
    layout->setSpacing(2);
    QList<QFrame *> frames;
    for (int i = 0; i < Tiles; ++i) {
        auto *frame = new QFrame(&area);
        frame->setFixedSize(TileWidth, TileHeight);
        frames << frame;
    }
    int columns = 10;
    for (auto _ : state) {
        columns = columns == 10 ? 8 : 10;
        for (QFrame *frame : frames)
            layout->removeWidget(frame);
        for (int i = 0; i < frames.size(); ++i) {
            layout->addWidget(frames[i], i / columns, i % columns);
            frames[i]->show();
        }
    }
}

// A 10 s H.264 clip made by ffmpeg.
QString clip()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("seek.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=10", "-c:v",
                      "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", path});
        ffmpeg.waitForFinished(120000);
    }
    return path;
}

bool pictureShown(QWidget *area)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(area->winId()).toImage();
    int bright = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            bright += qGray(shot.pixel(x, y)) > 40;
    return bright > 20;
}

void BM_TileFirstSeekToPicture(benchmark::State &state)
{
    ZMediaManager *manager = ZMediaManager::instance();
    ZMediaGroup *group = manager->topGroup(ZMediaManager::MediaGroupType);
    ZMediaItemBase *item = manager->createFileItem(group, ZSafeObjectRegistry::createGuid(), 1, clip());
    QTest::qWaitFor([item] { return item->initState() != 2; }, 20000);
    ZMediaPlayContainer grid;
    grid.setTileSize(320, 220);
    grid.resize(800, 600);
    grid.setGroup(group, [item](ZMediaItemBase *shown) { return shown == item; });
    grid.show();
    QTest::qWaitForWindowExposed(&grid);
    ZMediaPlayerWidget *tile = grid.tileOf(item);
    for (auto _ : state) {
        tile->onBtnClicked_Stop();
        QApplication::processEvents();
        tile->playArea()->repaint();
        QElapsedTimer clock;
        clock.start();
        tile->onProgressSeeked(SeekMs);
        while (!pictureShown(tile->playArea()) && clock.elapsed() < 10000)
            QApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    tile->onBtnClicked_Stop();
}

void BM_FfmpegSeekFirstFrame(benchmark::State &state)
{
    const QString path = clip();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                     {"-nostdin", "-v", "error", "-ss", QString::number(SeekMs / 1000.0), "-i", path, "-frames:v", "1", "-f",
                      "null", "-"});
        ffmpeg.waitForFinished(30000);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

} // namespace

BENCHMARK(BM_GridRelayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGridRelayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileFirstSeekToPicture)->UseManualTime()->Iterations(benchsmoke::size(10, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegSeekFirstFrame)->UseManualTime()->Iterations(benchsmoke::size(10, 1))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchWireModules();
    QApplication app(argc, argv);
    ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchGridHolder().reset();
    ZMediaManager::instance()->clear();
    return 0;
}
