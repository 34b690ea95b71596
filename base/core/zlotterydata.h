#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "base/core/zglobal.h"
#include "base/core/zlotteryaward.h"
#include "base/core/zlotteryperson.h"
#include "base/core/zorderedmap.h"

class QDataStream;
class ZDataPack;

// Settings of a prize draw: participants are the pictures of a folder, keyed by file name.
struct ZV_EXPORT LotteryData
{
    QString name;
    QString personFolder;
    ZOrderedMap<QString, LotteryPerson> persons;
    QVector<LotteryAward> awards;

    // The data of a new prize draw: title "抽奖", the pictures of the install folder's
    // "LotteryPersons" as participants, three awards of 1, 3 and 5 places (English names when the
    // setting "Language" is "en").
    static LotteryData makeDefault();
    // Picture shown for a participant whose own picture cannot be read.
    static QString defaultPersonPicture();
    // True for a plain file name: no "/" or "\", not "." or "..", not empty.
    static bool isPlainFileName(const QString &fileName);

    // Rebuilds the participants from picture file names inside the person folder. The display
    // name is the part before the first "."; names that would leave the folder are refused.
    void setPersonFiles(const QStringList &files);
    QStringList personFiles() const { return persons.keys(); }

    // Members as positional arguments: 0 name, 1 person folder, 2 picture file names, 3 awards.
    void packMembers(ZDataPack &pack) const;
    void unpackMembers(const ZDataPack &pack);
};

// The settings as a command's record argument (ZCMD::record): their positional members.
inline void packRecord(const LotteryData &record, ZDataPack &pack)
{
    record.packMembers(pack);
}
inline void unpackRecord(LotteryData &record, const ZDataPack &pack)
{
    record.unpackMembers(pack);
}

ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const LotteryData &data);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, LotteryData &data);
