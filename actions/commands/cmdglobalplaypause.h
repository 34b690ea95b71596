#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Plays or pauses at one engine clock every object named by GUID: stages, programs, file items
// and pre-plans. Positions: 0 the GUID list, 1 play, 2 the clock.
class ZV_EXPORT PlayPause : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PlayPause, 14)

public:
    PlayPause(const QStringList &targets, bool play, qint64 clock);
    PlayPause(const QString &target, bool play, qint64 clock);
    explicit PlayPause(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &PlayPause::m_targets), ZCMD::arg(1, &PlayPause::m_play),
                               ZCMD::arg(2, &PlayPause::m_clock));
    }

    // Unregistered GUIDs and objects of other classes are skipped.
    void redo() override;

    QStringList targets() const { return m_targets; }
    bool isPlay() const { return m_play; }
    qint64 clock() const { return m_clock; }

protected:
    int attributes() const override { return 0x07; }

private:
    QStringList m_targets;
    bool m_play = false;
    qint64 m_clock = 0;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
