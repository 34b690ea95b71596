#include "zpreplaninvoker.h"

#include "st_preplanmediastru.h"
#include "zmediamanager.h"
#include "zpreplancacher.h"
#include "zpreplanmediaitem.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"

namespace {

// The Zeta stage of the same side; the stage itself when there is none.
ZStageItem *zetaCounterpart(ZStageItem *stage)
{
    if (isZetaStageObject(stage))
        return stage;
    ZStageItem *zeta = ZStageManager::instance()->findStage(isRealStageObject(stage) ? ZStageIds::ZetaOutputStage
                                                                                      : ZStageIds::ZetaPreeditStage);
    return zeta ? zeta : stage;
}

} // namespace

ZPreplanInvoker::ZPreplanInvoker()
{
    autoRelease = true;
}

ZPreplanInvoker::~ZPreplanInvoker()
{
    for (const HeldLock &held : qAsConst(m_locks)) {
        if (held.locked)
            held.locked->unlock();
    }
}

QList<ZProgramItem *> ZPreplanInvoker::openOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (!preplan || !stage || !registry->isAlive(preplan) || !registry->isAlive(stage))
        return {};
    const int dataType = preplan->dataType();
    for (ZProgramItem *program : stage->programList()) {
        if (dataType == 1 || program->dataType() == dataType)
            program->setSwitchFlag(2);
    }
    ZPrePlanMediaItem *source = preplan->cloneSource(true);
    if (!source)
        source = preplan;
    const bool real = isRealStageObject(stage);
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    if (real && cacher && cacher->current() == source)
        cacher->setCurrent(nullptr);
    if (real)
        ZMediaManager::instance()->setCurrentItem(source);

    const st_PreplanMediaStru *record = preplan->preplanRecord();
    QList<ZProgramItem *> opened;
    if (!record)
        return opened;
    for (const ZDataPack &stored : record->programs.children()) {
        ZDataPack pack = st_PreplanMediaStru::programCopy(stored, preplan->guid(), {});
        if (!source->info().name.isEmpty())
            pack.setValue(QStringLiteral("name"), source->info().name);
        ZProgramItem *program = ZProgramManager::instance()->createProgram(pack);
        if (!program || !registry->isAlive(program))
            continue;
        program->setFromPreplan(preplan);
        program->setSwitchFlag(1);
        program->setInvokeType(record->invokeType);
        program->createProgCoreObj();
        program->open(program->isZeta() ? zetaCounterpart(stage) : stage, false, false);
        opened.append(program);
    }
    if (real && cacher)
        cacher->removeCache(source);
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
