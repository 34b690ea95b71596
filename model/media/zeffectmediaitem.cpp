#include "model/media/zeffectmediaitem.h"

#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmodelmediainit.h"

ZEffectMediaItem::ZEffectMediaItem(const QString &guid, ZMediaGroup *group, int effectType,
                                   const RenderEffectParams &params, QObject *parent)
    : ZMediaItemBase(EffectMediaType, guid, QString(), parent), m_effectType(effectType), m_params(params)
{
    effectNamesByType(effectType, m_displayName, m_engineName);
    rename(m_displayName, false);
    setMimeText(QStringLiteral("zmedia/effect"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock2.png"));
    setColor(QColor(218, 188, 77));
    if (group)
        group->addChild(this, -1, false);
}

ZEffectMediaItem::~ZEffectMediaItem() = default;

ZDataPack ZEffectMediaItem::effectPack() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("effect"));
    pack.setValue(QStringLiteral("name"), m_engineName);
    pack.setValue(QStringLiteral("type"), m_effectType);
    pack.setValue(QStringLiteral("enable"), true);
    for (const RenderEffectParam &param : m_params) {
        if (!isEffectOwnKey(param.name))
            pack.setValue(param.name, param.value);
    }
    return pack;
}

IZorvaneMedia *ZEffectMediaItem::createCoreMedia(int previewMode)
{
    Q_UNUSED(previewMode)
    return nullptr;
}

long ZEffectMediaItem::openCore(IZorvaneMedia *core)
{
    Q_UNUSED(core)
    return 0;
}

bool ZEffectMediaItem::deleteCoreMedia(IZorvaneMedia *core)
{
    Q_UNUSED(core)
    return true;
}

ZEffectMediaItem *createEffectMediaItem(ZMediaGroup *group, int effectType, const RenderEffectParams &params)
{
    return new ZEffectMediaItem(ZSafeObjectRegistry::createGuid(), group, effectType, params);
}

void registerEffectKind()
{
    // The effect catalogue makes its entries; a pack gives none.
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_Effect, "", nullptr, ZMediaKindInfo::InitAtOnce | ZMediaKindInfo::NoDuration | ZMediaKindInfo::Undeletable |
            ZMediaKindInfo::AspectChoice);
    ZMediaKinds::registerKind(kind);
}
