#pragma once

#include "model/project/timecode/timecodepreplansorder.h"
#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// A command carrying one time-code sequence record at position 0.
class ZV_EXPORT OrderCommand : public ZCMD::ZCommandAction
{
public:
    explicit OrderCommand(const TimeCodePreplansOrder__ &order);
    // Starts from an empty record and fills it from position 0.
    explicit OrderCommand(const ZDataPack &pack);

    TimeCodePreplansOrder__ order() const { return m_order; }

protected:
    TimeCodePreplansOrder__ m_order;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
