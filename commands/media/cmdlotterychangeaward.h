#pragma once

#include <QString>

#include "zcommandaction.h"

class ZLotteryMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes the award of the name current (nothing when it is current already). Runs only where the
// item exists as a prize draw.
class ZV_EXPORT LotteryChangeAward : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 249;
    int type() const override { return TypeId; }

    LotteryChangeAward(ZMediaItemBase *item, const QString &award);
    explicit LotteryChangeAward(const ZDataPack &pack);

    void redo() override;

protected:
    ZLotteryMediaItem *m_item = nullptr;
    QString m_value;
};

} // namespace Media
} // namespace CmdImpl
