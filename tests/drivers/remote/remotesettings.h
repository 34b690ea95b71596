#pragma once

#include "platform/zconfig/zconfiger.h"

namespace remotetest {

// The settings every remote fixture starts from: a plain window, no project loaded, this process
// the server with remote control on.
inline void setServerSettings()
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
    config->setConfigValue(QStringLiteral("WindowLayout"), QString());
    config->setConfigValue(QStringLiteral("AutoLoadProject"), false);
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    config->setConfigValue(QStringLiteral("CouldControlEnable"), true);
}

} // namespace remotetest
