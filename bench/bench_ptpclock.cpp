// Agreement of two network clocks on loopback: a master and a slave in one process, each on its
// own time base. After the slave's filter has filled, the slave's corrected time is compared
// with the master's time; the counters give the median and the 99th percentile of the absolute
// difference in microseconds.

#include "engine/core/ptpclock.h"
#include "zvfreeport.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

void BM_PtpLoopbackAgreement(benchmark::State &state)
{
    const int pauseMs = static_cast<int>(state.range(0));
    std::vector<double> differencesUs;
    for (auto _ : state) {
        PTPClock master;
        PTPClock slave;
        slave.setTimings(pauseMs, pauseMs, 500);
        const int port = zvtest::freeLoopbackPort();
        master.SetRunMode(0, "127.0.0.1", port);
        slave.SetRunMode(1, "127.0.0.1", port);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!slave.filter().full() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!slave.filter().full()) {
            state.SkipWithError("the slave did not fill its filter");
            break;
        }
        for (int i = 0; i < 400; ++i) {
            const int64_t before = slave.localTimeNs() - slave.correctionOffsetNs();
            const int64_t reference = master.localTimeNs();
            const int64_t after = slave.localTimeNs() - slave.correctionOffsetNs();
            const int64_t difference = (before + after) / 2 - reference;
            differencesUs.push_back(std::abs(static_cast<double>(difference)) / 1000.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
    }
    if (differencesUs.empty())
        return;
    std::sort(differencesUs.begin(), differencesUs.end());
    state.counters["median_us"] = differencesUs[differencesUs.size() / 2];
    state.counters["p99_us"] = differencesUs[differencesUs.size() * 99 / 100];
    state.counters["max_us"] = differencesUs.back();
}

} // namespace

BENCHMARK(BM_PtpLoopbackAgreement)->Arg(5)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
