#pragma once

#include <QStringList>

#include "zcommandaction.h"

namespace CmdImpl {
namespace Program {

// Empties the named programs; GUIDs that name no program are skipped.
class ZV_EXPORT ClearProgram : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 405;
    int type() const override { return TypeId; }

    ClearProgram(const QStringList &programGuids, bool force);
    // The number of locked file items kept.
    void redo() override;

private:
    QStringList m_programs;
    bool m_force = false;
};

} // namespace Program
} // namespace CmdImpl
