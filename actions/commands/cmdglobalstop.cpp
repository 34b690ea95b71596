#include "actions/commands/cmdglobalstop.h"

#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"

namespace CmdImpl {
namespace GlobalCtrl {

Stop::Stop(const QString &target, qint64 clock) : m_targets{target}, m_clock(clock)
{
    writeFields(*this);
}

Stop::Stop(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Stop::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QString &guid : qAsConst(m_targets)) {
        ZSafeObject *target = registry->find(guid);
        if (!target)
            continue;
        QList<ZProgramItem *> programs;
        if (auto *stage = dynamic_cast<ZStageItem *>(target)) {
            programs = stage->programList();
        } else if (auto *program = dynamic_cast<ZProgramItem *>(target)) {
            programs << program;
        } else if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(target)) {
            programs = preplan->programs(false);
        } else if (auto *file = dynamic_cast<ZProgramFileItemBase *>(target)) {
            file->pause(m_clock);
            file->seek(0, m_clock);
        }
        for (ZProgramItem *program : qAsConst(programs)) {
            if (program->stop(m_clock) >= 0)
                program->setProgramPlaying(false);
        }
    }
}

} // namespace GlobalCtrl
} // namespace CmdImpl
