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
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::form<&writeOrder, &readOrder>(0, &OrderCommand::m_order));
    }

    TimeCodePreplansOrder__ order() const { return m_order; }

protected:
    TimeCodePreplansOrder__ m_order;

private:
    // The record in its own pack form, in the record child at the position
    static void writeOrder(ZDataPack &pack, int position, const TimeCodePreplansOrder__ &order);
    static void readOrder(const ZDataPack &pack, int position, TimeCodePreplansOrder__ &order);
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
