#include "ceffectbinding.h"

#include "ceffectinstance.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "crenderitem.h"
#include "ctextconv.h"
#include "itimesource.h"
#include "ivideorender.h"
#include "scenegeometry.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace {
// Unknown parameter types are reported once per instance, name and code
bool effectBindingFirstReport(const CEffectInstance *instance, const std::u16string &name, int32_t code)
{
    static std::mutex lock;
    static std::set<std::pair<std::pair<const void *, std::u16string>, int32_t>> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.size() > 4096)
        reported.clear();
    return reported.insert({{instance, name}, code}).second;
}
} // namespace

std::string CEffectBinding::typeName(int32_t code)
{
    switch (code) {
    case 0:
        return "FLOAT";
    case 1:
        return "BOOL";
    case 2:
        return "INT";
    case 3:
        return "TEXTURE";
    case 5:
        return "FLOAT4";
    default:
        return std::string();
    }
}

uint32_t CEffectBinding::clockNow()
{
    return CEngineClock::timeSource()->tickMs() & 0x7FFFFFFFu;
}

EffectParamMap CEffectBinding::buildParameterSet(const CEffectInstance &instance, int32_t stageWidth,
                                                 int32_t stageHeight, uint32_t clockMs)
{
    EffectParamMap map;
    int key = 40;
    for (const auto &entry : instance.CurrentSettings().params) {
        const EffectParamEntry &param = entry.second;
        const std::string type = typeName(param.type);
        if (type.empty()) {
            // The render thread is not held up by a message box: the parameter is left out
            if (effectBindingFirstReport(&instance, param.name, param.type))
                CEngineLog::logToHost("没有处理的特效参数: %s (%d)", CTextConv::toUtf8(param.name).c_str(), param.type);
            continue;
        }
        map.entries[key++] = EffectParamRecord{CTextConv::toUtf8(param.name), type, CTextConv::toUtf8(param.value)};
    }
    char number[64];
    std::snprintf(number, sizeof(number), "%f", static_cast<double>(stageWidth));
    map.entries[key++] = EffectParamRecord{"g_Long", "FLOAT", number};
    std::snprintf(number, sizeof(number), "%f", static_cast<double>(stageHeight));
    map.entries[key++] = EffectParamRecord{"g_Wide", "FLOAT", number};
    std::snprintf(number, sizeof(number), "%u", clockMs & 0x7FFFFFFFu);
    map.entries[key++] = EffectParamRecord{"clock", "INT", number};
    if (instance.CoverTexture()) {
        std::snprintf(number, sizeof(number), "%u", static_cast<uint32_t>(instance.CoverTexture()));
        map.entries[key++] = EffectParamRecord{"coverImage", "TEXTURE", number};
    }
    return map;
}

int64_t CEffectBinding::runChain(CRenderItem &item, IVideoRender &renderer, uint32_t clockMs, int32_t *width,
                                 int32_t *height)
{
    int last = 0;
    item.SetEffectTextureIndex(0);
    int32_t stageWidth = 0;
    int32_t stageHeight = 0;
    item.EffectTextureSize(0, &stageWidth, &stageHeight);
    for (const RenderItemEffect &entry : item.CurrentEffects()) {
        if (entry.enabled == 0)
            continue;
        auto *instance = dynamic_cast<CEffectInstance *>(entry.effect);
        if (!instance)
            continue;
        const int target = 1 - last;
        const EffectSettings &settings = instance->CurrentSettings();
        if (settings.outputWidth != 0 && settings.outputHeight != 0) {
            stageWidth = settings.outputWidth;
            stageHeight = settings.outputHeight;
        }
        int32_t textureWidth = 0;
        int32_t textureHeight = 0;
        item.EffectTextureSize(target, &textureWidth, &textureHeight);
        if (!item.EffectTexture(target) || textureWidth != stageWidth || textureHeight != stageHeight) {
            if (item.EffectTexture(target))
                renderer.ReleaseTexture(item.EffectTexture(target));
            item.SetEffectTexture(target, 0);
            item.SetEffectTextureSize(target, 0, 0);
            int64_t texture = 0;
            if (stageWidth > 0 && stageHeight > 0 &&
                renderer.CreateTexture(static_cast<uint32_t>(stageWidth), static_cast<uint32_t>(stageHeight), 1, 1,
                                       &texture)) {
                item.SetEffectTexture(target, texture);
                item.SetEffectTextureSize(target, stageWidth, stageHeight);
            }
        }
        // A stage without a texture of its own is passed over
        if (!item.EffectTexture(target) || !renderer.SetRenderTarget(RTK_TEXTURE, item.EffectTexture(target)))
            continue;
        renderer.SetViewport(RenderViewport{0, 0, stageWidth, stageHeight});
        renderer.ClearTarget(0);
        const EffectParamMap parameters = buildParameterSet(*instance, stageWidth, stageHeight, clockMs);
        const std::string effectFile = CTextConv::toUtf8(settings.effectName);
        renderer.SetAlphaBlend(0);
        renderer.SetDrawMode(1);
        const PointRect whole{};
        const PointRect quad = SceneGeometry::BoxRect(0, 0, stageWidth, stageHeight);
        const DrawDescription description{effectFile.c_str(), "main", nullptr, &parameters};
        renderer.DrawTexture(item.EffectTexture(last), whole, quad, description);
        renderer.SetAlphaBlend(1);
        last = target;
        item.SetEffectTextureIndex(last);
    }
    item.EffectTextureSize(last, width, height);
    return item.EffectTexture(last);
}
