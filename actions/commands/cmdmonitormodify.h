#pragma once

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Monitor {

// Replaces the record of a monitor or screen and re-applies its transform; the record keeps the
// guid field its caller gave it.
class ZV_EXPORT Modify : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 704;
    int type() const override { return TypeId; }

    Modify(const QString &guid, const st_MonitorInfoStru &info);
    explicit Modify(const ZDataPack &pack);

    // setInfo, setTransform, then message 1203 with the item, delivered before redo returns.
    // Nothing when the GUID names no monitor or screen.
    void redo() override;

protected:
    int attributes() const override { return 0x21; }

private:
    QString m_guid;
    st_MonitorInfoStru m_info;
};

} // namespace Monitor
} // namespace CmdImpl
