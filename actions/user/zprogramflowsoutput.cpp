// The program set's output flows: the pre-edit stage put on the output, and replacing media and
// file items in the programs.
#include "actions/user/zprogramflows.h"
#include "actions/user/zprogramflowsshared.h"

#include <QPointer>
#include <QThread>
#include <algorithm>

#include "actions/commands/cmdbatchreplacebegin.h"
#include "actions/commands/cmdbatchreplaceend.h"
#include "actions/commands/cmdclearprogram.h"
#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdpreeditoutputbegin.h"
#include "actions/commands/cmdpreeditoutputend.h"
#include "actions/commands/cmdprogramfileclone.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "actions/commands/cmdprogramfileremove.h"
#include "actions/commands/cmdreplacebegin.h"
#include "actions/commands/cmdreplaceend.h"
#include "model/media/ipreplanmedia.h"
#include "model/show/istagedirectory.h"
#include "model/show/st_filereplacemapstru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zcoremediauser.h"
#include "model/show/zetaprogramitem.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zreadywait.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"

// ---- Pre-edit output ----

void ZProgramFlows::outputPreedit()
{
    outputPreedit(0, CmdImpl::Canvas::PreeditOutputEnd::PreplanDurations);
}

void ZProgramFlows::outputPreedit(int fadeMs, int mode)
{
    using zprogramflows::run;
    if (!ZSwitchDetector::instance()->canSwitch())
        return;
    ZProgramManager *manager = ZProgramManager::instance();
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput"))) {
        QStringList emptied;
        for (ZProgramItem *program : manager->realStagePrograms()) {
            if (auto *zeta = qobject_cast<ZetaProgramItem *>(program))
                zeta->setZetaSync(false);
            if (IPrePlanMedia *preplan = program->fromPrePlanMedia())
                preplan->rebuildPacks();
            emptied.append(program->guid());
        }
        run(ZCMD::ZCommandPtr(new CmdImpl::Program::ClearProgram(emptied, false)), false);
        // Leave the black output before the new programs appear, with the other hosts; back when
        // the black has ended.
        stageDirectory()->quickQuitBlack(10);
    }
    QStringList newGuids;
    for (int i = 0, n = int(manager->preeditStagePrograms().size()); i < n; ++i)
        newGuids.append(ZSafeObjectRegistry::createGuid());
    zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
    const QVariant begun = run(ZCMD::ZCommandPtr(new CmdImpl::Canvas::PreeditOutputBegin(newGuids)), false);
    if (begun.isValid() && !begun.canConvert<QStringList>())
        qCWarning(zprogramflows::restoreLog) << "pre-edit output: unexpected result" << begun;
    QThread::msleep(10);

    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<QPointer<ZProgramItem>> incoming;
    QStringList preplans;
    for (const QString &guid : begun.toStringList()) {
        auto *program = dynamic_cast<ZProgramItem *>(registry->find(guid));
        if (!program)
            continue;
        incoming.append(program);
        if (IPrePlanMedia *preplan = program->fromPrePlanMedia()) {
            if (!preplans.contains(preplan->asMediaItem()->guid()))
                preplans.append(preplan->asMediaItem()->guid());
        }
    }
    if (!preplans.isEmpty()) {
        ZReadyWait::syncRequestOnMain(ZReadyWait::PreplansLoaded, preplans, 5000);
        ZReadyWait::syncRequest(28, ZReadyWait::PreplansLoaded, preplans, 2000);
    }
    const qint64 clock = ZShowEngine::correctClock(2);
    for (const QPointer<ZProgramItem> &program : incoming) {
        if (!program || !registry->isAlive(program.data()))
            continue;
        IPrePlanMedia *preplan = program->fromPrePlanMedia();
        run(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::PlayPause(
                preplan ? preplan->asMediaItem()->guid() : program->guid(), true, clock)),
            false);
    }
    run(ZCMD::ZCommandPtr(new CmdImpl::Canvas::PreeditOutputEnd(ZShowEngine::correctClock(2), fadeMs, mode)), false);
}

// ---- Media and file replacement ----

