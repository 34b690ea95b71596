// Saving, opening, closing and an unchanged backup tick of a project with 2,000 media items and 200
// pre-plans, each against ZDataPack's own XML write or read of the same pack.
#include "benchprojectmain.h"
#include "benchprojectpack.h"
#include "benchrelease.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "model/project/document/st_videorecordstru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zvideorecordmanager.h"

namespace {

constexpr int benchMediaItems = 2000;
constexpr int benchPreplans = 200;

QTemporaryDir *benchFolder = nullptr;

// A current-format project file: 2,000 video items in ten groups, 200 pre-plans with one program
// of two files each.
QString benchWriteProject()
{
    ZDataPack root = benchprojectpack::projectRoot(QStringLiteral("{8D7E2C4A-1B3F-4E5D-9A6C-7F8E9D0A1B2C}"));
    for (int g = 0; g < 10; ++g) {
        ZDataPack group = benchprojectpack::child(root.child(2), QStringLiteral("group"));
        group.setValue(QStringLiteral("name"), QStringLiteral("group %1").arg(g));
        for (int i = 0; i < benchMediaItems / 10; ++i) {
            ZDataPack file = benchprojectpack::child(group, QStringLiteral("file"));
            file.setValue(QStringLiteral("resourceid"), QStringLiteral("{media-%1-%2}").arg(g).arg(i));
            file.setValue(QStringLiteral("type"), 1);
            file.setValue(QStringLiteral("path"), QStringLiteral("/media/show/clip-%1-%2.mp4").arg(g).arg(i));
            file.setValue(QStringLiteral("duration"), 60000 + i);
            file.setValue(QStringLiteral("width"), 1920);
            file.setValue(QStringLiteral("height"), 1080);
        }
    }
    ZDataPack preplans = benchprojectpack::child(root.child(4), QStringLiteral("group"));
    for (int p = 0; p < benchPreplans; ++p) {
        ZDataPack preplan = benchprojectpack::child(preplans, QStringLiteral("PrePlan"));
        // A pre-plan is stored under "guid" (its files under "resourceid")
        preplan.setValue(QStringLiteral("guid"), QStringLiteral("{preplan-%1}").arg(p));
        preplan.setValue(QStringLiteral("name"), QStringLiteral("pre-plan %1").arg(p));
        ZDataPack program = benchprojectpack::child(preplan, QStringLiteral("Program"));
        ZDataPack layer = benchprojectpack::child(benchprojectpack::child(program, QStringLiteral("LayerList")), QStringLiteral("Layer"));
        for (int f = 0; f < 2; ++f) {
            ZDataPack file = benchprojectpack::child(layer, QStringLiteral("file"));
            file.setValue(QStringLiteral("guid"), QStringLiteral("{pf-%1-%2}").arg(p).arg(f));
            file.setValue(QStringLiteral("resourceid"), QStringLiteral("{media-0-%1}").arg(f));
        }
    }
    const QString path = benchFolder->filePath(QStringLiteral("bench.Vox"));
    ZProjectFile::writeXmlFile(root, path);
    return path;
}

QByteArray benchWriteXml(const ZDataPack &pack)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    pack.writeXml(writer);
    writer.writeEndDocument();
    return bytes;
}

ZDataPack benchReadXml(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    ZDataPack pack;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            pack.readXml(reader);
            break;
        }
    }
    return pack;
}

void benchChangeProject()
{
    ZVideoRecordManager::instance()->settings()->fps += 1;
}

void BM_SaveProject(benchmark::State &state)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->openProject(benchWriteProject());
    for (auto _ : state) {
        state.PauseTiming();
        benchChangeProject();
        state.ResumeTiming();
        benchmark::DoNotOptimize(projects->saveProject());
    }
    projects->closeWithoutAsking();
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_SaveBaselineWriteXml(benchmark::State &state)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->openProject(benchWriteProject());
    const ZDataPack pack = projects->projectPack();
    for (auto _ : state)
        benchmark::DoNotOptimize(benchWriteXml(pack));
    projects->closeWithoutAsking();
}
BENCHMARK(BM_SaveBaselineWriteXml)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State &state)
{
    ZProjectManager *projects = ZProjectManager::instance();
    const QString path = benchWriteProject();
    for (auto _ : state) {
        benchmark::DoNotOptimize(projects->openProject(path));
        state.PauseTiming();
        projects->closeWithoutAsking();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

// Closing is the first half of opening another project while one is open
void BM_CloseProject(benchmark::State &state)
{
    ZProjectManager *projects = ZProjectManager::instance();
    const QString path = benchWriteProject();
    for (auto _ : state) {
        state.PauseTiming();
        projects->openProject(path);
        state.ResumeTiming();
        projects->closeWithoutAsking();
    }
}
BENCHMARK(BM_CloseProject)->Unit(benchmark::kMillisecond);

void BM_OpenBaselineReadXml(benchmark::State &state)
{
    QFile file(benchWriteProject());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(benchReadXml(bytes));
}
BENCHMARK(BM_OpenBaselineReadXml)->Unit(benchmark::kMillisecond);

void BM_UnchangedBackupTick(benchmark::State &state)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->openProject(benchWriteProject());
    ZProject *project = projects->currentProject();
    project->backupIfChanged();
    for (auto _ : state)
        benchmark::DoNotOptimize(project->backupIfChanged());
    projects->closeWithoutAsking();
}
BENCHMARK(BM_UnchangedBackupTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchprojectmain::run(argc, argv, benchFolder);
}
