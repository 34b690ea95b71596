#include "base/core/zlotteryaward.h"

#include <QDataStream>

void LotteryAward::packMembers(ZDataPack &pack) const
{
    ZCMD::writeFieldsTo(pack, *this);
}

void LotteryAward::unpackMembers(const ZDataPack &pack)
{
    ZCMD::readFieldsFrom(pack, *this);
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
