// The effect panels of the file page: 100 steps of a SeniorRGB spin box and of a Shadow slider
// through the page's host panel (the whole list, one ModifyEffectEx per step, the reload on the
// effect change message) against the rectangle's setRenderEffectParams with the same lists.
// Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "st_mediainfostru.h"
#include "zeffectcataloguetable.h"
#include "zeffectpanelbase.h"
#include "zeffectpanelbody.h"
#include "zfilemediaitem.h"
#include "zmediatypes.h"
#include "zmsgengine.h"
#include "zprogramfileargpage.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"
#include "zrenderrectmanager.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"
#include "zslider.h"
#include "zvideoplayerloader.h"

namespace {

// A picture file item with a rectangle that draws nowhere, its effect added.
struct BenchFile
{
    explicit BenchFile(int kind)
    {
        st_MediaInfoStru info;
        info.type = MT_Picture;
        info.name = QStringLiteral("picture");
        media = std::make_unique<ZFileMediaItem>(info);
        file = std::make_unique<ZProgramFileItemBase>(ZSafeObjectRegistry::createGuid(), media.get());
        st_RenderRectInfo rect;
        rect.owner = file.get();
        rect.dstRect = PointRect{{{0, 0}, {64, 0}, {0, 64}, {64, 64}}};
        ZRenderRectManager::instance()->addRenderRectDelegate(rect);
        file->addEffectToFile(kind, {});
        QCoreApplication::sendPostedEvents();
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

struct Road
{
    int kind;
    const char *control;
    const char *key;
    float scale;
};
const Road SeniorRgb{29, "spin_CeterR", "p0_r", 100.0f};
const Road Shadow{27, "slider_distance", "distance", 0.0f};

// The step values of an iteration: up from 1 to 100, then down again, so every step changes.
int stepValue(int iteration, int step)
{
    return iteration % 2 == 0 ? step + 1 : 100 - step;
}

QVariant storedOf(const Road &road, int value)
{
    return road.scale == 0.0f ? QVariant(value) : QVariant(float(value) / road.scale);
}

void throughPanel(benchmark::State &state, const Road &road)
{
    BenchFile bench(road.kind);
    ZProgramFileArgPage page;
    page.show();
    ZMsgEngine::instance()->postMessage(1003, bench.file.get(), false);
    QCoreApplication::sendPostedEvents();
    ZEffectPanelBase *panel = page.panelOf(road.kind);
    QWidget *control = panel ? panel->body()->findChild<QWidget *>(QString::fromLatin1(road.control)) : nullptr;
    if (!control) {
        state.SkipWithError("no panel of the kind on the page");
        return;
    }
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            const int value = stepValue(iteration, step);
            if (auto *spin = qobject_cast<QSpinBox *>(control))
                spin->setValue(value);
            else
                static_cast<QAbstractSlider *>(control)->setValue(value);
            QCoreApplication::sendPostedEvents();
        }
        ++iteration;
    }
    const RenderEffectParams now = bench.file->renderRect()->renderEffectObj(road.kind)->getParams();
    if (effectParamFloat(now, QString::fromLatin1(road.key)) != storedOf(road, stepValue(iteration - 1, 99)).toFloat())
        state.SkipWithError("the panel's commands did not reach the effect");
}

void bare(benchmark::State &state, const Road &road)
{
    BenchFile bench(road.kind);
    ZRenderRectBase *rect = bench.file->renderRect();
    RenderEffectParams params = rect->renderEffectObj(road.kind)->getParams();
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            setRenderEffectParamValue(params, QString::fromLatin1(road.key), storedOf(road, stepValue(iteration, step)));
            rect->setRenderEffectParams(road.kind, params, true);
            QCoreApplication::sendPostedEvents();
        }
        ++iteration;
    }
}

// The same lists through the file item's command, no page
void commandOnly(benchmark::State &state, const Road &road)
{
    BenchFile bench(road.kind);
    RenderEffectParams params = bench.file->renderRect()->renderEffectObj(road.kind)->getParams();
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            setRenderEffectParamValue(params, QString::fromLatin1(road.key), storedOf(road, stepValue(iteration, step)));
            bench.file->modifyEffectParams(road.kind, params);
            QCoreApplication::sendPostedEvents();
        }
        ++iteration;
    }
}

void BM_SeniorRgbCommandOnly(benchmark::State &state) { commandOnly(state, SeniorRgb); }
void BM_SeniorRgbSpinThroughPanel(benchmark::State &state) { throughPanel(state, SeniorRgb); }
void BM_SeniorRgbSetParamsBare(benchmark::State &state) { bare(state, SeniorRgb); }
void BM_ShadowSliderThroughPanel(benchmark::State &state) { throughPanel(state, Shadow); }
void BM_ShadowSetParamsBare(benchmark::State &state) { bare(state, Shadow); }

} // namespace

BENCHMARK(BM_SeniorRgbSpinThroughPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeniorRgbSetParamsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeniorRgbCommandOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowSliderThroughPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowSetParamsBare)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Settings go to a folder of their own, never the user's
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZvFillEffectCatalogue();
    benchmark::Initialize(&argc, argv);
    {
        // The engine the show model asks for, loaded here and stopped before the process ends
        ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
        ZShowEngine::setPlayer(loader.engine());
        benchmark::RunSpecifiedBenchmarks();
        ZShowEngine::setPlayer(nullptr);
    }
    benchmark::Shutdown();
    return 0;
}
