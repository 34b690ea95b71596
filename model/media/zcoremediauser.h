#pragma once

#include <QList>
#include <QMap>
#include <QRecursiveMutex>
#include <QString>

#include "base/core/zglobal.h"

class IZorvaneMedia;
class ZCoreMediaCreator;
class ZProgramFileItemBase;

// The holder side of engine playback objects: what it took from which creator, and which
// creators it watches. Holdings and watch list each have their own recursive mutex. The
// destructor releases nothing: an owner calls releaseAllCores first.
class ZV_EXPORT ZCoreMediaUser
{
public:
    ZCoreMediaUser();
    ZCoreMediaUser(const ZCoreMediaUser &) = delete;
    ZCoreMediaUser &operator=(const ZCoreMediaUser &) = delete;
    virtual ~ZCoreMediaUser();

    // Shares an object the creator already made; null when it did not make it.
    virtual IZorvaneMedia *attachCore(ZCoreMediaCreator *creator, IZorvaneMedia *core, int previewMode);
    // A new object from the creator, recorded; null when none.
    virtual IZorvaneMedia *createCore(ZCoreMediaCreator *creator, int previewMode);
    virtual void watch(ZCoreMediaCreator *creator);
    // Gives one hold back (the creator's last release deletes the object).
    virtual void releaseCore(ZCoreMediaCreator *creator, IZorvaneMedia *core);
    virtual void unwatch(ZCoreMediaCreator *creator);
    // Every hold given back, every creator unwatched.
    virtual void releaseAllCores();
    virtual bool holdsCoreOf(ZCoreMediaCreator *creator) const;
    // Callbacks of the creators; empty here. Main thread (init state: the creator's thread).
    virtual void onCreatorNotify(IZorvaneMedia *core, int *state);
    virtual void onCreatorInitState(ZCoreMediaCreator *creator, int state);
    virtual void onCreatorSourceState(ZCoreMediaCreator *creator, int *state);
    // A holder that shows the media on a render rectangle turns the rectangle's HDR-to-SDR
    // conversion on or off; nothing here.
    virtual void applyHdrToSdr(bool on);
    // The program file item this holder is; null for every other holder.
    virtual ZProgramFileItemBase *programFile() { return nullptr; }
    // A holder that shows the media on render rectangles follows the media's new source size
    // (refit: a holder sized before re-lays its rectangles at the new size); nothing here.
    virtual void followMediaSize(int width, int height, bool refit);
    // A holder that shows the media under its name takes the new name; nothing here.
    virtual void followMediaName(const QString &name);

    // A copy of the holdings.
    QMap<ZCoreMediaCreator *, QList<IZorvaneMedia *>> holdings() const;
    bool isWatching(ZCoreMediaCreator *creator) const;

private:
    friend class ZCoreMediaCreator;
    // The creator deleted these objects (or is going): they are no longer held.
    void forgetCores(ZCoreMediaCreator *creator, const QList<IZorvaneMedia *> &cores);
    void forgetCreator(ZCoreMediaCreator *creator);

    // Members, not allocations of their own: a library holds thousands of users
    mutable QRecursiveMutex m_holdMutex;
    mutable QRecursiveMutex m_watchMutex;
    QMap<ZCoreMediaCreator *, QList<IZorvaneMedia *>> m_holdings;
    QList<ZCoreMediaCreator *> m_watched;
};
