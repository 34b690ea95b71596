#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace UserCommand {

// Plays, pauses or stops everything one side shows, on every host of a group at one clock.
// Positions: 0 the stage GUIDs (empty when absent), 1 the mode (1 when absent), 2 replace the
// pre-edit cores (false when absent).
class ZV_EXPORT StagePlayControl : public ZCMD::ZCommandAction
{
    ZV_COMMAND(StagePlayControl, 1103)

public:
    enum Mode { Play = 1, Pause = 2, Stop = 3 };
    StagePlayControl(const QStringList &stages, int mode, bool replacePreeditCores);
    explicit StagePlayControl(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &StagePlayControl::m_stages), ZCMD::arg(1, &StagePlayControl::m_mode),
                               ZCMD::arg(2, &StagePlayControl::m_replace));
    }

    // Meets the group at steps 400 and 420, then one stage play, pause or stop per stage (flag
    // word 0) at the agreed clock; other modes run nothing.
    void redo() override;

    QStringList stages() const { return m_stages; }
    int mode() const { return m_mode; }
    bool replacesPreeditCores() const { return m_replace; }

protected:
    int attributes() const override { return 0x27; }

private:
    QStringList m_stages;
    int m_mode = Play;
    bool m_replace = false;
};

} // namespace UserCommand
} // namespace CmdImpl
