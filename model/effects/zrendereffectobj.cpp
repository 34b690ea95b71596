#include "model/effects/zrendereffectobj.h"

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/memoryimageinfo.h"
#include "model/effects/st_covermaskstru.h"
#include "model/effects/zpicturehandletable.h"
#include "model/effects/irenderrectfile.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "base/core/zshowengine.h"

#include <QVector>

QList<EffectCatalogueEntry> g_EffectStringList;
QMap<int, int> g_EffectTimeLineMap;

namespace zrendereffectobj {

const EffectCatalogueEntry *entryOf(int type)
{
    for (const EffectCatalogueEntry &entry : g_EffectStringList) {
        if (std::get<0>(entry) == type)
            return &entry;
    }
    return nullptr;
}

// A value that holds another variant is unwrapped once.
QVariant unwrapped(const QVariant &value)
{
    if (value.userType() == QMetaType::QVariant)
        return value.value<QVariant>();
    return value;
}

// The parameter names (own keys left out) of the last list found without twins. The texts are
// held here, so a list whose names share these texts, in this order, has no twins either.
QVector<QString> &provenNames()
{
    thread_local QVector<QString> names;
    return names;
}

// Whether the keys of the pairs, own keys left out, share the proven texts in order.
template <class Pairs, class NameOf>
bool sharesProvenNames(const Pairs &pairs, NameOf nameOf)
{
    const QVector<QString> &proven = provenNames();
    int n = 0;
    for (const auto &pair : pairs) {
        const QString &name = nameOf(pair);
        if (isEffectOwnKey(name))
            continue;
        if (n >= proven.size() || proven.at(n).constData() != name.constData())
            return false;
        ++n;
    }
    return n == proven.size() && n > 0;
}

} // namespace zrendereffectobj

RenderEffectParam::RenderEffectParam(const QString &n, const QVariant &v) : name(n), value(v)
{
    switch (v.userType()) {
    case QMetaType::Bool:
        type = 1;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        type = 2;
        break;
    default:
        type = 0;
    }
}

ZRenderEffectObj::ZRenderEffectObj(const EffectCatalogueEntry &entry)
    : m_typeName(std::get<3>(entry)), m_type(std::get<0>(entry)), m_params(std::get<4>(entry))
{
    createInstance();
}

ZRenderEffectObj::ZRenderEffectObj(int type) : m_type(type)
{
    if (const EffectCatalogueEntry *entry = zrendereffectobj::entryOf(type))
        m_typeName = std::get<3>(*entry);
    m_params = effectDefaultParams(type);
    m_unsure = ~quint64(0);
    createInstance();
}

void ZRenderEffectObj::createInstance()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return;
    const std::u16string name = m_typeName.toStdU16String();
    IZorvaneEffectInstance *instance = nullptr;
    if (engine->CreateEffectInstance(name.c_str(), &instance) >= 0)
        m_core = instance;
}

ZRenderEffectObj::~ZRenderEffectObj()
{
    const ZDataPack pack = m_binder.pack();
    if (pack.isValid())
        pack.removeFromParent();
    if (m_core) {
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemoveEffectInstance(m_core);
        m_core->Release();
        m_core = nullptr;
        QWriteLocker locker(&m_lock);
        m_params.clear();
    }
}

void ZRenderEffectObj::bind(ZDataPack pack)
{
    pack.setName(QStringLiteral("effect"));
    m_binder.attachPack(pack);
}

int ZRenderEffectObj::indexOfParam(const QString &name) const
{
    for (int i = 0; i < m_params.size(); ++i) {
        if (m_params.at(i).name == name)
            return i;
    }
    return -1;
}

bool isEffectOwnKeyText(const QString &key)
{
    return key == QLatin1String("type") || key == QLatin1String("name") || key == QLatin1String("enable")
        || key == QLatin1String("lineEdit");
}

