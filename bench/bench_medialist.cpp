// The media list view with 5,000 items in 50 folders: showing the group (setGroup) and changing
// the type filter, against filling a plain QTreeWidget with the same names; and the folder
// expansion of dropped files (resolverDir) on 5,000 files, against a recursive QDirIterator.
// Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace {

constexpr int Folders = 50;
constexpr int PerFolder = 100;

// A library group of 50 folders with 100 items each, and a list view holding their rows.
struct BenchLibrary
{
    BenchLibrary()
    {
        ZMediaManager *manager = ZMediaManager::instance();
        manager->createDefaultGroups(false);
        group = manager->topGroup(ZMediaManager::MediaGroupType);
        view.setGroup(group, {});
        for (int f = 0; f < Folders; ++f) {
            ZMediaGroup *folder = manager->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("f%1").arg(f),
                                                       group->groupType(), group, -1, true, true);
            view.addGroupNode(folder, false);
            for (int i = 0; i < PerFolder; ++i) {
                st_PreplanMediaStru record;
                record.resourceid = ZSafeObjectRegistry::createGuid();
                record.name = QStringLiteral("item %1-%2").arg(f).arg(i);
                ZMediaItemBase *item = manager->createItemFromInfo(folder, record);
                view.addMediaItem(item);
                names << record.name;
            }
        }
        view.resize(800, 600);
    }
    ~BenchLibrary() { ZMediaManager::instance()->clear(); }

    ZMediaGroup *group = nullptr;
    ZMediaListContainer view;
    QStringList names;
};

BenchLibrary &library()
{
    static BenchLibrary built;
    return built;
}

void BM_ListViewSetGroup(benchmark::State &state)
{
    BenchLibrary &lib = library();
    for (auto _ : state)
        lib.view.setGroup(lib.group, {});
}

void BM_ListViewFilterChange(benchmark::State &state)
{
    BenchLibrary &lib = library();
    bool even = false;
    for (auto _ : state) {
        even = !even;
        lib.view.setGroup(lib.group, [even](ZMediaItemBase *item) { return item->name().endsWith('0') == even; });
    }
}

void BM_PlainTreeFill(benchmark::State &state)
{
    BenchLibrary &lib = library();
    QTreeWidget tree;
    tree.setColumnCount(5);
    tree.resize(800, 600);
    for (auto _ : state) {
        tree.clear();
        int n = 0;
        for (int f = 0; f < Folders; ++f) {
            auto *folder = new QTreeWidgetItem(&tree, {QStringLiteral("f%1").arg(f)});
            for (int i = 0; i < PerFolder; ++i)
                new QTreeWidgetItem(folder, {lib.names.at(n++)});
            folder->setExpanded(true);
        }
    }
}

// 5,000 empty ".mp4" files in 50 folders.
const QString &fileTree()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        for (int f = 0; f < Folders; ++f) {
            const QString folder = dir.filePath(QStringLiteral("f%1").arg(f));
            QDir().mkpath(folder);
            for (int i = 0; i < PerFolder; ++i) {
                QFile file(folder + QStringLiteral("/clip%1.mp4").arg(i));
                file.open(QIODevice::WriteOnly);
            }
        }
    }
    static const QString path = dir.path();
    return path;
}

void BM_ResolverDir(benchmark::State &state)
{
    const QString root = fileTree();
    const QStringList filters = ZMediaManager::allExtensions();
    for (auto _ : state) {
        QStringList out;
        ZMediaLibWidget::resolverDir(root, filters, out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_PlainDirIterator(benchmark::State &state)
{
    const QString root = fileTree();
    const QStringList filters = ZMediaManager::allExtensions();
    for (auto _ : state) {
        QStringList out;
        QDirIterator it(root, filters, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        benchmark::DoNotOptimize(out);
    }
}

} // namespace

BENCHMARK(BM_ListViewSetGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewFilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreeFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolverDir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDirIterator)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
