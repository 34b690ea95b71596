#pragma once

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandaction.h"

class ZMonitorItem;

namespace CmdImpl {
namespace Monitor {

// Adds a screen under the given GUID; a GUID already in use makes nothing, so a screen reaching
// a host twice (forwarded and made by the host's own AddMonitor) exists once.
class ZV_EXPORT AddScreen : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddScreen, 702)

public:
    // The record's guid becomes the guid argument.
    AddScreen(const QString &guid, const st_MonitorInfoStru &info);
    explicit AddScreen(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddScreen::m_guid), ZCMD::record(1, &AddScreen::m_info));
    }

    void redo() override;
    // The new screen; null when none was made.
    ZMonitorItem *result() const { return m_screen; }

private:
    QString m_guid;
    st_MonitorInfoStru m_info;
    ZMonitorItem *m_screen = nullptr;
};

} // namespace Monitor
} // namespace CmdImpl
