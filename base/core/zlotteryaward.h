#pragma once

#include <QString>

#include "base/core/zcommandfields.h"
#include "base/core/zglobal.h"

class QDataStream;

// One award of a prize draw: places minus drawn are the places left.
struct ZV_EXPORT LotteryAward
{
    QString name;
    int places = 0;
    int drawn = 0;

    // Members as positional arguments 0, 1, 2.
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &LotteryAward::name), ZCMD::arg(1, &LotteryAward::places),
                               ZCMD::arg(2, &LotteryAward::drawn));
    }
    void packMembers(ZDataPack &pack) const;
    void unpackMembers(const ZDataPack &pack);

    bool operator==(const LotteryAward &other) const
    {
        return name == other.name && places == other.places && drawn == other.drawn;
    }
};

ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const LotteryAward &award);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, LotteryAward &award);
