// The system settings dialog: building its ten pages from the store and painting it the first
// time, next to the same list and stack holding ten empty pages. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPixmap>
#include <QStackedWidget>

#include "surfaces/dialogs/settings/zglobalsettingnewdlg.h"
#include "app/approot/zvideoplayerloader.h"
#include "benchrelease.h"
#include "benchwire.h"

namespace {

void BM_SettingsDialogFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        auto *dialog = new ZGlobalSettingNewDlg;
        const QPixmap painted = dialog->grab();
        benchmark::DoNotOptimize(painted.width());
        delete dialog;
    }
}

void BM_EmptyPagesFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        auto *dialog = new QWidget;
        auto *row = new QHBoxLayout(dialog);
        auto *list = new QListWidget(dialog);
        auto *stack = new QStackedWidget(dialog);
        list->setFixedWidth(160);
        row->addWidget(list);
        row->addWidget(stack, 1);
        for (int i = 0; i < 10; ++i) {
            auto *item = new QListWidgetItem(QStringLiteral("page %1").arg(i), list);
            item->setSizeHint(QSize(160, 30));
            stack->addWidget(new QWidget(stack));
        }
        list->setCurrentRow(0);
        dialog->setFixedSize(836, 528);
        const QPixmap painted = dialog->grab();
        benchmark::DoNotOptimize(painted.width());
        delete dialog;
    }
}

BENCHMARK(BM_SettingsDialogFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyPagesFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The decoding page asks the engine for its adapters; the engine ends with this loader
    ZVideoPlayerLoader loader{QStringLiteral(REELBOX_LIBRARY)};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The decoding page's own loader goes with the release list, before this one ends the engine
    benchrelease::releaseProduct();
    return 0;
}
