#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

class ZDeviceMediaItem;

namespace CmdImpl {
namespace Media {

// Hands a device description (key 1: name, video path, audio path, other information, parameters)
// to the capture-card item of the GUID (key 0), which reopens its device when the description changed.
// Nothing for a GUID that names no capture card or a list of other than five strings.
class ZV_EXPORT DeviceRefreshCore : public ZCMD::ZCommandAction
{
    ZV_COMMAND(DeviceRefreshCore, 261)

public:
    DeviceRefreshCore(const QString &guid, const QStringList &description);
    explicit DeviceRefreshCore(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &DeviceRefreshCore::m_device), ZCMD::arg(1, &DeviceRefreshCore::m_description));
    }

    void redo() override;
    QStringList description() const { return m_description; }

private:
    ZCMD::ZObjectRef<ZDeviceMediaItem> m_device;
    QStringList m_description;
};

} // namespace Media
} // namespace CmdImpl
