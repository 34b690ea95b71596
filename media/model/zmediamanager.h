#pragma once

#include <QHash>
#include <QMutex>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include "zinstance.h"

class ZMediaItemBase;

// The process-wide media manager.
class ZV_EXPORT ZMediaManager : public QObject, public Instance<ZMediaManager>
{
    Q_OBJECT
    friend class Instance<ZMediaManager>;

public:
    enum TypeFlag {
        // The kind carries sound that the frame's audio icon reflects.
        TypeHasSound = 0x20,
    };
    // The fixed capability bits of a media type.
    static int typeFlags(int mediaType);

    // The media item that owns the engine playback object; empty when none. Any thread.
    QSharedPointer<ZMediaItemBase> itemOfCore(const void *engineObject) const;
    // Records which item owns an engine object (a null item forgets it).
    void setItemOfCore(const void *engineObject, const QSharedPointer<ZMediaItemBase> &item);

    // Every live media item whose type has one of the mask's bits, in the order they were made.
    QList<ZMediaItemBase *> itemsOfTypes(int typeMask) const;
    // Media items join when they are made and leave when they go.
    void addItem(ZMediaItemBase *item);
    void removeItem(ZMediaItemBase *item);

    // The pre-plan last opened on an output stage; null when none or when it is gone. Main thread.
    ZMediaItemBase *currentItem() const;
    void setCurrentItem(ZMediaItemBase *item);

private:
    ZMediaManager();

    QHash<const void *, QSharedPointer<ZMediaItemBase>> m_itemsByCore;
    QList<ZMediaItemBase *> m_items;
    mutable QMutex m_mutex;
    QPointer<ZMediaItemBase> m_current;
};
