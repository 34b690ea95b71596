#pragma once

#include <QImage>
#include <QList>

#include "zofficeconverterbase.h"

// Mode 1: the first worksheet of a workbook as one picture with the positions of its column and
// row edges, written as the sheet record to the output path (a file). The office suite makes a
// flat copy of the workbook; its first sheet gives the used range, the column widths and row
// heights (points x 4 / 3 pixels), and printed with margins 0, without header or footer, as one
// page, the picture, drawn at 96 pixels per inch. The picture is the used range plus one pixel
// each way, at most 4096 wide and 16384 high: columns and rows from the one that crosses the
// limit on are left out, its edge is the limit.
class ZExcelConverter : public ZOfficeConverterBase
{
    Q_OBJECT

public:
    using ZOfficeConverterBase::ZOfficeConverterBase;

    // True once the record is written and success reported; false after a failure report.
    bool convert() override;

    // The edges of sizes (points) that add up from 0, in pixels; a size that crosses limit ends
    // the list with limit. *whole: how many sizes lie entirely inside.
    static QList<double> edges(const QList<double> &sizes, double limit, int *whole);
};
