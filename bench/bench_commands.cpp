// Command throughput: a program seek on the real engine and a settings write run through the
// command manager (built, tested, handed to a loaded network client and run), and rebuilt from
// their packs as a receiving host does, against the same model operation called directly.
// Besides commands/s, each benchmark runs batch pairs (a batch of commands and a batch of direct
// calls, the order alternating) and reports the median of the per-pair ratios of processor time
// ("ratio"; the goal is at most 2) with its spread ("ratio_p10" ... "ratio_max"), the median wall
// time ratio, and the engine's frames run per second meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <memory>
#include <dlfcn.h>
#include <time.h>
#include <vector>

#include "actions/commands/cmdprogramseek.h"
#include "engine/core/ireelboxtesthooks.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvscriptedclient.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/core/zshowengine.h"
#include "actions/commands/zsyssetting.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchsmoke.h"
#include "benchwire.h"

namespace {

// A network client that drops what it is handed, as a client with no connected host does.
class BenchClient : public ZvScriptedClient
{
public:
    void sendToRelated(int, int, const ZDataPack &, const QString &) override { ++count; }
    int count = 0;
};

// One program with a core on the real engine, and the client loaded.
struct BenchShow
{
    BenchShow()
    {
        ZShowEngine::setPlayer(loader.engine());
        ZSDNetwork::instance()->setClient(&client);
        ZSDNetwork::instance()->setRole(2);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
        program = std::make_unique<ZProgramItem>(ZSafeObjectRegistry::createGuid(), QStringLiteral("bench"));
        started = program->createProgCoreObj() && program->coreObj();
    }
    ~BenchShow()
    {
        program.reset();
        ZSDNetwork::instance()->setClient(nullptr);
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

using BenchOperation = std::function<void(int64_t)>;

// Processor time of the calling thread: on a shared machine the time the thread waits for a
// processor would otherwise count against whichever side was running.
double benchThreadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

double benchWallNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Time per call of one batch: the calling thread's processor time and the wall time.
struct BenchBatch
{
    double cpuNs = 0;
    double wallNs = 0;
};

// A batch of calls, then the events they posted (handled within the batch's time, so that work a
// call leaves for the event loop counts for it).
BenchBatch benchBatch(const BenchOperation &operation, int64_t &counter, int batch)
{
    const double cpu = benchThreadNs();
    const double wall = benchWallNs();
    for (int i = 0; i < batch; ++i)
        operation(counter++);
    QCoreApplication::processEvents();
    return {(benchThreadNs() - cpu) / batch, (benchWallNs() - wall) / batch};
}

double benchQuantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t low = size_t(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

// The engine's frame figures, read through its test hooks (absent: -1).
int64_t benchEngineValue(const char *key)
{
    static IReelboxTestHooks *hooks = [] {
        void *handle = dlopen(REELBOX_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        auto hooksOf = handle ? reinterpret_cast<IReelboxTestHooks *(*)()>(dlsym(handle, "ReelboxTestHooks")) : nullptr;
        return hooksOf ? hooksOf() : nullptr;
    }();
    int64_t value = -1;
    if (!hooks || !hooks->EngineValue(key, &value))
        return -1;
    return value;
}

// Batch pairs: the operation and the direct call, each in a batch of the same number of calls,
// one after the other (the order alternating from pair to pair), so that the load of a shared
// machine and the engine's own rhythm weigh on both alike. Each pair gives one ratio.
constexpr int benchWarmupPairs = 4;
constexpr int benchMaxPairs = 301;

void benchPaired(benchmark::State &state, const BenchOperation &operation, const BenchOperation &direct)
{
    int64_t counter = 0;
    // Batches of about 1 ms of direct calls, measured after a warm-up; as many pairs as fit in
    // about 4 s (slow operations, a settings write syncs its file, take fewer calls and pairs)
    // A smoke run does one small pair: it checks that both sides run, not how fast.
    const bool smoke = benchsmoke::on();
    benchBatch(direct, counter, smoke ? 2 : 20);
    benchBatch(operation, counter, smoke ? 2 : 20);
    const BenchBatch once = benchBatch(direct, counter, smoke ? 2 : 50);
    // A batch also stays under about 50 ms of wall time: a settings write waits for its file to
    // reach the disk, which on a busy disk takes far longer than its processor time
    const double batchByCpu = 1e6 / std::max(once.cpuNs, 1.0);
    const double batchByWall = 5e7 / std::max(once.wallNs, 1.0);
    const int batch = smoke ? 2 : int(std::clamp(std::min(batchByCpu, batchByWall), 2.0, 5000.0));
    const int pairs = smoke ? 1
                            : int(std::clamp(4e9 / (4.0 * batch * std::max(once.wallNs, 1.0)), 21.0,
                                             double(benchMaxPairs)));
    const int warmup = smoke ? 0 : benchWarmupPairs;
    // Past the budget the run ends with the pairs it has (at least 5), whatever the disk does
    constexpr double budgetNs = 30e9;
    std::vector<double> ratios, wallRatios, directNs, operationNs;
    double operationWallNs = 0;
    const int64_t framesBefore = benchEngineValue("framesRun");
    const int64_t cutBefore = benchEngineValue("framesCutShort");
    const double start = benchWallNs();
    int pairsRun = 0;
    for (int pair = -warmup; pair < pairs; ++pair) {
        if (ratios.size() >= 5 && benchWallNs() - start > budgetNs)
            break;
        BenchBatch a, b;
        if (pair % 2 == 0) {
            b = benchBatch(direct, counter, batch);
            a = benchBatch(operation, counter, batch);
        } else {
            a = benchBatch(operation, counter, batch);
            b = benchBatch(direct, counter, batch);
        }
        if (pair < 0)
            continue;
        ratios.push_back(a.cpuNs / std::max(b.cpuNs, 1.0));
        wallRatios.push_back(a.wallNs / std::max(b.wallNs, 1.0));
        directNs.push_back(b.cpuNs);
        operationNs.push_back(a.cpuNs);
        operationWallNs += a.wallNs * batch;
        ++pairsRun;
    }
    const double seconds = (benchWallNs() - start) / 1e9;
    // Commands/s: the operation's calls over the wall time of its batches
    state.SetIterationTime(operationWallNs / 1e9);
    state.SetItemsProcessed(int64_t(pairsRun) * batch);
    state.counters["ratio"] = benchQuantile(ratios, 0.5);
    state.counters["ratio_p10"] = benchQuantile(ratios, 0.1);
    state.counters["ratio_p90"] = benchQuantile(ratios, 0.9);
    state.counters["ratio_min"] = benchQuantile(ratios, 0);
    state.counters["ratio_max"] = benchQuantile(ratios, 1);
    state.counters["wall_ratio"] = benchQuantile(wallRatios, 0.5);
    state.counters["direct_ns"] = benchQuantile(directNs, 0.5);
    state.counters["op_ns"] = benchQuantile(operationNs, 0.5);
    state.counters["batch"] = batch;
    state.counters["pairs"] = pairsRun;
    if (framesBefore >= 0 && seconds > 0) {
        state.counters["frames_per_s"] = double(benchEngineValue("framesRun") - framesBefore) / seconds;
        state.counters["cut_per_s"] = double(benchEngineValue("framesCutShort") - cutBefore) / seconds;
    }
}

// One run: the batch pairs of the operation against the direct call (repeat runs with
// --benchmark_repetitions).
void benchAgainstDirect(benchmark::State &state, const BenchOperation &operation, const BenchOperation &direct)
{
    for (auto _ : state)
        benchPaired(state, operation, direct);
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
BENCHMARK(BM_ProgramSeekDirect)->Iterations(1)->UseManualTime();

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
BENCHMARK(BM_ProgramSeekCommand)->Iterations(1)->UseManualTime();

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
BENCHMARK(BM_ProgramSeekFromPack)->Iterations(1)->UseManualTime();

void BM_SysSettingDirect(benchmark::State &state)
{
    benchAgainstDirect(state, [](int64_t) { directSettings(); }, [](int64_t) { directSettings(); });
}
BENCHMARK(BM_SysSettingDirect)->Iterations(1)->UseManualTime();

void BM_SysSettingCommand(benchmark::State &state)
{
    benchAgainstDirect(
        state,
        [](int64_t) { ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(benchSettings()))); },
        [](int64_t) { directSettings(); });
}
BENCHMARK(BM_SysSettingCommand)->Iterations(1)->UseManualTime();

void BM_SysSettingFromPack(benchmark::State &state)
{
    const ZDataPack pack = CmdImpl::GlobalCtrl::SysSetting(benchSettings()).pack();
    benchAgainstDirect(
        state,
        [pack](int64_t) { ZCMD::executeCommand(ZCMD::createCommand(CmdImpl::GlobalCtrl::SysSetting::TypeId, pack)); },
        [](int64_t) { directSettings(); });
}
BENCHMARK(BM_SysSettingFromPack)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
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
