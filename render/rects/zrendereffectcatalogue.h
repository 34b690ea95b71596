#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "st_maskinfostru.h"
#include "zdatapack.h"
#include "zglobal.h"
#include "zrendereffectobj.h"

// The effect catalogue: the render effect types the show offers, with their names and default
// parameters, and the pictures some effects draw with.
namespace ZRenderEffects {
constexpr int Mask = 2;       // cover mask: "enable", "maskTexture"
constexpr int Mosaic = 9;     // cells inside a rectangle: "left", "bottom", "width", "height", "ph", "pv"
constexpr int Border = 10;    // a coloured frame: "border", "color_r", "color_g", "color_b", "color_a"
constexpr int Marquee = 28;   // colour strip running round the picture
// The marquee's number in files saved before it took its own.
constexpr int FormerMarquee = 18;
constexpr int HSLA = 25;      // "hue", "saturation", "lightness", "alpha"
constexpr int Clip = 26;      // "left", "up", "right", "down" as parts of the size
constexpr int StripWidth = 6000;
} // namespace ZRenderEffects

// The type's key name and display name; false when the catalogue does not hold the type.
ZV_EXPORT bool effectNamesByType(int type, QString *key, QString *display);
// The type's parameters with their default values; empty for an unknown type.
ZV_EXPORT RenderEffectParams effectDefaultParams(int type);
// Effect packs read from a stored file ("Effects" children): a marquee saved under its former
// number takes its own again. Others stay as they are.
ZV_EXPORT void upgradeStoredEffects(ZDataPack &effects);
// The float value of a named parameter; 0 when absent or not a number.
ZV_EXPORT float effectParamFloat(const RenderEffectParams &params, const QString &name);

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
