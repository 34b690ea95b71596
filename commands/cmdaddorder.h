#pragma once

#include "timecodepreplansorder.h"

#include "zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Adds a time-code sequence.
class ZV_EXPORT AddOrder : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 901;
    int type() const override { return TypeId; }

    explicit AddOrder(const TimeCodePreplansOrder__ &order);
    explicit AddOrder(const ZDataPack &pack);

    void redo() override;

private:
    TimeCodePreplansOrder__ m_order;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
