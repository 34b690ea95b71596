#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QVariant>

#include "zglobal.h"

// The table of the table media: cells, sizes, colours and merged spans read from the table
// bytes, and its picture. Without the editor's widgets. Any thread.
class ZV_EXPORT ZTableForm
{
public:
    // Empty bytes: 10 rows, 8 columns, rows 30 and columns 80 pixels, white grid, black
    // background, white text. Bytes that end early keep what was read.
    explicit ZTableForm(const QByteArray &data);

    // The whole table, one pixel wider and higher than its rows and columns.
    QImage renderImage() const;
    // The picture of the bytes.
    static QImage renderTable(const QByteArray &data);

    int rowCount() const { return m_rowHeights.size(); }
    int columnCount() const { return m_columnWidths.size(); }

private:
    void read(const QByteArray &data);
    // The span whose top-left cell this is, or a one-cell rectangle (x column, y row).
    QRect spanAt(int row, int column) const;
    bool coveredBySpan(int row, int column) const;

    QMap<QPair<int, int>, QMap<int, QVariant>> m_cells;
    QList<int> m_rowHeights;
    QList<int> m_columnWidths;
    QColor m_borderColor = Qt::white;
    QColor m_backgroundColor = Qt::black;
    QColor m_fontColor = Qt::white;
    QList<QRect> m_spans;
};
