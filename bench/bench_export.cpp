// Packing a project whose library holds 200 files of 5 MiB into a folder of its own (the pack
// dialog's copy on its worker, in 2 MiB chunks with its progress), against QFile::copy of the
// same files one after another into a fresh folder.
#include "benchsmoke.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "base/core/zdatapack.h"
#include "surfaces/dialogs/settings/zexportproject.h"
#include "benchwire.h"

namespace {

QTemporaryDir *benchFolder = nullptr;
QStringList benchFiles;
ZDataPack benchRoot;

ZDataPack benchNamed(const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    return pack;
}

// The files and a project pack whose media group holds them all
void benchMakeFiles()
{
    const int count = benchsmoke::size(200, 3);
    const int bytes = benchsmoke::size(5 << 20, 64 << 10);
    QDir(benchFolder->path()).mkpath(QStringLiteral("sources"));
    QByteArray content(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        content[i] = char((i * 131 + i / 4096) & 0xff);
    ZDataPack group = benchNamed(QStringLiteral("MediaGroup"));
    group.setValue(QStringLiteral("type"), 1);
    for (int i = 0; i < count; ++i) {
        const QString path = benchFolder->filePath(QStringLiteral("sources/clip-%1.mp4").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("bench_export: cannot write %s", qPrintable(path));
        benchFiles << path;
        ZDataPack entry = benchNamed(QStringLiteral("file"));
        entry.setValue(QStringLiteral("resourceid"), QStringLiteral("{clip-%1}").arg(i));
        entry.setValue(QStringLiteral("type"), 1);
        entry.setValue(QStringLiteral("path"), path);
        group.appendChild(entry);
    }
    ZDataPack libs = benchNamed(QStringLiteral("Medialibs"));
    libs.appendChild(group);
    benchRoot = benchNamed(QStringLiteral("Zorvane"));
    benchRoot.appendChild(libs);
}

int benchRun = 0;

QString benchTarget(const char *kind)
{
    return benchFolder->filePath(QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(++benchRun));
}

void BM_ExportProject(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = benchTarget("pack");
        QDir().mkpath(target);
        ZExportProject page(benchRoot.clone());
        page.folderBox()->setText(target);
        page.nameBox()->setText(QStringLiteral("show"));
        // Every file of the library, used or not
        page.mediaBox()->setCurrentIndex(1);
        state.ResumeTiming();
        page.onOk();
        while (page.stateName() != QLatin1String("done")) {
            if (page.stateName() == QLatin1String("stopped")) {
                state.SkipWithError("the pack stopped");
                break;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * qint64(benchFiles.size()) * QFileInfo(benchFiles.first()).size());
}

void BM_QFileCopy(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = benchTarget("copy");
        QDir().mkpath(target + QStringLiteral("/media"));
        state.ResumeTiming();
        for (const QString &file : qAsConst(benchFiles)) {
            if (!QFile::copy(file, target + QStringLiteral("/media/") + QFileInfo(file).fileName()))
                state.SkipWithError("QFile::copy failed");
        }
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * qint64(benchFiles.size()) * QFileInfo(benchFiles.first()).size());
}

} // namespace

// The copy runs on the pack's worker: wall-clock time, a few runs each
BENCHMARK(BM_ExportProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_QFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    benchFolder = &folder;
    benchMakeFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
