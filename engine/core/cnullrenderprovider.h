#pragma once

#include "irenderprovider.h"

#include <memory>

class CNullRender;

// Offers a number of pretend adapters and hands out one recording null renderer.
class CNullRenderProvider : public IRenderProvider
{
public:
    explicit CNullRenderProvider(int32_t adapterCount);
    ~CNullRenderProvider() override;

    int32_t AdapterCount() override;
    bool AdapterInfo(int32_t index, ADAPTER_INFO *info) override;
    // The provider's null renderer for settings 0 and 2; null for other settings.
    std::shared_ptr<IVideoRender> CreateRender(int32_t renderEngine) override;

    CNullRender *render() const { return m_render.get(); }

private:
    int32_t m_adapterCount;
    std::shared_ptr<CNullRender> m_render;
};