namespace zprogramflows {
int effectivePlayState(const ZProgramFileItemBase *file)
{
    return file->playState() == PS_OPEN_FAILED ? file->pendingPlayState() : file->playState();
}

ZProgramItem *preeditMainProgram()
{
    return stageDirectory()->mainProgram(stageDirectory()->findStage(ZStageIds::PreeditStage));
}

st_FileReplaceMapStru replaceEntry(ZProgramFileItemBase *file, const QMap<QString, QString> &guidMap)
{
    st_FileReplaceMapStru entry;
    entry.fileID = file->guid();
    entry.newID = guidMap.value(file->guid());
    if (entry.newID.isEmpty())
        entry.newID = ZSafeObjectRegistry::createGuid();
    entry.layerID = file->layer() ? file->layer()->guid() : QString();
    entry.prRectStr = file->destinationRect();
    return entry;
}

bool switchAllowed()
{
    const bool localTimedOut = ZReadyWait::syncRequestOnMain(ZReadyWait::SwitchAllowed, {}, 5000);
    const bool remoteFailed = ZReadyWait::syncRequest(28, ZReadyWait::SwitchAllowed, {}, 2000);
    return !localTimedOut && !remoteFailed;
}

// Waits for a replacement's program to load here and on the hosts of relation bit 4. The waits run
// the event loop, where the program can be removed: its GUID is read once, before them.
void waitUntilLoaded(ZProgramItem *program)
{
    if (!program || !ZSafeObjectRegistry::instance()->isAlive(program))
        return;
    const QString guid = program->guid();
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {guid}, 5000);
    ZReadyWait::syncRequest(4, ZReadyWait::ProgramsLoaded, {guid}, 2000);
}
} // namespace zprogramflows

void ZProgramFlows::replaceMedia(ZMediaItemBase *oldMedia, ZMediaItemBase *newMedia,
                                 const QMap<QString, QString> &guidMap, bool close)
{
    if (!oldMedia || !newMedia)
        return;
    ZProgramManager *manager = ZProgramManager::instance();
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    // The pre-edit replacement and the stops below may run the event loop, where either item or
    // a program can be removed: each is read again only while it is still alive
    const QPointer<ZMediaItemBase> oldGuard(oldMedia), newGuard(newMedia);
    auto mediaAlive = [&] {
        return oldGuard && newGuard && registry->isAlive(oldMedia) && registry->isAlive(newMedia);
    };
    QList<QPointer<ZProgramItem>> affected;
    for (ZProgramItem *program : manager->realStagePrograms() + manager->preeditStagePrograms()) {
        const bool holds = program->getOneFile([&](ZProgramFileItemBase *file) { return file->mediaItem() == oldMedia; });
        if (holds && !affected.contains(program))
            affected.append(program);
    }
    for (ZProgramItem *program : affected)
        program->setOpFlag(3);
    manager->preeditReplaceAllFileCore();
    for (const QPointer<ZProgramItem> &program : affected) {
        if (!program || !registry->isAlive(program.data()))
            continue;
        program->setOpFlag(0);
        program->stop(0);
    }
    if (!mediaAlive())
        return;

    QList<ZCoreMediaUser *> users;
    oldMedia->allCoreUsers(users);
    QList<IZorvaneMedia *> closed;
    // Holders grouped by engine object; the groups are ordered by their first GUID so that every
    // host replaces them in the same order.
    QMap<IZorvaneMedia *, QList<QPair<QString, QString>>> groups;
    for (ZCoreMediaUser *user : users) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (!file || !file->coreObj())
            continue;
        if (close && !closed.contains(file->coreObj())) {
            closed.append(file->coreObj());
            if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(file->coreObj()))
                ops->Close();
        }
        const QString replacement = guidMap.value(file->guid(), ZSafeObjectRegistry::createGuid());
        groups[file->coreObj()].append(qMakePair(file->guid(), replacement));
    }
    QList<QList<QPair<QString, QString>>> ordered = groups.values();
    std::sort(ordered.begin(), ordered.end(), [](const QList<QPair<QString, QString>> &a,
                                                 const QList<QPair<QString, QString>> &b) {
        return a.first().first < b.first().first;
    });
    for (const QList<QPair<QString, QString>> &group : ordered) {
        QMap<QString, QString> map;
        ZProgramFileItemBase *first = nullptr;
        for (const auto &entry : group) {
            map.insert(entry.first, entry.second);
            if (!first)
                first = manager->fileItemByGuid(entry.first);
        }
        if (!first)
            continue;
        QPointer<ZProgramFileItemBase> file(first);
        QPointer<ZMediaItemBase> media(newMedia);
        QMetaObject::invokeMethod(
            manager,
            [map, file, media, registry] {
                if (file && media && registry->isAlive(file.data()) && registry->isAlive(media.data()))
                    batchReplace(map, {file.data()}, media.data(), 0, true);
            },
            Qt::QueuedConnection);
    }
    ZReadyWait::syncRequestOnMain(ZReadyWait::SwitchAllowed, {}, 5000);
    ZReadyWait::syncRequest(28, ZReadyWait::SwitchAllowed, {}, 2000);
}

