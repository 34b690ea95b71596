#pragma once

#include "st_clockmediastru.h"
#include "zcommandaction.h"

class ZClockMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Copies the settings into a clock item, which asks for a new thumbnail. Runs only where the item
// exists as a clock.
class ZV_EXPORT NumClockSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 230;
    int type() const override { return TypeId; }

    NumClockSetting(ZMediaItemBase *item, const st_ClockMediaStru &settings);
    explicit NumClockSetting(const ZDataPack &pack);

    void redo() override;
    const st_ClockMediaStru &settings() const { return m_settings; }

private:
    ZClockMediaItem *m_item = nullptr;
    st_ClockMediaStru m_settings;
};

} // namespace Media
} // namespace CmdImpl
