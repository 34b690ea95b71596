// PageHost's frames: a whole 1280 x 720 frame of a loaded local page written into the page
// segment (the view drawn straight into the shared pixels) against QWidget::render of a plain
// widget of that size into a QImage.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <benchmark/benchmark.h>

#include "apps/pagehost/pagehost.h"

namespace {
const QSize FrameSize(1280, 720);

void BM_PageHostWholeFrame(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("page.html"));
    QFile page(file);
    if (!page.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no page file");
        return;
    }
    page.write("<html><body style=\"margin:0;background:linear-gradient(#204080,#80c0ff)\"><h1>frame</h1></body></html>");
    page.close();
    BrowserParams params;
    params.urls = QStringList{QUrl::fromLocalFile(file).toString()};
    params.url = params.urls.first();
    params.pageSize = FrameSize;
    params.key = QUuid::createUuid().toString();
    PageHost window(params);
    window.show();
    QElapsedTimer loading;
    loading.start();
    // The page loads and paints within these seconds on any machine this runs on.
    while (loading.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!window.hasSegment()) {
        state.SkipWithError("no page segment");
        return;
    }
    for (auto _ : state)
        window.writeWholeImage();
}
BENCHMARK(BM_PageHostWholeFrame)->Unit(benchmark::kMillisecond);

void BM_PlainWidgetRender(benchmark::State &state)
{
    QWidget widget;
    widget.resize(FrameSize);
    widget.setStyleSheet(QStringLiteral("background: #4080c0"));
    widget.show();
    QImage image(FrameSize, QImage::Format_ARGB32);
    for (auto _ : state) {
        widget.render(&image, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainWidgetRender)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    // The engine as PageHost runs it: shared contexts, no sandbox as root, the software scene
    // where there is no display.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
