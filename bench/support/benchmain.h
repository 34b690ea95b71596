#pragma once

// The main of the widget benchmarks: the registered benchmarks in a QApplication, on the offscreen
// platform or on the one the caller's environment names.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchwire.h"
#include <functional>

namespace benchmain {

// Offscreen whatever the environment names, or the platform it names (a display where there is one).
enum class Platform { Offscreen, Given };

// Runs the registered benchmarks with the program's arguments on that platform; after runs once
// they are done, while the application still stands.
inline int run(int argc, char **argv, Platform platform, const std::function<void()> &after = {})
{
    if (platform == Platform::Offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchWireModules();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    return 0;
}

// run on the offscreen platform.
inline int runOffscreen(int argc, char **argv, const std::function<void()> &after = {})
{
    return run(argc, argv, Platform::Offscreen, after);
}

} // namespace benchmain
