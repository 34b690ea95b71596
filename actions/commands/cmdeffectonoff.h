#pragma once

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace Effect {

// Switches a time-line effect of a file item on or off through the item's time effects.
class ZV_EXPORT EffectOnOff : public ZCMD::ZCommandAction
{
    ZV_COMMAND(EffectOnOff, 551)

public:
    EffectOnOff(ZProgramFileItemBase *file, int id, bool on);
    explicit EffectOnOff(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &EffectOnOff::m_file), ZCMD::arg(1, &EffectOnOff::m_id),
                               ZCMD::arg(2, &EffectOnOff::m_on));
    }
    int effectId() const { return m_id; }
    bool isOn() const { return m_on; }
    // Switches the id on or off (the volume id also refreshes the item); nothing for an id already
    // in that state or without a file item.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_id = 0;
    bool m_on = false;
};

} // namespace Effect
} // namespace CmdImpl
