#include "drivers/external/zexternalcontrolfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"

QString externalConfigPath(const QString &path, const QString &defaultName)
{
    return path.isEmpty() ? ZConfiger::getAppDataPath() + defaultName : path;
}

bool writeExternalConfigFile(const QString &path, const ZDataPack &pack)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream << pack.toBase64();
    stream.flush();
    return stream.status() == QTextStream::Ok && file.commit();
}

bool readExternalConfigFile(const QString &path, ZDataPack *pack)
{
    // A pipe or a device would block the open or never end
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (info.size() > MaxExternalConfigBytes) {
        qWarning("external control mapping %s refused: %lld bytes, more than %lld", qPrintable(path), info.size(),
                 MaxExternalConfigBytes);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // One byte more than allowed tells a file that grew since it was looked at
    QByteArray text = file.read(MaxExternalConfigBytes + 1);
    if (text.size() > MaxExternalConfigBytes) {
        qWarning("external control mapping %s refused: more than %lld bytes", qPrintable(path), MaxExternalConfigBytes);
        return false;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    *pack = ZDataPack::fromBase64(QString::fromLatin1(text), &ok);
    return ok;
}

ZDataPack externalConfigRoot(const QString &device, const QString &version)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("ExternalControlCfg"));
    pack.setValue(QStringLiteral("device"), device);
    pack.setValue(QStringLiteral("version"), version);
    return pack;
}

ZDataPack appendExternalConfigItem(ZDataPack &root, int id)
{
    ZDataPack item;
    item.setName(QStringLiteral("cfgItem"));
    item.setValue(QStringLiteral("invokeID"), id);
    root.appendChild(item);
    return item;
}

bool isExternalConfigRoot(const ZDataPack &pack, const QString &device, const QString &version)
{
    return pack.isValid() && pack.name() == QLatin1String("ExternalControlCfg")
        && pack.value(QStringLiteral("device")).toString() == device
        && pack.value(QStringLiteral("version")).toString() == version;
}
