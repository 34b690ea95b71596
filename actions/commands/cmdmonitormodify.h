#pragma once

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandaction.h"

class ZMonitorItem;

namespace CmdImpl {
namespace Monitor {

// Replaces the record of a monitor or screen and re-applies its transform; the record keeps the
// guid field its caller gave it.
class ZV_EXPORT Modify : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Modify, 704)

public:
    Modify(const QString &guid, const st_MonitorInfoStru &info);
    explicit Modify(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Modify::m_monitor),
                               ZCMD::record(1, &Modify::m_info));
    }

    // setInfo, setTransform, then message 1203 with the item, delivered before redo returns.
    // Nothing when the GUID names no monitor or screen.
    void redo() override;

protected:
    int attributes() const override { return 0x21; }

private:
    ZCMD::ZObjectRef<ZMonitorItem> m_monitor;
    st_MonitorInfoStru m_info;
};

} // namespace Monitor
} // namespace CmdImpl
