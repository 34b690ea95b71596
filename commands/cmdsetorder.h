#pragma once

#include "timecodepreplansorder.h"

#include "zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Replaces the first time-code sequence bearing the GUID of the given one, and its page.
class ZV_EXPORT SetOrder : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 903;
    int type() const override { return TypeId; }

    explicit SetOrder(const TimeCodePreplansOrder__ &order);
    explicit SetOrder(const ZDataPack &pack);

    void redo() override;

private:
    TimeCodePreplansOrder__ m_order;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
