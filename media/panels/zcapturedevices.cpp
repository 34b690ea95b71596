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

struct DeviceState
{
    std::function<QStringList()> reader = readSystemDevices;
    QStringList video;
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
