// A program panel of the time line on the show model (the test harness's recording engine, the
// launcher's program container, offscreen widgets): 20 layers of 50 cells, each cell's file with an
// opacity fade. Repainting every row's time part, against fillRect of the same cell rectangles;
// and one drag step of 100 selected cells snapping among the 1,000 key times of the others'
// edges, against sorting the same times.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

#include "timelinewindowfixture.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/timeline/widgets/ztimecellitem.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinefile.h"
#include "surfaces/timeline/widgets/ztimelinewidget.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"
#include "benchwire.h"

namespace {

constexpr int Layers = 20;
constexpr int Cells = 50;
constexpr int CellLength = 1500;
constexpr int CellStep = 2000;
constexpr int Dragged = 100;

// The time-line window test's set-up, run outside a test
class Harness : public timelinetest::TimeLineWindowTest
{
public:
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }

    // A timeline program of Layers x Cells files opened on the output stage; every file fades in.
    ZTimeProgramWidget *openProgram()
    {
        QStringList layerGuids;
        for (int l = 0; l < Layers; ++l)
            layerGuids << ZSafeObjectRegistry::createGuid();
        ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), QStringLiteral("基准"), layerGuids);
        ZMediaItemBase *clip = makeMedia(1, QStringLiteral("基准片"), 600000);
        for (int l = 0; l < Layers; ++l) {
            ZDataPack layer = pack.child(0).child(l);
            for (int c = 0; c < Cells; ++c) {
                ZDataPack file = filePack(clip, showtest::rectAt(0, 0, 100, 100));
                file.setValue(QStringLiteral("offsettime"), c * CellStep + l * 10);
                file.setValue(QStringLiteral("playtime"), CellLength);
                layer.appendChild(file);
            }
        }
        ZPrePlanMediaItem *preplan = addPreplan(QStringLiteral("基准"), {pack});
        preplan->setDataType(1);
        program = ZPreplanInvoker::instance()->preOpen(preplan, output).value(0);
        if (!program)
            return nullptr;
        program->setDuration(Cells * CellStep);
        ZTimeProgramWidget *panel = panelOf(program);
        if (!panel)
            return nullptr;
        for (ZProgramFileItemBase *each : program->getAllFiles(-1)) {
            if (ZEffectItem *opacity = each->timeEffect() ? each->timeEffect()->addEffect(6, false) : nullptr)
                opacity->fadeIn(500);
        }
        window->resize(1900, 1000);
        panel->updateScrollRange();
        QApplication::processEvents();
        // The whole program in view
        program->timeLine()->setSpacing(double(Cells * CellStep) / 1500);
        QApplication::processEvents();
        return panel;
    }

    ZProgramItem *program = nullptr;
};

Harness *harness = nullptr;
ZTimeProgramWidget *panel = nullptr;

QRect cellRect(ZTimeLayerItem *row, ZTimeCellItem *cell)
{
    const int x0 = row->timeLine()->timeToX(cell->startTime());
    const int x1 = row->timeLine()->timeToX(cell->endTime());
    return QRect(x0, 2, qMax(1, x1 - x0), row->timeWidget->height() - 4);
}

void BM_RepaintRows(benchmark::State &state)
{
    const QList<ZTimeLayerItem *> rows = panel->rows();
    for (auto _ : state) {
        // As the window system asks: each row's time part painted into the window's backing store
        for (ZTimeLayerItem *row : rows)
            row->timeWidget->repaint();
    }
    state.counters["cells"] = double(Layers * Cells);
}

void BM_FillRects(benchmark::State &state)
{
    const QList<ZTimeLayerItem *> rows = panel->rows();
    std::vector<std::vector<QRect>> rects;
    for (ZTimeLayerItem *row : rows) {
        rects.emplace_back();
        for (ZTimeFileItem *cell : row->fileCells())
            rects.back().push_back(cellRect(row, cell));
    }
    QImage image(rows.first()->timeWidget->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (const std::vector<QRect> &row : rects) {
            QPainter painter(&image);
            for (const QRect &r : row)
                painter.fillRect(r, QColor(38, 135, 254));
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The first 100 cells of the lower layers selected, the pointer drag moving them between two times
void BM_DragStepSnapping(benchmark::State &state)
{
    const QList<ZTimeLayerItem *> rows = panel->rows();
    panel->clearSelection();
    QList<ZTimeCellItem *> dragged;
    for (ZTimeLayerItem *row : rows) {
        for (ZTimeFileItem *cell : row->fileCells()) {
            if (dragged.size() < Dragged)
                dragged.append(cell);
        }
    }
    panel->setCurrentCell(dragged.first());
    for (ZTimeCellItem *cell : dragged)
        panel->selectCell(cell, true);
    const int start = dragged.first()->startTime();
    int step = 0;
    for (auto _ : state) {
        step ^= 1;
        // A move that lands 3 px from another cell's edge, as a hand does
        panel->moveSelectionTo(start + (step ? 4000 : 0) + int(3 * panel->timeLine()->spacing()));
    }
}

void BM_SortKeyTimes(benchmark::State &state)
{
    std::vector<int> times;
    for (ZTimeLayerItem *row : panel->rows()) {
        for (ZTimeFileItem *cell : row->fileCells()) {
            if (times.size() < 1000) {
                times.push_back(cell->startTime());
                times.push_back(cell->endTime());
            }
        }
    }
    times.resize(1000);
    for (auto _ : state) {
        std::vector<int> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
}

BENCHMARK(BM_RepaintRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepSnapping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortKeyTimes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    harness = new Harness;
    harness->start();
    panel = harness->openProgram();
    if (!panel || panel->rows().size() != Layers) {
        std::printf("the program's panel did not open with %d rows\n", Layers);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    harness->stop();
    delete harness;
    return 0;
}
