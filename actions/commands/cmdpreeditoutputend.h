#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Canvas {

// Second step of putting the pre-edit stage on the output: cuts the real stage from its outgoing
// programs to the incoming ones at the given clock time, then ends the output switch.
class ZV_EXPORT PreeditOutputEnd : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PreeditOutputEnd, 604)

public:
    // How the real stage goes over: the pre-plans' own durations, a fade of a given length, or a
    // straight cut.
    enum Mode { PreplanDurations = 0, Cut = 1, Fade = 2 };

    explicit PreeditOutputEnd(qint64 time);
    // A switch of the given mode; a fade lasts fadeMs (negative counts as 0).
    PreeditOutputEnd(qint64 time, int fadeMs, int mode);
    explicit PreeditOutputEnd(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &PreeditOutputEnd::m_time), ZCMD::arg(1, &PreeditOutputEnd::m_fadeMs),
                               ZCMD::arg(2, &PreeditOutputEnd::m_mode));
    }
    qint64 time() const { return m_time; }
    int fadeMs() const { return m_fadeMs; }
    int mode() const { return m_mode; }
    // Cuts with the entering programs' cut-in and the leaving ones' cut-out durations (both the
    // fade length for Fade, both 0 for Cut); 2108 (and 1016 when the current stage is real) when
    // the cut has finished. Nothing without the real stage. Main thread.
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    qint64 m_time = 0;
    int m_fadeMs = 0;
    int m_mode = PreplanDurations;
};

} // namespace Canvas
} // namespace CmdImpl
