// The media settings dialogs: the LED cabinet panel's preview of a 15360 x 15360 cabinet against
// one of 1920 x 1080 (the picture is drawn at the preview's size, so the two should cost about the
// same), and the optimisation dialog's pool scaling 32 pictures against the optimiser called on
// them one after another.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>

#include "benchmain.h"
#include "benchrelease.h"
#include "kinds/items/boxbody/st_boxbodymediastru.h"
#include "kinds/items/boxbody/zboxbodysetter.h"
#include "model/media/zpicoptimizedeal.h"
#include "model/media/zpictureoptimize.h"
#include "surfaces/dialogs/media/zpictureprogress.h"

namespace {

// The panel loaded with a cabinet of the size; each iteration the record is loaded again (as a
// change does) and the preview painted through the panel's own paint.
void previewOfSize(benchmark::State &state, int width, int height)
{
    ZBoxBodySetter setter;
    setter.resize(1200, 700);
    QWidget *view = setter.findChild<QWidget *>(QStringLiteral("viewWidget"));
    if (!view) {
        state.SkipWithError("no preview");
        return;
    }
    st_BoxBodyMediaStru record;
    record.boxWidth = width;
    record.boxHeight = height;
    record.boxRow = 8;
    record.boxCol = 8;
    for (auto _ : state) {
        setter.setInfo(record);
        const QPixmap shown = view->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    if (setter.previewImage().isNull())
        state.SkipWithError("nothing painted");
}

void BM_CabinetPreview15360(benchmark::State &state)
{
    previewOfSize(state, 15360, 15360);
}
BENCHMARK(BM_CabinetPreview15360)->Unit(benchmark::kMillisecond);

void BM_CabinetPreview1920(benchmark::State &state)
{
    previewOfSize(state, 1920, 1080);
}
BENCHMARK(BM_CabinetPreview1920)->Unit(benchmark::kMillisecond);

constexpr int Pictures = 32;
constexpr int TargetWidth = 800;
constexpr int TargetHeight = 600;

// 32 JPEG pictures of 1600 x 1200, each of its own content
struct Pictureset
{
    QTemporaryDir folder;
    QStringList paths;
    Pictureset()
    {
        for (int i = 0; i < Pictures; ++i) {
            QImage picture(1600, 1200, QImage::Format_RGB32);
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, 1600, 1200);
            gradient.setColorAt(0, QColor::fromHsv(i * 11 % 360, 200, 230));
            gradient.setColorAt(1, QColor::fromHsv((i * 11 + 180) % 360, 180, 90));
            painter.fillRect(picture.rect(), gradient);
            painter.setPen(QPen(Qt::white, 3));
            for (int line = 0; line < 60; ++line)
                painter.drawLine(0, line * 20 + i, 1600, 1200 - line * 20);
            painter.end();
            const QString path = QDir(folder.path()).filePath(QStringLiteral("picture%1.jpg").arg(i));
            if (picture.save(path, "jpeg", 90))
                paths << path;
        }
    }
    static Pictureset &get()
    {
        static Pictureset set;
        return set;
    }
};

// The units the dialog starts, on the dialog's own pool, until the pool is done
void BM_DialogPoolOptimises32(benchmark::State &state)
{
    const QStringList &paths = Pictureset::get().paths;
    if (paths.size() != Pictures) {
        state.SkipWithError("no pictures");
        return;
    }
    ZPictureProgress progress;
    QThreadPool *pool = progress.pool();
    for (auto _ : state) {
        for (const QString &path : paths) {
            auto *deal = new ZPicOptimizeDeal(path, QString(), true);
            deal->setSize(TargetWidth, TargetHeight);
            pool->start(deal);
        }
        pool->waitForDone();
    }
    state.SetItemsProcessed(state.iterations() * Pictures);
}
BENCHMARK(BM_DialogPoolOptimises32)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OptimizeImageSerially32(benchmark::State &state)
{
    const QStringList &paths = Pictureset::get().paths;
    if (paths.size() != Pictures) {
        state.SkipWithError("no pictures");
        return;
    }
    ZPictureOptimize *optimizer = ZPictureOptimize::instance();
    int made = 0;
    for (auto _ : state) {
        for (const QString &path : paths)
            made += optimizer->optimizeImage(path, QString(), TargetWidth, TargetHeight).isEmpty() ? 0 : 1;
    }
    if (made == 0)
        state.SkipWithError("no copy made");
    state.SetItemsProcessed(state.iterations() * Pictures);
}
BENCHMARK(BM_OptimizeImageSerially32)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchmain::run(argc, argv, benchmain::Platform::Given, benchrelease::releaseProduct);
}
