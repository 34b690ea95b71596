#pragma once

#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Plays or pauses a target at a clock: a program, or every program opened from a pre-plan.
class ZV_EXPORT PlayPause : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 14;
    int type() const override { return TypeId; }

    PlayPause(const QString &targetGuid, bool play, qint64 clock);
    // The number of programs that acted.
    void redo() override;

private:
    QString m_target;
    bool m_play = false;
    qint64 m_clock = 0;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
