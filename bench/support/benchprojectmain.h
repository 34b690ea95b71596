#pragma once

// The main of the project benchmarks: settings and project data in folders of their own, never the
// user's; the caller's platform, offscreen when none is named; unattended; the product released at
// the end.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchwire.h"
#include <QTemporaryDir>
#include <functional>

#include "benchrelease.h"
#include "platform/zconfig/zconfiger.h"

namespace benchprojectmain {

// Runs the registered benchmarks with *folder a temporary folder for the run's files (null again
// once they are done); prepare runs once the application stands, before the benchmarks.
inline int run(int argc, char **argv, QTemporaryDir *&folder, const std::function<void()> &prepare = {})
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    qputenv("XDG_DATA_HOME", settings.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchWireModules();
    QApplication app(argc, argv);
    QTemporaryDir files;
    folder = &files;
    ZConfiger::instance()->setConfigValue(QStringLiteral("Unattended"), true);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder = nullptr;
    benchrelease::releaseProduct();
    return 0;
}

} // namespace benchprojectmain
