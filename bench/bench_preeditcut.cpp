// Cut latency through commands on the real engine at 60 fps: from executing the operator's
// PreeditOutput on one host to the first presented frame of the output window that shows the
// pre-edit scene, read back from the window. The pre-plans cut hard (0 ms), as in
// bench_switchlatency, whose figure this one stands beside; the goal is one frame period + 2 ms.
// Also reported: the same from the cut itself (PreeditOutputEnd), without the command's waits.
//   bench_preeditcut [switches]
#include <QApplication>
#include <QEvent>

#include "benchframes.h"
#include "benchprograms.h"
#include "actions/commands/cmdpreeditoutput.h"
#include "model/show/iprogramcontainer.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zanydataevent.h"
#include "model/stage/zcanvasitem.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zrendertargets.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "benchwire.h"

#include <map>

using namespace benchframes;

namespace {

// Gives every program opened on the output the picture of its colour, shown in the output window,
// as the screens of a real output do.
class OutputPicture : public QObject
{
public:
    OutputPicture(ZRenderWindow *window, IZorvaneRenderTarget *red, IZorvaneRenderTarget *blue)
        : m_window(window), m_red(red), m_blue(blue)
    {
        ZMsgEngine::instance()->subscribe(this, 1254);
    }

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) != 1254)
            return;
        const auto *data = dynamic_cast<ZAnyDataEvent *>(event);
        auto *program = data ? dynamic_cast<ZProgramItem *>(data->sender) : nullptr;
        if (!program || !isRealStageObject(program->renderStage()) || !program->renderCanvas())
            return;
        ZCanvasItem *canvas = program->renderCanvas();
        st_RenderRectInfo picture;
        picture.srcObj = program->getName() == QLatin1String("blue") ? m_blue : m_red;
        picture.srcType = 1;
        picture.srcRect = whole(64, 64);
        picture.dstObj = static_cast<IZorvaneRenderObject *>(canvas->renderTarget());
        picture.dstRect = whole(Width, Height);
        picture.owner = program;
        ZRenderRectManager::instance()->addRenderRect(picture);
        st_RenderRectInfo screen;
        screen.srcObj = canvas->renderTarget();
        screen.srcType = 1;
        screen.dstObj = m_window;
        screen.dstType = 2;
        screen.srcRect = whole(Width, Height);
        screen.dstRect = whole(Width, Height);
        screen.mode = 4;
        screen.visible = false;
        screen.owner = program;
        ZRenderRectManager::instance()->addRenderRect(screen);
        canvas->start(true);
    }

private:
    ZRenderWindow *m_window;
    IZorvaneRenderTarget *m_red;
    IZorvaneRenderTarget *m_blue;
};

// A pre-plan storing one program of the name, cutting hard.
ZPrePlanMediaItem *makePreplan(const QString &name)
{
    ZDataPack programs;
    programs.setName(QStringLiteral("Programs"));
    programs.appendChild(ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), name, {}));
    auto *preplan = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), programs, name, nullptr, 0);
    preplan->setInDuration(0);
    preplan->setOutDuration(0);
    preplan->setDataType(1);
    return preplan;
}

