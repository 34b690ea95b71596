#pragma once

#include "st_boxbodymediastru.h"
#include "zgeneratedimagemediaitembase.h"

class ZMediaGroup;

// An LED cabinet picture (0x20000000), generated from its settings. Main thread.
class ZV_EXPORT ZBoxBodyMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    using ZGeneratedImageMediaItemBase::ZGeneratedImageMediaItemBase;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZBoxBodyMediaItem *create(const QString &guid, ZMediaGroup *group);

    const st_BoxBodyMediaStru &settings() const { return m_settings; }
    // Marks the picture changed, takes the settings and their width and height as its size; the
    // holders follow.
    void applySettings(const st_BoxBodyMediaStru &settings);
    // Whether the picture must be drawn again.
    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    // The engine object is a memory image of the item's size; no cabinet picture is drawn yet, so the
    // engine is served no picture. Any thread.
    QImage drawPicture() const override { return QImage(); }
    // The item of a saved pack, its settings applied; owned by the caller. Registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the kind's settings keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied and its name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    st_BoxBodyMediaStru m_settings;
    bool m_changed = false;
};
