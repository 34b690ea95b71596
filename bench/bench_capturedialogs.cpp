// The add dialogs' lists: a capture-device refresh over 16 V4L2 nodes of a tree of the bench's own
// that report 500 frame sizes each (a quarter of them repeated), against std::sort plus
// std::unique of the same sizes; the play-list dialog's setParam over a library of 5,000 pictures
// in 50 folders, against filling a plain QTreeWidget with the same rows. Runs on Qt's offscreen
// platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "model/media/st_mediainfostru.h"
#include "model/media/zcapturedevices.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "kinds/items/playlist/zplaylistsettingdlg.h"
#include "base/core/zsafeobjectregistry.h"

namespace {

constexpr int Devices = 16;
constexpr int SizesPerDevice = 500;

// The sizes one node reports, in the order a driver might: mixed, a quarter of them repeated.
std::vector<st_VideoFormatStru> reportedSizes(int device)
{
    std::vector<st_VideoFormatStru> sizes;
    for (int i = 0; i < SizesPerDevice; ++i) {
        const int n = (i * 37 + device) % (SizesPerDevice * 3 / 4);
        sizes.push_back({160 + 8 * (n % 60), 120 + 6 * (n / 60), 333333});
    }
    return sizes;
}

struct CaptureTree
{
    CaptureTree()
    {
        ZCaptureDeviceRoots roots;
        roots.sys = folder.filePath(QStringLiteral("sys"));
        roots.dev = folder.filePath(QStringLiteral("dev"));
        roots.asound = folder.filePath(QStringLiteral("asound"));
        QDir().mkpath(roots.dev);
        QDir().mkpath(roots.asound);
        for (int d = 0; d < Devices; ++d) {
            const QString entry = roots.sys + QStringLiteral("/class/video4linux/video%1").arg(d);
            QDir().mkpath(entry);
            QFile name(entry + QStringLiteral("/name"));
            if (name.open(QIODevice::WriteOnly))
                name.write(QStringLiteral("Camera %1\n").arg(d).toUtf8());
            reported.push_back(reportedSizes(d));
        }
        setCaptureDeviceRoots(roots);
        const std::vector<std::vector<st_VideoFormatStru>> *sizes = &reported;
        const QString dev = roots.dev;
        setVideoFormatReader([sizes, dev](const QString &node, st_VideoInputDevStru &device) {
            const int index = node.mid(dev.size() + 6).toInt();
            device.formatCount = 0;
            for (const st_VideoFormatStru &size : sizes->at(size_t(index)))
                insertVideoFormat(device, size);
            return 0;
        });
    }
    QTemporaryDir folder;
    std::vector<std::vector<st_VideoFormatStru>> reported;
};

CaptureTree &tree()
{
    static CaptureTree built;
    return built;
}

void BM_RefreshCaptureDevices(benchmark::State &state)
{
    tree();
    for (auto _ : state) {
        refreshCaptureDevices();
        benchmark::DoNotOptimize(videoInputDevices().size());
    }
    state.counters["sizes"] = videoInputDevices().isEmpty() ? 0 : videoInputDevices().first().formatCount;
}

// The plain baseline: each node's sizes sorted largest first and made unique
void BM_SortUniqueSizes(benchmark::State &state)
{
    const CaptureTree &sizes = tree();
    for (auto _ : state) {
        for (const std::vector<st_VideoFormatStru> &device : sizes.reported) {
            std::vector<st_VideoFormatStru> sorted = device;
            std::sort(sorted.begin(), sorted.end(), [](const st_VideoFormatStru &a, const st_VideoFormatStru &b) {
                return a.width != b.width ? a.width > b.width : a.height > b.height;
            });
            sorted.erase(std::unique(sorted.begin(), sorted.end(),
                                     [](const st_VideoFormatStru &a, const st_VideoFormatStru &b) {
                                         return a.width == b.width && a.height == b.height;
                                     }),
                         sorted.end());
            benchmark::DoNotOptimize(sorted.data());
        }
    }
}

constexpr int Folders = 50;
constexpr int PerFolder = 100;

QStringList &libraryNames()
{
    static QStringList names;
    return names;
}

void buildLibrary()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *group = manager->topGroup(ZMediaManager::MediaGroupType);
    for (int f = 0; f < Folders; ++f) {
        ZMediaGroup *folder =
            manager->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("f%1").arg(f), group->groupType(), group, -1, true, true);
        for (int i = 0; i < PerFolder; ++i) {
            st_MediaInfoStru record;
            record.resourceid = ZSafeObjectRegistry::createGuid();
            record.type = 4;
            record.name = QStringLiteral("still %1-%2.png").arg(f).arg(i);
            record.path = QStringLiteral("/nonexistent/still%1-%2.png").arg(f).arg(i);
            record.duration = 5000;
            auto *item = new ZImageMediaItem(record);
            folder->addChild(item, -1, false);
            if (manager->registerCreatedItem(item))
                libraryNames() << record.name;
        }
    }
}

void BM_PlayListSetParam(benchmark::State &state)
{
    buildLibrary();
    int rows = 0;
    ZPlayListSettingDlg dialog;
    for (auto _ : state) {
        dialog.setParam(nullptr);
        rows = dialog.mediaTree()->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["folders"] = rows;
    state.counters["items"] = libraryNames().size();
}

// The plain baseline: the same folders and rows in a bare QTreeWidget
void BM_PlainTreeFill(benchmark::State &state)
{
    buildLibrary();
    for (auto _ : state) {
        QTreeWidget tree;
        tree.setColumnCount(3);
        for (int f = 0; f < Folders; ++f) {
            auto *folder = new QTreeWidgetItem(&tree, {QStringLiteral("f%1").arg(f)});
            for (int i = 0; i < PerFolder; ++i)
                new QTreeWidgetItem(folder, {libraryNames().value(f * PerFolder + i), QStringLiteral("00:00:05")});
            folder->setExpanded(true);
        }
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}

} // namespace

BENCHMARK(BM_RefreshCaptureDevices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortUniqueSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayListSetParam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreeFill)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv, [] { ZMediaManager::instance()->clear(); });
}
