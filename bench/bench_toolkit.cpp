// The tip box (build, show, close) next to a QMessageBox, and repainting 300 picture-strip tool
// buttons next to 300 QPushButtons with icons. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const QString benchStrip = QStringLiteral(":/dialog/Resources/dialog/btn_close_dis_nor_hot_pre.png");
const QString benchText = QStringLiteral("工程文件已修改，是否保存?");

void BM_TipBoxShowClose(benchmark::State &state)
{
    for (auto _ : state) {
        ZTipDlg box(ZTipDlg::Question, QStringLiteral("提示"), benchText, ZFrameDialog::Yes | ZFrameDialog::No);
        box.show();
        QApplication::processEvents();
        box.close();
    }
}

void BM_MessageBoxShowClose(benchmark::State &state)
{
    for (auto _ : state) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), benchText, QMessageBox::Yes | QMessageBox::No);
        box.show();
        QApplication::processEvents();
        box.close();
    }
}

// A panel of 300 buttons; make fills one cell.
template <typename Make>
void repaintPanel(benchmark::State &state, Make make)
{
    QWidget panel;
    auto *grid = new QGridLayout(&panel);
    for (int i = 0; i < 300; ++i)
        grid->addWidget(make(&panel), i / 20, i % 20);
    panel.resize(20 * 28, 15 * 28);
    panel.show();
    QApplication::processEvents();
    QPixmap target(panel.size());
    for (auto _ : state)
        panel.render(&target);
}

void BM_StripButtonsRepaint(benchmark::State &state)
{
    const QImage strip = ZUILIB::sharedImage(benchStrip);
    repaintPanel(state, [&](QWidget *parent) {
        auto *button = new ZUILIB::ZToolButton(parent);
        button->setFixedSize(24, 24);
        ZUILIB::setButtonImage(button, strip);
        return button;
    });
}

void BM_IconPushButtonsRepaint(benchmark::State &state)
{
    const QIcon icon(QPixmap::fromImage(ZUILIB::sharedImage(benchStrip).copy(24, 0, 24, 24)));
    repaintPanel(state, [&](QWidget *parent) {
        auto *button = new QPushButton(parent);
        button->setFixedSize(24, 24);
        button->setIcon(icon);
        return button;
    });
}

} // namespace

BENCHMARK(BM_TipBoxShowClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessageBoxShowClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripButtonsRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconPushButtonsRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
