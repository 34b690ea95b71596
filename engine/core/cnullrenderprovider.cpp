#include "cnullrenderprovider.h"

#include "cbstr.h"
#include "cnullrender.h"

#include <cstdio>

CNullRenderProvider::CNullRenderProvider(int32_t adapterCount)
    : m_adapterCount(adapterCount), m_render(std::make_shared<CNullRender>())
{
}

CNullRenderProvider::~CNullRenderProvider() = default;

int32_t CNullRenderProvider::AdapterCount()
{
    return m_adapterCount;
}

bool CNullRenderProvider::AdapterInfo(int32_t index, ADAPTER_INFO *info)
{
    if (!info || index < 0 || index >= m_adapterCount)
        return false;
    char description[64];
    std::snprintf(description, sizeof(description), "Reelbox null adapter %d", index);
    char deviceId[64];
    std::snprintf(deviceId, sizeof(deviceId), "{00000000-0000-0000-0000-%012d}", index);
    info->Description = CBstr::fromUtf8(description);
    info->DeviceId = CBstr::fromUtf8(deviceId);
    info->Width = 1920;
    info->Height = 1080;
    info->MaxTextureWidth = 8192;
    info->MaxTextureHeight = 8192;
    info->RefreshRate = 60;
    return true;
}

std::shared_ptr<IVideoRender> CNullRenderProvider::CreateRender(int32_t renderEngine)
{
    if (renderEngine != 0 && renderEngine != 2)
        return nullptr;
    return m_render;
}
