#pragma once

#include <QString>

#include "engine/core/reelboxtypes.h"

class IZorvaneMedia;

// One make-video run as the page hands it to the progress dialog.
struct st_ProduceVideoStru
{
    // Full path of the result, with ".mp4" or ".jpg".
    QString path;
    // "width*height" of the result.
    QString size;
    qint64 duration = 0;
    // Passed to the engine's StartEncode (0 real time, 1 off-line).
    int encodeMode = 0;
    // 0 when the bit rate is given, else 1-3.
    int quality = 0;
    int videoBitrate = 0;
    double frameRate = 25.0;
    int audioBitrate = 128;
    int audioSampleRate = 44100;
    bool picture = false;
    IZorvaneMedia *referenceMedia = nullptr;
    // The recorded part of the output; nothing is recorded without one.
    bool hasRegion = false;
    PointRect region{};
};
