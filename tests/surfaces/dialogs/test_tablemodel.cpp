// The table model and the table bytes.
#include <gtest/gtest.h>

#include <QBrush>
#include <QDataStream>
#include <QSignalSpy>

#include "kinds/items/table/ztabledata.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"

namespace tabletest {
namespace {

TEST(TableModel, AFreshModelAnswersItsDefaults)
{
    ZTableModel model;
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.columnCount(), 8);
    EXPECT_EQ(model.defaultColumnWidth, 80);
    EXPECT_EQ(model.defaultRowHeight, 30);
    const QModelIndex cell = model.index(3, 4);
    EXPECT_FALSE(model.data(cell, Qt::DisplayRole).isValid());
    const QFont font = model.data(cell, Qt::FontRole).value<QFont>();
    EXPECT_EQ(font.family(), QStringLiteral("宋体"));
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(model.data(cell, Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_EQ(model.data(cell, Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(model.data(cell, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(model.data(cell, ZTableModel::AutoLineRole).toBool());
    EXPECT_EQ(int(model.flags(cell)), 35);
    EXPECT_EQ(int(model.flags(QModelIndex())), 35);
}

TEST(TableModel, EditRoleIsTheTextAndSetDataAnswersFalseWithoutSignal)
{
    ZTableModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(1, 1);
    EXPECT_FALSE(model.setData(cell, QStringLiteral("one"), Qt::EditRole));
    EXPECT_FALSE(model.setData(cell, QStringLiteral("two"), Qt::DisplayRole));
    EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString(), QStringLiteral("two"));
    EXPECT_FALSE(model.data(cell, Qt::EditRole).isValid()) << "the text is read under DisplayRole only";
    EXPECT_EQ(model.cells.value({1, 1}).size(), 1) << "one text, not two";
    EXPECT_FALSE(model.setData(QModelIndex(), QStringLiteral("x")));
    EXPECT_EQ(model.cells.size(), 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST(TableModel, ColumnLettersAreBijectiveBase26)
{
    const QList<QPair<int, QString>> cases = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZTableModel::columnLetters(c.first), c.second) << c.first;
    ZTableModel model;
    EXPECT_EQ(model.headerData(702, Qt::Horizontal).toString(), QStringLiteral("AAA"));
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
}

TEST(TableModel, HeadersMarkTheSelectedSections)
{
    ZTableModel model;
    // B2:C3
    model.selection->select(QItemSelection(model.index(1, 1), model.index(2, 2)), QItemSelectionModel::Select);
    const QBrush column = model.headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>();
    ASSERT_TRUE(column.gradient());
    const QGradientStops stops = column.gradient()->stops();
    EXPECT_EQ(stops.first().second, QColor(194, 138, 48));
    EXPECT_EQ(stops.last().second, QColor(255, 211, 89));
    EXPECT_EQ(static_cast<const QLinearGradient *>(column.gradient())->finalStop(), QPointF(0, 30));
    EXPECT_EQ(model.headerData(2, Qt::Vertical, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 220, 97));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(223, 227, 232));
    EXPECT_EQ(model.headerData(3, Qt::Vertical, Qt::BackgroundRole).value<QBrush>().color(), QColor(223, 227, 232));
    EXPECT_TRUE(model.headerData(2, Qt::Horizontal, 258).toBool());
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal, 258).toBool());
    EXPECT_TRUE(model.headerData(1, Qt::Vertical, 258).toBool());
}

TEST(TableModel, RowsAndColumnsCarryTheirCells)
{
    ZTableModel model;
    for (int row : {1, 2, 3})
        model.setData(model.index(row, 0), QString::number(row));
    model.removeRowAt(2);
    EXPECT_EQ(model.rowCount(), 9);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("3"));
    EXPECT_FALSE(model.cells.contains({3, 0}));
    model.insertColumnAt(0);
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_FALSE(model.data(model.index(1, 0)).isValid());
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("1"));
    // Counts bound nothing: hidden cells show again
    model.rows = 1;
    model.rows = 9;
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("3"));
}

QByteArray bytesOf(const ZTableData &table)
{
    return table.toBytes();
}

TEST(TableBytes, AFreshTableIsWrittenFieldByField)
{
    QDataStream in(bytesOf(ZTableData()));
    in.setVersion(QDataStream::Qt_5_12);
    qint32 n = -1, rows = 0, columns = 0, rowHeight = 0, columnWidth = 0;
    in >> n >> rows >> columns >> rowHeight >> columnWidth;
    EXPECT_EQ(n, 0);
    EXPECT_EQ(QList<qint32>({rows, columns, rowHeight, columnWidth}), QList<qint32>({10, 8, 30, 80}));
    for (int i = 0; i < 10; ++i) {
        qint32 h = 0;
        in >> h;
        EXPECT_EQ(h, 30);
    }
    for (int i = 0; i < 8; ++i) {
        qint32 w = 0;
        in >> w;
        EXPECT_EQ(w, 80);
    }
    QColor border, background, font;
    quint32 spans = 9;
    in >> border >> background >> font >> spans;
    EXPECT_EQ(border, QColor(Qt::white));
    EXPECT_EQ(background, QColor(Qt::black));
    EXPECT_EQ(font, QColor(Qt::white));
    EXPECT_EQ(spans, 0u);
    EXPECT_TRUE(in.atEnd());
}

TEST(TableBytes, RolesGoHighestFirstAndSpansInclusive)
{
    ZTableData table;
    table.cells[{0, 0}] = {{0, QStringLiteral("a")}, {6, QFont("Sans", 9)}, {7, 1}};
    table.cells[{15, 12}] = {{0, QStringLiteral("beyond")}};
    table.spans << QRect(QPoint(1, 3), QPoint(2, 5));
    const QByteArray bytes = table.toBytes();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    qint32 n = 0, row = -1, column = -1;
    quint32 m = 0;
    in >> n >> row >> column >> m;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m, 3u);
    QList<qint32> roles;
    for (quint32 i = 0; i < m; ++i) {
        qint32 role = 0;
        QVariant value;
        in >> role >> value;
        roles << role;
    }
    EXPECT_EQ(roles, QList<qint32>({7, 6, 0}));
    // The span is the last 16 bytes
    QDataStream tail(bytes.right(16));
    qint32 l = 0, t = 0, r = 0, b = 0;
    tail >> l >> t >> r >> b;
    EXPECT_EQ(QList<qint32>({l, t, r, b}), QList<qint32>({1, 3, 2, 5}));
    bool ok = false;
    const ZTableData back = ZTableData::fromBytes(bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.cells, table.cells) << "cells beyond the counts travel too";
    EXPECT_EQ(back.spans, table.spans);
    EXPECT_EQ(back.toBytes(), bytes);
}

