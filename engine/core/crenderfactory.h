#pragma once

#include "reelboxtypes.h"

#include <memory>

class IRenderProvider;
class IVideoRender;

// Where the engine finds its adapters and renderer: the renderer library registers the default
// provider; a test may put another one in front of it. Without a provider there are no adapters
// and no renderer, and a start-up fails.
class CRenderFactory
{
public:
    static void setDefaultProvider(IRenderProvider *provider);
    // Overrides the default provider; null removes the override.
    static void setOverrideProvider(IRenderProvider *provider);

    static int32_t adapterCount();
    static bool adapterInfo(int32_t index, ADAPTER_INFO *info);
    static std::shared_ptr<IVideoRender> createRender(int32_t renderEngine);
};
