// One pointer step of a program: 50 files with three time effects of 50 key frames each, every
// line evaluated at the pointer through the effect items (as the scale does before handing the
// values to the rectangles), next to the same curves as sorted vectors interpolated with a binary
// search.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <vector>

#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectitemcatalogue.h"
#include "benchwire.h"

namespace {

constexpr int Files = 50;
constexpr int KeyFrames = 50;
constexpr int Span = 100000; // ms the key frames cover
const int Kinds[] = {6, 20, 4}; // opacity, blur, crop: 1 + 1 + 4 lines

double keyValue(int line, int k)
{
    return double((line * 37 + k * 13) % 100);
}

std::vector<std::unique_ptr<ZEffectItem>> makeItems()
{
    std::vector<std::unique_ptr<ZEffectItem>> items;
    for (int f = 0; f < Files; ++f) {
        for (int kind : Kinds) {
            std::unique_ptr<ZEffectItem> item(createEffectItem(kind, nullptr));
            for (int l = 0; l < item->lineCount(); ++l) {
                for (int k = 0; k < KeyFrames; ++k)
                    item->line(l)->setValueAt(k * (Span / KeyFrames), keyValue(l, k), true);
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

void BM_PointerStepThroughEffectItems(benchmark::State &state)
{
    const std::vector<std::unique_ptr<ZEffectItem>> items = makeItems();
    int t = 0;
    for (auto _ : state) {
        t = (t + 40) % Span;
        double sum = 0;
        for (const std::unique_ptr<ZEffectItem> &item : items) {
            for (double v : item->valuesAt(t))
                sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
}

struct Key
{
    int time;
    double value;
};

void BM_PointerStepSortedVectors(benchmark::State &state)
{
    std::vector<std::vector<Key>> lines;
    for (int f = 0; f < Files; ++f) {
        for (int kind : Kinds) {
            const int count = effectItemCatalogue().value(kind).attributes().size();
            for (int l = 0; l < count; ++l) {
                std::vector<Key> keys;
                for (int k = 0; k < KeyFrames; ++k)
                    keys.push_back({k * (Span / KeyFrames), keyValue(l, k)});
                lines.push_back(std::move(keys));
            }
        }
    }
    int t = 0;
    for (auto _ : state) {
        t = (t + 40) % Span;
        double sum = 0;
        for (const std::vector<Key> &keys : lines) {
            const auto next = std::lower_bound(keys.begin(), keys.end(), t, [](const Key &k, int x) { return k.time < x; });
            if (next == keys.end()) {
                sum += keys.back().value;
            } else if (next == keys.begin()) {
                sum += next->value;
            } else {
                const Key &a = *(next - 1);
                sum += a.value + (next->value - a.value) * (t - a.time) / double(next->time - a.time);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_PointerStepThroughEffectItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerStepSortedVectors)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