TEST(TableBytes, DamagedBytesAreRefusedWithoutGrowing)
{
    ZTableData table;
    table.cells[{0, 0}] = {{0, QStringLiteral("keep")}};
    const QByteArray good = table.toBytes();
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    QByteArray huge;
    {
        QDataStream out(&huge, QIODevice::WriteOnly);
        out << qint32(0) << qint32(0x7fffffff) << qint32(0x7fffffff) << qint32(30) << qint32(80);
    }
    QByteArray negative;
    {
        QDataStream out(&negative, QIODevice::WriteOnly);
        out << qint32(-5);
    }
    QByteArray manyCells;
    {
        QDataStream out(&manyCells, QIODevice::WriteOnly);
        out << qint32(100000000) << qint32(0) << qint32(0) << quint32(0);
    }
    ZTableData narrow;
    narrow.rowCount = 1;
    narrow.columnCount = 2;
    narrow.spans << QRect(0, 0, 2, 1) << QRect(0, 0, 2, 1) << QRect(0, 0, 2, 1);
    const QList<Case> cases = {{"cut short", good.left(good.size() - 3)}, {"counts past the data", huge},
                               {"a negative cell count", negative}, {"more cells than bytes", manyCells},
                               {"more spans than cells", narrow.toBytes()}};
    for (const Case &c : cases) {
        bool ok = true;
        const ZTableData read = ZTableData::fromBytes(c.bytes, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(read.rowCount, 10) << c.what;
        EXPECT_TRUE(read.cells.isEmpty()) << c.what;
    }
}

TEST(TableBytes, ValuesOfTheWrongTypeAreDropped)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << qint32(1) << qint32(0) << qint32(0) << quint32(5);
    out << qint32(257) << QVariant(QStringLiteral("yes")) << qint32(9) << QVariant(QBrush(QLinearGradient()))
        << qint32(8) << QVariant(QBrush(Qt::red)) << qint32(6) << QVariant(12) << qint32(0) << QVariant(QStringLiteral("t"));
    out << qint32(1) << qint32(1) << qint32(30) << qint32(80) << qint32(30) << qint32(80);
    out << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::white) << quint32(0);
    bool ok = false;
    const ZTableData table = ZTableData::fromBytes(bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(table.cells.value({0, 0}).keys(), QList<int>({0, 8}));
}

