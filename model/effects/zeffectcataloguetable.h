#pragma once

#include "model/effects/zrendereffectobj.h"

// The rows of the effects the program offers (types 1 to 31 but 22), in catalogue order.
ZV_EXPORT QList<EffectCatalogueEntry> defaultEffectCatalogue();
// Effect type -> timeline effect id of the effects that have one.
ZV_EXPORT QMap<int, int> defaultEffectTimeLineMap();
// Fills g_EffectStringList and g_EffectTimeLineMap from the rows above, replacing what they held;
// returns how many rows and map entries they held before. The launcher calls it before the media
// library builds its default groups; the test programs that place effects call it before their first test. Main thread.
extern "C" ZV_EXPORT int ZvFillEffectCatalogue();
