#pragma once

#include <QString>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// State of the push stream (1 is not used).
enum PushStreamState : int {
    PushStreamOff = 0,
    PushStreamSetUp = 2,
    PushStreamSetUpFailed = 3,
    PushStreamConnectionLost = 4,
    PushStreamReconnected = 5,
    PushStreamRunning = 6,
    PushStreamStartFailed = 7,
};

// One push stream: the setting the dialog edits and the project stores ("pushStream").
struct ZV_EXPORT st_PushStreamStru
{
    st_PushStreamStru() = default;
    st_PushStreamStru(const st_PushStreamStru &) = default;
    st_PushStreamStru &operator=(const st_PushStreamStru &) = default;
    ~st_PushStreamStru() = default;

    // Writes the six fields as attributes, in ascending key order.
    virtual void pack(ZDataPack pack) const;
    // Reads them back; a missing key reads as empty text, 0 or false.
    virtual void unpack(const ZDataPack &pack);

    // The bit rates the encoder is given; anything else becomes 256.
    static bool isAcceptedRate(int rate);
    static int normalisedRate(int rate);
    // Width and height of a "W*H" text; false unless both are positive decimal integers.
    static bool parseResolution(const QString &text, int *width, int *height);
    // The address as it may be shown or logged: user and password, the stream key (last path part)
    // and the query become "***".
    static QString maskedAddress(const QString &address);
    // Whether a push stream may go to the address: empty (no stream), or rtmp:// or rtmps://.
    static bool acceptableAddress(const QString &address);

    QString address;
    QString monitor = QStringLiteral("{nullptr_guid}");
    QString resolution = QStringLiteral("1280*720");
    int fps = 25;
    int videoRate = 1024;
    bool enable = false;
};
