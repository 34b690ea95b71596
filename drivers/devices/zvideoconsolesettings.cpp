#include "drivers/devices/zvideoconsolesettings.h"

#include <QRegularExpression>
#include <atomic>

#include "platform/zconfig/zconfiger.h"

namespace {
std::atomic<ZPowerControl *> g_power{nullptr};
}

bool ZVideoConsoleSettings::shutdownEnabled()
{
    return ZConfiger::instance()->getConfigBool(QStringLiteral("ConsoleShutdownEnable"));
}

bool ZVideoConsoleSettings::keysEnabled()
{
    return ZConfiger::instance()->getConfigBool(QStringLiteral("ConsoleKeysEnable"));
}

QList<QHostAddress> ZVideoConsoleSettings::textCommandPeers()
{
    QList<QHostAddress> peers;
    const QStringList parts = ZConfiger::instance()
                                  ->getConfigString(QStringLiteral("TextCommandPeers"))
                                  .split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QHostAddress address;
        if (address.setAddress(part))
            peers << address;
    }
    return peers;
}

int ZVideoConsoleSettings::consolePort()
{
    return ZConfiger::instance()->getConfigInt(QStringLiteral("ConsoleUdpPort"));
}

int ZVideoConsoleSettings::textCommandPort()
{
    return ZConfiger::instance()->getConfigInt(QStringLiteral("TextCommandUdpPort"));
}

ZPowerControl *ZVideoConsoleSettings::powerControl()
{
    return g_power.load();
}

void ZVideoConsoleSettings::setPowerControl(ZPowerControl *control)
{
    g_power = control;
}
