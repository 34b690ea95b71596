// The program library page with 2,000 programs in 50 folders: showing the library as at project
// open (one row per folder, one entry per program) against filling a plain QListWidget with 2,000
// item widgets; and delivering events to another widget with that page open against none.
// Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <memory>

#include "model/media/st_preplanmediastru.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace {

constexpr int Folders = 50;
constexpr int PerFolder = 40;

// A program library of 50 folders with 40 programs each.
struct BenchPrograms
{
    BenchPrograms()
    {
        ZMediaManager *manager = ZMediaManager::instance();
        library = manager->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("节目"),
                                       ZMediaManager::ProgramGroupType, manager->root(), -1, false, true);
        for (int f = 0; f < Folders; ++f) {
            ZMediaGroup *folder = manager->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("f%1").arg(f),
                                                       ZMediaManager::ProgramGroupType, library, -1, false, true);
            folders.append(folder);
            for (int i = 0; i < PerFolder; ++i) {
                st_PreplanMediaStru record;
                record.resourceid = ZSafeObjectRegistry::createGuid();
                record.name = QStringLiteral("program %1-%2").arg(f).arg(i);
                manager->createItemFromInfo(folder, record);
                names << record.name;
            }
        }
    }

    ZMediaGroup *library = nullptr;
    QList<ZMediaGroup *> folders;
    QStringList names;
};

BenchPrograms &programs()
{
    static BenchPrograms built;
    return built;
}

std::unique_ptr<ZContainerListViewWidget> showLibrary()
{
    BenchPrograms &lib = programs();
    auto page = std::make_unique<ZContainerListViewWidget>();
    page->resize(600, 800);
    page->setRootGroup(lib.library);
    for (ZMediaGroup *folder : qAsConst(lib.folders))
        page->addGroup(folder);
    return page;
}

void BM_ProgramPageShowLibrary(benchmark::State &state)
{
    programs();
    for (auto _ : state) {
        std::unique_ptr<ZContainerListViewWidget> page = showLibrary();
        // What the event loop does after the page was filled
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(page.get());
    }
}

void BM_PlainListWidgetFill(benchmark::State &state)
{
    BenchPrograms &lib = programs();
    for (auto _ : state) {
        QListWidget list;
        list.resize(600, 800);
        for (const QString &name : qAsConst(lib.names)) {
            auto *item = new QListWidgetItem(&list);
            item->setSizeHint(QSize(600, 32));
            list.setItemWidget(item, new QLabel(name));
        }
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(&list);
    }
}

// Mouse moves sent to a widget outside the page.
void deliverMoves(benchmark::State &state)
{
    QWidget target;
    target.resize(100, 100);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            QCoreApplication::sendEvent(&target, &move);
    }
}

void BM_EventsWithProgramPage(benchmark::State &state)
{
    std::unique_ptr<ZContainerListViewWidget> page = showLibrary();
    deliverMoves(state);
}

void BM_EventsWithoutPage(benchmark::State &state)
{
    deliverMoves(state);
}

} // namespace

BENCHMARK(BM_ProgramPageShowLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListWidgetFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsWithProgramPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EventsWithoutPage)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
