#include "base/core/zlotteryaward.h"

#include <QDataStream>

#include "base/core/zpackargument.h"

void LotteryAward::packMembers(ZDataPack &pack) const
{
    packArgument<0>(pack, name);
    packArgument<1>(pack, places);
    packArgument<2>(pack, drawn);
}

void LotteryAward::unpackMembers(const ZDataPack &pack)
{
    unpackArgument<0>(pack, name);
    unpackArgument<1>(pack, places);
    unpackArgument<2>(pack, drawn);
}

QDataStream &operator<<(QDataStream &stream, const LotteryAward &award)
{
    return stream << award.name << qint32(award.places) << qint32(award.drawn);
}

QDataStream &operator>>(QDataStream &stream, LotteryAward &award)
{
    qint32 places = 0;
    qint32 drawn = 0;
    stream >> award.name >> places >> drawn;
    award.places = places;
    award.drawn = drawn;
    return stream;
}
