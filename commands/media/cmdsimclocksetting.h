#pragma once

#include "st_simulateclockmediastru.h"
#include "zcommandaction.h"

class ZSimulateClockMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Applies the look to an analogue clock. Runs only where the item exists as an analogue clock.
class ZV_EXPORT SimClockSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 231;
    int type() const override { return TypeId; }

    SimClockSetting(ZMediaItemBase *item, const st_SimulateClockMediaStru::_SimulateClockInfo &settings);
    explicit SimClockSetting(const ZDataPack &pack);

    void redo() override;
    const st_SimulateClockMediaStru::_SimulateClockInfo &settings() const { return m_settings; }

private:
    ZSimulateClockMediaItem *m_item = nullptr;
    st_SimulateClockMediaStru::_SimulateClockInfo m_settings;
};

} // namespace Media
} // namespace CmdImpl
