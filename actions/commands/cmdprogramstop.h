#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Program {

// Stops one program at an engine clock. Positions: 0 the program GUID, 1 the clock.
class ZV_EXPORT Stop : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 410;
    int type() const override { return TypeId; }

    Stop(const QString &program, qint64 clock);
    explicit Stop(const ZDataPack &pack);

    // Nothing for a GUID naming no program and for a Zeta program.
    void redo() override;

    QString program() const { return m_program; }
    qint64 clock() const { return m_clock; }

protected:
    int attributes() const override { return 0x27; }

private:
    QString m_program;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
