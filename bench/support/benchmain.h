#pragma once

// The main of the widget benchmarks: the registered benchmarks in a QApplication on the offscreen
// platform, whatever platform the caller's environment names.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace benchmain {

// Runs the registered benchmarks offscreen with the program's arguments; after runs once they are done,
// while the application still stands.
inline int runOffscreen(int argc, char **argv, const std::function<void()> &after = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (after)
        after();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchmain
