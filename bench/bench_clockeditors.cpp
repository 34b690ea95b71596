// The analogue clock face on 800 × 800 against filling the image and drawing the same strings
// (numerals, fixed text, date block) with QPainter::drawText alone; the subtitle dialog's preview
// refresh against the text picture maker's setSubtitleStru alone on the same record. Runs on
// Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextEdit>

#include "kinds/items/simclock/simulateclock.h"
#include "kinds/items/simclock/st_simulateclockmediastru.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "surfaces/mediapanels/zsubtitle.h"
#include "model/media/ztextimagemaker.h"

namespace {

const QDateTime kMoment(QDate(2026, 2, 10), QTime(10, 15, 45));

void BM_PaintClock(benchmark::State &state)
{
    const st_SimulateClockMediaStru::_SimulateClockInfo look;
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        SimulateClock::paintClock(painter, look, kMoment);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

// The baseline: the same image filled and the same texts drawn, no ticks, hands or layout
void BM_FillAndDrawTexts(benchmark::State &state)
{
    const st_SimulateClockMediaStru::_SimulateClockInfo look;
    const QString date = SimulateClock::dateText(look, kMoment);
    QFont numbers(QStringLiteral("微软雅黑"));
    numbers.setPointSize(48);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.fillRect(image.rect(), look.backColor);
        painter.setPen(look.fontColor);
        painter.setFont(numbers);
        for (int h = 1; h <= 12; ++h)
            painter.drawText(QRect(h * 60, 100, 60, 80), Qt::AlignCenter, QString::number(h));
        painter.setFont(look.font);
        painter.drawText(QRect(0, 160, 800, 80), Qt::AlignHCenter | Qt::AlignTop, look.fixedText);
        painter.drawText(QRect(0, 400, 800, 240), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextExpandTabs, date);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

st_SubtitleMediaStru subtitleRecord()
{
    st_SubtitleMediaStru record;
    record.text = QStringLiteral("欢迎各位来宾光临本次演出 Welcome to the show");
    record.font.setPointSize(60);
    return record;
}

void BM_SubtitleRefreshPreview(benchmark::State &state)
{
    ZSubtitle dialog;
    dialog.resize(892, 668);
    dialog.setParam(nullptr);
    const st_SubtitleMediaStru record = subtitleRecord();
    // The record typed into the dialog: its text and size
    dialog.textEdit()->setPlainText(record.text);
    dialog.fontSizeBox()->setEditText(QString::number(record.font.pointSize()));
    emit dialog.fontSizeBox()->focusOut();
    for (auto _ : state)
        dialog.refreshPreview(true);
}

void BM_MakerSetSubtitleStru(benchmark::State &state)
{
    ZTextImageMaker maker;
    const st_SubtitleMediaStru record = subtitleRecord();
    for (auto _ : state)
        maker.setSubtitleStru(record, true);
}

} // namespace

BENCHMARK(BM_PaintClock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndDrawTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubtitleRefreshPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakerSetSubtitleStru)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
