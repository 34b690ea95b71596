#include "cmdglobalplaypause.h"

#include "zpreplanmediaitem.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace GlobalCtrl {

PlayPause::PlayPause(const QString &targetGuid, bool play, qint64 clock)
    : ZCMD::ZCommandAction(), m_target(targetGuid), m_play(play), m_clock(clock)
{
}

void PlayPause::redo()
{
    ZSafeObject *target = ZSafeObjectRegistry::instance()->find(m_target);
    QList<ZProgramItem *> programs;
    if (auto *program = dynamic_cast<ZProgramItem *>(target))
        programs << program;
    else if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(target))
        programs = preplan->programs(false);
    int acted = 0;
    for (ZProgramItem *program : programs) {
        const int result = m_play ? program->play(m_clock) : program->pause(m_clock);
        if (result >= 0) {
            program->setProgramPlaying(m_play);
            ++acted;
        }
    }
    return setResult(acted);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
