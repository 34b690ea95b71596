// Paged documents: rasterising PDF pages into numbered PNG pictures at 96 pixels per inch as the
// Word converter and PageRaster do, next to poppler's own pdftoppm -r 96 -png on the same PDF; and
// one cross-fade frame of two Letter pages, next to one drawImage of a page of that size; and one
// scroll frame of an Excel sheet, next to one drawImage of a picture of the window's size.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include "benchsmoke.h"
#include "kinds/bridge/excel/zexcelpagemaker.h"
#include "kinds/bridge/zpagefolder.h"
#include "platform/pageraster/zpdfdocument.h"
#include "benchwire.h"

namespace {
constexpr int Pages = 4;

// A Letter PDF of a few pages with text and shapes, made once.
const QString &pdfPath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("pages.pdf"));
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 0; page < Pages; ++page) {
            if (page)
                writer.newPage();
            painter.fillRect(QRect(36, 36, 540, 200), QColor::fromHsv(page * 80, 200, 230));
            QFont font = painter.font();
            font.setPointSize(28);
            painter.setFont(font);
            for (int line = 0; line < 12; ++line)
                painter.drawText(QPoint(40, 280 + line * 36), QStringLiteral("Page %1, line %2 of the document").arg(page + 1).arg(line + 1));
        }
        return file;
    }();
    return path;
}

void BM_PagesByPoppler(benchmark::State &state)
{
    ZPdfDocument document;
    if (!document.open(pdfPath())) {
        state.SkipWithError("the PDF does not open");
        return;
    }
    QTemporaryDir out;
    for (auto _ : state) {
        for (int i = 0; i < document.pageCount(); ++i) {
            const QImage picture = document.pagePicture(i, ZPdfDocument::pixelSize(document.pageSizePoints(i)));
            QSaveFile file(QDir(out.path()).filePath(QStringLiteral("%1.png").arg(i + 1)));
            file.open(QIODevice::WriteOnly);
            picture.save(&file, "PNG");
            file.commit();
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()) * Pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagesByPoppler)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PagesByPdftoppm(benchmark::State &state)
{
    QTemporaryDir out;
    for (auto _ : state) {
        const int code = QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"),
                                                                        QStringLiteral("-png"), pdfPath(),
                                                                        QDir(out.path()).filePath(QStringLiteral("page"))});
        if (code != 0) {
            state.SkipWithError("pdftoppm failed");
            return;
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()) * Pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagesByPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two Letter pages in a folder, as the items read them.
struct TwoPages
{
    QTemporaryDir folder;
    ZPageFolder pages;
    TwoPages()
    {
        for (int i = 1; i <= 2; ++i) {
            QImage page(816, 1056, QImage::Format_RGB32);
            page.fill(QColor::fromHsv(i * 120, 200, 230));
            page.save(folder.filePath(QStringLiteral("%1.png").arg(i)));
        }
        pages.setFolder(folder.path());
        QSize size;
        pages.frame(0, -1, false, &size);
        pages.frame(1, -1, false, &size);
    }
};

void BM_CrossFadeFrame(benchmark::State &state)
{
    TwoPages two;
    QSize size;
    double fade = 0;
    for (auto _ : state) {
        fade = fade >= 1 ? 0 : fade + 0.05;
        benchmark::DoNotOptimize(two.pages.frame(1, fade, false, &size).constBits());
    }
}
BENCHMARK(BM_CrossFadeFrame)->Unit(benchmark::kMicrosecond);

void BM_OneDrawImage(benchmark::State &state)
{
    QImage page(816, 1056, QImage::Format_RGB32);
    page.fill(Qt::red);
    QImage canvas(816, 1056, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&canvas);
        painter.drawImage(QRect(0, 0, 816, 1056), page);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_OneDrawImage)->Unit(benchmark::kMicrosecond);

// A sheet 1920 x 4000 scrolled through a 1920 x 1080 window, 7 pixels a frame, with the end gap
// crossed on the way: the picture the Excel item draws at every frame request in scroll mode.
void BM_ExcelScrollFrame(benchmark::State &state)
{
    ExcelPageCache sheet;
    sheet.image = QImage(1920, 4000, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&sheet.image);
        for (int row = 0; row < 200; ++row)
            painter.fillRect(QRect(0, row * 20, 1920, 20), QColor::fromHsv(row * 7 % 360, 120, 240));
    }
    sheet.columns = {1920};
    for (int row = 1; row <= 200; ++row)
        sheet.rows.append(row * 20.0);
    ExcelPageSetting settings;
    settings.turnPages = false;
    settings.pageSize = QSize(1920, 1080);
    const st_ExcelPageSetStru scroll = makeExcelPages(sheet, settings, false);
    int position = 0;
    for (auto _ : state) {
        position = (position + 7) % scroll.count;
        const QImage frame = scroll.producer(position);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ExcelScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_OneWindowDrawImage(benchmark::State &state)
{
    QImage window(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::red);
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, window);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_OneWindowDrawImage)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    // QPdfWriter and the painters need a GUI application on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
