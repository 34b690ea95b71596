#pragma once

#include <QString>
#include <QVector>

#include "base/core/zglobal.h"

class QDataStream;

// A drawn winner: the person's picture file name and the award's name.
struct ZV_EXPORT LotteryWinner
{
    QString person;
    QString award;
    bool givenUp = false;

    bool operator==(const LotteryWinner &other) const
    {
        return person == other.person && award == other.award && givenUp == other.givenUp;
    }

    // A list of winners in Qt's vector form, read with its count bounded by the data.
    static QDataStream &readList(QDataStream &stream, QVector<LotteryWinner> &winners);
    static QDataStream &writeList(QDataStream &stream, const QVector<LotteryWinner> &winners);
};

ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const LotteryWinner &winner);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, LotteryWinner &winner);
