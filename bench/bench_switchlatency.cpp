// Switch latency on the real engine at 60 fps: from ZStageItem::switchPrograms with a cut-in of
// 0 ms at the engine's current time to the first presented frame of the output window that shows
// the entering program, read back from the window. The switches come at evenly spread phases of
// the frame. Reported beside the frame period; the goal is one frame period + 2 ms.
//   bench_switchlatency [switches]
// ZV_BENCH_VERBOSE=1 prints every switch.
#include <QApplication>

#include "benchframes.h"
#include "model/stage/zcanvasitem.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zrendertargets.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "benchwire.h"

using namespace benchframes;

namespace {
// Switches come at this many phases of the nominal frame period after a frame began
constexpr int Phases = 8;
constexpr qint64 NominalPeriodNs = 1000000000 / 60;
} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int switches = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    // Each switch on a line of its own: phase, latency, frames run and presented meanwhile
    const bool verbose = qEnvironmentVariableIsSet("ZV_BENCH_VERBOSE");

    // ZV_BENCH_ENGINE: another build of the engine library, to compare with
    const QByteArray library = qEnvironmentVariableIsSet("ZV_BENCH_ENGINE") ? qgetenv("ZV_BENCH_ENGINE")
                                                                           : QByteArray(REELBOX_LIBRARY);
    benchframes::Engine started;
    if (!started.start(library.constData()))
        return 1;
    IReelboxTestHooks *hooks = started.hooks;
    IVideoPlayerCOM *engine = started.player;

    ZStageManager::instance()->createDefaultStages();
    ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
    stage->setCanvasSize(QSize(Width, Height));
    ZRenderWindow window(0x7600001ull);
    window.setName(QStringLiteral("输出窗口"));
    window.resize(Width, Height);
    IZorvaneRenderTarget *windowTarget = zrendertargets::targetOf(&window);
    IZorvaneRenderTarget *red = colourTarget(engine, 0xFFFF0000u);
    IZorvaneRenderTarget *blue = colourTarget(engine, 0xFF0000FFu);

    std::vector<double> latencies;
    std::vector<double> worstPhase;
    std::vector<double> periods;
    std::vector<double> callTimes;
    ZProgramItem *shown = nullptr;
    for (int i = 0; i < switches; ++i) {
        // The entering program's canvas shows the other colour across the window
        const quint32 colour = i % 2 ? 0x0000FFu : 0xFF0000u;
        const QString guid = ZSafeObjectRegistry::createGuid();
        auto *program = new ZProgramItem(guid, QStringLiteral("P%1").arg(i));
        program->bind(ZProgramItem::makeProgramPack(guid, QStringLiteral("P%1").arg(i), {}));
        program->createProgCoreObj();
        program->open(stage, false);
        ZCanvasItem *canvas = program->renderCanvas();
        st_RenderRectInfo picture;
        picture.srcObj = i % 2 ? blue : red;
        picture.srcType = 1;
        picture.srcRect = whole(64, 64);
        picture.dstObj = static_cast<IZorvaneRenderObject *>(canvas->renderTarget());
        picture.dstRect = whole(Width, Height);
        ZRenderRectManager::instance()->addRenderRect(picture);
        st_RenderRectInfo screen;
        screen.srcObj = canvas->renderTarget();
        screen.srcType = 1;
        screen.dstObj = &window;
        screen.dstType = 2;
        screen.srcRect = whole(Width, Height);
        screen.dstRect = whole(Width, Height);
        screen.mode = 4;
        screen.visible = false;
        ZRenderRectManager::instance()->addRenderRect(screen);
        canvas->start(true);
        program->setSwitchFlag(st_RenderRectInfo::SwitchingIn);
        if (shown)
            shown->setSwitchFlag(st_RenderRectInfo::SwitchingOut);
        // Settle: the window shows the previous program
        Frame before;
        for (int k = 0; k < 6; ++k)
            before = readFrame(hooks, windowTarget);

        // The read above returns as a frame begins: the switch comes at a spread of phases of the
        // frame period after it (phase 0 is the worst case, just after the frame took its calls)
        const qint64 phaseNs = qint64(i % Phases) * NominalPeriodNs / Phases;
        const qint64 readNs = steadyNs();
        while (steadyNs() - readNs < phaseNs) {
        }
        int64_t now = 0;
        engine->GetClockTime(&now);
        const qint64 startNs = steadyNs();
        ZStageItem::switchPrograms(stage, 0, 0, now, true);
        callTimes.push_back((steadyNs() - startNs) / 1e6);
        Frame frame;
        Frame previous = before;
        for (int k = 0; k < 120; ++k) {
            QCoreApplication::processEvents();
            frame = readFrame(hooks, windowTarget);
            if (frame.read && frame.number == previous.number + 1 && previous.presentedNs > 0)
                periods.push_back((frame.presentedNs - previous.presentedNs) / 1e6);
            if (frame.read && frame.centre == colour && frame.presentedNs >= startNs)
                break;
            previous = frame;
        }
        if (verbose)
            std::printf("switch %d phase %.1f ms: %s after %.2f ms, frame %lld (frame %lld before)\n", i,
                        phaseNs / 1e6, frame.centre == colour ? "shown" : "not shown",
                        (frame.presentedNs - startNs) / 1e6, static_cast<long long>(frame.number),
                        static_cast<long long>(before.number));
        if (frame.centre == colour) {
            latencies.push_back((frame.presentedNs - startNs) / 1e6);
            if (i % Phases == 0)
                worstPhase.push_back(latencies.back());
        }
        // The left program's canvas goes with it; the one before is no longer on the stage
        if (shown) {
            shown->close();
            delete shown;
        }
        shown = program;
    }

    const double period = percentile(periods, 0.5);
    std::printf("switches %d shown %zu\n", switches, latencies.size());
    std::printf("frame period median %.2f ms (p5 %.2f ms, p95 %.2f ms)\n", period, percentile(periods, 0.05),
                percentile(periods, 0.95));
    std::printf("switch latency median %.2f ms p95 %.2f ms max %.2f ms\n", percentile(latencies, 0.5),
                percentile(latencies, 0.95), percentile(latencies, 1.0));
    std::printf("switchPrograms returns after: median %.2f ms max %.2f ms\n", percentile(callTimes, 0.5),
                percentile(callTimes, 1.0));
    std::printf("switch at the start of a frame: latency median %.2f ms\n", percentile(worstPhase, 0.5));
    // The ratio is to the nominal period: one measured under load would be longer, and flatter the ratio
    const double nominal = NominalPeriodNs / 1e6;
    std::printf("median latency / frame period %.2f (goal <= (period + 2 ms) / period = %.2f)\n",
                percentile(latencies, 0.5) / nominal, (nominal + 2) / nominal);

    if (shown) {
        shown->close();
        delete shown;
    }
    ZRenderRectManager::instance()->removeRenderRects(ZRenderRectManager::instance()->allRects());
    ZStageManager::instance()->clear();
    for (IZorvaneRenderTarget *target : {red, blue}) {
        engine->RemoveRenderTarget(target);
        target->Release();
    }
    window.releaseCore();
    started.stop();
    return latencies.size() == size_t(switches) ? 0 : 2;
}
