#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Program {

// Empties programs. Positions: 0 the GUID list, 1 the clear-layers flag.
class ZV_EXPORT ClearProgram : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ClearProgram, 405)

public:
    ClearProgram(const QStringList &programs, bool clearLayers);
    explicit ClearProgram(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &ClearProgram::m_programs), ZCMD::arg(1, &ClearProgram::m_clearLayers));
    }

    // Each GUID naming a program, in list order; others are skipped. Adds up the locked file items kept.
    void redo() override;
    // The kept count (int).
    QVariant getResult() const override { return m_kept; }

    QStringList programs() const { return m_programs; }
    bool clearLayers() const { return m_clearLayers; }

private:
    QStringList m_programs;
    bool m_clearLayers = false;
    int m_kept = 0;
};

} // namespace Program
} // namespace CmdImpl
