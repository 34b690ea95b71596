#pragma once

#include <QColor>
#include <QSize>

#include "zglobal.h"

class QDataStream;
class ZDataPack;

// Page settings of an Excel sheet item. The margins travel in the order m1, m3, m2, m4.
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
    QSize pageSize;
    int turnInterval = 0;
    int scrollSpeed = 0; // points per frame
    bool turnPages = false; // false: the sheet scrolls
    QColor colour;

    // Members as positional arguments: 0 margins, 1 page size, 2 turn interval, 3 scroll speed,
    // 4 turn pages, 5 colour.
    void packMembers(ZDataPack &pack) const;
    void unpackMembers(const ZDataPack &pack);

    bool operator==(const ExcelPageSetting &other) const;
};

ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ExcelPageSetting &setting);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ExcelPageSetting &setting);
