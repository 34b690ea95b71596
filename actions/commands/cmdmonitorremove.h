#pragma once

#include "base/core/zcommandaction.h"

class ZMonitorItem;

namespace CmdImpl {
namespace Monitor {

// Removes the monitor or screen of a GUID; nothing when the GUID names neither.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Remove, 703)

public:
    explicit Remove(const QString &guid);
    explicit Remove(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &Remove::m_monitor)); }

    void redo() override;

private:
    ZCMD::ZObjectRef<ZMonitorItem> m_monitor;
};

} // namespace Monitor
} // namespace CmdImpl
