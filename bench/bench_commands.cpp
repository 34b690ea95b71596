// Command throughput: a program seek on the real engine and a settings write run through the
// command manager (built, tested, handed to a loaded network client and run), and rebuilt from
// their packs as a receiving host does, against the same model operation called directly. Each command benchmark reports
// "ratio" = its time per command over the direct call's time per call; the goal is at most 2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <memory>
#include <time.h>

#include "cmdprogramseek.h"
#include "zcommandfactory.h"
#include "zcommandmanager.h"
#include "zconfiger.h"
#include "zmsgengine.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"
#include "zsdcommandclient.h"
#include "zsdnetwork.h"
#include "zshowengine.h"
#include "zsyssetting.h"
#include "zvideoplayerloader.h"

namespace {

// A network client that drops what it is handed, as a client with no connected host does.
class BenchClient : public ZSDCommandClient
{
public:
    void sendToRelations(int, int, const ZDataPack &, const QString &) override { ++sent; }
    bool acceptsOutsideCommands() const override { return true; }
    int sent = 0;
};

// One program with a core on the real engine, and the client loaded.
struct BenchShow
{
    BenchShow()
    {
        ZShowEngine::setPlayer(loader.engine());
        ZSDNetwork::instance()->setCommandClient(&client);
        ZSDNetwork::instance()->setRole(2);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
        program = std::make_unique<ZProgramItem>(ZSafeObjectRegistry::createGuid(), QStringLiteral("bench"));
        started = program->createProgCoreObj() && program->coreObj();
    }
    ~BenchShow()
    {
        program.reset();
        ZSDNetwork::instance()->setCommandClient(nullptr);
        ZShowEngine::setPlayer(nullptr);
    }
    ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
    BenchClient client;
    std::unique_ptr<ZProgramItem> program;
    bool started = false; // the program has its engine object, so a seek reaches the engine
};

BenchShow *benchCurrentShow = nullptr;

BenchShow &benchShow()
{
    return *benchCurrentShow;
}

const QVariantMap &benchSettings()
{
    static const QVariantMap values{{QStringLiteral("FPS"), 50}, {QStringLiteral("AutoBackupInterval"), 7}};
    return values;
}

// The direct model operations.
void directSeek(qint64 position)
{
    benchShow().program->seek(position, 1000);
}

void directSettings()
{
    ZConfiger *config = ZConfiger::instance();
    const QVariantMap &values = benchSettings();
    QStringList written;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        config->setConfigValue(it.key(), it.value());
        written << it.key();
    }
    ZMsgEngine::instance()->postMessage(1102, written);
}

// Keeps the event queue from growing over a long run.
void benchTidy(int64_t iteration)
{
    if (iteration % 1024 == 0)
        QCoreApplication::processEvents();
}

// Processor time of the calling thread: on a shared machine the time the thread waits for a
// processor would otherwise count against whichever side was running.
double benchThreadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Nanoseconds of the calling thread's processor time per call over a batch of calls.
double benchBatchNs(const std::function<void(int64_t)> &operation, int64_t &counter, int batch)
{
    const double start = benchThreadNs();
    for (int i = 0; i < batch; ++i) {
        operation(counter);
        benchTidy(counter++);
    }
    return (benchThreadNs() - start) / batch;
}

// The operation's time over the direct call's, from interleaved batches (the best of each), so
// that the load of a shared machine weighs on both alike.
double benchRatio(const std::function<void(int64_t)> &operation, const std::function<void(int64_t)> &direct,
                  double *directNs)
{
    double best = 1e18;
    double bestDirect = 1e18;
    int64_t counter = 0;
    // Batches of about 2 ms: slow operations (a settings write syncs its file) take fewer calls
    const double once = benchBatchNs(direct, counter, 1);
    const int batch = int(std::clamp(2e6 / std::max(once, 1.0), 5.0, 500.0));
    for (int round = 0; round < 20; ++round) {
        bestDirect = std::min(bestDirect, benchBatchNs(direct, counter, batch));
        best = std::min(best, benchBatchNs(operation, counter, batch));
    }
    *directNs = bestDirect;
    return best / bestDirect;
}

// Runs the operation under the benchmark and reports commands/s and the ratio to the direct call.
void benchAgainstDirect(benchmark::State &state, const std::function<void(int64_t)> &operation,
                        const std::function<void(int64_t)> &direct)
{
    int64_t i = 0;
    for (auto _ : state) {
        operation(i);
        benchTidy(i++);
    }
    state.SetItemsProcessed(i);
    double directNs = 0;
    state.counters["ratio"] = benchRatio(operation, direct, &directNs);
    state.counters["direct_ns"] = directNs;
}

// A program without its engine object would seek nothing and make any ratio meaningless.
bool benchEngineReady(benchmark::State &state)
{
    if (benchShow().started)
        return true;
    state.SkipWithError("the program has no engine object");
    return false;
}

void BM_ProgramSeekDirect(benchmark::State &state)
{
    if (!benchEngineReady(state))
        return;
    benchAgainstDirect(state, [](int64_t i) { directSeek(i % 60000); }, [](int64_t i) { directSeek(i % 60000); });
}
BENCHMARK(BM_ProgramSeekDirect);

void BM_ProgramSeekCommand(benchmark::State &state)
{
    if (!benchEngineReady(state))
        return;
    const QString guid = benchShow().program->guid();
    benchAgainstDirect(
        state,
        [guid](int64_t i) {
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::Seek(guid, i % 60000, 1000)));
        },
        [](int64_t i) { directSeek(i % 60000); });
}
BENCHMARK(BM_ProgramSeekCommand);

void BM_ProgramSeekFromPack(benchmark::State &state)
{
    if (!benchEngineReady(state))
        return;
    const ZDataPack pack = CmdImpl::Program::Seek(benchShow().program->guid(), 2500, 1000).pack();
    benchAgainstDirect(
        state,
        [pack](int64_t) {
            // As a receiving host: rebuilt from the pack, then run
            ZCMD::executeCommand(ZCMD::createCommand(CmdImpl::Program::Seek::TypeId, pack));
        },
        [](int64_t) { directSeek(2500); });
}
BENCHMARK(BM_ProgramSeekFromPack);

void BM_SysSettingDirect(benchmark::State &state)
{
    benchAgainstDirect(state, [](int64_t) { directSettings(); }, [](int64_t) { directSettings(); });
}
BENCHMARK(BM_SysSettingDirect);

void BM_SysSettingCommand(benchmark::State &state)
{
    benchAgainstDirect(
        state,
        [](int64_t) { ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(benchSettings()))); },
        [](int64_t) { directSettings(); });
}
BENCHMARK(BM_SysSettingCommand);

void BM_SysSettingFromPack(benchmark::State &state)
{
    const ZDataPack pack = CmdImpl::GlobalCtrl::SysSetting(benchSettings()).pack();
    benchAgainstDirect(
        state,
        [pack](int64_t) { ZCMD::executeCommand(ZCMD::createCommand(CmdImpl::GlobalCtrl::SysSetting::TypeId, pack)); },
        [](int64_t) { directSettings(); });
}
BENCHMARK(BM_SysSettingFromPack);

} // namespace

int main(int argc, char **argv)
{
    // Settings go to a folder of their own, never the user's
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        BenchShow show;
        benchCurrentShow = &show;
        benchmark::RunSpecifiedBenchmarks();
        benchCurrentShow = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
