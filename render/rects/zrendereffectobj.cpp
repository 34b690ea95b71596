#include "zrendereffectobj.h"

#include "ivideoplayercom.h"
#include "izorvaneeffectinstance.h"
#include "zdatapack.h"
#include "zrendereffectcatalogue.h"
#include "zshowengine.h"

QMap<int, int> g_EffectTimeLineMap;

namespace zrendereffectobj {

// Engine parameter type and text of a value: 0 float, 1 bool, 2 int; -1 for values the engine
// takes another way (pictures by handle, texts).
int engineParam(const QVariant &value, QString *text)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        *text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return 1;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        *text = QString::number(value.toLongLong());
        return 2;
    case QMetaType::Float:
    case QMetaType::Double:
        *text = QString::number(value.toDouble(), 'g', 9);
        return 0;
    default:
        return -1;
    }
}

} // namespace zrendereffectobj

ZRenderEffectObj::ZRenderEffectObj(int type) : m_type(type), m_params(effectDefaultParams(type))
{
    QString key;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine || !effectNamesByType(type, &key, nullptr))
        return;
    const std::u16string name = key.toStdU16String();
    if (engine->CreateEffectInstance(name.c_str(), &m_core) < 0)
        m_core = nullptr;
}

ZRenderEffectObj::ZRenderEffectObj(int type, const RenderEffectParams &params, bool enabled)
    : m_type(type), m_params(params), m_enabled(enabled)
{
}

ZRenderEffectObj::~ZRenderEffectObj()
{
    if (!m_core)
        return;
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->RemoveEffectInstance(m_core);
    m_core->Release();
}

RenderEffectParams ZRenderEffectObj::getParams() const
{
    QReadLocker locker(&m_lock);
    return m_params;
}

void ZRenderEffectObj::setParams(const RenderEffectParams &params, bool apply)
{
    QWriteLocker locker(&m_lock);
    for (int i = 0; i < params.size(); ++i) {
        if (i < m_params.size())
            m_params[i].value = params.at(i).value;
        else
            m_params.append(params.at(i));
    }
    if (!apply || !m_core)
        return;
    for (const RenderEffectParam &param : m_params) {
        QString text;
        const int kind = zrendereffectobj::engineParam(param.value, &text);
        if (kind < 0)
            continue;
        const std::u16string name = param.name.toStdU16String();
        const std::u16string value = text.toStdU16String();
        m_core->SetParam(name.c_str(), kind, value.c_str());
    }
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
