#include "kinds/items/device/cmddevicerefreshcore.h"

#include "kinds/items/device/zdevicemediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

DeviceRefreshCore::DeviceRefreshCore(const QString &guid, const QStringList &description)
    : m_guid(guid), m_description(description)
{
    writeArg(0, m_guid);
    writeArg(1, m_description);
}

DeviceRefreshCore::DeviceRefreshCore(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_description);
}

void DeviceRefreshCore::redo()
{
    if (auto *device = dynamic_cast<ZDeviceMediaItem *>(ZSafeObjectRegistry::instance()->find(m_guid)))
        device->applyDevice(m_description);
}

} // namespace Media
} // namespace CmdImpl
