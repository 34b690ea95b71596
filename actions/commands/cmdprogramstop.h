#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Stops one program at an engine clock. Positions: 0 the program GUID, 1 the clock.
class ZV_EXPORT Stop : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Stop, 410)

public:
    Stop(const QString &program, qint64 clock);
    explicit Stop(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Stop::m_program), ZCMD::arg(1, &Stop::m_clock));
    }

    // Nothing for a GUID naming no program and for a Zeta program.
    void redo() override;

    QString program() const { return m_program.guid(); }
    qint64 clock() const { return m_clock; }

protected:
    int attributes() const override { return 0x27; }

private:
    ZCMD::ZObjectRef<ZProgramItem> m_program;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
