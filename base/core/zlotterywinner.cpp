#include "base/core/zlotterywinner.h"

#include "base/core/zstreamlimits.h"

QDataStream &operator<<(QDataStream &stream, const LotteryWinner &winner)
{
    return stream << winner.person << winner.award << winner.givenUp;
}

QDataStream &operator>>(QDataStream &stream, LotteryWinner &winner)
{
    return stream >> winner.person >> winner.award >> winner.givenUp;
}

QDataStream &LotteryWinner::writeList(QDataStream &stream, const QVector<LotteryWinner> &winners)
{
    stream << quint32(winners.size());
    for (const LotteryWinner &winner : winners)
        stream << winner;
    return stream;
}

QDataStream &LotteryWinner::readList(QDataStream &stream, QVector<LotteryWinner> &winners)
{
    // Two strings (4 bytes each at least) and a bool per winner.
    return ZStreamLimits::readCounted(stream, winners, 9, 1u << 20,
                                      [](QDataStream &s, LotteryWinner &winner) { s >> winner; });
}
