#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"

// The settings of one web page item: its pages, render size, page window and the key of the
// segment its frames are shared in. A plain value; any thread.
struct ZV_EXPORT BrowserParams
{
    BrowserParams();

    // The page every new record starts on.
    static QString defaultStartPage();

    QSize pageSize{1920, 1080};
    QRect windowRect{0, 0, 960, 570};
    bool fullScreen = false;
    QStringList urls;
    QString url;
    QString key = QStringLiteral("default");
    bool hidden = true;

    // Pages, current page, sizes and window; the key and the hidden flag take no part.
    bool operator==(const BrowserParams &other) const;
    bool operator!=(const BrowserParams &other) const { return !(*this == other); }

    // The data-stream version of the stream form, saved or carried by a command.
    static constexpr int StreamVersion = QDataStream::Qt_5_12;

    // The stream form as Base64 text (local 8-bit codec): it holds no blank.
    QString toBase64() const;
    // A default record read from the Base64 text; fields past the end of the data read as zero.
    static BrowserParams fromBase64(const QString &text);
};

// Window rectangle, full-screen flag, pages, current page, key, hidden flag, render size.
ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const BrowserParams &params);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, BrowserParams &params);

Q_DECLARE_METATYPE(BrowserParams)
