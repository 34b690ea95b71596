// The program set's restore flows: a project's saved programs, the default pre-plans and a
// project received again from the group; and the connection of the program manager's requests.
#include "actions/user/zprogramflows.h"
#include "actions/user/zactionsuserinit.h"
#include "actions/user/zprogramflowsshared.h"

#include <QMetaObject>
#include <algorithm>

#include "actions/commands/cmdclearstage.h"
#include "kinds/bridge/cmdofficechangepage.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/commands/cmdprogramfileremove.h"
#include "actions/commands/cmdsetrenderlevel.h"
#include "model/media/ipreplanmedia.h"
#include "model/show/istagedirectory.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramofficefileitem.h"
#include "base/core/zreadywait.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"

namespace zprogramflows {
Q_LOGGING_CATEGORY(restoreLog, "Zorvane.show.restore")

constexpr int LoadWaitMs = 20000;
constexpr int ResumeLeadMs = 1000;

QVariant run(const ZCMD::ZCommandPtr &command, bool localOnly)
{
    if (localOnly && command)
        command->setFlags(0);
    return ZCMD::executeCommand(command);
}

ZProgramItem *firstProgramOf(const QString &stageId)
{
    return stageDirectory()->firstProgram(stageDirectory()->findStage(stageId));
}

QString preplanGuidOf(ZProgramItem *program)
{
    IPrePlanMedia *preplan = program ? program->fromPrePlanMedia() : nullptr;
    return preplan ? preplan->asMediaItem()->guid() : QString();
}

void collectFilePacks(const ZDataPack &pack, QMap<QString, ZDataPack> &files, QStringList &order)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("file")) {
            const QString guid = child.value(QStringLiteral("guid")).toString();
            files.insert(guid, child);
            order.append(guid);
        }
        collectFilePacks(child, files, order);
    }
}

// The "file" packs below the "PrePlan" children of the project's library pack (its fourth child).
QMap<QString, ZDataPack> libraryFiles(const ZDataPack &project, QStringList *order = nullptr)
{
    QMap<QString, ZDataPack> files;
    QStringList seen;
    for (const ZDataPack &preplan : project.child(3).children()) {
        if (preplan.name() == QLatin1String("PrePlan"))
            collectFilePacks(preplan, files, seen);
    }
    if (order)
        *order = seen;
    return files;
}

void resumeFile(ZProgramFileItemBase *file, const ZProgramManager::ResumeEntry &entry, int page, qint64 start)
{
    const qint64 clock = ZShowEngine::correctClock(0);
    if (entry.playing)
        file->play(clock);
    else
        file->pause(clock);
    file->seek(entry.position + (ZProgramManager::millisecondTimer() - start) + ResumeLeadMs, 0);
    // A document goes back to the page it showed (pages count from 1 in the entry, from 0 in the media).
    if (dynamic_cast<ZProgramOfficeFileItem *>(file))
        run(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficeChanagePage(file->mediaItem(), page - 1)), false);
}

// True when the stage holds its default pre-plan's program or needs none.
bool openDefaultPreplan(const QString &stageId, const QString &preplanId)
{
    ZStageItem *stage = stageDirectory()->findStage(stageId);
    if (!stage || !stageDirectory()->stagePrograms(stage).isEmpty())
        return true;
    if (!dynamic_cast<IPrePlanMedia *>(ZSafeObjectRegistry::instance()->find(preplanId)))
        return true;
    if (!ZProgramManager::instance()->container()) {
        // Nothing could make the program: the command would only wait for it.
        qCWarning(restoreLog) << "default pre-plan" << preplanId << "not opened on stage" << stageId
                              << ": no program container";
        return false;
    }
    const ZCMD::ZCommandPtr open(
        new CmdImpl::UserCommand::OpenPreplan(preplanId, ZSafeObjectRegistry::createGuid(), {}, stageId, 0));
    return !run(open, true).value<QList<ZProgramItem *>>().isEmpty();
}
} // namespace zprogramflows

void ZProgramFlows::installProgramFlows()
{
    ZProgramManager::installMadeHook(&ZProgramFlows::connectManager);
}

