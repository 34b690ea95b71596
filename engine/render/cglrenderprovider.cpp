#include "cglrenderprovider.h"

#include "engine/core/cbstr.h"
#include "cegldevice.h"
#include "cglrender.h"
#include "engine/core/crenderfactory.h"

#include <algorithm>
#include <cstdio>

namespace {
// FNV-1a over the adapter's names: a stable identifier of the device
uint64_t glRenderProviderHash(const std::string &text, uint64_t seed)
{
    uint64_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct GLRenderProviderRegistration
{
    GLRenderProviderRegistration() { CRenderFactory::setDefaultProvider(&provider); }
    CGLRenderProvider provider;
};
GLRenderProviderRegistration glRenderProviderRegistration;
} // namespace

int32_t CGLRenderProvider::AdapterCount()
{
    return CEglDevice::adapter().valid ? 1 : 0;
}

bool CGLRenderProvider::AdapterInfo(int32_t index, ADAPTER_INFO *info)
{
    const CEglDevice::AdapterFacts &facts = CEglDevice::adapter();
    if (!info || index < 0 || index >= AdapterCount())
        return false;
    const std::string description = facts.vendor.empty() ? facts.renderer : facts.vendor + " " + facts.renderer;
    const uint64_t a = glRenderProviderHash(facts.vendor + "/" + facts.renderer, 1469598103934665603ull);
    const uint64_t b = glRenderProviderHash(facts.version, a);
    char identifier[64];
    std::snprintf(identifier, sizeof(identifier), "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    info->Description = CBstr::fromUtf8(description.c_str());
    info->DeviceId = CBstr::fromUtf8(identifier);
    info->Width = static_cast<uint32_t>(facts.screenWidth);
    info->Height = static_cast<uint32_t>(facts.screenHeight);
    info->RefreshRate = static_cast<uint32_t>(facts.refreshRate);
    // A test's smaller maximum applies here too
    int32_t maxWidth = facts.maxTextureSize;
    int32_t maxHeight = facts.maxTextureSize;
    if (CGLRender::hasMaxTextureSizeOverride()) {
        maxWidth = std::min(maxWidth, CGLRender::maxTextureWidth());
        maxHeight = std::min(maxHeight, CGLRender::maxTextureHeight());
    }
    info->MaxTextureWidth = static_cast<uint32_t>(maxWidth);
    info->MaxTextureHeight = static_cast<uint32_t>(maxHeight);
    return true;
}

std::shared_ptr<IVideoRender> CGLRenderProvider::CreateRender(int32_t renderEngine)
{
    if (renderEngine != 0 && renderEngine != 2)
        return nullptr;
    return std::make_shared<CGLRender>();
}
