// The table editor: the table picture of 40 × 50 cells with text against drawing the same texts
// into the same grid with a bare QPainter loop; a 2000-cell paste and its undo against writing
// and reading the same table's bytes once. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QDataStream>
#include <QPainter>

#include "base/common/widgets/zmirrorretreat.h"
#include "kinds/items/table/ztabledata.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"

namespace {

constexpr int Rows = 40;
constexpr int Columns = 50;

ZTableData filledTable(int rows, int columns)
{
    ZTableData table;
    table.rowCount = rows;
    table.columnCount = columns;
    table.rowHeights = QVector<int>(rows, ZTableData::DefaultRowHeight);
    table.columnWidths = QVector<int>(columns, ZTableData::DefaultColumnWidth);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table.cells[{r, c}] = {{0, QStringLiteral("格%1-%2").arg(r).arg(c)}};
    return table;
}

void BM_TablePicture(benchmark::State &state)
{
    const QByteArray bytes = filledTable(Rows, Columns).toBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZTableData::renderBytes(bytes));
}

// The plain baseline: the same grid and texts drawn straight
void BM_PlainPainterTexts(benchmark::State &state)
{
    const QFont font = ZTableData::defaultFont();
    for (auto _ : state) {
        QImage image(Columns * 80 + 1, Rows * 30 + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        for (int r = 0; r <= Rows; ++r)
            painter.drawLine(0, r * 30, image.width() - 1, r * 30);
        for (int c = 0; c <= Columns; ++c)
            painter.drawLine(c * 80, 0, c * 80, image.height() - 1);
        painter.setFont(font);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
                painter.drawText(QRect(c * 80 + 1, r * 30 + 1, 79, 29), Qt::AlignCenter, QStringLiteral("格%1-%2").arg(r).arg(c));
        painter.end();
        benchmark::DoNotOptimize(image);
    }
}

QString pasteText()
{
    QString text;
    for (int r = 0; r < 40; ++r) {
        QStringList line;
        for (int c = 0; c < 50; ++c)
            line << QString::number(r * 100 + c);
        text += line.join('\t') + '\n';
    }
    return text;
}

void BM_Paste2000AndUndo(benchmark::State &state)
{
    const QString text = pasteText();
    ZTableView view;
    view.enableUndo();
    for (auto _ : state) {
        view.selectionModel()->select(QItemSelection(view.tableModel()->index(0, 0), view.tableModel()->index(0, 0)),
                                      QItemSelectionModel::ClearAndSelect);
        view.history()->record();
        view.history()->setRecordingAllowed(false);
        view.pasteText(text, view.tableModel()->index(0, 0));
        view.history()->setRecordingAllowed(true);
        view.history()->undo();
    }
}

// The baseline: the pasted table's bytes written and read once
void BM_WriteAndReadTable(benchmark::State &state)
{
    const QString text = pasteText();
    ZTableView view;
    view.pasteText(text, view.tableModel()->index(0, 0));
    for (auto _ : state) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        view.writeTable(out);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_12);
        view.readTable(in);
    }
}

} // namespace

BENCHMARK(BM_TablePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPainterTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste2000AndUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAndReadTable)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
