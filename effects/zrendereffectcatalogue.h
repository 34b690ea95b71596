#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "st_maskinfostru.h"
#include "zdatapack.h"
#include "zglobal.h"
#include "zrendereffectobj.h"

// Effect types the show treats apart, and the pictures some effects draw with (cover masks, the
// marquee's colour strip). The catalogue itself is in zrendereffectobj.h.
namespace ZRenderEffects {
constexpr int Mask = 2;       // cover: "reverse", "coverImage"
constexpr int Mosaic = 9;
constexpr int Border = 10;
constexpr int Marquee = 28;   // colour strip running round the picture
// The marquee's number in files saved before it took its own.
constexpr int FormerMarquee = 18;
constexpr int HSLA = 25;
constexpr int Clip = 26;
constexpr int StripWidth = 6000;
} // namespace ZRenderEffects

// Effect packs read from a stored file ("Effects" children): a marquee saved under its former
// number takes its own again. Others stay as they are.
ZV_EXPORT void upgradeStoredEffects(ZDataPack &effects);

// Text form of a cover mask: "kind;width,height;enabled;x y|x y...;path" (path percent-encoded).
ZV_EXPORT QString maskToString(const st_MaskInfoStru &mask);
// False (mask unchanged) for a text that is not a mask.
ZV_EXPORT bool parseMaskString(const QString &text, st_MaskInfoStru &mask);

// A white-on-transparent polygon of the mask's size; null for an empty size.
ZV_EXPORT QImage makePolygonMask(const st_MaskInfoStru &mask);
// A built-in mask shape of the given kind (ellipse, rounded, diamond ...) at the size.
ZV_EXPORT QImage makeBuiltinMask(int kind, const QSize &size);
// A horizontal strip StripWidth pixels wide and 1 high, cycling through the colours every length
// pixels; null without a colour or a length.
ZV_EXPORT QImage makeColorStrip(float length, const QStringList &colors);
