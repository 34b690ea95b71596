#pragma once

// The program file item of the page benchmarks and their main: a picture file item with a
// rectangle that draws nowhere (or, drawn, one with a render item of the engine, where effects
// get their engine instances), and the engine the show model asks for, loaded for the run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "model/media/st_mediainfostru.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"

struct BenchFile
{
    // With an effect of the kind added when kind is not 0.
    explicit BenchFile(int kind = 0, bool drawn = false)
    {
        st_MediaInfoStru info;
        info.type = MT_Picture;
        info.name = QStringLiteral("picture");
        media = std::make_unique<ZFileMediaItem>(info);
        file = std::make_unique<ZProgramFileItemBase>(ZSafeObjectRegistry::createGuid(), media.get());
        st_RenderRectInfo rect;
        rect.owner = file.get();
        rect.dstRect = PointRect{{{0, 0}, {64, 0}, {0, 64}, {64, 64}}};
        if (drawn)
            ZRenderRectManager::instance()->addRenderRect(rect);
        else
            ZRenderRectManager::instance()->addRenderRectDelegate(rect);
        if (kind != 0) {
            file->addEffectToFile(kind, {});
            QCoreApplication::sendPostedEvents();
        }
    }
    ~BenchFile()
    {
        ZRenderRectManager *rects = ZRenderRectManager::instance();
        rects->removeRenderRects(rects->allRects());
        QCoreApplication::sendPostedEvents();
    }
    std::unique_ptr<ZMediaItemBase> media;
    std::unique_ptr<ZProgramFileItemBase> file;
};

// The step values of an iteration: up from 1 to 100, then down again, so every step changes.
inline int stepValue(int iteration, int step)
{
    return iteration % 2 == 0 ? step + 1 : 100 - step;
}

// Runs the registered benchmarks on the offscreen platform with the engine of the library given,
// settings in a folder of their own; prepare runs once the application exists.
inline int runBenchmarksWithEngine(int argc, char **argv, const QString &engineLibrary,
                                   const std::function<void()> &prepare = {})
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    {
        // Stopped before the process ends
        ZVideoPlayerLoader loader{engineLibrary};
        ZShowEngine::setPlayer(loader.engine());
        benchmark::RunSpecifiedBenchmarks();
        ZShowEngine::setPlayer(nullptr);
    }
    benchmark::Shutdown();
    return 0;
}
