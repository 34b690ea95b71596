#include "zoscmanager.h"

#include "zexternalcontrolfiles.h"

ZOscManager::ZOscManager()
{
    autoRelease = true;
}

ZOscManager::~ZOscManager() = default;

void ZOscManager::onControlInput(const QByteArray &packet)
{
    ++m_received;
    m_last = packet;
}

bool ZOscManager::loadConfig(const QString &path)
{
    ZDataPack pack;
    if (!readExternalConfigFile(externalConfigPath(path, QStringLiteral("/ExternalControlConf_OSC")), &pack))
        return false;
    m_config = pack;
    return true;
}
