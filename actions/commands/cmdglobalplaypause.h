#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Plays or pauses at one engine clock every object named by GUID: stages, programs, file items
// and pre-plans. Positions: 0 the GUID list, 1 play, 2 the clock.
class ZV_EXPORT PlayPause : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 14;
    int type() const override { return TypeId; }

    PlayPause(const QStringList &targets, bool play, qint64 clock);
    PlayPause(const QString &target, bool play, qint64 clock);
    explicit PlayPause(const ZDataPack &pack);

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
