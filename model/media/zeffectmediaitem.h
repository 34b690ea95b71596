#pragma once

#include <QList>
#include <QString>

#include "model/media/zmediaitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/media/zmediatypes.h"

class ZMediaGroup;

// An entry of the effects library: a render effect type with its parameters, dragged onto a
// program file ("zmedia/effect"). It makes no playback object. Main thread.
class ZV_EXPORT ZEffectMediaItem : public ZMediaItemBase
{
    Q_OBJECT

public:
    static constexpr int EffectMediaType = MT_Effect;

    // Named by the catalogue (empty without a row); appended to the group, when given, without
    // notification.
    ZEffectMediaItem(const QString &guid, ZMediaGroup *group, int effectType, const RenderEffectParams &params,
                     QObject *parent = nullptr);
    ~ZEffectMediaItem() override;

    int effectType() const { return m_effectType; }
    RenderEffectParams params() const { return m_params; }
    QString displayName() const { return m_displayName; }
    QString engineName() const { return m_engineName; }
    // What a drop hands to the file item: "effect" with "name", "type", "enable" true and one key
    // per parameter in list order.
    ZDataPack effectPack() const;

    // No playback object: null, 0 and true.
    IZorvaneMedia *createCoreMedia(int previewMode) override;
    long openCore(IZorvaneMedia *core) override;
    bool deleteCoreMedia(IZorvaneMedia *core) override;
    // An entry takes nothing from a pack.
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    QString m_displayName;
    QString m_engineName;
    int m_effectType = 0;
    RenderEffectParams m_params;
};

// A new entry with a new GUID, appended to the group when one is given.
ZV_EXPORT ZEffectMediaItem *createEffectMediaItem(ZMediaGroup *group, int effectType, const RenderEffectParams &params);
