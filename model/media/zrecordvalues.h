#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QTime>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// Value forms of the generated-media setting records in a pack: colours as "r,g,b,a", fonts as
// Base64 of their data-stream form, moments as "yyyy-MM-dd hh:mm:ss" and times as "hh:mm:ss".
// A reader takes every key with an empty default, so a missing key gives false, 0 or empty.
class ZV_EXPORT ZRecordValues
{
public:
    explicit ZRecordValues(const ZDataPack &pack) : m_pack(pack) {}

    // An invalid colour is written as opaque black.
    static QString colorText(const QColor &colour);
    static QString fontText(const QFont &font);
    static QString dateTimeText(const QDateTime &moment);
    static QString timeText(const QTime &time);

    // The look keys the drawn records share, in their order: "font", "_color", "_bkgColor",
    // "_iWidth", "_iHeight", "_bMultiLine".
    static void appendLook(ZDataPack::ValueMap &values, const QFont &font, const QColor &colour,
                           const QColor &background, int width, int height, bool multiLine);
    void readLook(QFont &font, QColor &colour, QColor &background, int &width, int &height, bool &multiLine) const;

    bool flag(const char *key) const;
    int integer(const char *key) const;
    qint64 integer64(const char *key) const;
    QString text(const char *key) const;
    // Fewer than four parts give opaque black.
    QColor color(const char *key) const;
    // Bytes that hold no whole font give Qt's default font.
    QFont font(const char *key) const;
    QDateTime dateTime(const char *key) const;
    QTime time(const char *key) const;

private:
    QVariant raw(const char *key) const;

    ZDataPack m_pack;
};
