#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include "engine/core/reelboxtypes.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// How an output or screen is shaped.
enum E_ScreenTransformMode {
    ScreenTransformNone = 0,
    ScreenTransformCorner = 1,
    ScreenTransformProjection = 2,
    ScreenTransformLEDShaped = 3,
};

// The NDI send setting of one output (mirrors the record's four NDI fields).
struct ZV_EXPORT st_MonitorNDIConfig
{
    bool ndi_on = false;
    qint32 ndi_w = 1280;
    qint32 ndi_h = 720;
    qint32 ndi_fps = 25;

    bool operator==(const st_MonitorNDIConfig &other) const;
    bool operator!=(const st_MonitorNDIConfig &other) const { return !(*this == other); }
};

// The record of one output (monitor) or screen, passed by value.
struct ZV_EXPORT st_MonitorInfoStru
{
    st_MonitorInfoStru() = default;
    st_MonitorInfoStru(const st_MonitorInfoStru &) = default;
    st_MonitorInfoStru &operator=(const st_MonitorInfoStru &) = default;
    // Not virtual: records are values, never deleted through a base pointer.
    ~st_MonitorInfoStru() = default;

    // Writes the persisted fields as attributes of the pack, in their stored order ("locked" is
    // run-time only and never written).
    virtual void pack(ZDataPack pack) const;
    // Reads every persisted field back, with a default for each missing key; "locked" is kept.
    // A size or place out of range is taken as missing (see boundToSaneRange); boundedFields
    // names them.
    virtual void unpack(const ZDataPack &pack);
    // Takes a size or place outside what the editor can make (a non-number, a width over
    // MaxWidth, a canvas place beyond twice the canvas, a desktop rectangle larger than
    // MaxDesktopSide or beyond the X coordinate range) as missing: 0, a null place, a null
    // rectangle. The stored names of the fields it changed, in field order.
    QStringList boundToSaneRange();

    st_MonitorNDIConfig ndiConfig() const;
    void setNdiConfig(const st_MonitorNDIConfig &config);

    // The splice text of a value ("1x1" ... "4x1"), empty outside the table.
    static QString splicingText(int value);
    // The value of a splice text, 0 when no entry has that text.
    static int splicingFromText(const QString &text);

    // The largest output or screen the editor makes
    static constexpr int MaxWidth = 49920;
    static constexpr int MaxHeight = 27904;
    // The largest side of one display's desktop rectangle (the output window)
    static constexpr int MaxDesktopSide = 16384;

    QString guid;
    QString virtualID;
    float width = 1920.0f;
    float height = 1080.0f;
    float angle = 0.0f;
    bool bNameHidden = false;
    bool locked = false;
    bool bClosed = false;
    qint32 transform = ScreenTransformProjection;
    qint32 iBindPort = -1;
    qint32 omni = -1;
    qint32 splicing = 0;
    PointRect posInSrceenMangeDlg{};
    PointRect position{};
    QRect originalrect{0, 0, 0, 0};
    QString name;
    QString edid;
    QString address;
    QString userName;
    QString deformation;
    QString merge;
    QString spcialShaped;
    qint32 darkCompensate = 0;
    bool ndi_on = false;
    qint32 ndi_w = 1280;
    qint32 ndi_h = 720;
    qint32 ndi_fps = 25;
    // What the last unpack took as missing for being out of range; run-time only, never written
    QStringList boundedFields;
};

// "left,top,width,height" of a desktop rectangle.
ZV_EXPORT QString rectToString(const QRect &rect);
// Four or more comma-separated numbers (truncated toward zero) as x, y, width, height; otherwise
// the null rectangle.
ZV_EXPORT QRect rectFromString(const QString &text);