void ZProgramFlows::batchReplace(const QMap<QString, QString> &guidMap, const QList<ZProgramFileItemBase *> &files,
                                 ZMediaItemBase *newMedia, int value, bool withClones)
{
    using zprogramflows::run;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (files.isEmpty() || !newMedia || !registry->isAlive(newMedia))
        return;
    ZProgramManager *manager = ZProgramManager::instance();
    const bool alt = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_AltKeyPress"));
    QList<st_FileReplaceMapStru> entries;
    QStringList replaced;
    QMap<QString, int> states;
    ZProgramItem *program = nullptr;
    for (ZProgramFileItemBase *file : files) {
        if (!registry->isAlive(file) || !registry->isAlive(newMedia))
            continue;
        const int state = zprogramflows::effectivePlayState(file);
        if (!program)
            program = file->program();
        QList<ZProgramFileItemBase *> items{file};
        if (alt || withClones)
            items += manager->clonesOf(file);
        for (ZProgramFileItemBase *item : items) {
            if (replaced.contains(item->guid()))
                continue;
            const st_FileReplaceMapStru entry = zprogramflows::replaceEntry(item, guidMap);
            entries.append(entry);
            replaced.append(item->guid());
            states.insert(entry.newID, state);
        }
    }
    if (entries.isEmpty())
        return;
    const QVariant made = run(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::BatchReplaceBegin(
                                  entries, newMedia, value != 0, withClones, alt || withClones, false)),
                              false);
    if (made.isValid() && !made.canConvert<QList<ZProgramFileItemBase *>>())
        qCWarning(zprogramflows::restoreLog) << "batch replacement: unexpected result" << made;
    QStringList created;
    for (ZProgramFileItemBase *item : made.value<QList<ZProgramFileItemBase *>>()) {
        if (item)
            created.append(item->guid());
    }
    const QPointer<ZProgramItem> programGuard(program);
    zprogramflows::waitUntilLoaded(program);
    const bool inPreeditMain = programGuard && program == zprogramflows::preeditMainProgram();
    const qint64 clock = ZShowEngine::correctClock(2);
    for (const QString &guid : created) {
        const int state = states.value(guid, 0);
        if (ZProgramFileItemBase *item = manager->fileItemByGuid(guid)) {
            if (item->playState() == PS_OPEN_FAILED)
                item->setPendingPlayState(state);
        }
        run(ZCMD::ZCommandPtr(
                new CmdImpl::ProgramFile::PlayPause(guid, state == PS_PLAYING && !inPreeditMain, clock)),
            false);
    }
    run(ZCMD::ZCommandPtr(
            new CmdImpl::ProgramFile::BatchReplaceEnd(replaced, created, ZShowEngine::correctClock(2), true)),
        false);
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, manager->currentProgram(), false);
}

