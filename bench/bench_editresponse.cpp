// Edit responsiveness of the canvas edit view on the real engine: the mouse moves of one drag
// (snapping on) on a canvas of 500 rectangles, each timed from the move event until the engine
// holds the dragged rectangle's new geometry, against the same drag on a canvas of one rectangle.
// Goal: every move within one 60 Hz frame (16.7 ms) and at most twice the one-rectangle time.
#include "benchsmoke.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchratios.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchwire.h"

namespace {

constexpr int dragMoves = 200;

PointRect editBox(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

// Longest single move over the runs, by rectangle count.
std::map<int, double> g_longestMs;

// The median time of the benchmark whose name starts so.
double medianOf(const RatioReporter &reporter, const std::string &prefix)
{
    for (const auto &entry : reporter.times) {
        if (entry.first.compare(0, prefix.size(), prefix) == 0)
            return entry.second;
    }
    return 0;
}

// A view of 1280 x 720 with n rectangles of 400 x 400 units on a grid (the first one dragged).
struct EditScene
{
    std::unique_ptr<ZRenderEditWidget> view;
    std::vector<ZRenderRectBase *> rects;

    explicit EditScene(int n)
    {
        view = std::make_unique<ZRenderEditWidget>();
        view->resize(1380, 820);
        view->show();
        QCoreApplication::processEvents();
        view->setZoomFactor(0.1f);
        view->setScrollValues(0, 0);
        for (int i = 0; i < n; ++i) {
            st_RenderRectInfo info;
            info.srcType = 2;
            info.dstRect = editBox(2000 + (i % 25) * 1800 + (i % 9) * 7, 2000 + (i / 25) * 1200 + (i % 7) * 5, 400, 400);
            ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
            view->addRenderRect(rect, 4, 0xffff);
            rects.push_back(rect);
        }
        QCoreApplication::processEvents();
    }
    ~EditScene()
    {
        view.reset();
        ZRenderRectManager::instance()->removeRenderRects(QList<ZRenderRectBase *>(rects.begin(), rects.end()));
    }

    QPoint centreOnView(ZRenderRectBase *rect) const
    {
        const PointRect mapped = view->mapCanvasToWidget(rect->dstRect());
        const QPointF centre((mapped.pt[0].x + mapped.pt[3].x) / 2, (mapped.pt[0].y + mapped.pt[3].y) / 2);
        return view->renderArea()->pos() + centre.toPoint();
    }
};

void BM_DragMove(benchmark::State &state)
{
    EditScene scene(int(state.range(0)));
    ZRenderRectBase *dragged = scene.rects.front();
    QPoint at = scene.centreOnView(dragged);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene.view.get(), &press);
    double longest = 0;
    int step = 0;
    for (auto _ : state) {
        // A diagonal path back and forth, so the rectangle meets its neighbours' edges
        const int dir = (step++ / 50) % 2 == 0 ? 1 : -1;
        at += QPoint(3 * dir, 2 * dir);
        const PointRect before = dragged->dstRect();
        const auto start = std::chrono::steady_clock::now();
        QMouseEvent move(QEvent::MouseMove, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.view.get(), &move);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds * 1000);
        benchmark::DoNotOptimize(pointRectEquals(before, dragged->dstRect()));
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene.view.get(), &release);
    state.counters["longest_ms"] = longest;
    double &kept = g_longestMs[int(state.range(0))];
    kept = std::max(kept, longest);
}
BENCHMARK(BM_DragMove)->Arg(1)->Arg(500)->Iterations(benchsmoke::size(dragMoves, 5))->Repetitions(benchsmoke::size(3, 1))->UseManualTime()->Unit(benchmark::kMicrosecond);


} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    QApplication app(argc, argv);
    ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
    ZShowEngine::setPlayer(loader.engine());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = medianOf(reporter, "BM_DragMove/1/");
    const double many = medianOf(reporter, "BM_DragMove/500/");
    const double longest = g_longestMs[500];
    if (one > 0 && many > 0) {
        std::printf("Drag move among 500 rectangles: %.2fx the move among one (goal at most 2x); longest move %.2f ms "
                    "(goal under 16.7 ms)\n",
                    many / one, longest);
    }
    ZShowEngine::setPlayer(nullptr);
    benchmark::Shutdown();
    return 0;
}
