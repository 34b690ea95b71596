#pragma once

#include <QImage>
#include <QStringList>

#include "zglobal.h"

class QDataStream;

// Converted-sheet cache of an Excel item: the sheet picture and two string lists.
struct ZV_EXPORT ExcelPageCache
{
    QImage image;
    QStringList first;
    QStringList second;
};

ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ExcelPageCache &cache);
