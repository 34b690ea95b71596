#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLotteryItem;

namespace CmdImpl {
namespace ProgramFile {

// Switches the display mode of a lottery item; message 1624 from the item follows either way.
class ZV_EXPORT LotteryModeChange : public ZCMD::ZCommandAction
{
    ZV_COMMAND(LotteryModeChange, 528)

public:
    LotteryModeChange(ZProgramLotteryItem *item, int mode);
    explicit LotteryModeChange(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &LotteryModeChange::m_item), ZCMD::arg(1, &LotteryModeChange::m_mode));
    }
    // Nothing without an item.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramLotteryItem> m_item;
    int m_mode = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