void ZProgramFlows::connectManager(ZProgramManager *manager)
{
    if (!manager)
        return;
    QObject::connect(manager, &ZProgramManager::loadProgramsRequested, manager, &ZProgramFlows::loadPrograms,
                     Qt::DirectConnection);
    QObject::connect(
        manager, &ZProgramManager::defaultPreplansRequested, manager, [] { openDefaultPreplans(); },
        Qt::DirectConnection);
    QObject::connect(manager, &ZProgramManager::reconcileStagesRequested, manager, &ZProgramFlows::reconcileStages,
                     Qt::DirectConnection);
    QObject::connect(manager, &ZProgramManager::reapplyStageProgramsRequested, manager,
                     &ZProgramFlows::reapplyStagePrograms, Qt::DirectConnection);
    QObject::connect(manager, &ZProgramManager::replaceMediaRequested, manager, &ZProgramFlows::replaceMedia,
                     Qt::DirectConnection);
}

void installProgramFlowsPart()
{
    using namespace zprogramflows;
    // Every program manager made after start-up answers its requests with the flows.
    ZProgramFlows::installProgramFlows();
}

void ZProgramFlows::resumeFiles(const ZProgramManager::PositionMap &positions, const ZProgramManager::PageMap &pages,
                                qint64 start)
{
    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            const auto entry = positions.constFind(file->guid());
            if (entry != positions.constEnd())
                zprogramflows::resumeFile(file, *entry, pages.value(file->guid(), 1), start);
        }
    }
}

void ZProgramFlows::loadPrograms(const ZDataPack &pack, bool resume)
{
    ZProgramManager *manager = ZProgramManager::instance();
    const qint64 start = ZProgramManager::millisecondTimer();
    zmsg::post<ZMsg::ProjectOpening>(nullptr, false);
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("Program"))
            manager->restoreProgram(child, resume, positions, pages, restored);
    }
    openDefaultPreplans();
    if (!resume || !manager->container())
        return;
    for (ZProgramItem *program : manager->programs()) {
        if (program->getProgramInfo().runtime_bAutoPlay)
            program->playEx(true, {}, 0);
        else
            program->pauseEx(true, {}, ZShowEngine::correctClock(0));
    }
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, restored, zprogramflows::LoadWaitMs);
    resumeFiles(positions, pages, start);
}

bool ZProgramFlows::openDefaultPreplans()
{
    ZConfiger *config = ZConfiger::instance();
    const int switchLength = config->getConfigInt(QStringLiteral("SwitchEffLen"));
    config->setTransientValue(QStringLiteral("SwitchEffLen"), 0);
    const bool real = zprogramflows::openDefaultPreplan(ZStageIds::OutputStage, QStringLiteral("Default_Preplan_Real"));
    const bool preedit = zprogramflows::openDefaultPreplan(ZStageIds::PreeditStage, QStringLiteral("Default_Preplan_Preedit"));
    config->setTransientValue(QStringLiteral("SwitchEffLen"), switchLength);
    return real && preedit;
}

void ZProgramFlows::reconcileStages(const ZDataPack &project)
{
    ZProgramItem *real = zprogramflows::firstProgramOf(ZStageIds::OutputStage);
    ZProgramItem *preedit = zprogramflows::firstProgramOf(ZStageIds::PreeditStage);
    const QString realFrom = zprogramflows::preplanGuidOf(real);
    const QString preeditFrom = zprogramflows::preplanGuidOf(preedit);
    const QMap<QString, ZDataPack> library = zprogramflows::libraryFiles(project);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();

    auto reconcile = [&](ZProgramItem *program, const QString &programFrom, const ZDataPack &state,
                         const QString &stageId) {
        if (state.value(QStringLiteral("from"), QString()).toString() != programFrom) {
            zprogramflows::run(ZCMD::ZCommandPtr(new CmdImpl::Canvas::ClearStage(stageId, true)), false);
            return;
        }
        if (!program || !registry->isAlive(program))
            return;
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            if (!library.contains(file->guid()))
                zprogramflows::run(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Remove(file->guid())), false);
        }
        const bool playing = state.runtimeValue(QStringLiteral("runtime_bAutoPlay"), false).toBool();
        if (playing != program->isProgramPlaying()) {
            if (playing)
                program->playEx(true, {}, 0);
            else
                program->pauseEx(true, {}, ZShowEngine::correctClock(0));
        }
    };
    for (const ZDataPack &state : project.child(1).children()) {
        const QString stageId = state.value(QStringLiteral("stage"), QString()).toString();
        if (stageId == ZStageIds::OutputStage)
            reconcile(real, realFrom, state, stageId);
        else if (stageId == ZStageIds::PreeditStage)
            reconcile(preedit, preeditFrom, state, stageId);
    }

    for (ZProgramItem *program : {real, preedit}) {
        if (!program || !registry->isAlive(program))
            continue;
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            const auto received = library.constFind(file->guid());
            if (received != library.constEnd()) {
                ZDataPack own = file->pack();
                own.updateBoundValuesRecursive();
                if (own != *received) {
                    st_ProgramFileInfoStru record;
                    record.unpack(*received);
                    file->applyFileInfo(record, false);
                }
            }
            if (file->playState() == PS_OPEN_FAILED)
                file->reopen();
        }
    }

    QStringList all;
    for (ZProgramItem *program : ZProgramManager::instance()->programs())
        all.append(program->guid());
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, all, zprogramflows::LoadWaitMs);
}

