#include "model/project/document/zproject.h"

#include "zconfiger.h"

namespace {
// The settings the hosts take over from the master, in three lists by type
QVariantMap pushedSettings()
{
    ZConfiger *config = ZConfiger::instance();
    QVariantMap values;
    for (const char *key : {"Volume"})
        values.insert(QLatin1String(key), config->getConfigInt(QLatin1String(key)));
    // Pushed, and kept from every host it is pushed to
    for (const char *key : {"Slogan"})
        values.insert(QLatin1String(key), config->getConfigString(QLatin1String(key)));
    // Pushed, and taken by a backup but kept from a display host
    for (const char *key : {"Preview"})
        values.insert(QLatin1String(key), config->getConfigBool(QLatin1String(key)));
    return values;
}
} // namespace

void ZProject::pushSettings()
{
    requestSysSetting(pushedSettings());
}
