#pragma once

#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace Canvas {

// Empties every program of a stage (the current stage when the GUID names none).
class ZV_EXPORT ClearStage : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 602;
    int type() const override { return TypeId; }

    ClearStage(const QString &stageGuid, bool force);
    // The number of programs emptied.
    void redo() override;

private:
    QString m_stage;
    bool m_force = false;
};

} // namespace Canvas
} // namespace CmdImpl
