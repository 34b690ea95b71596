// Opening a project whose library holds 5 weather panels without a weather service and 20 play
// lists of 50 entries each, against opening the same project without them (200 video items and
// 10 pre-plans in both).
#include "benchprojectmain.h"
#include "benchprojectpack.h"
#include "benchrelease.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediamanager.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"

namespace {

constexpr int benchVideos = 200;
constexpr int benchWeathers = 5;
constexpr int benchPlaylists = 20;
constexpr int benchEntries = 50;

QTemporaryDir *benchFolder = nullptr;

// A current-format project of 200 video items and 10 pre-plans; with the kinds, the weather
// panels and the play lists (each entry one of the videos, played once at its whole length).
QString benchWriteProject(bool withKinds)
{
    ZDataPack root = benchprojectpack::projectRoot(QStringLiteral("{5C1E2D3F-4A5B-4C6D-8E7F-9A0B1C2D3E4F}"));
    ZDataPack group = benchprojectpack::child(root.child(2), QStringLiteral("group"));
    group.setValue(QStringLiteral("name"), QStringLiteral("show"));
    for (int i = 0; i < benchVideos; ++i) {
        ZDataPack file = benchprojectpack::child(group, QStringLiteral("file"));
        file.setValue(QStringLiteral("resourceid"), QStringLiteral("{media-%1}").arg(i));
        file.setValue(QStringLiteral("type"), 1);
        file.setValue(QStringLiteral("name"), QStringLiteral("clip %1").arg(i));
        file.setValue(QStringLiteral("path"), QStringLiteral("/media/show/clip-%1.mp4").arg(i));
        file.setValue(QStringLiteral("duration"), 60000 + i);
        file.setValue(QStringLiteral("width"), 1920);
        file.setValue(QStringLiteral("height"), 1080);
    }
    if (withKinds) {
        ZDataPack kinds = benchprojectpack::child(root.child(2), QStringLiteral("group"));
        kinds.setValue(QStringLiteral("name"), QStringLiteral("kinds"));
        for (int w = 0; w < benchWeathers; ++w) {
            ZDataPack weather = benchprojectpack::child(kinds, QStringLiteral("file"));
            weather.setValue(QStringLiteral("resourceid"), QStringLiteral("{weather-%1}").arg(w));
            weather.setValue(QStringLiteral("type"), 0x100000);
            weather.setValue(QStringLiteral("name"), QStringLiteral("weather %1").arg(w));
        }
        for (int p = 0; p < benchPlaylists; ++p) {
            ZDataPack playlist = benchprojectpack::child(kinds, QStringLiteral("playlist"));
            playlist.setValue(QStringLiteral("resourceid"), QStringLiteral("{playlist-%1}").arg(p));
            playlist.setValue(QStringLiteral("name"), QStringLiteral("list %1").arg(p));
            for (int e = 0; e < benchEntries; ++e) {
                const int member = (p * benchEntries + e) % benchVideos;
                ZDataPack entry = benchprojectpack::child(playlist, QStringLiteral("file"));
                entry.setValue(QStringLiteral("resourceid"), QStringLiteral("{media-%1}").arg(member));
                entry.setValue(QStringLiteral("path"), QStringLiteral("/media/show/clip-%1.mp4").arg(member));
                entry.setValue(QStringLiteral("playTimeType"), 0);
                entry.setValue(QStringLiteral("times"), 1);
                entry.setValue(QStringLiteral("llPlayDuration"), 60000);
            }
        }
    }
    ZDataPack preplans = benchprojectpack::child(root.child(4), QStringLiteral("group"));
    for (int p = 0; p < 10; ++p) {
        ZDataPack preplan = benchprojectpack::child(preplans, QStringLiteral("PrePlan"));
        preplan.setValue(QStringLiteral("resourceid"), QStringLiteral("{preplan-%1}").arg(p));
        preplan.setValue(QStringLiteral("name"), QStringLiteral("pre-plan %1").arg(p));
        benchprojectpack::child(benchprojectpack::child(benchprojectpack::child(preplan, QStringLiteral("Program")), QStringLiteral("LayerList")),
                   QStringLiteral("Layer"));
    }
    const QString path = benchFolder->filePath(withKinds ? QStringLiteral("kinds.Vox") : QStringLiteral("plain.Vox"));
    ZProjectFile::writeXmlFile(root, path);
    return path;
}

void benchOpen(benchmark::State &state, bool withKinds)
{
    ZProjectManager *projects = ZProjectManager::instance();
    const QString path = benchWriteProject(withKinds);
    for (auto _ : state) {
        benchmark::DoNotOptimize(projects->openProject(path));
        state.PauseTiming();
        // What the library holds after the open: the kinds were made, the lists' entries found
        int weathers = 0;
        int entries = 0;
        for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(0x100000 | 0x400)) {
            if (auto *list = qobject_cast<ZPlayListMediaItem *>(item))
                entries += list->playItems().size();
            else
                ++weathers;
        }
        state.counters["weathers"] = weathers;
        state.counters["entries"] = entries;
        projects->closeWithoutAsking();
        state.ResumeTiming();
    }
}

void BM_OpenWithWeatherAndPlaylists(benchmark::State &state)
{
    benchOpen(state, true);
}
BENCHMARK(BM_OpenWithWeatherAndPlaylists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenWithoutThem(benchmark::State &state)
{
    benchOpen(state, false);
}
BENCHMARK(BM_OpenWithoutThem)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return benchprojectmain::run(argc, argv, benchFolder, [] {
        // No weather service: the panels ask nothing and show their failure picture
        ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), QString());
    });
}
