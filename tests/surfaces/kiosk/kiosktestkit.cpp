#include "kiosktestkit.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSettings>

namespace kiosktest {
QString writeCover(const QString &folder, const QString &name, const QColor &colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    return image.save(path) ? path : QString();
}

StoreReset::StoreReset(const QString &variant)
{
    ZConfiger *config = ZConfiger::instance();
    savedVariant = config->getConfigString(QStringLiteral("ExeName"));
    for (const char *organisation : {"Zorvane Vox", "Zorvane Vox/Display"})
        QFile::remove(QSettings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(organisation),
                                QStringLiteral("AioDemand"))
                          .fileName());
    config->setConfigValue(QStringLiteral("ExeName"), variant);
    ZDemandData empty;
    empty.stayTime = 0;
    empty.layoutRow = 2;
    empty.layoutCol = 3;
    ZDemandStore::save(empty);
}

StoreReset::~StoreReset()
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("ExeName"), savedVariant);
}

ZDemandFiles cell(int row, int col, const QList<QPair<QString, QString>> &entries)
{
    ZDemandFiles result;
    result.row = row;
    result.col = col;
    for (const auto &entry : entries) {
        ZDemandFile file;
        file.No = result.files.size() + 1;
        file.thumbPath = entry.first;
        file.mediaPath = entry.second;
        result.files.append(file);
    }
    return result;
}

QColor dominantColour(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 2; y < image.height() - 2; y += 4)
        for (int x = 2; x < image.width() - 2; x += 4)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}
} // namespace kiosktest
