#include "model/project/preplan/zpreplaninvoker.h"

#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zinstalledhook.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace zpreplaninvoker {

// The Zeta stage of the same side; the stage itself when there is none.
ZStageItem *zetaCounterpart(ZStageItem *stage)
{
    if (isZetaStageObject(stage))
        return stage;
    ZStageItem *zeta = ZStageManager::instance()->findStage(isRealStageObject(stage) ? ZStageIds::ZetaOutputStage
                                                                                      : ZStageIds::ZetaPreeditStage);
    return zeta ? zeta : stage;
}

using MadeHook = ZInstalledHook<ZPreplanInvoker::MadeHook>;

} // namespace zpreplaninvoker

void ZPreplanInvoker::installMadeHook(MadeHook hook)
{
    zpreplaninvoker::MadeHook::install(hook);
}

ZPreplanInvoker::ZPreplanInvoker()
{
    autoRelease = true;
    if (MadeHook hook = zpreplaninvoker::MadeHook::get())
        hook(this);
}

ZPreplanInvoker::~ZPreplanInvoker()
{
    for (const HeldLock &held : qAsConst(m_locks)) {
        if (held.locked)
            held.locked->unlock();
    }
}

QList<ZProgramItem *> ZPreplanInvoker::preOpen(ZPrePlanMediaItem *preplan, ZStageItem *stage)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (!preplan || !registry->isAlive(preplan) || !stage || !registry->isAlive(stage))
        return {};
    const st_PreplanMediaStru *record = preplan->preplanRecord();
    for (ZProgramItem *program : stage->programList()) {
        if (record->dataType == 1 || program->dataType() == record->dataType)
            program->setSwitchFlag(2);
    }
    const QVector<ZDataPack> stored = record->programs.children();
    ZPrePlanMediaItem *root = preplan->cloneSource(true);
    const bool real = isRealStageObject(stage);
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    if (real && root && cacher->manualCachePrePlan() == root)
        cacher->setManualCachePrePlan(nullptr);
    // The library's current item follows the output: the end mode "next pre-plan" starts there.
    if (real)
        ZMediaManager::instance()->setCurrentItem(root ? root : preplan);
    QList<ZProgramItem *> opened;
    for (const ZDataPack &program : stored) {
        // A fresh copy: the stored pack stays the pre-plan's.
        ZDataPack pack = st_PreplanMediaStru::programCopy(program, preplan->guid(), {});
        // The chain's root names the programs; a pre-plan that is no clone names its own; a
        // pre-plan without name leaves the stored one.
        const QString name = root ? root->name() : preplan->name();
        if (!name.isEmpty())
            pack.setValue(QStringLiteral("name"), name);
        ZProgramItem *made = ZProgramManager::instance()->createProgram(pack);
        if (!made || !registry->isAlive(made))
            continue;
        opened.append(made);
        made->setFromPreplan(preplan);
        made->setSwitchFlag(1);
        made->setInvokeType(record->invokeType);
        made->createProgCoreObj();
        made->open(made->isZeta() ? zpreplaninvoker::zetaCounterpart(stage) : stage, false, false);
    }
    if (real && root)
        cacher->removeCache(root);
    // The pre-plan the operator will likely open next is pre-rolled, once the opening is over
    if (real) {
        QPointer<ZPrePlanMediaItem> shown(preplan);
        ZCMD::postToMainThread([shown] {
            if (shown)
                ZPrePlanCacher::instance()->cacheNextAfter(shown.data());
        });
    }
    return opened;
}

void ZPreplanInvoker::holdSwitchLock(ZPrePlanMediaItem *opened, ZPrePlanMediaItem *locked)
{
    if (locked)
        m_locks.append(HeldLock{opened, locked});
}

void ZPreplanInvoker::releaseSwitchLock(ZPrePlanMediaItem *opened)
{
    for (int i = m_locks.size() - 1; i >= 0; --i) {
        const HeldLock held = m_locks.at(i);
        if (held.opened && held.opened != opened)
            continue;
        m_locks.removeAt(i);
        if (held.locked)
            held.locked->unlock();
    }
}

bool ZPreplanInvoker::holdsLockOf(const ZPrePlanMediaItem *locked) const
{
    for (const HeldLock &held : m_locks) {
        if (held.locked == locked)
            return true;
    }
    return false;
}

ZPrePlanMediaItem *ZPreplanInvoker::requestAddPrePlan(const QString &groupGuid, const ZDataPack &record, int index)
{
    ZPrePlanMediaItem *made = nullptr;
    emit addPrePlanRequested(groupGuid, record, index, &made);
    return made;
}

void ZPreplanInvoker::requestEffectTimes(const QString &preplanGuid, qint64 inDuration, qint64 outDuration)
{
    emit effectTimesRequested(preplanGuid, inDuration, outDuration);
}

void ZPreplanInvoker::requestOpenPrePlan(const QString &preplanGuid, const QString &stageGuid, int transition,
                                         bool localOnly, int invokeType)
{
    emit openPrePlanRequested(preplanGuid, stageGuid, transition, localOnly, invokeType);
}

void ZPreplanInvoker::requestOpenTimeCodePreplan(const QString &preplanGuid, const QString &newGuid,
                                                 const QString &stageGuid, int transition)
{
    emit openTimeCodePreplanRequested(preplanGuid, newGuid, stageGuid, transition);
}

void ZPreplanInvoker::requestPreplanSeek(const QString &preplanGuid, qint64 position)
{
    emit preplanSeekRequested(preplanGuid, position);
}

void ZPreplanInvoker::requestGroupSeek(const QString &programGuid, qint64 position)
{
    emit groupSeekRequested(programGuid, position);
}

ZPrePlanMediaItem *runAddPreplanEx(const QString &groupGuid, const ZDataPack &record, int position)
{
    return ZPreplanInvoker::instance()->requestAddPrePlan(groupGuid, record, position);
}
