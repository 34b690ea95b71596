#pragma once

#include "actions/commands/cmdfieldforms.h"
#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace Effect {

// Carries an update of a time-line effect of a file item; the volume effect (id 3) makes the item
// refresh itself. Built only from a received pack.
class ZV_EXPORT EffectUpdate : public ZCMD::ZCommandAction
{
    ZV_COMMAND(EffectUpdate, 552)

public:
    static constexpr int VolumeEffect = 3;

    explicit EffectUpdate(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &EffectUpdate::m_file), ZCMD::arg(1, &EffectUpdate::m_id),
                               ZCMD::form<&writePackInRecord, &readPackInRecord>(2, &EffectUpdate::m_data));
    }
    // Any other id changes nothing.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_id = 0;
    ZDataPack m_data = ZDataPack::nullPack();
};

} // namespace Effect
} // namespace CmdImpl