ZProgramFileItemBase *ZProgramFlows::replaceOneFile(ZProgramFileItemBase *file, ZMediaItemBase *newMedia, int value,
                                                    const QString &newGuid, IZorvaneMedia *core, bool flag,
                                                    bool several)
{
    using zprogramflows::run;
    if (!zprogramflows::switchAllowed())
        return nullptr;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (!file || !registry->isAlive(file))
        return nullptr;
    ZProgramManager *manager = ZProgramManager::instance();
    const int state = zprogramflows::effectivePlayState(file);
    ZProgramItem *program = file->program();
    // The waits below run the event loop, where the file and its program can be removed
    const QPointer<ZProgramItem> programGuard(program);
    const QString fileGuid = file->guid();
    const QString guid = newGuid == ZProgramFileItemBase::NullCloneId ? ZSafeObjectRegistry::createGuid() : newGuid;
    const QVariant made = run(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ReplaceBegin(
                                  guid, file->guid(), file->layer(), newMedia, program ? program->guid() : QString(),
                                  file->fileInfo()->position, value != 0, core, flag, several)),
                              false);
    QPointer<ZProgramFileItemBase> result = made.value<ZProgramFileItemBase *>();
    if (result) {
        zprogramflows::waitUntilLoaded(program);
        if (result && registry->isAlive(result.data())) {
            if (result->playState() == PS_OPEN_FAILED)
                result->setPendingPlayState(state);
            const bool play = state == PS_PLAYING && !(programGuard && program == zprogramflows::preeditMainProgram());
            run(ZCMD::ZCommandPtr(
                    new CmdImpl::ProgramFile::PlayPause(result->guid(), play, ZShowEngine::correctClock(0))),
                false);
        } else {
            result = nullptr;
        }
        run(ZCMD::ZCommandPtr(
                new CmdImpl::ProgramFile::ReplaceEnd(fileGuid, result.data(), ZShowEngine::correctClock(2))),
            false);
    }
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, manager->currentProgram(), false);
    return result.data();
}

bool ZProgramFlows::replaceFileItem(ZProgramFileItemBase *file, ZMediaItemBase *newMedia, int value)
{
    using zprogramflows::run;
    if (!file || !newMedia)
        return false;
    ZProgramManager *manager = ZProgramManager::instance();
    ZConfiger *config = ZConfiger::instance();
    const int switchLength = config->getConfigInt(QStringLiteral("SwitchEffLen"));
    config->setTransientValue(QStringLiteral("SwitchEffLen"), 0);
    QStringList guids{file->guid()};
    if (config->getConfigBool(QStringLiteral("RT_AltKeyPress"))) {
        for (ZProgramFileItemBase *clone : manager->clonesOf(file))
            guids.append(clone->guid());
    }
    const bool several = guids.size() > 1;
    QPointer<ZProgramFileItemBase> cloneSource;
    QPointer<ZProgramFileItemBase> earlier;
    bool replacedAny = false;
    for (const QString &guid : guids) {
        zprogramflows::switchAllowed();
        ZProgramFileItemBase *replaced = manager->fileItemByGuid(guid);
        if (!replaced)
            continue;
        auto cloneAt = [&](ZProgramFileItemBase *source) -> ZProgramFileItemBase * {
            const QVariant made =
                run(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Clone(ZSafeObjectRegistry::createGuid(), source->guid(),
                                                                      newMedia->guid(), replaced->destinationRect())),
                    false);
            ZProgramFileItemBase *clone = made.value<ZProgramFileItemBase *>();
            if (!clone)
                return nullptr;
            manager->copyFileSettings(clone, replaced);
            // The replaced item leaves only once its replacement stands.
            run(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Remove(replaced->guid())), false);
            return clone;
        };
        if (cloneSource) {
            replacedAny = cloneAt(cloneSource.data()) || replacedAny;
            continue;
        }
        ZProgramFileItemBase *shown = nullptr;
        QList<ZCoreMediaUser *> users;
        newMedia->allCoreUsers(users);
        for (ZCoreMediaUser *user : users) {
            auto *holder = dynamic_cast<ZProgramFileItemBase *>(user);
            if (holder && holder->program() == replaced->program()) {
                shown = holder;
                break;
            }
        }
        if (shown) {
            if (ZProgramFileItemBase *clone = cloneAt(shown)) {
                cloneSource = clone;
                replacedAny = true;
                continue;
            }
        }
        ZProgramFileItemBase *made = replaceOneFile(replaced, newMedia, value, ZSafeObjectRegistry::createGuid(),
                                                    earlier ? earlier->coreObj() : nullptr, false, several);
        if (!earlier)
            earlier = made;
        replacedAny = made || replacedAny;
    }
    zprogramflows::switchAllowed();
    config->setTransientValue(QStringLiteral("SwitchEffLen"), switchLength);
    return replacedAny;
}