void ZRenderEffectObj::bindRenderRect(ZRenderRectBase *rect)
{
    if (!zrendereffectobj::entryOf(m_type))
        return;
    m_binder.bindProperty(
        QStringLiteral("name"), [this]() { return QVariant(m_typeName); },
        [this](const QVariant &value) { m_typeName = value.toString(); });
    m_binder.bindProperty(
        QStringLiteral("type"), [this]() { return QVariant(m_type); },
        [this](const QVariant &value) { m_type = value.toInt(); });
    m_binder.bindProperty(
        QStringLiteral("enable"), [this]() { return QVariant(m_enabled); },
        [this](const QVariant &value) { m_enabled = value.toBool(); });
    RenderEffectParams defaults = effectDefaultParams(m_type);
    {
        QWriteLocker locker(&m_lock);
        m_params = defaults;
        m_unsure = ~quint64(0);
    }
    IRenderRectFile *file = rect ? renderRectFile(rect) : nullptr;
    QPointer<QObject> guard(file ? file->rectFileObject() : nullptr);
    for (const RenderEffectParam &param : defaults) {
        const QString name = param.name;
        // The effect's own keys stay bound to the effect
        if (isEffectOwnKey(name))
            continue;
        if (m_type == RET_Cover && name == QLatin1String("coverImage")) {
            if (!file)
                continue;
            m_binder.bindProperty(
                name,
                [guard, file]() { return guard ? QVariant(maskToString(file->coverMask())) : QVariant(); },
                [guard, file](const QVariant &value) {
                    if (guard)
                        parseMaskString(value.toString(), file->coverMask());
                });
            continue;
        }
        m_binder.bindProperty(
            name,
            [this, name]() {
                QReadLocker locker(&m_lock);
                const int at = indexOfParam(name);
                return at < 0 ? QVariant() : m_params.at(at).value;
            },
            [this, name](const QVariant &value) {
                QWriteLocker locker(&m_lock);
                const int at = indexOfParam(name);
                if (at >= 0) {
                    m_params[at].value = zrendereffectobj::unwrapped(value);
                    markUnsure(at);
                }
            });
    }
}

ZDataPack ZRenderEffectObj::getDataPackByParamPackage(int type, RenderEffectParams params)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("effect"));
    // Filled in one go and indexed once; a name met again keeps its first place and takes the
    // later value, as setValue does (a new pack has no bindings)
    ZDataPack::ValueMap &values = pack.attributes();
    values.reserve(params.size() + 2);
    const auto nameOf = [](const RenderEffectParam &param) -> const QString & { return param.name; };
    if (zrendereffectobj::sharesProvenNames(params, nameOf)) {
        // No twins: every name goes straight in
        values.append(QStringLiteral("enable"), true);
        for (const RenderEffectParam &param : qAsConst(params)) {
            if (!isEffectOwnKey(param.name))
                values.append(param.name, param.value);
        }
        values.append(QStringLiteral("type"), type);
        return pack;
    }
    bool twins = false;
    const auto set = [&values, &twins](const QString &key, const QVariant &value) {
        for (auto &pair : values) {
            if (sameEffectParamName(pair.first, key)) {
                pair.second = value;
                twins = true;
                return;
            }
        }
        values.append(key, value);
    };
    set(QStringLiteral("enable"), true);
    QVector<QString> names;
    names.reserve(params.size());
    for (const RenderEffectParam &param : qAsConst(params)) {
        if (!isEffectOwnKey(param.name)) {
            set(param.name, param.value);
            names.append(param.name);
        }
    }
    set(QStringLiteral("type"), type);
    if (!twins)
        zrendereffectobj::provenNames() = std::move(names);
    // No key index: the names are distinct, and the few keys of an effect are found faster by the
    // map's scan than the index is built and freed for a pack mostly read once; the map builds it
    // at its next new key
    return pack;
}

RenderEffectParam &ZRenderEffectObj::getParam(const QString &name)
{
    const int at = indexOfParam(name);
    if (at >= 0) {
        // The caller may write it at any time: every position is checked from now on
        m_handedOut = true;
        return m_params[at];
    }
    static RenderEffectParam fallback;
    fallback = RenderEffectParam(QStringLiteral("NULL"), 1, 0);
    return fallback;
}

RenderEffectParams ZRenderEffectObj::getParams() const
{
    QReadLocker locker(&m_lock);
    return m_params;
}

ZDataPack ZRenderEffectObj::makePack() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("effect"));
    const EffectCatalogueEntry *entry = zrendereffectobj::entryOf(m_type);
    if (!entry)
        return pack;
    pack.setValue(QStringLiteral("name"), std::get<3>(*entry));
    pack.setValue(QStringLiteral("type"), std::get<0>(*entry));
    pack.setValue(QStringLiteral("enable"), m_enabled);
    for (const RenderEffectParam &param : getParams())
        pack.setValue(param.name, param.value);
    return pack;
}

