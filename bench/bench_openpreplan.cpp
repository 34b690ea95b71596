// Opening a pre-plan of 8 clips made by the ffmpeg program on the real engine: from the pre-plan
// invoker's preOpen on the pre-edit stage until every opened program reports loaded, once with the
// pre-plan cached beforehand by the pre-plan cacher and once without (its cache dropped first).
// The ratio uncached / cached is the table's figure (docs/performance.md).
//   bench_openpreplan [rounds]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "benchframes.h"
#include "benchprograms.h"
#include "model/show/iprogramcontainer.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zpointrect.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "benchwire.h"

using namespace benchframes;

namespace {

constexpr int Clips = 8;

bool makeClip(const QString &path, int index)
{
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc2=size=640x360:rate=25:duration=4,hue=h=%1").arg(index * 40), "-c:v", "libx264",
                  "-preset", "ultrafast", "-g", "25", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// Milliseconds from preOpen until every opened program is loaded; -1 on a time-out.
double openUntilLoaded(ZPrePlanMediaItem *preplan, ZStageItem *stage)
{
    const qint64 startNs = steadyNs();
    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(preplan, stage);
    const bool loaded = !opened.isEmpty() && waitUntil([&] {
        for (ZProgramItem *program : opened) {
            if (!program->isLoaded())
                return false;
        }
        return true;
    }, 20000);
    const double ms = (steadyNs() - startNs) / 1e6;
    for (ZProgramItem *program : opened)
        ZProgramManager::instance()->removeProgram(program);
    return loaded ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    QTemporaryDir folder;
    QStringList paths;
    for (int i = 0; i < Clips; ++i) {
        paths << folder.filePath(QStringLiteral("clip%1.mp4").arg(i));
        if (!makeClip(paths.last(), i)) {
            std::printf("ffmpeg could not make %s\n", qPrintable(paths.last()));
            return 1;
        }
    }

    benchframes::Engine started;
    if (!started.start(REELBOX_LIBRARY))
        return 1;
    auto *programs = new benchprograms::BenchPrograms(true);
    ZProgramManager::instance()->setContainer(programs);
    ZStageManager::instance()->createDefaultStages();
    ZStageItem *preedit = ZStageManager::instance()->findStage(ZStageIds::PreeditStage);
    preedit->setCanvasSize(QSize(Width, Height));

    ZMediaManager *media = ZMediaManager::instance();
    media->createDefaultGroups(false);
    ZMediaGroup *library = media->topGroup(ZMediaManager::MediaGroupType);
    ZMediaGroup *group = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案组"), 8,
                                            media->topGroup(ZMediaManager::PrePlanGroupType), -1, false, true);
    ZDataPack program = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), QStringLiteral("八段"),
                                                      {ZSafeObjectRegistry::createGuid()});
    ZDataPack layer = program.child(0).child(0);
    for (int i = 0; i < Clips; ++i) {
        ZMediaItemBase *clip = media->createFileItem(library, ZSafeObjectRegistry::createGuid(), 1, paths.at(i));
        if (!clip || !waitUntil([clip] { return clip->initState() != 2; }, 20000)) {
            std::printf("clip %d was not probed\n", i);
            return 1;
        }
        ZDataPack file;
        file.setName(QStringLiteral("file"));
        file.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
        file.setValue(QStringLiteral("resourceid"), clip->guid());
        file.setValue(QStringLiteral("name"), clip->name());
        file.setValue(QStringLiteral("type"), 1);
        file.setValue(QStringLiteral("position"), pointRectToString(whole(Width / 4.0, Height / 2.0)));
        layer.appendChild(file);
    }
    ZPrePlanMediaItem *preplan =
        createPrePlan(ZSafeObjectRegistry::createGuid(), {program}, QStringLiteral("八段"), 0, 0, group, false);
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();

    std::vector<double> cached;
    std::vector<double> uncached;
    for (int round = 0; round < rounds; ++round) {
        cacher->clearAndRelease();
        const double cold = openUntilLoaded(preplan, preedit);
        if (cold >= 0)
            uncached.push_back(cold);
        cacher->cachePrePlan(preplan);
        waitUntil([&] { return preplan->cacheState() == 3 && !cacher->isBusy(); }, 30000);
        const double warm = openUntilLoaded(preplan, preedit);
        if (warm >= 0)
            cached.push_back(warm);
    }

    const double cold = percentile(uncached, 0.5);
    const double warm = percentile(cached, 0.5);
    std::printf("rounds %d loaded uncached %zu cached %zu\n", rounds, uncached.size(), cached.size());
    std::printf("openPreplan of %d clips until loaded: uncached median %.1f ms, cached median %.1f ms\n", Clips, cold,
                warm);
    std::printf("uncached / cached %.2f\n", warm > 0 ? cold / warm : 0.0);

    cacher->clearAndRelease();
    ZProgramManager::instance()->setContainer(nullptr);
    delete programs;
    media->clear();
    ZStageManager::instance()->clear();
    started.stop();
    return uncached.size() == size_t(rounds) && cached.size() == size_t(rounds) ? 0 : 2;
}
