// The program file page's opacity row: 100 slider steps through the page (its mirror of the text
// field, the command, and the reload on the file's change message) next to the same 100
// base-setting commands run bare; and an effect panel's slider: 100 steps of the RGB effect's red
// row until the engine's effect instance holds each value, next to the least such a step must do
// (a slider and its number box showing each value and the instance's SetParam of it) and to 100
// SetParam calls made straight on that instance. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchfileitem.h"
#include "benchminimumstep.h"
#include "engine/core/izorvaneeffectinstance.h"
#include "surfaces/dialogs/panels/zbasesettingcommand.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/effects/zeffectcataloguetable.h"
#include "surfaces/effectpanels/zeffectpanelbase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "surfaces/effectpanels/zroweffectpanelbody.h"
#include "model/rects/zrenderrectbase.h"
#include "base/toolkit/widgets/zslider.h"
#include "benchwire.h"

namespace {

void BM_OpacityThroughPage(benchmark::State &state)
{
    BenchFile bench;
    ZProgramFileArgPage page;
    page.show();
    ZMsgEngine::instance()->postMessage(1003, bench.file.get(), false);
    QCoreApplication::sendPostedEvents();
    ZSlider *slider = page.form()->slider_opacity;
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            slider->setValue(stepValue(iteration, step));
            QCoreApplication::sendPostedEvents();
        }
        ++iteration;
    }
    if (!qFuzzyCompare(bench.file->fileInfo()->fAlpha, float(stepValue(iteration - 1, 99)) / 100.0f))
        state.SkipWithError("the page's commands did not reach the file");
}

void BM_OpacityBaseSettingBare(benchmark::State &state)
{
    BenchFile bench;
    const QString guid = bench.file->guid();
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            st_ProgramFileInfoStru record = *bench.file->fileInfo();
            record.fAlpha = float(stepValue(iteration, step)) / 100.0f;
            executeBaseSettingCommand(guid, 0x10, record);
            QCoreApplication::sendPostedEvents();
        }
        ++iteration;
    }
}

// The engine instance of the bench file's RGB effect; null when the engine made none.
IZorvaneEffectInstance *rgbInstanceOf(BenchFile &bench)
{
    ZRenderRectBase *rect = bench.file->renderRect();
    ZRenderEffectObj *effect = rect ? rect->renderEffectObj(RET_AdjustRGB) : nullptr;
    return effect ? effect->effCore() : nullptr;
}

// The red value the effect object last handed to its engine instance
float redOf(BenchFile &bench)
{
    return effectParamFloat(bench.file->renderRect()->renderEffectObj(RET_AdjustRGB)->getParams(), QStringLiteral("r"));
}

void BM_EffectSliderThroughPage(benchmark::State &state)
{
    BenchFile bench(RET_AdjustRGB, true);
    if (!rgbInstanceOf(bench))
        return state.SkipWithError("the engine made no effect instance");
    ZProgramFileArgPage page;
    page.show();
    ZMsgEngine::instance()->postMessage(1003, bench.file.get(), false);
    QCoreApplication::sendPostedEvents();
    ZEffectPanelBase *panel = page.panelOf(RET_AdjustRGB);
    auto *body = panel ? qobject_cast<ZRowEffectPanelBody *>(panel->body()) : nullptr;
    if (!body)
        return state.SkipWithError("the page shows no RGB panel");
    ZSlider *slider = body->slider(0);
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            const int value = stepValue(iteration, step);
            slider->setValue(value);
            // Each step counts once the effect's instance holds it
            while (!qFuzzyCompare(redOf(bench), float(value) / 100.0f)) {
                QCoreApplication::sendPostedEvents();
                if (!bench.file->renderRect()->renderEffectObj(RET_AdjustRGB))
                    return state.SkipWithError("the effect went away");
            }
        }
        ++iteration;
    }
    state.counters["steps_per_second"] = benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate);
}

// The RGB row's slider and number box (-100 to 100) showing each value, and the instance's SetParam
void BM_EffectSliderMinimumStep(benchmark::State &state)
{
    runMinimumStep(state, {RET_AdjustRGB, "r", 100.0f, MinimumStep::SliderAndNumberBox, -100, 100});
    state.counters["steps_per_second"] = benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate);
}

void BM_EffectSetParamBare(benchmark::State &state)
{
    BenchFile bench(RET_AdjustRGB, true);
    IZorvaneEffectInstance *instance = rgbInstanceOf(bench);
    if (!instance)
        return state.SkipWithError("the engine made no effect instance");
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            const QString text = QString::number(double(stepValue(iteration, step)) / 100.0);
            instance->SetParam(u"r", 0, reinterpret_cast<const char16_t *>(text.utf16()));
        }
        ++iteration;
    }
    state.counters["steps_per_second"] = benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_OpacityThroughPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpacityBaseSettingBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectSliderThroughPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectSliderMinimumStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectSetParamBare)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchWireModules();
    // The effects the launcher offers
    return runBenchmarksWithEngine(argc, argv, QStringLiteral(REELBOX_LIBRARY), [] { ZvFillEffectCatalogue(); });
}
