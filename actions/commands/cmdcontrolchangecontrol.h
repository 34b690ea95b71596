#pragma once

#include "actions/commands/cmdfieldforms.h"
#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

class ZControlItem;

namespace CmdImpl {
namespace Control {

// Carries a changed time-line instruction to the other hosts; message 1270 tells of it.
class ZV_EXPORT ChangeControl : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ChangeControl, 329)

public:
    // Takes the instruction's current pack.
    explicit ChangeControl(ZControlItem *control);
    explicit ChangeControl(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &ChangeControl::m_control),
                               ZCMD::form<&writePackInRecord, &readPackInRecord>(1, &ChangeControl::m_data));
    }
    // A received change applies the carried pack (not its GUID or layer); a local one only
    // announces, its setter already changed the instruction.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZControlItem> m_control;
    ZDataPack m_data = ZDataPack::nullPack();
};

} // namespace Control
} // namespace CmdImpl
