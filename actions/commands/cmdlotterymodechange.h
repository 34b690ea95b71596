#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLotteryItem;

namespace CmdImpl {
namespace ProgramFile {

// Switches the display mode of a lottery item; message 1624 from the item follows either way.
class ZV_EXPORT LotteryModeChange : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 528;
    int type() const override { return TypeId; }

    LotteryModeChange(ZProgramLotteryItem *item, int mode);
    explicit LotteryModeChange(const ZDataPack &pack);
    // Nothing without an item.
    void redo() override;

private:
    ZProgramLotteryItem *m_item = nullptr;
    int m_mode = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
