#include "zrendereffectobj.h"

#include "zdatapack.h"
#include "zrendereffectcatalogue.h"

ZRenderEffectObj::ZRenderEffectObj(int type, const RenderEffectParams &params, bool enabled)
    : m_type(type), m_params(params), m_enabled(enabled)
{
}

ZDataPack ZRenderEffectObj::getDataPackByParamPackage(int type, const RenderEffectParams &params)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("effect"));
    QString key;
    QString display;
    if (effectNamesByType(type, &key, &display))
        pack.setValue(QStringLiteral("name"), display);
    pack.setValue(QStringLiteral("type"), type);
    pack.setValue(QStringLiteral("enable"), true);
    for (const RenderEffectParam &param : params)
        pack.setValue(param.name, param.value);
    return pack;
}

RenderEffectParams ZRenderEffectObj::paramsFromPack(const ZDataPack &pack)
{
    RenderEffectParams params = effectDefaultParams(pack.value(QStringLiteral("type"), 0).toInt());
    for (RenderEffectParam &param : params) {
        if (pack.contains(param.name))
            param.value = pack.value(param.name);
    }
    return params;
}
