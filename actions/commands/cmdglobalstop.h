#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Stops at one engine clock every object named by GUID. Positions: 0 the GUID list, 1 the clock.
class ZV_EXPORT Stop : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Stop, 16)

public:
    Stop(const QString &target, qint64 clock);
    explicit Stop(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &Stop::m_targets), ZCMD::arg(1, &Stop::m_clock));
    }

    // Stages, programs and pre-plans stop; a file item pauses and seeks to 0.
    void redo() override;

    QStringList targets() const { return m_targets; }

protected:
    int attributes() const override { return 0x07; }

private:
    QStringList m_targets;
    qint64 m_clock = 0;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