void ZRenderEffectObj::sendParam(const RenderEffectParam &param)
{
    const int at = indexOfParam(param.name);
    if (at < 0 || !m_core)
        return;
    sendAt(at, param.value);
}

void ZRenderEffectObj::sendAt(int at, const QVariant &value)
{
    // The value sent need not be the stored one
    markUnsure(at);
    RenderEffectParam own = m_params.at(at);
    own.value = value;
    // Pictures stay in this process: a handle's picture is copied by the engine at the call
    if (own.name == QLatin1String("coverImage")) {
        if (!ZPictureHandleTable::isHandle(own.value))
            return;
        QImage picture = ZPictureHandleTable::instance()->picture(own.value.toString());
        if (picture.isNull())
            return;
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        MEMORY_IMAGE_INFO image{};
        image.pixels = picture.constBits();
        image.width = picture.width();
        image.height = picture.height();
        image.rowSize = int32_t(picture.bytesPerLine());
        image.colorType = CDT_BGRA;
        m_core->SetCoverImage(&image);
        return;
    }
    const RenderEffectParam sent = own;
    if (m_type == RET_Cover && own.name == QLatin1String("reverse"))
        own.value = !own.value.toBool();
    const std::u16string name = own.name.toStdU16String();
    const std::u16string text = own.value.toString().toStdU16String();
    if (m_core->SetParam(name.c_str(), own.type, text.c_str()) < 0)
        return;
    while (m_sent.size() < m_params.size())
        m_sent.append(RenderEffectParam());
    m_sent[at] = sent;
}

bool ZRenderEffectObj::engineHolds(int at, const QVariant &value) const
{
    if (at >= m_sent.size())
        return false;
    const RenderEffectParam &sent = m_sent.at(at);
    const RenderEffectParam &own = m_params.at(at);
    // The same value of the same type gives the same text; a picture is never taken as held
    return sent.value.isValid() && sent.type == own.type && sameEffectParamName(sent.name, own.name)
           && sameEffectValue(sent.value, value);
}

void ZRenderEffectObj::setParam(RenderEffectParam &&param)
{
    QWriteLocker locker(&m_lock);
    sendParam(param);
}

void ZRenderEffectObj::setParams(RenderEffectParams &&params, bool push)
{
    QWriteLocker locker(&m_lock);
    if (!m_core)
        return;
    for (int i = 0; i < params.size() && i < m_params.size(); ++i) {
        m_params[i].value = params.at(i).value;
        markUnsure(i);
        if (!push)
            continue;
        // The value goes under the own parameter of its name, unless the engine already holds it
        const int at = sameEffectParamName(params.at(i).name, m_params.at(i).name) ? i : indexOfParam(params.at(i).name);
        if (at >= 0 && !engineHolds(at, params.at(i).value))
            sendAt(at, params.at(i).value);
    }
}

void ZRenderEffectObj::setParamValues(const ZDataPack::ValueMap &values)
{
    QWriteLocker locker(&m_lock);
    if (!m_core)
        return;
    // A pack made from a list holds its keys in the list's order: without twins among its keys,
    // the pair after the last one taken is the one of the next name when its key matches
    const bool distinct =
        zrendereffectobj::sharesProvenNames(values, [](const ZDataPack::ValueMap::Pair &pair) -> const QString & {
            return pair.first;
        });
    const auto *next = values.begin();
    for (int i = 0; i < m_params.size(); ++i) {
        const QString &name = m_params.at(i).name;
        if (isEffectOwnKey(name))
            continue;
        const QVariant *value = nullptr;
        if (distinct) {
            while (next != values.end() && isEffectOwnKey(next->first))
                ++next;
            if (next != values.end() && sameEffectParamName(next->first, name)) {
                value = &next->second;
                ++next;
            }
        }
        if (!value)
            value = values.find(name);
        // Only a new value is written: the list stays shared with its readers' copies otherwise
        if (!value)
            continue;
        if (!sameEffectValue(m_params.at(i).value, *value)) {
            m_params[i].value = *value;
            markUnsure(i);
        }
    }
}

