#include "base/core/zlotterydata.h"

#include <QImageReader>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zpackargument.h"
#include "base/core/zstreamlimits.h"

QString LotteryData::defaultPersonPicture()
{
    return QStringLiteral(":/control/Resources/control/img_personimg.png");
}

bool LotteryData::isPlainFileName(const QString &fileName)
{
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QChar(0));
}

LotteryData LotteryData::makeDefault()
{
    LotteryData data;
    data.name = QCoreApplication::translate("LotteryData", "抽奖");
    data.personFolder = ZConfiger::getApplicationInstallPath() + QStringLiteral("/LotteryPersons");
    data.setPersonFiles(QDir(data.personFolder).entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")},
                                                          QDir::Files, QDir::Name));
    const bool english = ZConfiger::instance()->getConfigString(QStringLiteral("Language")) == QLatin1String("en");
    const std::pair<const char *, const char *> names[] = {
        {"特等奖", "Prize 1"}, {"一等奖", "Prize 2"}, {"二等奖", "Prize 3"}};
    const int places[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i) {
        LotteryAward award;
        award.name = english ? QString::fromLatin1(names[i].second)
                             : QCoreApplication::translate("LotteryData", names[i].first);
        award.places = places[i];
        data.awards.append(award);
    }
    return data;
}

void LotteryData::setPersonFiles(const QStringList &files)
{
    persons.clear();
    for (const QString &file : files) {
        if (!isPlainFileName(file)) {
            qWarning("LotteryData: refused participant picture name \"%s\"", qPrintable(file));
            continue;
        }
        LotteryPerson person;
        const int dot = file.indexOf(QLatin1Char('.'));
        person.displayName = dot < 0 ? file : file.left(dot);
        // Decoded at most 1920 × 1080: hundreds of full-size photos filled the memory
        QImageReader reader(personFolder + QLatin1Char('/') + file);
        person.fileSize = reader.size();
        if (person.fileSize.width() > 1920 || person.fileSize.height() > 1080)
            reader.setScaledSize(person.fileSize.scaled(1920, 1080, Qt::KeepAspectRatio));
        person.picture = reader.read();
        if (person.picture.isNull()) {
            person.picture = QImage(defaultPersonPicture());
            person.fileSize = person.picture.size();
        }
        persons.insert(file, person); // a name listed twice keeps its first place
    }
}

void LotteryData::packMembers(ZDataPack &pack) const
{
    packArgument<0>(pack, name);
    packArgument<1>(pack, personFolder);
    packArgument<2>(pack, personFiles());
    packArgument<3>(pack, awards);
}

void LotteryData::unpackMembers(const ZDataPack &pack)
{
    unpackArgument<0>(pack, name);
    unpackArgument<1>(pack, personFolder);
    QStringList files = personFiles();
    unpackArgument<2>(pack, files);
    unpackArgument<3>(pack, awards);
    setPersonFiles(files);
}

QDataStream &operator<<(QDataStream &stream, const LotteryData &data)
{
    stream << data.name << data.personFolder << data.personFiles();
    stream << quint32(data.awards.size());
    for (const LotteryAward &award : data.awards)
        stream << award;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, LotteryData &data)
{
    QStringList files;
    stream >> data.name >> data.personFolder;
    ZStreamLimits::readStringList(stream, files);
    // An award is a string and two ints: 12 bytes at least.
    ZStreamLimits::readCounted(stream, data.awards, 12, 1u << 16,
                               [](QDataStream &s, LotteryAward &award) { s >> award; });
    data.setPersonFiles(files);
    return stream;
}
