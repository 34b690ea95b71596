#pragma once

#include "model/show/zprogramsinglefileitem.h"

// A placement of a prize draw; each display mode plays through an engine object of its own.
class ZV_EXPORT ZProgramLotteryItem : public ZProgramSingleFileItem
{
    Q_OBJECT

public:
    using ZProgramSingleFileItem::ZProgramSingleFileItem;

    // Swaps to a new engine object made for the mode and keeps playing or paused as before.
    void setLotteryDisplayMode(int mode);
    void applyFileInfo(const st_ProgramFileInfoStru &record, bool withTimes) override;
};
