// The self-test's costs next to plain baselines: 1,000 log lines through the dialog's log (time
// stamp, line count, page clearing) against QTextBrowser::append of the same texts, and 3,000
// ticks with every box but the project group's ticked and no project open (each operation stops
// at its guard) against 3,000 ticks with none ticked.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>

#include "surfaces/selftest/zautomatictestingdlg.h"
#include "benchwire.h"

namespace {

void BM_SelfTestAppendLog(benchmark::State &state)
{
    ZAutomaticTestingDlg dialog;
    const QString text = QStringLiteral("媒体重命名...clip0.mp4->素材25");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            dialog.appendLog(text);
    }
}

void BM_PlainTextBrowserAppend(benchmark::State &state)
{
    QTextBrowser browser;
    const QString text = QStringLiteral("2026.12.28 08:26:11.441: 媒体重命名...clip0.mp4->素材25");
    int lines = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The same page size, cleared the same way
            if (++lines > 501) {
                lines = 1;
                browser.clear();
            }
            browser.append(text);
        }
    }
}

void runTicks(ZAutomaticTestingDlg &dialog, benchmark::State &state)
{
    dialog.findChild<QPushButton *>(QStringLiteral("btnStart"))->click();
    for (auto _ : state) {
        for (int i = 0; i < 3000; ++i)
            dialog.slotTimeOut();
    }
    dialog.findChild<QPushButton *>(QStringLiteral("btnStop"))->click();
}

void BM_SelfTestTicksEveryBox(benchmark::State &state)
{
    ZAutomaticTestingDlg dialog;
    dialog.findChild<QToolButton *>(QStringLiteral("btnSelectAlll"))->setChecked(true);
    // The media boxes need a folder; the project group would open projects
    dialog.findChild<QCheckBox *>(QStringLiteral("btn_projectsAll"))->setChecked(false);
    dialog.applyMediaFolder(QStringLiteral("."));
    runTicks(dialog, state);
}

void BM_SelfTestTicksNoneChecked(benchmark::State &state)
{
    ZAutomaticTestingDlg dialog;
    runTicks(dialog, state);
}

} // namespace

BENCHMARK(BM_SelfTestAppendLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextBrowserAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfTestTicksEveryBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfTestTicksNoneChecked)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
