#include "actions/commands/cmdprogramgroupseek.h"

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdprogramplaypauseex.h"
#include "actions/commands/cmdprogramseek.h"
#include "base/core/zcommandmanager.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Program {

GroupSeek::GroupSeek(bool outputSide, qint64 position) : m_position(position), m_output(outputSide)
{
    writeFields(*this);
}

GroupSeek::GroupSeek(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void GroupSeek::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::GroupSeek));
    ZStageItem *stage = ZStageManager::instance()->findStage(m_output ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    ZProgramItem *program = stage ? stage->mainProgram() : nullptr;
    if (!program)
        return;
    // Across the waits the program is known only by its GUID
    const QString guid = program->guid();
    QStringList playing;
    for (ZProgramFileItemBase *file :
         program->getFiles([](ZProgramFileItemBase *file) { return file->playState() == PS_PLAYING; }))
        playing << file->guid();
    program->setOpFlag(4);
    ZProgramManager::instance()->preeditReplaceAllFileCore();
    if ((program = findProgramItem(guid)))
        program->setOpFlag(0);
    const bool wasPlaying = program && program->getProgramInfo().runtime_bAutoPlay;

    const qint64 pauseClock = point.waitClock(2000, 382, ownAgreedClock);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new PlayPause(guid, false, pauseClock)));
    if ((program = findProgramItem(guid)))
        program->setProgramPlaying(wasPlaying);

    const qint64 seekClock = point.waitClock(2000, 389, ownAgreedClock);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Seek(guid, m_position, seekClock)));
    point.advance(391);
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsSeeked, QStringList{guid}, 5000);

    const qint64 playClock = point.waitClock(2000, 397, ownAgreedClock);
    if (!findProgramItem(guid) || (!wasPlaying && playing.isEmpty()))
        return;
    // Files removed while waiting are left out
    QList<ZProgramFileItemBase *> files;
    for (const QString &file : qAsConst(playing)) {
        if (auto *item = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(file)))
            files.append(item);
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new PlayPauseEx(guid, true, wasPlaying, files, playClock)));
}

bool GroupSeek::merge(const QSharedPointer<ZCMD::ZCommandBase> &newer)
{
    if (!newer || newer->type() != TypeId)
        return false;
    const auto *seek = static_cast<const GroupSeek *>(newer.data());
    // A seek of the other side is a different operation: it queues on its own
    if (seek->m_output != m_output)
        return false;
    m_position = seek->m_position;
    writeArg(PositionArg, m_position);
    return true;
}

} // namespace Program
} // namespace CmdImpl
