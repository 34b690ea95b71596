#include "base/core/zfileinimanager.h"

#include <QSettings>

#include "platform/zconfig/zconfiger.h"

namespace {
const char kFileIniOrganisation[] = "Zorvane Vox";
const char kFileIniDisplayGroup[] = "Display";

QSettings *fileIniCreate(bool display)
{
    auto *settings = new QSettings(QSettings::IniFormat, QSettings::UserScope,
                                   QLatin1String(kFileIniOrganisation), QLatin1String(kFileIniOrganisation));
    settings->setIniCodec("UTF-8");
    if (display)
        settings->beginGroup(QLatin1String(kFileIniDisplayGroup));
    return settings;
}

bool fileIniIsDisplayVariant()
{
    ZConfiger *config = ZConfiger::instance();
    return config && config->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
}
} // namespace

ZFileIniManager::ZFileIniManager()
{
    autoRelease = true;
}

QSettings *ZFileIniManager::settingsFor(bool forWriting)
{
    // Four objects, each made once on first use and kept until the process ends
    static QSettings *readRoot = fileIniCreate(false);
    static QSettings *readDisplay = fileIniCreate(true);
    static QSettings *writeRoot = fileIniCreate(false);
    static QSettings *writeDisplay = fileIniCreate(true);
    const bool display = fileIniIsDisplayVariant();
    if (forWriting)
        return display ? writeDisplay : writeRoot;
    return display ? readDisplay : readRoot;
}

QVariant ZFileIniManager::getValue(const QString &key, const QVariant &defaultValue)
{
    QSettings *settings = settingsFor(false);
    // Pick up what another process wrote since the last read
    settings->sync();
    return settings->value(key, defaultValue);
}

void ZFileIniManager::setValue(const QString &key, const QVariant &value)
{
    QSettings *settings = settingsFor(true);
    settings->setValue(key, value);
    settings->sync();
}

QString ZFileIniManager::settingsFilePath()
{
    return settingsFor(false)->fileName();
}
