#pragma once

#include <QByteArray>
#include <QImage>

#include "izorvanefile.h"
#include "zcorefilemediaitembase.h"

class ZMediaGroup;

// A table drawn as a picture (0x80000) from its table bytes. Main thread.
class ZV_EXPORT ZTableMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    // The item under the GUID with the empty table's picture, added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZTableMediaItem *create(const QString &guid, ZMediaGroup *group);

    const QByteArray &tableData() const { return m_tableData; }
    const QImage &picture() const { return m_picture; }
    // Draws the table bytes, keeps bytes and picture, takes the picture's size; the holders follow.
    void applyTableData(const QByteArray &data);

    // Until the kind draws its own pictures the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    QByteArray m_tableData;
    QImage m_picture;
};
