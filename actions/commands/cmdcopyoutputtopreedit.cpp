#include "actions/commands/cmdcopyoutputtopreedit.h"

#include <QCoreApplication>
#include <QHash>

#include "model/media/st_preplanmediastru.h"
#include "model/show/zetaprogramitem.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace CmdImpl {
namespace Canvas {

namespace {
void setZetaSync(ZProgramItem *program, bool on)
{
    if (auto *zeta = qobject_cast<ZetaProgramItem *>(program))
        zeta->setZetaSync(on);
}
} // namespace

CopyOutputToPreedit::CopyOutputToPreedit(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void CopyOutputToPreedit::redo()
{
    copyOutput(m_guidMap);
}

void CopyOutputToPreedit::copyOutput(const QMap<QString, QString> &guidMap)
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    ZProgramManager *programs = ZProgramManager::instance();
    ZStageManager *stages = ZStageManager::instance();
    zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
    for (ZProgramItem *program : programs->preeditStagePrograms()) {
        if (program->isZeta())
            setZetaSync(program, false);
        if (ZPrePlanMediaItem *preplan = program->fromPreplan())
            preplan->rebuildPacks();
    }
    programs->removeStagePrograms(stages->findStage(ZStageIds::PreeditStage));
    programs->removeStagePrograms(stages->findStage(ZStageIds::ZetaPreeditStage));

    const QString outputName = QCoreApplication::translate("ZProgramManager", "实时节目");
    const QString preeditName = QCoreApplication::translate("ZProgramManager", "预编节目");
    QHash<ZPrePlanMediaItem *, ZPrePlanMediaItem *> clones;
    for (ZProgramItem *source : programs->realStagePrograms()) {
        ZPrePlanMediaItem *preplan = source->fromPreplan();
        // Every output program comes from a pre-plan; one that does not has nothing to copy from
        if (!preplan)
            continue;
        ZPrePlanMediaItem *clone = clones.value(preplan);
        if (!clone) {
            clone = preplan->cloneInto(guidMap, nullptr);
            clones.insert(preplan, clone);
        }
        if (!clone)
            continue;
        const ZDataPack stored = st_PreplanMediaStru::storedProgramPack(clone, source->isZeta() ? 1 : 0);
        if (!stored.isValid())
            continue;
        ZDataPack pack = st_PreplanMediaStru::programCopy(stored, clone->guid(), {});
        if (source->getName() == outputName)
            pack.setValue(QStringLiteral("name"), preeditName);
        ZProgramItem *copy = programs->createProgram(pack);
        if (!copy)
            continue;
        copy->setInvokeType(source->invokeType());
        if (copy->isZeta())
            setZetaSync(copy, false);
        copy->createProgCoreObj();
        const qint64 clock = ZShowEngine::correctClock(0);
        if (source->isProgramPlaying())
            copy->play(clock);
        else
            copy->pause(clock);
        copy->open(stages->findStage(source->isZeta() ? ZStageIds::ZetaPreeditStage : ZStageIds::PreeditStage), true, false);
        if (copy->isZeta())
            setZetaSync(copy, true);
    }
    zmsg::post<ZMsg::OutputCopiedToPreedit>(nullptr, false);
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
}

} // namespace Canvas
} // namespace CmdImpl
