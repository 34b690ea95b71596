#include "zeffectmediaitem.h"

#include "zmediagroup.h"

QList<st_EffectStringEntry> g_EffectStringList;

namespace zeffectmediaitem {
QString displayNameOf(int effectType)
{
    for (const st_EffectStringEntry &entry : g_EffectStringList) {
        if (entry.type == effectType)
            return entry.displayName;
    }
    return QString();
}
} // namespace zeffectmediaitem

ZEffectMediaItem::ZEffectMediaItem(const QString &guid, ZMediaGroup *group, int effectType,
                                   const RenderEffectParams &params, QObject *parent)
    : ZMediaItemBase(EffectMediaType, guid, zeffectmediaitem::displayNameOf(effectType), parent),
      m_effectType(effectType), m_params(params)
{
    setMimeText(QStringLiteral("zmedia/effect"));
    if (group)
        group->addChild(this, -1, false);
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
