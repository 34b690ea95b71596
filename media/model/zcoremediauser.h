#pragma once

#include <QList>
#include <QPair>

#include "zglobal.h"

class IZorvaneMedia;
class ZMediaItemBase;

// A holder of engine media objects made by media items. Objects are shared: the media item keeps
// one list of holders per object and deletes an object when its last holder gives it back.
class ZV_EXPORT ZCoreMediaUser
{
public:
    ZCoreMediaUser() = default;
    ZCoreMediaUser(const ZCoreMediaUser &) = delete;
    ZCoreMediaUser &operator=(const ZCoreMediaUser &) = delete;
    // Gives back every object still held.
    virtual ~ZCoreMediaUser();

    // Asks the media item for an engine object for this holder and records it; null when none.
    virtual IZorvaneMedia *createCore(ZMediaItemBase *media, int previewMode);
    // Records an existing object of the media item as held by this holder and returns it.
    virtual IZorvaneMedia *attachCore(ZMediaItemBase *media, IZorvaneMedia *core, bool flag);
    // Gives one object back; the last holder's release deletes it.
    virtual void releaseCore(ZMediaItemBase *media, IZorvaneMedia *core);
    virtual void releaseAllCores();
    // The media item reports a play state of one of its objects.
    virtual void onCreatorNotify(IZorvaneMedia *core, int status);

    // Held objects per media item, in the order the media items were first held.
    const QList<QPair<ZMediaItemBase *, QList<IZorvaneMedia *>>> &heldCores() const { return m_held; }
    bool holdsCore(IZorvaneMedia *core) const;

private:
    friend class ZCoreMediaCreator;
    void recordHeld(ZMediaItemBase *media, IZorvaneMedia *core);
    bool dropHeld(ZMediaItemBase *media, IZorvaneMedia *core);
    void forgetMedia(ZMediaItemBase *media);

    QList<QPair<ZMediaItemBase *, QList<IZorvaneMedia *>>> m_held;
};
