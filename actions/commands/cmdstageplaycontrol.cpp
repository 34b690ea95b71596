#include "actions/commands/cmdstageplaycontrol.h"

#include <QList>
#include <QPointer>

#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdglobalstop.h"
#include "base/core/zcommandmanager.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace UserCommand {

namespace {
// Sets the flag on the programs still registered under their GUIDs.
void setStageOpFlag(const QStringList &programs, int flag)
{
    for (const QString &guid : programs) {
        if (auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(guid)))
            program->setOpFlag(flag);
    }
}
} // namespace

StagePlayControl::StagePlayControl(const QStringList &stages, int mode, bool replacePreeditCores)
    : m_stages(stages), m_mode(mode), m_replace(replacePreeditCores)
{
    writeFields(*this);
}

StagePlayControl::StagePlayControl(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void StagePlayControl::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::StagePlayControl));
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QStringList stages;
    QStringList programs;
    for (const QString &guid : qAsConst(m_stages)) {
        auto *stage = dynamic_cast<ZStageItem *>(registry->find(guid));
        if (!stage)
            continue;
        stages << guid;
        for (ZProgramItem *program : stage->programList()) {
            if (registry->isAlive(program))
                programs << program->guid();
        }
    }
    // The waits run the event loop: from here on objects are known by GUID only
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, programs, 8000);
    point.wait(8000, 400);
    setStageOpFlag(programs, m_mode);
    if (m_replace)
        ZProgramManager::instance()->preeditReplaceAllFileCore();
    const qint64 clock = point.waitClock(8000, 420, [] { return QVariant(qint64(ZShowEngine::correctClock(2))); });
    setStageOpFlag(programs, 0);

    for (const QString &stage : qAsConst(stages)) {
        ZCMD::ZCommandPtr command;
        if (m_mode == Play || m_mode == Pause)
            command.reset(new GlobalCtrl::PlayPause(stage, m_mode == Play, clock));
        else if (m_mode == Stop)
            command.reset(new GlobalCtrl::Stop(stage, clock));
        if (!command)
            continue;
        command->setFlags(0);
        ZCMD::executeCommand(command);
    }
}

} // namespace UserCommand
} // namespace CmdImpl
