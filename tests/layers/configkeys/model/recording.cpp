#include "model/recording.h"

#include "base/core/zfileinimanager.h"
#include "zconfiger.h"
#include "zconfigkeys.h"

namespace {
const QString kVolumeKey = QStringLiteral("Volume");
} // namespace

QString Recording::folder()
{
    // The per-user folder read from the configuration store: a key of neither
    return ZConfiger::instance()->getConfigString(QStringLiteral("ProjectPath"));
}

QSize Recording::targetSize()
{
    // Read under a name nothing writes
    return ZConfiger::instance()->getConfigSize(QStringLiteral("ImageOptimizeSize"));
}

void Recording::remember(const QString &folder)
{
    ZFileIniManager::setValue(QLatin1String(ZUserKey::ProjectPath), folder);
    // getConfigString("Commented") in a comment reads nothing
    log(QStringLiteral("setConfigValue(\"Logged\")"));
}

int Recording::volume()
{
    return ZConfiger::instance()->getConfigInt(kVolumeKey);
}

QString Recording::wrongStore()
{
    return ZConfiger::instance()->getConfigString(ZUserKey::ProjectPath);
}

int Recording::interval()
{
    return ZConfiger::instance()->getConfigInt(ZConfigKey::Interval);
}
