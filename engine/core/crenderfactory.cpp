#include "crenderfactory.h"

#include "irenderprovider.h"
#include "ivideorender.h"

#include <mutex>

namespace {
std::mutex renderFactoryLock;
IRenderProvider *renderFactoryDefault = nullptr;
IRenderProvider *renderFactoryOverride = nullptr;

IRenderProvider *renderFactoryCurrent()
{
    std::lock_guard<std::mutex> guard(renderFactoryLock);
    return renderFactoryOverride ? renderFactoryOverride : renderFactoryDefault;
}
} // namespace

void CRenderFactory::setDefaultProvider(IRenderProvider *provider)
{
    std::lock_guard<std::mutex> guard(renderFactoryLock);
    renderFactoryDefault = provider;
}

void CRenderFactory::setOverrideProvider(IRenderProvider *provider)
{
    std::lock_guard<std::mutex> guard(renderFactoryLock);
    renderFactoryOverride = provider;
}

int32_t CRenderFactory::adapterCount()
{
    IRenderProvider *provider = renderFactoryCurrent();
    return provider ? provider->AdapterCount() : 0;
}

bool CRenderFactory::adapterInfo(int32_t index, ADAPTER_INFO *info)
{
    IRenderProvider *provider = renderFactoryCurrent();
    if (!provider || !info || index < 0 || index >= provider->AdapterCount())
        return false;
    return provider->AdapterInfo(index, info);
}

std::shared_ptr<IVideoRender> CRenderFactory::createRender(int32_t renderEngine)
{
    IRenderProvider *provider = renderFactoryCurrent();
    if (!provider)
        return nullptr;
    return provider->CreateRender(renderEngine);
}
