// The program file page's opacity row: 100 slider steps through the page (its mirror of the text
// field, the command, and the reload on the file's change message) next to the same 100
// base-setting commands run bare. Runs on Qt's offscreen platform, without the video engine.
#include <benchmark/benchmark.h>

#include "benchfileitem.h"
#include "zbasesettingcommand.h"
#include "zmsgengine.h"
#include "zprogramfileargpage.h"
#include "zprogramfileargpageform.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"
#include "zslider.h"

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

} // namespace

BENCHMARK(BM_OpacityThroughPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpacityBaseSettingBare)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksWithEngine(argc, argv, QStringLiteral(REELBOX_LIBRARY));
}
