#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Program {

// Plays or pauses programs named by GUID at one engine clock. Positions: 0 the GUID list, 1 play,
// 2 the clock.
class ZV_EXPORT PlayPause : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PlayPause, 406)

public:
    PlayPause(const QStringList &programs, bool play, qint64 clock);
    PlayPause(const QString &program, bool play, qint64 clock);
    explicit PlayPause(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &PlayPause::m_programs), ZCMD::arg(1, &PlayPause::m_play),
                               ZCMD::arg(2, &PlayPause::m_clock));
    }

    // Each named program once; a GUID naming no program is skipped.
    void redo() override;

    QStringList programs() const { return m_programs; }
    bool isPlay() const { return m_play; }
    qint64 clock() const { return m_clock; }

protected:
    int attributes() const override { return 0x27; }

private:
    QStringList m_programs;
    bool m_play = false;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
