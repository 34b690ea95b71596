#pragma once

#include "zcommandaction.h"

namespace CmdImpl {
namespace Canvas {

// Second step of putting the pre-edit stage on the output: cuts the real stage from its outgoing
// programs to the incoming ones at the given clock time, then ends the output switch.
class ZV_EXPORT PreeditOutputEnd : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 604;
    int type() const override { return TypeId; }

    explicit PreeditOutputEnd(qint64 time);
    explicit PreeditOutputEnd(const ZDataPack &pack);
    qint64 time() const { return m_time; }
    // Cuts with the entering programs' cut-in and the leaving ones' cut-out durations; 2108 (and
    // 1016 when the current stage is real) when the cut has finished. Nothing without the real
    // stage. Main thread.
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    qint64 m_time = 0;
};

} // namespace Canvas
} // namespace CmdImpl