void ZProgramFlows::reapplyStagePrograms(const ZDataPack &project)
{
    const qint64 start = ZProgramManager::millisecondTimer();
    const QString realFrom = zprogramflows::preplanGuidOf(zprogramflows::firstProgramOf(ZStageIds::OutputStage));
    const QString preeditFrom = zprogramflows::preplanGuidOf(zprogramflows::firstProgramOf(ZStageIds::PreeditStage));
    QStringList order;
    const QMap<QString, ZDataPack> library = zprogramflows::libraryFiles(project, &order);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();

    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    for (const ZDataPack &state : project.child(1).children()) {
        ZProgramManager::readRuntimeEntries(state, positions, pages);
        const QString stageId = state.value(QStringLiteral("stage"), QString()).toString();
        const QString from = state.value(QStringLiteral("from"), QString()).toString();
        const bool otherPreplan = (stageId == ZStageIds::OutputStage && from != realFrom) ||
                                  (stageId == ZStageIds::PreeditStage && from != preeditFrom);
        if (!otherPreplan || !dynamic_cast<IPrePlanMedia *>(registry->find(from)) ||
            !stageDirectory()->asStage(registry->find(stageId)))
            continue;
        zprogramflows::run(ZCMD::ZCommandPtr(new CmdImpl::UserCommand::OpenPreplan(
                from, ZSafeObjectRegistry::createGuid(), {}, stageId,
                state.runtimeValue(QStringLiteral("runtime_bAutoPlay"), false).toBool() ? 1 : 0)),
            false);
    }

    for (auto it = library.constBegin(); it != library.constEnd(); ++it) {
        if (registry->contains(it.key()))
            continue;
        const ZDataPack filePack = it.value();
        auto *layer = dynamic_cast<ZProgramLayerItem *>(
            registry->find(filePack.parent().value(QStringLiteral("guid")).toString()));
        if (!layer)
            continue;
        const QString cloneId = filePack.value(QStringLiteral("cloneID")).toString();
        IZorvaneMedia *core = nullptr;
        ZProgramItem *program = layer->program();
        if (program && cloneId != ZProgramFileItemBase::NullCloneId) {
            ZProgramFileItemBase *clone = program->getOneFile(
                [&](ZProgramFileItemBase *file) { return file->fileInfo()->cloneID == cloneId; });
            core = clone ? clone->coreObj() : nullptr;
        }
        layer->createFileItem(filePack.clone(), core, true);
    }

    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
        QStringList levels;
        for (ZProgramFileItemBase *file : files)
            levels.append(file->guid());
        std::stable_sort(levels.begin(), levels.end(),
                         [&](const QString &a, const QString &b) { return order.indexOf(a) < order.indexOf(b); });
        for (ZProgramFileItemBase *file : files) {
            if (!registry->isAlive(file))
                continue;
            zprogramflows::run(ZCMD::ZCommandPtr(
                    new CmdImpl::ProgramFile::SetRenderLevel(file->guid(), int(levels.indexOf(file->guid())))),
                true);
            const auto entry = positions.constFind(file->guid());
            if (entry != positions.constEnd())
                zprogramflows::resumeFile(file, *entry, pages.value(file->guid(), 1), start);
        }
    }
}
