// A panel drag in the free layout: 200 header moves of one panel among 12 visible panels through
// setRegion (clamping and snapping on), next to 200 plain setGeometry calls on the same panel.
// Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>

#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"

namespace {

constexpr int kPanels = 12;
constexpr int kMoves = 200;

// A shown 1600 x 900 layout with 12 panels in a 4 x 3 grid; the last one is dragged.
struct Layout
{
    QWidget window;
    ZFreeLayoutWidget *layout = nullptr;
    ZFreeLayoutItem *dragged = nullptr;

    Layout()
    {
        window.resize(1600, 900);
        layout = new ZFreeLayoutWidget(0, &window);
        layout->setGeometry(0, 0, 1600, 900);
        for (int i = 0; i < kPanels; ++i) {
            const QRectF cell((i % 4) * 400, (i / 4) * 300, 390, 290);
            ZFreeLayoutItem *item = layout->addChild(QStringLiteral("panel %1").arg(i), new QWidget,
                                                     ZFreeLayoutWidget::Placement(cell, true, false),
                                                     ZFreeLayoutWidget::Placement(cell, true, false));
            item->setRelativeGeomerty(cell);
            dragged = item;
        }
        window.show();
        QCoreApplication::processEvents();
    }
    // The rectangle of move n: a path across the grid that passes close to other panels' edges.
    QRect step(int n) const
    {
        return QRect(20 + n * 7, 15 + (n * 11) % 560, 300, 220);
    }
};

void BM_HeaderMovesThroughSetRegion(benchmark::State &state)
{
    Layout bench;
    for (auto _ : state) {
        for (int n = 0; n < kMoves; ++n)
            bench.dragged->setRegion(bench.step(n), 0);
        benchmark::DoNotOptimize(bench.dragged->geometry());
    }
}

void BM_PlainSetGeometry(benchmark::State &state)
{
    Layout bench;
    for (auto _ : state) {
        for (int n = 0; n < kMoves; ++n)
            bench.dragged->setGeometry(bench.step(n));
        benchmark::DoNotOptimize(bench.dragged->geometry());
    }
}

BENCHMARK(BM_HeaderMovesThroughSetRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSetGeometry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
