#pragma once

#include <QImage>
#include <QList>

#include "base/core/zglobal.h"

class QDataStream;

// The sheet record that the document player writes for an Excel workbook and the Excel item
// reads: the sheet picture (stream form of QImage, PNG inside), then the column edges and the
// row edges in picture pixels (each a quint32 count and that many doubles). Nothing else.
struct ZV_EXPORT ExcelPageCache
{
    // The widest and tallest sheet picture written or read.
    static constexpr int MaxWidth = 4096;
    static constexpr int MaxHeight = 16384;

    QImage image;
    QList<double> columns;
    QList<double> rows;
};

ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ExcelPageCache &cache);
// A picture over MaxWidth x MaxHeight (read from the PNG header before decoding) or a count the
// bytes left cannot hold leaves the stream in error and the lists empty.
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ExcelPageCache &cache);
