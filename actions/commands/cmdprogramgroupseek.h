#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Program {

// A synchronised pause, seek and resume of one side's main program on every host of a group.
// Positions: 0 output side (true: the output stage, false: the pre-edit stage), 1 the position.
class ZV_EXPORT GroupSeek : public ZCMD::ZCommandAction
{
    ZV_COMMAND(GroupSeek, 417)

public:
    GroupSeek(bool outputSide, qint64 position);
    explicit GroupSeek(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &GroupSeek::m_output), ZCMD::arg(PositionArg, &GroupSeek::m_position));
    }

    // Meets the group at steps 382, 389, 391 and 397; a program that was paused stays paused.
    void redo() override;
    // A queued group seek takes over a newer one's position when both act on the same side.
    bool merge(const QSharedPointer<ZCMD::ZCommandBase> &newer) override;

    bool outputSide() const { return m_output; }
    qint64 position() const { return m_position; }

protected:
    int attributes() const override { return 0x27; }

private:
    // A merge writes the newer position again
    static constexpr int PositionArg = 1;
    qint64 m_position = 0;
    bool m_output = false;
};

} // namespace Program
} // namespace CmdImpl