void ZRenderEffectObj::pushParams()
{
    QWriteLocker locker(&m_lock);
    if (!m_core)
        return;
    // Only the positions that may differ are compared; one found held is sure until it changes
    for (int i = 0; i < m_params.size(); ++i) {
        const quint64 bit = i < 64 ? quint64(1) << i : 0;
        if (bit && !(m_unsure & bit) && !m_handedOut)
            continue;
        if (!engineHolds(i, m_params.at(i).value))
            sendAt(i, m_params.at(i).value);
        if (bit && engineHolds(i, m_params.at(i).value))
            m_unsure &= ~bit;
    }
}

RenderEffectParams effectDefaultParams(int type)
{
    const EffectCatalogueEntry *entry = zrendereffectobj::entryOf(type);
    return entry ? std::get<4>(*entry) : RenderEffectParams();
}

bool effectNamesByType(int type, QString &displayName, QString &engineName)
{
    const EffectCatalogueEntry *entry = zrendereffectobj::entryOf(type);
    if (!entry)
        return false;
    displayName = std::get<2>(*entry);
    engineName = std::get<3>(*entry);
    return true;
}

QString &_defaultEffectPixmapPath(int type)
{
    static QString none;
    for (EffectCatalogueEntry &entry : g_EffectStringList) {
        if (std::get<0>(entry) == type)
            return std::get<1>(entry);
    }
    none.clear();
    return none;
}

bool isEffectRegistered(int type)
{
    return zrendereffectobj::entryOf(type) != nullptr;
}

void setRenderEffectParamValue(RenderEffectParams &params, const QString &name, const QVariant &value)
{
    // Found first: a list shared with its source is copied only when it changes
    const int at = effectParamIndex(params, name);
    if (at >= 0)
        params[at].value = value;
}

bool sameEffectParams(const RenderEffectParams &a, const RenderEffectParams &b)
{
    if (a.size() != b.size())
        return false;
    if (a.isSharedWith(b))
        return true;
    for (int i = 0; i < a.size(); ++i) {
        const RenderEffectParam &x = a.at(i);
        const RenderEffectParam &y = b.at(i);
        if (x.type != y.type || !sameEffectParamName(x.name, y.name) || !sameEffectValue(x.value, y.value))
            return false;
    }
    return true;
}

int effectParamIndex(const RenderEffectParams &params, const QString &name)
{
    for (int i = 0; i < params.size(); ++i) {
        if (sameEffectParamName(params.at(i).name, name))
            return i;
    }
    return -1;
}

float effectParamFloat(const RenderEffectParam &param)
{
    // The types the panels store come straight; others by conversion
    switch (param.value.userType()) {
    case QMetaType::Float:
        return param.value.toFloat();
    case QMetaType::Int:
        return float(param.value.toInt());
    case QMetaType::Double:
        return float(param.value.toDouble());
    default:
        break;
    }
    bool ok = false;
    const float value = param.value.toFloat(&ok);
    return ok ? value : 0.0f;
}

bool effectParamBool(const RenderEffectParam &param)
{
    if (param.value.userType() == QMetaType::Bool)
        return param.value.toBool();
    return param.value.canConvert<bool>() && param.value.toBool();
}

float effectParamFloat(const RenderEffectParams &params, const QString &name)
{
    const int at = effectParamIndex(params, name);
    return at < 0 ? 0.0f : effectParamFloat(params.at(at));
}

bool effectParamBool(const RenderEffectParams &params, const QString &name)
{
    const int at = effectParamIndex(params, name);
    return at >= 0 && effectParamBool(params.at(at));
}

QString effectParamText(const RenderEffectParams &params, const QString &name)
{
    QVariant value(0);
    for (const RenderEffectParam &param : params) {
        if (param.name == name) {
            value = param.value;
            break;
        }
    }
    if (value.userType() == QMetaType::QString)
        return value.toString();
    return value.canConvert<QString>() ? value.toString() : QString();
}

RenderEffectParams effectParamsOfPack(const ZDataPack &effect)
{
    RenderEffectParams params = effectDefaultParams(effect.value(QStringLiteral("type"), 0).toInt());
    for (RenderEffectParam &param : params) {
        if (isEffectOwnKey(param.name))
            continue;
        const QVariant value = effect.value(param.name);
        if (value.isValid())
            param.value = value;
    }
    return params;
}
