#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QVector>

#include "base/core/zglobal.h"

class QDataStream;
class QPainter;

// Cells of a table by (row, column), ordered by row then column; each a map of values by item role.
using ZTableCells = QMap<QPair<int, int>, QMap<int, QVariant>>;

// A whole table as the table bytes hold it (cells, counts, sizes, colours, merged spans), without
// widgets: the table editor's file and undo snapshots, and the table media's picture. Reading and
// painting run on any thread.
struct ZV_EXPORT ZTableData
{
    enum Role { TextRole = 0, FontRole = 6, AlignmentRole = 7, BackgroundRole = 8, ForegroundRole = 9,
                AutoLineRole = 257 };
    static constexpr int DefaultRows = 10;
    static constexpr int DefaultColumns = 8;
    static constexpr int DefaultRowHeight = 30;
    static constexpr int DefaultColumnWidth = 80;
    // Largest side of a picture, and largest row height or column width.
    static constexpr int MaxImageSide = 8192;
    static constexpr int MaxSectionSize = 4096;
    // Cells the user may make by sizing, pasting or importing (not checked on loading).
    static constexpr int MaxUserCells = 2000;

    ZTableData();

    // The font of a cell without one.
    static QFont defaultFont();
    // False for a value not of its role's type (text, font, int, colour or solid brush, bool).
    static bool roleValueFits(int role, const QVariant &value);

    // The table bytes: the layout of the table file (stream version Qt 5.12, no header).
    void write(QDataStream &out) const;
    QByteArray toBytes() const;
    // Replaces this table with the one read. Counts beyond what the data can hold end the read
    // (the table keeps the fields read so far, later ones as an empty table has them); values of
    // the wrong type are dropped. False when the stream was damaged or ended early.
    bool read(QDataStream &in);
    static ZTableData fromBytes(const QByteArray &bytes, bool *ok = nullptr);

    // One role map in the stream form shared by the table bytes and the clipboard payload.
    static void writeRoles(QDataStream &out, const QMap<int, QVariant> &roles);
    static bool readRoles(QDataStream &in, QMap<int, QVariant> &roles);

    // The span (x column, y row) whose top-left cell this is, else a one-cell rectangle; and whether
    // a cell is covered by a span of which it is not the top-left cell.
    QRect spanAt(int row, int column) const;
    bool coveredBySpan(int row, int column) const;

    // The whole table, one pixel wider and higher than its rows and columns, each side at most
    // MaxImageSide; with a valid range (x columns, y rows) only the cells of that range, as the
    // whole picture shows them there. Widget-free; any thread.
    QImage render(const QRect &range = QRect()) const;
    static QImage renderBytes(const QByteArray &bytes);
    // Paints one cell's background and text into rect (the cell's inside, without grid lines).
    static void paintCell(QPainter &painter, const QRect &rect, const QMap<int, QVariant> &values);

    ZTableCells cells;
    int rowCount = DefaultRows;
    int columnCount = DefaultColumns;
    int defaultRowHeight = DefaultRowHeight;
    int defaultColumnWidth = DefaultColumnWidth;
    QVector<int> rowHeights;
    QVector<int> columnWidths;
    QColor borderColor = Qt::white;
    QColor backgroundColor = Qt::black;
    QColor fontColor = Qt::white;
    QList<QRect> spans;
};

// The table clipboard payload "ZORVAN/TABLE-COPY": rows of role maps and the spans (relative to
// the block's top-left cell) that lie wholly inside the block.
struct ZV_EXPORT ZTableBlock
{
    QVector<QVector<QMap<int, QVariant>>> rows;
    QList<QRect> spans;

    QByteArray toBytes() const;
    // Bounded reader; false (and nothing kept) for damaged data.
    static bool fromBytes(const QByteArray &bytes, ZTableBlock &block);
    int columnCount() const { return rows.isEmpty() ? 0 : rows.first().size(); }
};
