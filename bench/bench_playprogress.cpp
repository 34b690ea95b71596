// The play-progress page's polling: 200 rows of file items that hold engine objects, each tick
// of the rows (the engine's position read and the row's widget moved) against 200 direct
// GetCurrentPosition calls on the same objects. The ratio is that of the main thread's time per
// second of polling. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "benchfileitem.h"
#include "engine/core/izorvanemedia.h"
#include "surfaces/dialogs/panels/zplayprogressitem.h"
#include "benchwire.h"

namespace {

constexpr int Rows = 200;

// Picture file items on one picture, each holding its engine object.
struct PollingShow
{
    PollingShow()
    {
        const QString picture = folder.filePath(QStringLiteral("still.png"));
        QImage still(320, 180, QImage::Format_RGB32);
        still.fill(Qt::darkCyan);
        still.save(picture);
        st_MediaInfoStru info;
        info.type = MT_Picture;
        info.name = QStringLiteral("still");
        info.path = picture;
        info.width = 320;
        info.height = 180;
        media = std::make_unique<ZFileMediaItem>(info);
        for (int i = 0; i < Rows; ++i) {
            files.push_back(std::make_unique<ZProgramFileItemBase>(ZSafeObjectRegistry::createGuid(), media.get()));
            if (IZorvaneMedia *core = files.back()->createCore(media.get(), 0))
                cores.push_back(core);
        }
        auto *column = new QVBoxLayout(&page);
        for (const auto &file : files) {
            rows.push_back(new ZPlayProgressItem(file.get(), &page));
            column->addWidget(rows.back());
        }
        page.resize(427, 800);
        page.show();
        QCoreApplication::sendPostedEvents();
    }
    ~PollingShow()
    {
        for (ZPlayProgressItem *row : rows)
            row->clear();
        for (const auto &file : files)
            file->releaseCore(media.get(), file->coreObj());
        QCoreApplication::sendPostedEvents();
    }

    QTemporaryDir folder;
    std::unique_ptr<ZMediaItemBase> media;
    std::vector<std::unique_ptr<ZProgramFileItemBase>> files;
    std::vector<IZorvaneMedia *> cores;
    QWidget page;
    std::vector<ZPlayProgressItem *> rows;
};

void BM_PollingRows(benchmark::State &state)
{
    PollingShow show;
    if (int(show.cores.size()) != Rows)
        return state.SkipWithError("the engine made too few objects");
    for (auto _ : state) {
        for (ZPlayProgressItem *row : show.rows)
            row->onTimeOut();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_PollingDirect(benchmark::State &state)
{
    PollingShow show;
    if (int(show.cores.size()) != Rows)
        return state.SkipWithError("the engine made too few objects");
    for (auto _ : state) {
        for (IZorvaneMedia *core : show.cores) {
            int64_t position = 0;
            core->GetCurrentPosition(&position);
            benchmark::DoNotOptimize(position);
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(BM_PollingRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollingDirect)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchWireModules();
    return runBenchmarksWithEngine(argc, argv, QStringLiteral(REELBOX_LIBRARY));
}
