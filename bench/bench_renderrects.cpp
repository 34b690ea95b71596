// The cut controller's per-item work on the render thread and the snapping query of a drag, among
// 500 render rectangles on the real engine, each next to its baseline in the same run:
// applyEffects with none, 10 and all 500 rectangles switching against one std::map lookup under a
// std::shared_mutex per item; edgeSnaps against a linear scan of every edge.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

#include "benchratios.h"
#include "base/core/zdataevent.h"
#include "base/core/zpointrect.h"
#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrectcollisiondetector.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchwire.h"

namespace {

constexpr int benchRects = 500;

PointRect benchBox(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

// The 500 rectangles, laid out on a 25 x 20 grid with gaps of 5 to 13 units.
struct BenchScene
{
    std::vector<ZRenderRectBase *> rects;
    std::vector<IZorvaneRenderItem *> items;

    static BenchScene &get()
    {
        static BenchScene scene;
        return scene;
    }

    BenchScene()
    {
        for (int i = 0; i < benchRects; ++i) {
            st_RenderRectInfo info;
            info.srcType = 2; // keeps no label frame
            info.dstRect = benchBox((i % 25) * 110 + (i % 9), (i / 25) * 108 + (i % 7), 100, 100);
            ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
            rect->setSwitchFlag(st_RenderRectInfo::SwitchingIn);
            rects.push_back(rect);
            items.push_back(rect->renderItem());
        }
    }
};

// Queues the first n rectangles for a 1000 ms fade; the timers never start (no event loop runs),
// so the switch stays under way while the benchmark runs.
void benchSwitch(int n)
{
    ZRenderCutController *cuts = ZRenderCutController::instance();
    BenchScene &scene = BenchScene::get();
    for (int i = 0; i < n; ++i)
        cuts->startCut(scene.rects[size_t(i)], 1000);
    cuts->setSwitchTime(1000);
    cuts->startAll({});
}

void BM_ApplyEffects(benchmark::State &state)
{
    BenchScene &scene = BenchScene::get();
    ZRenderCutController *cuts = ZRenderCutController::instance();
    if (cuts->isSwitching()) {
        state.SkipWithError("a switch is still queued");
        return;
    }
    benchSwitch(int(state.range(0)));
    qint64 time = 1000;
    for (auto _ : state) {
        time = time + 1 > 2000 ? 1000 : time + 1;
        for (IZorvaneRenderItem *item : scene.items) {
            RenderNotifyParams params;
            benchmark::DoNotOptimize(cuts->applyEffects(item, 0, time, params));
            benchmark::DoNotOptimize(params);
        }
    }
    state.SetItemsProcessed(state.iterations() * benchRects);
    // The rectangles leave the switch as a removal would take them out
    for (ZRenderRectBase *rect : scene.rects) {
        ZDataEvent removing(1277, rect);
        QCoreApplication::sendEvent(cuts, &removing);
    }
    cuts->setSwitchTime(0);
}
BENCHMARK(BM_ApplyEffects)->Arg(0)->Arg(10)->Arg(benchRects);

void BM_ApplyEffectsBaseline(benchmark::State &state)
{
    BenchScene &scene = BenchScene::get();
    std::map<IZorvaneRenderItem *, int> map;
    for (size_t i = 0; i < scene.items.size(); ++i)
        map.emplace(scene.items[i], int(i));
    std::shared_mutex lock;
    for (auto _ : state) {
        for (IZorvaneRenderItem *item : scene.items) {
            std::shared_lock<std::shared_mutex> reading(lock);
            benchmark::DoNotOptimize(map.find(item));
        }
    }
    state.SetItemsProcessed(state.iterations() * benchRects);
}
BENCHMARK(BM_ApplyEffectsBaseline);

class BenchMapper : public ZPointRectMapper
{
public:
    PointRect mapToView(const PointRect &rect) const override { return rect; }
    PointRect mapToCanvas(const PointRect &rect) const override { return rect; }
    int toCanvasLength(int length) const override { return length; }
};

void BM_EdgeSnaps(benchmark::State &state)
{
    BenchScene &scene = BenchScene::get();
    BenchMapper mapper;
    ZRectCollisionDetector detector(&mapper);
    for (ZRenderRectBase *rect : scene.rects)
        detector.addRect(rect, 1, 3);
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        const QList<EdgeSnap> snaps = detector.edgeSnaps(scene.rects[i]->id(), 255);
        found += int(snaps.size());
        i = (i + 1) % scene.rects.size();
    }
    state.counters["snaps"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_EdgeSnaps);

// Every edge of the same direction compared with each own edge; the nearest one below the snap
// distance is kept.
void BM_EdgeSnapsBaseline(benchmark::State &state)
{
    BenchScene &scene = BenchScene::get();
    struct Edge
    {
        int id;
        int position;
        int kind;
    };
    std::vector<Edge> vertical;
    std::vector<Edge> horizontal;
    for (ZRenderRectBase *rect : scene.rects) {
        const PointRect &r = rect->dstRect();
        vertical.push_back({rect->id(), int(r.pt[0].x), 1});
        vertical.push_back({rect->id(), int(r.pt[1].x), 2});
        horizontal.push_back({rect->id(), int(r.pt[0].y), 4});
        horizontal.push_back({rect->id(), int(r.pt[2].y), 8});
    }
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        const int id = scene.rects[i]->id();
        const PointRect &r = scene.rects[i]->dstRect();
        const int own[4] = {int(r.pt[0].x), int(r.pt[1].x), int(r.pt[0].y), int(r.pt[2].y)};
        for (int e = 0; e < 4; ++e) {
            const std::vector<Edge> &list = e < 2 ? vertical : horizontal;
            int best = std::numeric_limits<int>::max();
            for (const Edge &edge : list) {
                if (edge.id != id)
                    best = std::min(best, std::abs(edge.position - own[e]));
            }
            found += best < 10 ? 1 : 0;
        }
        i = (i + 1) % scene.rects.size();
    }
    state.counters["snaps"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_EdgeSnapsBaseline);


} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    QApplication app(argc, argv);
    ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
    ZShowEngine::setPlayer(loader.engine());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.times["BM_ApplyEffectsBaseline"];
    for (const char *name : {"BM_ApplyEffects/0", "BM_ApplyEffects/10", "BM_ApplyEffects/500"}) {
        if (base > 0 && reporter.times.count(name))
            std::printf("%s: %.2fx the map lookup under a shared mutex\n", name, reporter.times[name] / base);
    }
    const double scan = reporter.times["BM_EdgeSnapsBaseline"];
    if (scan > 0 && reporter.times.count("BM_EdgeSnaps"))
        std::printf("BM_EdgeSnaps: %.3fx the linear scan of every edge\n", reporter.times["BM_EdgeSnaps"] / scan);
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    rects->removeRenderRects(rects->allRects());
    ZShowEngine::setPlayer(nullptr);
    benchmark::Shutdown();
    return 0;
}
