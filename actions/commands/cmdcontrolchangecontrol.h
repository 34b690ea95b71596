#pragma once

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

class ZControlItem;

namespace CmdImpl {
namespace Control {

// Carries a changed time-line instruction to the other hosts; message 1270 tells of it.
class ZV_EXPORT ChangeControl : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 329;
    int type() const override { return TypeId; }

    // Takes the instruction's current pack.
    explicit ChangeControl(ZControlItem *control);
    explicit ChangeControl(const ZDataPack &pack);
    // A received change applies the carried pack (not its GUID or layer); a local one only
    // announces, its setter already changed the instruction.
    void redo() override;

private:
    ZControlItem *m_control = nullptr;
    ZDataPack m_data = ZDataPack::nullPack();
};

} // namespace Control
} // namespace CmdImpl
