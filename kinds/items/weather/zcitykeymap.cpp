#include "kinds/items/weather/zcitykeymap.h"

#include <QFile>

QString ZCityKeyMap::key(const QString &cityName)
{
    QFile file(QStringLiteral(":/mediaitem/Resources/mediaItem/citykeys.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return keyIn(QString::fromUtf8(file.readAll()), cityName);
}

QString ZCityKeyMap::keyIn(const QString &table, const QString &cityName)
{
    for (const QString &entry : table.split(QLatin1Char(','))) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        QString name = entry.mid(colon + 1);
        name.remove(QLatin1Char('"'));
        if (name == cityName) {
            QString key = entry.left(colon);
            return key.remove(QLatin1Char('"'));
        }
    }
    return QString();
}
