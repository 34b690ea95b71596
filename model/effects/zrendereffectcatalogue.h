#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "model/effects/st_covermaskstru.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "model/effects/zrendereffectobj.h"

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

// The mask description: "10|W_H,X1_Y1,...|R", "11|PATH|R", "12", else "K|R" (R "1" reversed).
ZV_EXPORT QString maskToString(const st_CoverMaskStru &mask);
// Reads a description into the mask (all five fields); an empty text changes nothing. Texts from
// files and peers are bounded: a polygon's size outside 1 to 16384 or more than 4096 points is
// refused (false, the mask unchanged).
ZV_EXPORT bool parseMaskString(const QString &text, st_CoverMaskStru &mask);

// Mask pictures (ARGB32): transparent where the picture shows, opaque black elsewhere.
// The polygon in a picture of its reference size; null for a size outside 1 to 16384.
ZV_EXPORT QImage polygonMaskImage(const QSize &size, const QVector<QPointF> &points);
// The shape of a built-in kind (0 to 9, 13 all transparent) at the size (512 x 512 when not set).
ZV_EXPORT QImage builtInMaskImage(int kind, const QSize &size = QSize());
// The picture of a file; a missing or unreadable file, or one over 16384 px, gives kind 13's.
ZV_EXPORT QImage maskImageFromFile(const QString &path);
