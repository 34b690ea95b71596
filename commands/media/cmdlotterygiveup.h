#pragma once

#include <QString>

#include "zcommandaction.h"

class ZLotteryMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Withdraws the winner of the name. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryGiveup : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 251;
    int type() const override { return TypeId; }

    LotteryGiveup(ZMediaItemBase *item, const QString &person);
    explicit LotteryGiveup(const ZDataPack &pack);

    void redo() override;

protected:
    ZLotteryMediaItem *m_item = nullptr;
    QString m_value;
};

} // namespace Media
} // namespace CmdImpl
