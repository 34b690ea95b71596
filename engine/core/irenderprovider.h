#pragma once

#include "reelboxtypes.h"

#include <memory>

class IVideoRender;

// Supplies the display adapters and the renderer of a render-engine setting.
class IRenderProvider
{
public:
    virtual ~IRenderProvider() = default;
    // Display adapters found (at least 0).
    virtual int32_t AdapterCount() = 0;
    // False for a null record or an index outside 0..count-1; the caller frees the strings.
    virtual bool AdapterInfo(int32_t index, ADAPTER_INFO *info) = 0;
    // A new renderer for the setting (0 and 2 are offered), or null.
    virtual std::shared_ptr<IVideoRender> CreateRender(int32_t renderEngine) = 0;
};
