#pragma once

#include <QList>
#include <QString>

#include "zmediaitembase.h"
#include "zrendereffectobj.h"

class ZMediaGroup;

// One render effect the host program offers: its type, engine name, display name, picture and
// default parameters.
struct st_EffectStringEntry
{
    int type = 0;
    QString engineName;
    QString displayName;
    QString pixmapPath;
    RenderEffectParams params;
};

// The effect catalogue, filled by the host program before the library is used; the media
// library makes one effect entry per element in its effects library. Main thread.
ZV_EXPORT extern QList<st_EffectStringEntry> g_EffectStringList;

// An entry of the effects library: a render effect type with its default parameters, dragged
// onto a program file ("zmedia/effect"). It makes no playback object.
class ZV_EXPORT ZEffectMediaItem : public ZMediaItemBase
{
    Q_OBJECT

public:
    static constexpr int EffectMediaType = 0x2000000;

    // Appended to the group (when given) without notification; named by the catalogue.
    ZEffectMediaItem(const QString &guid, ZMediaGroup *group, int effectType, const RenderEffectParams &params,
                     QObject *parent = nullptr);

    int effectType() const { return m_effectType; }
    RenderEffectParams params() const { return m_params; }

    // No playback object: null, 0 and true.
    IZorvaneMedia *createCoreMedia(int previewMode) override;
    long openCore(IZorvaneMedia *core) override;
    bool deleteCoreMedia(IZorvaneMedia *core) override;
    // An entry takes nothing from a pack.
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    int m_effectType = 0;
    RenderEffectParams m_params;
};
