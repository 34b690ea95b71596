// The Excel page maker on a 1920 x 20000 sheet (a 1080-high page, a scroll frame across the
// wrap) against QImage::copy of the same rectangles, and a prize draw's import of 500 photos
// against reading their sizes with QImageReader. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include "kinds/bridge/excel/zexcelpagemaker.h"
#include "base/core/zlotterydata.h"
#include "benchwire.h"

namespace {

ExcelPageCache bigSheet()
{
    ExcelPageCache sheet;
    sheet.image = QImage(1920, 20000, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet.image);
    for (int y = 0; y < 20000; y += 40) {
        painter.fillRect(0, y, 1920, 40, (y / 40) % 2 ? QColor(230, 230, 240) : QColor(250, 250, 250));
        sheet.rows << double(y + 40);
    }
    painter.end();
    sheet.columns = {1920};
    return sheet;
}

const ExcelPageCache &sheet()
{
    static const ExcelPageCache made = bigSheet();
    return made;
}

ExcelPageSetting pageSetting(bool turn)
{
    ExcelPageSetting settings;
    settings.pageSize = QSize(1920, 1080);
    settings.turnPages = turn;
    return settings;
}

void BM_ExcelPage(benchmark::State &state)
{
    const st_ExcelPageSetStru pages = makeExcelPages(sheet(), pageSetting(true), false);
    int page = 0;
    for (auto _ : state) {
        QImage shown = pages.producer(page);
        benchmark::DoNotOptimize(shown.constBits());
        page = (page + 1) % pages.count;
    }
}
BENCHMARK(BM_ExcelPage)->Unit(benchmark::kMicrosecond);

void BM_CopyPage(benchmark::State &state)
{
    int y = 0;
    for (auto _ : state) {
        QImage shown = sheet().image.copy(0, y, 1920, 1080);
        benchmark::DoNotOptimize(shown.constBits());
        y = (y + 1080) % (20000 - 1080);
    }
}
BENCHMARK(BM_CopyPage)->Unit(benchmark::kMicrosecond);

// Positions across the wrap: the end of the sheet, the gap and the start again.
void BM_ExcelScrollWrap(benchmark::State &state)
{
    const st_ExcelPageSetStru scroll = makeExcelPages(sheet(), pageSetting(false), false);
    int position = scroll.count - 900;
    for (auto _ : state) {
        QImage shown = scroll.producer(position);
        benchmark::DoNotOptimize(shown.constBits());
        position = position + 1 < scroll.count ? position + 1 : scroll.count - 900;
    }
}
BENCHMARK(BM_ExcelScrollWrap)->Unit(benchmark::kMicrosecond);

void BM_CopyScrollWrap(benchmark::State &state)
{
    int position = 20000 - 850;
    for (auto _ : state) {
        QImage end = sheet().image.copy(0, position, 1920, 20000 - position);
        QImage start = sheet().image.copy(0, 0, 1920, 1080 - (20000 - position) - 50);
        benchmark::DoNotOptimize(end.constBits());
        benchmark::DoNotOptimize(start.constBits());
        position = position + 1 < 20000 - 100 ? position + 1 : 20000 - 850;
    }
}
BENCHMARK(BM_CopyScrollWrap)->Unit(benchmark::kMicrosecond);

struct Photos
{
    QTemporaryDir folder;
    QStringList files;
    Photos()
    {
        QImage photo(320, 240, QImage::Format_RGB32);
        for (int i = 0; i < 500; ++i) {
            photo.fill(QColor::fromHsv(i % 360, 200, 200));
            const QString name = QStringLiteral("p%1.%2").arg(i).arg(i % 2 ? QStringLiteral("png") : QStringLiteral("jpg"));
            photo.save(folder.filePath(name));
            files << name;
        }
    }
};

const Photos &photos()
{
    static const Photos made;
    return made;
}

void BM_LotteryImport500(benchmark::State &state)
{
    for (auto _ : state) {
        LotteryData data;
        data.personFolder = photos().folder.path();
        data.setPersonFiles(photos().files);
        benchmark::DoNotOptimize(data.persons.size());
    }
}
BENCHMARK(BM_LotteryImport500)->Unit(benchmark::kMillisecond);

void BM_ReadSizes500(benchmark::State &state)
{
    for (auto _ : state) {
        int total = 0;
        for (const QString &file : photos().files)
            total += QImageReader(photos().folder.filePath(file)).size().width();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadSizes500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
