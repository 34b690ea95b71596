#pragma once

#include <QVariantMap>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// The developer tool's engine switches; the map travels as one value at position 0.
class ZV_EXPORT DevSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(DevSetting, 7)

public:
    explicit DevSetting(const QVariantMap &values);
    explicit DevSetting(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &DevSetting::m_values)); }

    // "CoreClockType" 0 selects the network clock (1), else the local one (0); "DrawLine" stores the
    // whole map on this host; "CoreWriteLog" switches the clock log; other keys are ignored.
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    QVariantMap m_values;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
