// Art-text frames: one renderer step while switching lines at 1920 × 300 with each named switch
// (random squares also at 3840 × 2160), against QPainter::drawText of the line into a reused
// picture of the same size. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QPainter>

#include "kinds/items/arttext/zcolorfulword.h"
#include "kinds/items/arttext/zswitchanimations.h"

namespace {

const QString benchText = QStringLiteral("欢迎光临 Welcome\n年度盛典 Annual gala");

QFont benchFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 70);
}

void BM_DrawTextLine(benchmark::State &state)
{
    QImage picture(int(state.range(0)), int(state.range(1)), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(benchFont());
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("欢迎光临 Welcome"));
        painter.end();
        benchmark::DoNotOptimize(picture.bits());
    }
}

// Frames 20 ms apart, the lines held for no time: nearly every frame is a switch frame.
void BM_ArtTextSwitchFrame(benchmark::State &state)
{
    ColorfulWord::registerSwitchAnimations();
    qint64 now = 0;
    ColorfulWord::ZColorfulWord word;
    word.setClock([&now] { return now; });
    ColorfulWord::ZColorfulWordParam param = word.param();
    param.font = benchFont();
    param.text = benchText;
    param.size = QSize(int(state.range(1)), int(state.range(2)));
    param.animationIndex = int(state.range(0));
    param.switchDuration = 2000;
    param.holdDuration = 0;
    word.setParam(param);
    for (auto _ : state) {
        now += 20;
        benchmark::DoNotOptimize(word.update());
        benchmark::DoNotOptimize(word.image().constBits());
    }
}

void switchRows(benchmark::internal::Benchmark *bench)
{
    const bool smoke = qEnvironmentVariableIsSet("ZV_BENCH_SMOKE");
    for (int row = 0; row < 38; ++row) {
        bench->Args({row, 1920, 300});
        if (smoke)
            break;
    }
    bench->Args({24, 3840, 2160});
}

} // namespace

BENCHMARK(BM_DrawTextLine)->Args({1920, 300})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArtTextSwitchFrame)->Apply(switchRows)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
