#pragma once

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/effects/zrendereffectobj.h"

namespace CmdImpl {

// Effect types the effect commands treat apart.
constexpr int CoverEffect = ZRenderEffects::Mask;
constexpr int MarqueeEffect = ZRenderEffects::Marquee;

// A marquee's parameters reach the engine only while its "borderwidth", cut to a whole number,
// is below half the file's width and half its height (halves cut to whole numbers).
ZV_EXPORT bool marqueePushes(const RenderEffectParams &params, int width, int height);
// Parameter lists as packs: one child per parameter, its name and value under "_key0" and "_key2"
// ("_key1" the type code). Picture handles of this process are neither written nor read.
ZV_EXPORT ZDataPack effectParamsToPack(const RenderEffectParams &params);
ZV_EXPORT RenderEffectParams effectParamsFromPack(const ZDataPack &list);
// A parameter list as a command argument: that pack's children under the record child at the
// position; read back empty when the record is missing.
ZV_EXPORT void writeEffectParams(ZDataPack &pack, int position, const RenderEffectParams &params);
ZV_EXPORT void readEffectParams(const ZDataPack &pack, int position, RenderEffectParams &params);
// The effect pack without the picture handles of this process.
ZV_EXPORT ZDataPack withoutPictureHandles(const ZDataPack &effect);
// Whether the pack or a pack under it holds a picture handle of this process.
ZV_EXPORT bool holdsPictureHandles(const ZDataPack &pack);

} // namespace CmdImpl
