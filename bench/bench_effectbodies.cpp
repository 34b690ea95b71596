// The effect panels of the file page: 100 steps of a SeniorRGB spin box and of a Shadow slider
// through the page's host panel (the whole list, one ModifyEffectEx per step, the reload on the
// effect change message), on a drawn file whose effect has its engine instance, against the least
// a step must do: a control of the same kind showing the value and the engine instance's SetParam
// of it. Also the rectangle's setRenderEffectParams with the same lists, and the file item's
// command alone. The effect object hands its engine instance only the values it does not already
// hold, so a step sends the engine the one value it changed. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QSpinBox>
#include <QWidget>

#include "benchfileitem.h"
#include "benchminimumstep.h"
#include "model/effects/zeffectcataloguetable.h"
#include "surfaces/effectpanels/zeffectpanelbase.h"
#include "surfaces/effectpanels/zeffectpanelbody.h"
#include "engine/core/izorvaneeffectinstance.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/toolkit/widgets/zslider.h"
#include "benchwire.h"

namespace {

struct Road
{
    int kind;
    const char *control;
    const char *key;
    float scale;
    // The row shows a slider's value in a number box beside it too
    bool numberBeside;
};
const Road SeniorRgb{29, "spin_CeterR", "p0_r", 100.0f, false};
const Road Shadow{27, "slider_distance", "distance", 0.0f, true};

QVariant storedOf(const Road &road, int value)
{
    return road.scale == 0.0f ? QVariant(value) : QVariant(float(value) / road.scale);
}

void throughPanel(benchmark::State &state, const Road &road)
{
    BenchFile bench(road.kind, true);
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

// The least a step must do, with the controls of the panel's row
void minimumStep(benchmark::State &state, const Road &road)
{
    const MinimumStep::Controls controls = road.scale != 0.0f ? MinimumStep::SpinBox
                                           : road.numberBeside ? MinimumStep::SliderAndNumberBox
                                                               : MinimumStep::SliderAlone;
    runMinimumStep(state, {road.kind, road.key, road.scale, controls});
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
void BM_SeniorRgbMinimumStep(benchmark::State &state) { minimumStep(state, SeniorRgb); }
void BM_ShadowMinimumStep(benchmark::State &state) { minimumStep(state, Shadow); }

} // namespace

BENCHMARK(BM_SeniorRgbSpinThroughPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeniorRgbSetParamsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeniorRgbMinimumStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeniorRgbCommandOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowSliderThroughPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowSetParamsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowMinimumStep)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchWireModules();
    return runBenchmarksWithEngine(argc, argv, QStringLiteral(REELBOX_LIBRARY), [] { ZvFillEffectCatalogue(); });
}
