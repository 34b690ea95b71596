#pragma once

#include "model/project/timecode/timecodepreplansorder.h"
#include "base/core/zcommandaction.h"

// A time-code sequence as a record argument: its own node form
inline void packRecord(const TimeCodePreplansOrder__ &order, ZDataPack &pack)
{
    order.kpack(pack);
}
inline void unpackRecord(TimeCodePreplansOrder__ &order, const ZDataPack &pack)
{
    order.kunpack(pack);
}

namespace CmdImpl {
namespace TimeCodeCommand {

// A command carrying one time-code sequence record at position 0.
class ZV_EXPORT OrderCommand : public ZCMD::ZCommandAction
{
public:
    explicit OrderCommand(const TimeCodePreplansOrder__ &order);
    // Starts from an empty record and fills it from position 0.
    explicit OrderCommand(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::record(0, &OrderCommand::m_order)); }

    TimeCodePreplansOrder__ order() const { return m_order; }

protected:
    TimeCodePreplansOrder__ m_order;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
