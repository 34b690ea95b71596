#pragma once

#include "engine/core/irenderprovider.h"

// The default render provider of the engine: one adapter (the EGL device) when OpenGL 3.3 can be
// had, and a CGLRender for render-engine settings 0 and 2. Registered with the render factory
// when the library is loaded.
class CGLRenderProvider : public IRenderProvider
{
public:
    int32_t AdapterCount() override;
    bool AdapterInfo(int32_t index, ADAPTER_INFO *info) override;
    std::shared_ptr<IVideoRender> CreateRender(int32_t renderEngine) override;
};
