#include "actions/commands/cmdglobalplaypause.h"

#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"

namespace CmdImpl {
namespace GlobalCtrl {

namespace {
void playpauseProgram(ZProgramItem *program, bool play, qint64 clock)
{
    const int result = play ? program->play(clock) : program->pause(clock);
    if (result >= 0)
        program->setProgramPlaying(play);
}
} // namespace

PlayPause::PlayPause(const QStringList &targets, bool play, qint64 clock)
    : m_targets(targets), m_play(play), m_clock(clock)
{
    writeFields(*this);
}

PlayPause::PlayPause(const QString &target, bool play, qint64 clock) : PlayPause(QStringList{target}, play, clock) {}

PlayPause::PlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PlayPause::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QString &guid : qAsConst(m_targets)) {
        ZSafeObject *target = registry->find(guid);
        if (!target)
            continue;
        if (auto *stage = dynamic_cast<ZStageItem *>(target)) {
            for (ZProgramItem *program : stage->programList())
                playpauseProgram(program, m_play, m_clock);
        } else if (auto *program = dynamic_cast<ZProgramItem *>(target)) {
            playpauseProgram(program, m_play, m_clock);
        } else if (auto *file = dynamic_cast<ZProgramFileItemBase *>(target)) {
            if (m_play)
                file->play(m_clock);
            else
                file->pause(m_clock);
        } else if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(target)) {
            for (ZProgramItem *program : preplan->programs(false))
                playpauseProgram(program, m_play, m_clock);
        }
    }
}

} // namespace GlobalCtrl
} // namespace CmdImpl