TEST(TableBytes, ThePictureDrawsGridCellsAndSpans)
{
    ZTableData table;
    table.rowCount = 2;
    table.columnCount = 3;
    table.rowHeights = {40, 50};
    table.columnWidths = {100, 120, 80};
    table.borderColor = Qt::green;
    table.cells[{0, 1}] = {{8, QBrush(Qt::red)}, {0, QStringLiteral("A1")}};
    table.spans << QRect(0, 1, 2, 1);
    const QImage image = table.render();
    EXPECT_EQ(image.size(), QSize(301, 91));
    EXPECT_EQ(QColor(image.pixel(100, 20)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(105, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(100, 65)), QColor(Qt::black)) << "no line inside the merged cells";
    ZTableData wide;
    wide.columnWidths = QVector<int>(8, 16384);
    wide.rowHeights = QVector<int>(10, 16384);
    EXPECT_EQ(wide.render().size(), QSize(8192, 8192)) << "both sides are bounded";
}

TEST(TableBytes, SectionSizesAreBoundedOnReadingAndARangeIsDrawnAlone)
{
    ZTableData table;
    table.columnWidths = QVector<int>(8, 9999);
    table.rowHeights = QVector<int>(10, 0);
    table.rowHeights[1] = 40;
    bool ok = false;
    const ZTableData read = ZTableData::fromBytes(table.toBytes(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read.columnWidths, QVector<int>(8, 4096)) << "a column is at most 4096 wide";
    EXPECT_EQ(read.rowHeights.at(0), 1) << "and a row at least 1 high";
    EXPECT_EQ(read.rowHeights.at(1), 40);

    // Column 5 starts 20480 pixels in, past the whole picture's bound: its range still shows it
    ZTableData far = read;
    far.cells[{1, 5}] = {{8, QBrush(Qt::red)}};
    const QImage range = far.render(QRect(5, 1, 1, 1));
    ASSERT_EQ(range.size(), QSize(4097, 41));
    EXPECT_EQ(QColor(range.pixel(2000, 20)), QColor(Qt::red));
    EXPECT_EQ(QColor(range.pixel(0, 20)), QColor(Qt::white)) << "its own grid line on the left";
    EXPECT_TRUE(far.render(QRect(9, 12, 2, 2)).isNull()) << "a range outside the table draws nothing";
}

TEST(TableBytes, AnOverlappingSpanIsLeftOutAndTheRestOfItsCellsAreDrawn)
{
    ZTableData table;
    table.rowCount = 2;
    table.columnCount = 3;
    table.rowHeights = {40, 40};
    table.columnWidths = {100, 100, 100};
    table.cells[{0, 2}] = {{8, QBrush(Qt::red)}};
    table.cells[{1, 1}] = {{8, QBrush(Qt::blue)}};
    // The second span starts inside the first: the view refuses it, and so does the picture
    table.spans << QRect(0, 0, 2, 1) << QRect(1, 0, 2, 2);
    const QImage image = table.render();
    EXPECT_EQ(QColor(image.pixel(250, 20)), QColor(Qt::red)) << "a cell of the refused span";
    EXPECT_EQ(QColor(image.pixel(150, 60)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(100, 20)), QColor(Qt::black)) << "no grid line inside the first span";

    // Many spans, each looked up once per picture: a full table of 2000 cells with as many spans
    ZTableData many;
    many.rowCount = 40;
    many.columnCount = 50;
    for (int i = 0; i < 2000; ++i)
        many.spans << QRect(i % 49, (i / 49) % 39, 2, 2);
    bool ok = false;
    const ZTableData back = ZTableData::fromBytes(many.toBytes(), &ok);
    ASSERT_TRUE(ok) << "as many spans as cells are taken";
    EXPECT_EQ(back.render().size(), QSize(4001, 1201));
}

TEST(TableBlock, TheClipboardPayloadReadsBoundedAndDropsOutsideSpans)
{
    ZTableBlock block;
    block.rows = {{{{0, QStringLiteral("a")}}, {}}, {{}, {{0, QStringLiteral("d")}}}};
    block.spans << QRect(0, 0, 2, 1) << QRect(1, 1, 3, 3);
    ZTableBlock back;
    ASSERT_TRUE(ZTableBlock::fromBytes(block.toBytes(), back));
    EXPECT_EQ(back.rows, block.rows);
    EXPECT_EQ(back.spans, QList<QRect>({QRect(0, 0, 2, 1)})) << "a span outside the block is dropped";
    QByteArray lying;
    QDataStream out(&lying, QIODevice::WriteOnly);
    out << quint32(0xffffffff);
    EXPECT_FALSE(ZTableBlock::fromBytes(lying, back));
    ZTableBlock crowded;
    crowded.rows = {{{}, {}}};
    crowded.spans << QRect(0, 0, 2, 1) << QRect(0, 0, 2, 1) << QRect(0, 0, 2, 1);
    EXPECT_FALSE(ZTableBlock::fromBytes(crowded.toBytes(), back)) << "more spans than cells";
    EXPECT_EQ(back.rows, block.rows) << "nothing kept of refused data";
}

// A cell of a role the table does not use keeps any value: a brush of a radial gradient whose
// focal point lies outside its circle (far off, or the radius negative) is pasted as copied
TEST(TableBlock, ACellsRadialGradientPastesBackWithItsFocalPoint)
{
    const struct
    {
        const char *what;
        QPointF centre;
        double radius;
        QPointF focal;
    } cases[] = {
        {"focal point far outside", QPointF(1, 2), 3, QPointF(-4.0e6, 7.5e5)},
        {"negative radius", QPointF(0, 0), -5, QPointF(1, 1)},
        {"huge coordinates", QPointF(-1.1e279, -1.1e279), 1, QPointF(-1.3e279, 2.0e279)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QRadialGradient gradient(c.centre, c.radius, c.focal, 0);
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(1, Qt::blue);
        ZTableBlock block;
        block.rows = {{{{0, QStringLiteral("a")}, {Qt::UserRole + 900, QBrush(gradient)}}}};
        const QByteArray written = block.toBytes();
        ZTableBlock pasted;
        ASSERT_TRUE(ZTableBlock::fromBytes(written, pasted));
        const QBrush brush = pasted.rows.value(0).value(0).value(Qt::UserRole + 900).value<QBrush>();
        ASSERT_EQ(brush.style(), Qt::RadialGradientPattern);
        EXPECT_EQ(static_cast<const QRadialGradient *>(brush.gradient())->focalPoint(), c.focal);
        EXPECT_EQ(pasted.toBytes(), written);
    }
}

} // namespace
} // namespace tabletest
