#pragma once

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace Effect {

// Switches a time-line effect of a file item on or off through the item's time effects.
class ZV_EXPORT EffectOnOff : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 551;
    int type() const override { return TypeId; }

    EffectOnOff(ZProgramFileItemBase *file, int id, bool on);
    explicit EffectOnOff(const ZDataPack &pack);
    int effectId() const { return m_id; }
    bool isOn() const { return m_on; }
    // Switches the id on or off (the volume id also refreshes the item); nothing for an id already
    // in that state or without a file item.
    void redo() override;

private:
    ZProgramFileItemBase *m_file = nullptr;
    int m_id = 0;
    bool m_on = false;
};

} // namespace Effect
} // namespace CmdImpl
