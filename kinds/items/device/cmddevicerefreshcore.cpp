#include "kinds/items/device/cmddevicerefreshcore.h"

#include "kinds/items/device/zdevicemediaitem.h"

namespace CmdImpl {
namespace Media {

DeviceRefreshCore::DeviceRefreshCore(const QString &guid, const QStringList &description)
    : m_device(ZCMD::ZObjectRef<ZDeviceMediaItem>::fromGuid(guid)), m_description(description)
{
    writeFields(*this);
}

DeviceRefreshCore::DeviceRefreshCore(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void DeviceRefreshCore::redo()
{
    if (ZDeviceMediaItem *device = m_device)
        device->applyDevice(m_description);
}

} // namespace Media
} // namespace CmdImpl
