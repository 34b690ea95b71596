#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Monitor {

// Hands a new layer order of the screens (their GUIDs) to the monitor set.
class ZV_EXPORT UpdateScreenLayer : public ZCMD::ZCommandAction
{
    ZV_COMMAND(UpdateScreenLayer, 705)

public:
    explicit UpdateScreenLayer(const QStringList &screenGuids);
    explicit UpdateScreenLayer(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &UpdateScreenLayer::m_screenGuids));
    }

    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QStringList m_screenGuids;
};

} // namespace Monitor
} // namespace CmdImpl
