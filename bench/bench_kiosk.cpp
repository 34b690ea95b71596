// The kiosk page's init on a 9 x 9 grid of cells with 9 covers each, next to building 81 QLabels
// that load the same pictures; Streamcast's capture thread at 1920 x 1080 next to a bare loop of
// the X screen grabber (frames per second; they need an X server).
// The settings live in a temporary XDG_CONFIG_HOME.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "engine/render/x11screengrabber.h"
#include "apps/streamcast/xcapturethread.h"
#include "surfaces/kiosk/zdemanddata.h"
#include "surfaces/kiosk/zmediaclickplaypage.h"
#include "benchwire.h"

namespace {
QTemporaryDir *covers = nullptr;

QStringList coverPaths()
{
    QStringList paths;
    for (int i = 0; i < 9; ++i) {
        const QString path = covers->filePath(QStringLiteral("cover%1.png").arg(i));
        if (!QFile::exists(path)) {
            QImage image(320, 180, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 40, 200, 220));
            image.save(path);
        }
        paths << path;
    }
    return paths;
}

void storeFullGrid()
{
    const QStringList paths = coverPaths();
    ZDemandData data;
    data.layoutRow = 9;
    data.layoutCol = 9;
    data.stayTime = 5;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            ZDemandFiles cell;
            cell.row = r;
            cell.col = c;
            for (int i = 0; i < 9; ++i)
                cell.files.append(ZDemandFile{i + 1, paths.at(i), QStringLiteral("/clip.mp4")});
            data.cells.insert(ZDemandData::cellKey(r, c), cell);
        }
    }
    ZDemandStore::save(data);
}

void BM_KioskInit81Cells(benchmark::State &state)
{
    storeFullGrid();
    ZMediaClickPlayPage page;
    page.resize(1920, 1080);
    for (auto _ : state) {
        page.init();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_PlainLabels81(benchmark::State &state)
{
    const QStringList paths = coverPaths();
    for (auto _ : state) {
        QWidget panel;
        panel.resize(1920, 1080);
        auto *grid = new QGridLayout(&panel);
        for (int cell = 0; cell < 81; ++cell) {
            auto *label = new QLabel(&panel);
            QList<QImage> pictures;
            for (const QString &path : paths)
                pictures.append(QImage(path));
            label->setPixmap(QPixmap::fromImage(pictures.first()));
            grid->addWidget(label, cell / 9, cell % 9);
        }
    }
}

constexpr int kFrames = 30;

// Frames per second of the capture thread's queue at 1920 x 1080, taken as they come
void BM_StreamcastCapture1080(benchmark::State &state)
{
    XCaptureThread *capture = XCaptureThread::instance();
    for (auto _ : state) {
        if (!capture->setRegion(1920, 1080, 0, 0)) {
            state.SkipWithError("no capture");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        int taken = 0;
        while (taken < kFrames && timer.elapsed() < 20000) {
            if (capture->takeFrame())
                ++taken;
            else
                QThread::usleep(500);
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9 / kFrames);
        capture->stopCapture();
    }
}

void BM_BareGrab1080(benchmark::State &state)
{
    X11ScreenGrabber grabber;
    if (!grabber.open(0, RectI{0, 0, 1920, 1080})) {
        state.SkipWithError("no X screen");
        return;
    }
    std::vector<uint8_t> pixels(size_t(1920) * 1080 * 4);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kFrames; ++i)
            grabber.grab(pixels.data(), 1920 * 4);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9 / kFrames);
    }
}
} // namespace

BENCHMARK(BM_KioskInit81Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLabels81)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamcastCapture1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareGrab1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    benchWireModules();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pictures;
    covers = &pictures;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
