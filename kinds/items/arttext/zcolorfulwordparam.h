#pragma once

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QSize>
#include <QString>

#include "base/core/zglobal.h"

namespace ColorfulWord {

// The settings of an art text: its text and look, line switching and scrolling. A plain value;
// any thread.
struct ZV_EXPORT ZColorfulWordParam
{
    ZColorfulWordParam();

    QFont font;
    bool underline = false;
    int alignment = 132;
    QColor backgroundColor = Qt::transparent;
    QBrush brush{Qt::white};
    QImage textureImage;
    bool outline = false;
    QPen outlinePen;
    bool shadow = false;
    double shadowOffsetX = 8;
    double shadowOffsetY = 8;
    double shadowRadius = 20;
    QColor shadowColor = Qt::white;
    int animationIndex = -1;
    int switchDuration = 2000;
    int holdDuration = 5000;
    QSize size{1920, 300};
    QString text;
    bool scroll = false;
    // Run-time content of the renderer; not in the stream form.
    QImage scrollImage;
    int scrollOffset = 0;
    int scrollStep = 5;
    int scrollGap = 50;

    // The item name the text gives: its first 20 characters, line feeds as blanks.
    QString derivedName() const;
    // The size held to 1–3840 × 1–2160.
    static QSize boundedSize(const QSize &size);
};

// Alignment, animation, switch duration, background, texture, the brush twice, font, outline,
// pen, shadow radius, colour, flag and offsets, size, hold duration, text, underline, scroll
// flag, offset, step and gap.
ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ZColorfulWordParam &param);
// Reads what the stream holds (Qt's way: a short stream leaves zeros); pens, brushes and the text
// are read with bounded readers, the texture picture within ZPictureLimits (one beyond them is
// left out, the rest of the look read).
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ZColorfulWordParam &param);
// Reads a whole record into param; false (param unchanged) when the stream is short or refused.
// *textureRefused, when given, tells whether a texture picture beyond the limits was left out.
ZV_EXPORT bool readParam(QDataStream &stream, ZColorfulWordParam &param, bool *textureRefused = nullptr);
// Tells the operation log that the texture picture of the art text with this look was beyond the
// picture limits and left out.
ZV_EXPORT void logRefusedTexture(const ZColorfulWordParam &param);

} // namespace ColorfulWord
