#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <memory>

class IPrePlanMedia;
class ZDataPack;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaItemMap;
class ZMediaManager;
class ZMediaProbes;
struct RenderEffectParam;
struct st_PreplanMediaStru;
struct ZPlayListEntry;

// The media manager's creation of items: each kind's maker, then the registration tail
// (thumbnail, map, watcher, 1601, initialisation). Main thread; null when nothing was made or the
// GUID is in use.
class ZMediaItemFactory
{
public:
    ZMediaItemFactory(ZMediaManager &owner, ZMediaItemMap &items, ZMediaProbes &probes);
    ZMediaItemFactory(const ZMediaItemFactory &) = delete;
    ZMediaItemFactory &operator=(const ZMediaItemFactory &) = delete;

    ZMediaItemBase *fromRecord(ZMediaGroup *group, const st_PreplanMediaStru &record, int index);
    ZMediaItemBase *playlist(ZMediaGroup *group, const QString &guid, const QString &name,
                             const QList<ZPlayListEntry> &entries);
    ZMediaItemBase *effect(ZMediaGroup *group, const QString &guid, int effectType,
                           const QList<RenderEffectParam> &params);
    ZMediaItemBase *fromPack(ZMediaGroup *group, const ZDataPack &pack);
    ZMediaItemBase *file(ZMediaGroup *group, const QString &guid, int mediaType, const QString &path);
    // False (and nothing done) for a GUID already in the map.
    bool registerMade(ZMediaItemBase *item);
    IPrePlanMedia *clonePrePlan(IPrePlanMedia *preplan, ZMediaGroup *group);

private:
    // A free GUID, the one given or a new one; empty (and logged) when in use.
    QString freeGuid(const QString &guid, const char *what) const;
    void registerCreated(ZMediaItemBase *item);
    // Handles the waiting events other than user input while items are made one after another,
    // at most every 50 ms: a project or an import of thousands keeps its window painted without
    // handing each item an event loop turn of its own.
    void keepInterfaceAlive();
    // The pieces of a "split" value, made from the source; the source is then hidden.
    void readSplitPieces(ZMediaItemBase *source, const QString &value);

    ZMediaManager &m_owner;
    ZMediaItemMap &m_items;
    ZMediaProbes &m_probes;
    QElapsedTimer m_lastEventTurn;
};
