#pragma once

#include "engine/render/effectparammap.h"

#include <cstdint>
#include <string>

class CEffectInstance;
class CRenderItem;
class IVideoRender;

// The effect chain of a render item: each enabled effect draws the stage texture written last
// through its shader into the item's other stage texture, with the instance's parameters and
// the four the engine adds ("g_Long", "g_Wide", "clock", "coverImage"). Render thread.
class CEffectBinding
{
public:
    // Type name of a parameter type code; empty for a code that has none.
    static std::string typeName(int32_t code);
    // The parameter set of one stage of stageWidth x stageHeight at the millisecond counter
    // clockMs. Parameters of an unknown type code are left out (and reported once).
    static EffectParamMap buildParameterSet(const CEffectInstance &instance, int32_t stageWidth, int32_t stageHeight,
                                            uint32_t clockMs);
    // Runs the enabled effects of the item over its stage textures, starting from stage texture
    // 0 as written last. Answers the texture written last with its size.
    static int64_t runChain(CRenderItem &item, IVideoRender &renderer, uint32_t clockMs, int32_t *width,
                            int32_t *height);
    // The system millisecond counter with its top bit cleared.
    static uint32_t clockNow();
};
