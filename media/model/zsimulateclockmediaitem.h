#pragma once

#include "st_simulateclockmediastru.h"
#include "zgeneratedimagemediaitembase.h"

class ZMediaGroup;

// An analogue clock (0x200000), generated from its settings. Main thread.
class ZV_EXPORT ZSimulateClockMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    using ZGeneratedImageMediaItemBase::ZGeneratedImageMediaItemBase;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZSimulateClockMediaItem *create(const QString &guid, ZMediaGroup *group);

    const st_SimulateClockMediaStru::_SimulateClockInfo &settings() const { return m_settings; }
    // Takes the clock look.
    void applySettings(const st_SimulateClockMediaStru::_SimulateClockInfo &settings);

    // The engine object is a memory image of the item's size; no analogue clock face is drawn yet, so the
    // engine is served no picture. Any thread.
    QImage drawPicture() const override { return QImage(); }
    // The item of a saved pack, its look applied; owned by the caller. Registered for 0x200000.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the look's keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its look applied and its name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    st_SimulateClockMediaStru::_SimulateClockInfo m_settings;
};
