#pragma once

#include <QColor>
#include <QSize>

#include "base/core/zglobal.h"

class QDataStream;
class ZDataPack;

// Page settings of an Excel sheet item: margins m1 left, m2 top, m3 right, m4 bottom (in pixels),
// the page size inside them, and for scroll mode the step per frame and the gap between the
// sheet's end and its start again. The margins travel in the order m1, m3, m2, m4.
struct ZV_EXPORT ExcelPageSetting
{
    // The margins as a record of positional arguments 0..3 = m1, m3, m2, m4.
    struct Margins
    {
        int m1 = 0;
        int m2 = 0;
        int m3 = 0;
        int m4 = 0;
        void packMembers(ZDataPack &pack) const;
        void unpackMembers(const ZDataPack &pack);
    };

    int m1 = 0;
    int m2 = 0;
    int m3 = 0;
    int m4 = 0;
    QSize pageSize; // (-1, -1): not set, taken from the sheet
    int turnInterval = 1; // scroll step, pixels per frame
    int scrollSpeed = 50; // end gap, pixels of background after the sheet
    bool turnPages = true; // false: the sheet scrolls
    QColor colour = Qt::white; // the page's background

    int scrollStep() const { return turnInterval; }
    int endGap() const { return scrollSpeed; }

    // Members as positional arguments: 0 margins, 1 page size, 2 turn interval, 3 scroll speed,
    // 4 turn pages, 5 colour.
    void packMembers(ZDataPack &pack) const;
    void unpackMembers(const ZDataPack &pack);

    bool operator==(const ExcelPageSetting &other) const;
};

ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ExcelPageSetting &setting);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ExcelPageSetting &setting);
