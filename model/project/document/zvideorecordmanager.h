#pragma once

#include <QObject>
#include <QSharedPointer>

#include "model/project/document/st_videorecordstru.h"
#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"

// The project's one set of video-recording settings and its "VideoRecord" pack. Main thread only.
class ZV_EXPORT ZVideoRecordManager : public QObject, public Instance<ZVideoRecordManager>
{
    Q_OBJECT
    friend class Instance<ZVideoRecordManager>;

public:
    // The shared record; never replaced, so every holder sees the same values.
    QSharedPointer<st_VideoRecordStru> settings() const { return m_settings; }
    // A new pack "VideoRecord" with the fifteen fields as attributes.
    ZDataPack writePack() const;
    // Sets every field from its attribute; a missing one reads as empty text, false or 0.
    // fromHost tells a load from another host (read the same way).
    void readPack(const ZDataPack &pack, bool fromHost = false);

    // The values a new manager starts with.
    static st_VideoRecordStru defaults();

private:
    ZVideoRecordManager();

    QSharedPointer<st_VideoRecordStru> m_settings;
};
