#pragma once

#include <QtGlobal>

// The play settings a render rectangle hands to its engine item.
struct ZPlayProperty
{
    qint64 offset = 0;   // start on the program's time line, ms
    qint64 cutStart = 0; // ms
    qint64 cutEnd = 0;   // ms
    qint64 length = 0;   // play length, ms
    int loop = 0;
    int holdAtEnd = 0;
    int reserved1 = 0;
    int cutEnabled = 0;
    int playMode = 0;
    int reserved2 = 0;
    qint64 playCount = 1;
};
