#pragma once

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace Effect {

// Carries an update of a time-line effect of a file item; the volume effect (id 3) makes the item
// refresh itself. Built only from a received pack.
class ZV_EXPORT EffectUpdate : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 552;
    int type() const override { return TypeId; }
    static constexpr int VolumeEffect = 3;

    explicit EffectUpdate(const ZDataPack &pack);
    // Any other id changes nothing.
    void redo() override;

private:
    ZProgramFileItemBase *m_file = nullptr;
    int m_id = 0;
    ZDataPack m_data = ZDataPack::nullPack();
};

} // namespace Effect
} // namespace CmdImpl
