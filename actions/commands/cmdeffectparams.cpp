#include "actions/commands/cmdeffectparams.h"

#include "base/core/zcommandpacks.h"
#include "model/effects/zpicturehandletable.h"
#include "model/effects/zrendereffectcatalogue.h"

namespace CmdImpl {

bool marqueePushes(const RenderEffectParams &params, int width, int height)
{
    const int border = static_cast<int>(effectParamFloat(params, QStringLiteral("borderwidth")));
    return border < width / 2 && border < height / 2;
}

ZDataPack effectParamsToPack(const RenderEffectParams &params)
{
    ZDataPack list;
    for (const RenderEffectParam &param : params) {
        if (ZPictureHandleTable::isHandle(param.value))
            continue;
        ZDataPack element;
        element.setValue(ZDataPack::indexedKey(0), param.name);
        element.setValue(ZDataPack::indexedKey(1), param.type);
        element.setValue(ZDataPack::indexedKey(2), param.value);
        list.appendChild(element);
    }
    return list;
}

RenderEffectParams effectParamsFromPack(const ZDataPack &list)
{
    RenderEffectParams params;
    if (!list.isValid())
        return params;
    for (const ZDataPack &element : list.children()) {
        const QVariant value = element.indexedValue(2);
        if (!ZPictureHandleTable::isHandle(value))
            params.append(RenderEffectParam(element.indexedValue(0).toString(), element.indexedValue(1).toInt(), value));
    }
    return params;
}

void writeEffectParams(ZDataPack &pack, int position, const RenderEffectParams &params)
{
    ZDataPack record = ZCMD::appendIndexedChild(pack, position);
    for (const ZDataPack &element : effectParamsToPack(params).children())
        record.appendChild(element);
}

void readEffectParams(const ZDataPack &pack, int position, RenderEffectParams &params)
{
    params = effectParamsFromPack(ZCMD::indexedChild(pack, position));
}

bool holdsPictureHandles(const ZDataPack &pack)
{
    if (!pack.isValid())
        return false;
    for (const auto &pair : pack.attributes()) {
        // Only a text is a handle: numbers are passed over without the call
        const int type = pair.second.userType();
        if ((type == QMetaType::QString || type == QMetaType::QByteArray) && ZPictureHandleTable::isHandle(pair.second))
            return true;
    }
    for (int i = 0; i < pack.childCount(); ++i) {
        if (holdsPictureHandles(pack.child(i)))
            return true;
    }
    return false;
}

ZDataPack withoutPictureHandles(const ZDataPack &effect)
{
    ZDataPack copy = effect.clone();
    ZPictureHandleTable::strip(copy);
    return copy;
}

} // namespace CmdImpl