// The pre-edit stage shows a program of the pre-plan, as the operator prepared it.
void prepare(ZPrePlanMediaItem *preplan, ZStageItem *preedit)
{
    ZProgramManager *manager = ZProgramManager::instance();
    for (ZProgramItem *program : preedit->programList())
        manager->removeProgram(program);
    const ZDataPack stored = st_PreplanMediaStru::storedProgramPack(preplan, 0);
    ZProgramItem *program = manager->createProgram(st_PreplanMediaStru::programCopy(stored, preplan->guid(), {}));
    program->setFromPreplan(preplan);
    program->createProgCoreObj();
    program->open(preedit, false, false);
}

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int switches = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    benchframes::Engine started;
    if (!started.start(REELBOX_LIBRARY))
        return 1;
    IReelboxTestHooks *hooks = started.hooks;
    IVideoPlayerCOM *engine = started.player;
    ZSwitchDetector::instance();

    auto *programs = new benchprograms::BenchPrograms;
    ZProgramManager::instance()->setContainer(programs);
    ZStageManager::instance()->createDefaultStages();
    ZStageItem *output = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
    ZStageItem *preedit = ZStageManager::instance()->findStage(ZStageIds::PreeditStage);
    output->setCanvasSize(QSize(Width, Height));
    preedit->setCanvasSize(QSize(Width, Height));
    ZRenderWindow window(0x7600002ull);
    window.setName(QStringLiteral("输出窗口"));
    window.resize(Width, Height);
    IZorvaneRenderTarget *windowTarget = zrendertargets::targetOf(&window);
    IZorvaneRenderTarget *red = colourTarget(engine, 0xFFFF0000u);
    IZorvaneRenderTarget *blue = colourTarget(engine, 0xFF0000FFu);
    auto *pictures = new OutputPicture(&window, red, blue);
    ZPrePlanMediaItem *scenes[] = {makePreplan(QStringLiteral("red")), makePreplan(QStringLiteral("blue"))};

    std::vector<double> latencies;
    std::vector<double> cutLatencies;
    std::vector<double> periods;
    // Per cut: the command's steps before the cut started, the frames presented after it that
    // did not show it yet and the longest gap between the presentations meanwhile
    struct Cut
    {
        int index = 0;
        double latency = 0;
        double command = 0;
        int framesBefore = 0;
        double longestGap = 0;
    };
    std::vector<Cut> cuts;
    for (int i = 0; i < switches; ++i) {
        const quint32 colour = i % 2 ? 0x0000FFu : 0xFF0000u;
        prepare(scenes[i % 2], preedit);
        Frame before = readFrame(hooks, windowTarget);
        for (int k = 0; k < 6; ++k) {
            const Frame next = readFrame(hooks, windowTarget);
            if (next.read && before.read && next.number == before.number + 1 && before.presentedNs > 0)
                periods.push_back((next.presentedNs - before.presentedNs) / 1e6);
            before = next;
        }

        const qint64 startNs = steadyNs();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::UserCommand::PreeditOutput({}, {})));
        // The cut has started: the command's last step runs PreeditOutputEnd, which starts the cut
        // and returns; the frames show it from here on
        const qint64 cutNs = steadyNs();
        Frame frame;
        Frame previous = before;
        Cut cut;
        cut.index = i + 1;
        cut.command = (cutNs - startNs) / 1e6;
        qint64 lastPresentedNs = before.presentedNs;
        for (int k = 0; k < 240; ++k) {
            QCoreApplication::processEvents();
            frame = readFrame(hooks, windowTarget);
            if (frame.read && frame.number == previous.number + 1 && previous.presentedNs > 0)
                periods.push_back((frame.presentedNs - previous.presentedNs) / 1e6);
            if (frame.read && frame.presentedNs > lastPresentedNs) {
                if (lastPresentedNs > 0)
                    cut.longestGap = std::max(cut.longestGap, (frame.presentedNs - lastPresentedNs) / 1e6);
                lastPresentedNs = frame.presentedNs;
                if (frame.centre != colour && frame.presentedNs >= cutNs)
                    cut.framesBefore += int(frame.number - std::max(previous.number, before.number));
            }
            if (frame.read && frame.centre == colour && frame.presentedNs >= startNs)
                break;
            previous = frame;
        }
        if (frame.centre == colour) {
            latencies.push_back((frame.presentedNs - startNs) / 1e6);
            if (cutNs > 0)
                cutLatencies.push_back(std::max<qint64>(0, frame.presentedNs - cutNs) / 1e6);
            cut.latency = latencies.back();
            cuts.push_back(cut);
        }
    }

    const double period = percentile(periods, 0.5);
    std::printf("switches %d shown %zu\n", switches, latencies.size());
    std::printf("frame period median %.2f ms\n", period);
    std::printf("PreeditOutput to frame median %.2f ms p95 %.2f ms max %.2f ms\n", percentile(latencies, 0.5),
                percentile(latencies, 0.95), percentile(latencies, 1.0));
    std::printf("cut started (PreeditOutputEnd returned) to frame median %.2f ms p95 %.2f ms max %.2f ms\n",
                percentile(cutLatencies, 0.5), percentile(cutLatencies, 0.95), percentile(cutLatencies, 1.0));
    // Ratios to the nominal period of 60 fps: one measured under load would be longer, and flatter them
    const double nominal = 1000.0 / 60;
    std::printf("median latency / frame period %.2f (goal <= (period + 2 ms) / period = %.2f)\n",
                percentile(latencies, 0.5) / nominal, (nominal + 2) / nominal);
    std::printf("p99 latency / frame period %.2f, longest cut / frame period %.2f (goal <= 2)\n",
                percentile(latencies, 0.99) / nominal, percentile(latencies, 1.0) / nominal);

    // Where the longest cuts' time went
    std::sort(cuts.begin(), cuts.end(), [](const Cut &a, const Cut &b) { return a.latency > b.latency; });
    for (size_t k = 0; k < std::min<size_t>(3, cuts.size()); ++k)
        std::printf("longest cut %zu (cut %d of the run): %.2f ms: the command %.2f ms, then %d frames presented without it, longest gap "
                    "between presentations %.2f ms\n",
                    k + 1, cuts[k].index, cuts[k].latency, cuts[k].command, cuts[k].framesBefore, cuts[k].longestGap);

    delete pictures;
    ZProgramManager::instance()->setContainer(nullptr);
    delete programs;
    for (ZPrePlanMediaItem *scene : scenes)
        delete scene;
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
