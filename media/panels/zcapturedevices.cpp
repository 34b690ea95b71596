#include "zcapturedevices.h"

#include <QDir>
#include <QFile>

namespace {

QStringList readSystemDevices()
{
    QStringList devices;
    const QDir sysfs(QStringLiteral("/sys/class/video4linux"));
    for (const QString &entry : sysfs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile nameFile(sysfs.filePath(entry + QStringLiteral("/name")));
        QString name = entry;
        if (nameFile.open(QIODevice::ReadOnly))
            name = QString::fromUtf8(nameFile.readAll()).trimmed();
        devices << QStringLiteral("Normal***/dev/") + entry + QStringLiteral("***") + name;
    }
    return devices;
}

const QString DefaultCardsFile = QStringLiteral("/proc/asound/cards");

struct DeviceState
{
    std::function<QStringList()> reader = readSystemDevices;
    QString cardsFile = DefaultCardsFile;
    QStringList video;
    QStringList audio;
};

DeviceState &deviceState()
{
    static DeviceState state;
    return state;
}

} // namespace

void refreshCaptureDevices()
{
    deviceState().video = deviceState().reader();
    deviceState().audio = readSoundCards(deviceState().cardsFile);
}

QStringList audioCaptureDevices()
{
    return deviceState().audio;
}

QStringList readSoundCards(const QString &cardsFile)
{
    QStringList cards;
    QFile file(cardsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cards;
    // A card's first line: " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"; its second line
    // (the driver's long text) has no brackets
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096));
        const int open = line.indexOf(QLatin1Char('['));
        const int close = line.indexOf(QLatin1Char(']'), open + 1);
        bool numbered = false;
        line.left(qMax(open, 0)).trimmed().toInt(&numbered);
        if (open < 0 || close < 0 || !numbered)
            continue;
        const QString id = line.mid(open + 1, close - open - 1).trimmed();
        if (id.isEmpty())
            continue;
        const int dash = line.indexOf(QStringLiteral(" - "), close);
        const QString longName = dash < 0 ? QString() : line.mid(dash + 3).trimmed();
        cards << QStringLiteral("Normal***") + id + QStringLiteral("***") + (longName.isEmpty() ? id : longName);
    }
    return cards;
}

void setSoundCardsFile(const QString &cardsFile)
{
    deviceState().cardsFile = cardsFile.isEmpty() ? DefaultCardsFile : cardsFile;
}

QStringList videoCaptureDevices()
{
    return deviceState().video;
}

QStringList enumDeckLinkDevices()
{
    return QStringList();
}

void setCaptureDeviceReader(const std::function<QStringList()> &reader)
{
    deviceState().reader = reader ? reader : std::function<QStringList()>(readSystemDevices);
}
