#include "istagedirectory.h"
#include "zprogrammanager.h"

#include "iprogramcontainer.h"
#include "ipreplanmedia.h"
#include "iprogramtimeline.h"
#include "ishowcommands.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <algorithm>

#include "st_preplanmediastru.h"
#include "zcommandmanager.h"
#include "zconfiger.h"
#include "st_filereplacemapstru.h"
#include "zcoremediauser.h"
#include "znetpointer.h"
#include "zprogfilecorereplacer.h"
#include "zetaprogramitem.h"
#include "zswitchdetector.h"
#include "zreadywait.h"
#include "st_programfileinfostru.h"
#include "zanydataevent.h"
#include "zdatapack.h"
#include "zmediaitembase.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"
#include "zprogramofficefileitem.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"

namespace zprogrammanager {
constexpr int MsgRemoveFileItem = 1264;
constexpr int MsgProjectClosed = 1159;
constexpr int MsgSelectFile = 1289;
constexpr int MsgCurrentControl = 1502;
// Media kinds whose placements all follow a replacement: PPT, WORD, PDF, EXCEL.
constexpr int OfficeKinds = 0x40 | 0x2000 | 0x4000 | 0x8000;
constexpr int MsgProjectOpening = 1157;
constexpr int LoadWaitMs = 20000;
constexpr int ResumeLeadMs = 1000;
Q_LOGGING_CATEGORY(restoreLog, "Zorvane.show.restore")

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

QVariant run(const QSharedPointer<ZCMD::ZCommandBase> &command, bool localOnly)
{
    if (localOnly && command)
        command->setFlags(0);
    return ZCMD::executeCommand(command);
}
} // namespace zprogrammanager

ZProgramManager::ZProgramManager()
{
    autoRelease = true;
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, zprogrammanager::MsgRemoveFileItem);
    messages->subscribe(this, zprogrammanager::MsgProjectClosed);
}

ZProgramManager::~ZProgramManager() = default;

QList<ZProgramItem *> ZProgramManager::programs() const
{
    return m_container ? m_container->programs() : QList<ZProgramItem *>();
}

ZProgramItem *ZProgramManager::createProgram(const ZDataPack &pack)
{
    return m_container ? m_container->createProgram(pack) : nullptr;
}

bool ZProgramManager::removeProgram(ZProgramItem *program)
{
    return m_container && program && m_container->removeProgram(program);
}

bool ZProgramManager::removeProgramByGuid(const QString &guid)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *program = registry ? dynamic_cast<ZProgramItem *>(registry->find(guid)) : nullptr;
    return program && removeProgram(program);
}

ZProgramItem *ZProgramManager::programAt(int index) const
{
    return m_container ? m_container->programAt(index) : nullptr;
}

void ZProgramManager::moveProgram(ZProgramItem *program, int index)
{
    if (m_container && program)
        m_container->moveProgram(program, index);
}

void ZProgramManager::swapPrograms(ZProgramItem *first, ZProgramItem *second)
{
    if (!m_container || !first || !second || first == second)
        return;
    const QList<ZProgramItem *> &list = m_container->programs();
    const int firstIndex = list.indexOf(first);
    const int secondIndex = list.indexOf(second);
    if (firstIndex < 0 || secondIndex < 0)
        return;
    // Moving the first onto the second's place shifts the second by one next to it
    m_container->moveProgram(first, secondIndex);
    m_container->moveProgram(second, firstIndex);
}

void ZProgramManager::setContainer(IProgramContainer *container)
{
    QMutexLocker lock(&m_mutex);
    m_container = container;
}

void ZProgramManager::setProgramContainer(const ProgramContainer &lookup)
{
    QMutexLocker lock(&m_mutex);
    m_lookup = lookup;
}

QObject *ZProgramManager::programOfCore(IZorvaneProgram *engineProgram) const
{
    IProgramContainer *container = nullptr;
    ProgramContainer lookup;
    {
        QMutexLocker lock(&m_mutex);
        container = m_container;
        lookup = m_lookup;
    }
    if (!engineProgram)
        return nullptr;
    if (container)
        return static_cast<QObject *>(container->programOfCore(engineProgram));
    return lookup ? lookup(engineProgram) : nullptr;
}

ZProgramFileItemBase *ZProgramManager::createFileItem(const QString &guid, ZMediaItemBase *media, IZorvaneMedia *core,
                                                      ZProgramLayerItem *layer, const PointRect &position, int value,
                                                      bool callerFlag, bool flag1, bool flag2)
{
    (void)callerFlag;
    return m_container ? m_container->createFileItem(guid, media, core, layer, position, value, flag1, flag2) : nullptr;
}

ZProgramFileItemBase *ZProgramManager::createFileItemForProgram(const ZDataPack &pack, ZProgramItem *program,
                                                                IZorvaneMedia *core)
{
    return m_container ? m_container->createFileItemForProgram(pack, program, core) : nullptr;
}

ZProgramFileItemBase *ZProgramManager::createFileItemFromPack(const ZDataPack &pack, IZorvaneMedia *core,
                                                              ZProgramLayerItem *layer, bool flag, bool place)
{
    if (!m_container)
        return nullptr;
    st_ProgramFileInfoStru record;
    record.unpack(pack);
    ZProgramFileItemBase *file = m_container->createFileItemFromRecord(pack, record, core, layer, flag, place);
    // The time effects the pack stores come with the file
    if (file)
        attachFileTimeEffect(file->timeEffect(), file->pack(), pack);
    return file;
}

QList<ZProgramItem *> ZProgramManager::stagePrograms(const QString &stageId) const
{
    return stageDirectory()->stagePrograms(stageDirectory()->findStage(stageId));
}

QList<ZProgramItem *> ZProgramManager::realStagePrograms() const
{
    return stagePrograms(ZStageIds::OutputStage);
}

QList<ZProgramItem *> ZProgramManager::preeditStagePrograms() const
{
    return stagePrograms(ZStageIds::PreeditStage);
}

ZProgramItem *ZProgramManager::currentProgram() const
{
    return stageDirectory()->renderCanvasProgram(stageDirectory()->liveCurrentStage());
}

ZProgramFileItemBase *ZProgramManager::fileItemByGuid(const QString &guid) const
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    return registry ? dynamic_cast<ZProgramFileItemBase *>(registry->find(guid)) : nullptr;
}

ZProgramFileItemBase *ZProgramManager::fileItemAt(int index) const
{
    if (index < 0)
        return nullptr;
    for (ZProgramItem *program : programs()) {
        const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
        if (index < files.size())
            return files.at(index);
        index -= files.size();
    }
    return nullptr;
}

int ZProgramManager::totalFileCount() const
{
    int total = 0;
    for (ZProgramItem *program : programs())
        total += program->fileCount(-1);
    return total;
}

void ZProgramManager::setCurrentProgram(ZProgramItem *program)
{
    if (!program)
        return;
    if (ZStageItem *stage = program->renderStage())
        stageDirectory()->setCurrentCanvas(stage, program->renderCanvas());
}

void ZProgramManager::setCurSelectFile(ZProgramFileItemBase *file)
{
    if (file == m_selectedFile)
        return;
    ZMsgEngine *messages = ZMsgEngine::instance();
    if (m_currentControl) {
        m_currentControl = nullptr;
        messages->postMessage(zprogrammanager::MsgCurrentControl, static_cast<ZControlItem *>(nullptr), false);
    }
    m_selectedFile = file;
    messages->postMessage(zprogrammanager::MsgSelectFile, static_cast<QObject *>(file), false);
}

void ZProgramManager::setCurrentControl(ZControlItem *control)
{
    if (control == m_currentControl)
        return;
    setCurSelectFile(nullptr);
    m_currentControl = control;
    ZMsgEngine::instance()->postMessage(zprogrammanager::MsgCurrentControl, control, false);
}

bool ZProgramManager::removeStagePrograms(ZStageItem *stage)
{
    if (!stage)
        return true;
    const QList<ZProgramItem *> list = stageDirectory()->stagePrograms(stage);
    for (ZProgramItem *program : list) {
        if (IPrePlanMedia *preplan = program->fromPrePlanMedia())
            preplan->rebuildPacks();
        removeProgram(program);
    }
    return true;
}

void ZProgramManager::removeAllPrograms()
{
    if (!m_container)
        return;
    const QList<ZProgramItem *> list = m_container->programs();
    for (ZProgramItem *program : list) {
        program->pause(ZShowEngine::correctClock(0));
        removeProgram(program);
    }
}

QList<ZProgramFileItemBase *> ZProgramManager::filesForReplace(const QList<ZProgramFileItemBase *> &files) const
{
    QList<ZProgramFileItemBase *> result;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (ZProgramFileItemBase *file : files) {
        if (!registry || !registry->isAlive(file))
            continue;
        result.append(file);
        QList<ZCoreMediaUser *> users;
        if (ZMediaItemBase *media = file->mediaItem())
            media->allCoreUsers(users);
        const QString clone = file->cloneID();
        if (clone == ZProgramFileItemBase::NullCloneId)
            continue;
        for (ZCoreMediaUser *user : users) {
            auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
            if (!other || other == file)
                continue;
            const bool sameCore = other->coreObj() == file->coreObj() ||
                                  (other->mediaType() & zprogrammanager::OfficeKinds) != 0;
            if (sameCore && other->cloneID() == clone && other->program() == file->program())
                result.append(other);
        }
    }
    return result;
}

void ZProgramManager::copyFileSettings(ZProgramFileItemBase *target, ZProgramFileItemBase *source)
{
    if (!target || !source)
        return;
    const st_ProgramFileInfoStru record = *source->fileInfo();
    target->applyCropFrom(record);
    VIDEO_PROPERTY property = target->videoProperty();
    property.alpha = record.fAlpha;
    target->setVideoProperty(property);
    target->setLocked(record.locked, true);
    target->setStartAlpha(record.startAlpha, true);
    target->setKeepAspect(record.keepAspect, true);
    target->setTransparent(record.transparent, true);
    target->setLostSignalState(record.lostSigSrcState, true);
    if (ZRenderRectBase *rect = target->renderRect()) {
        // A copy of the list: each removal runs a command that changes it.
        const QList<QSharedPointer<ZRenderEffectObj>> effects = rect->effectObjList(true);
        for (const QSharedPointer<ZRenderEffectObj> &effect : effects)
            target->removeFileEffect(effect->type());
    }
    const ZDataPack effects = record.Effects.clone();
    for (const ZDataPack &effect : effects.children())
        target->addEffectFromPack(effect);
}

void ZProgramManager::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == zprogrammanager::MsgProjectClosed) {
        setCurSelectFile(nullptr);
    } else if (id == zprogrammanager::MsgRemoveFileItem) {
        auto *message = static_cast<ZAnyDataEvent *>(event);
        if (!message->holds<QString>())
            return;
        ZProgramFileItemBase *file = fileItemByGuid(std::any_cast<QString>(message->payload));
        if (file && file->layer())
            file->layer()->removeFileItem(file, true);
    }
}

ZDataPack ZProgramManager::fileProgressPacks() const
{
    ZDataPack result;
    result.setName(QStringLiteral("AllFileProgressPacks"));
    for (ZProgramItem *program : programs()) {
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            ZDataPack child;
            child.setName(QStringLiteral("FileProgress"));
            child.setValue(QStringLiteral("guid"), file->guid());
            qint64 position = 0;
            file->readPosition(position);
            child.setValue(QStringLiteral("progress"), position);
            child.setValue(QStringLiteral("playStatus"), file->playState());
            result.appendChild(child);
        }
    }
    return result;
}

ZDataPack ZProgramManager::playAlignmentPacks() const
{
    ZDataPack result;
    result.setName(QStringLiteral("PlayAlignmentPacks"));
    for (ZProgramItem *program : programs()) {
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            ZDataPack child;
            child.setName(QStringLiteral("FilePlayAlignment"));
            child.setValue(QStringLiteral("guid"), file->guid());
            int64_t clock = 0;
            int64_t position = 0;
            int32_t state = 0;
            if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(file->coreObj())) {
                if (ops->GetSyncInfo(&clock, &position, &state) < 0) {
                    clock = 0;
                    position = 0;
                    state = 0;
                }
            }
            child.setValue(QStringLiteral("llSyncClock"), qint64(clock));
            child.setValue(QStringLiteral("llSyncPos"), qint64(position));
            child.setValue(QStringLiteral("iSyncPlayStatus"), int(state));
            result.appendChild(child);
        }
    }
    return result;
}

// ---- Program set persistence and stage restore ----

qint64 ZProgramManager::millisecondTimer()
{
    return ZReadyWait::now();
}

ZDataPack &ZProgramManager::packPrograms(ZDataPack &pack) const
{
    pack = ZDataPack();
    pack.setName(QStringLiteral("Programs"));
    for (ZProgramItem *program : programs()) {
        if (program->switchFlag() == 2)
            continue;
        ZDataPack state;
        program->packdata(state);
        pack.appendChild(state);
    }
    return pack;
}

void ZProgramManager::readRuntimeEntries(const ZDataPack &pack, PositionMap &positions, PageMap &pages)
{
    const QByteArray bytes = pack.runtimeValue(QStringLiteral("runtime_files")).toByteArray();
    if (bytes.isEmpty())
        return;
    bool ok = false;
    const ZDataPack files = ZDataPack::fromByteArray(bytes, &ok);
    if (!ok) {
        qCWarning(zprogrammanager::restoreLog) << "program state pack: unreadable file entries skipped";
        return;
    }
    for (const ZDataPack &entry : files.children()) {
        const QString guid = entry.value(QStringLiteral("guid")).toString();
        ResumeEntry resume;
        resume.position = entry.value(QStringLiteral("llCurPos"), 0).toLongLong();
        resume.playing = entry.value(QStringLiteral("bAutoPlay"), false).toBool();
        positions.insert(guid, resume);
        pages.insert(guid, entry.runtimeValue(QStringLiteral("runtime_iCurrentPage"), 1).toInt());
    }
}

ZProgramItem *ZProgramManager::restoreProgram(const ZDataPack &pack, bool openFlag, PositionMap &positions,
                                              PageMap &pages, QStringList &programGuids)
{
    const QString from = pack.value(QStringLiteral("from"), QString()).toString();
    const QString stageId = pack.value(QStringLiteral("stage"), QString()).toString();
    const bool playing = pack.runtimeValue(QStringLiteral("runtime_bAutoPlay"), false).toBool();
    const int invokeType = pack.value(QStringLiteral("invokeType"), 0).toInt();
    readRuntimeEntries(pack, positions, pages);

    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *preplan = dynamic_cast<IPrePlanMedia *>(registry->find(from));
    ZStageItem *stage = stageDirectory()->asStage(registry->find(stageId));
    if (!preplan || !stage)
        return nullptr;
    const int index = stageDirectory()->isZetaStage(stage) ? 1 : 0;
    const ZDataPack stored = st_PreplanMediaStru::storedProgramPack(preplan, index);
    if (!stored.isValid()) {
        qCWarning(zprogrammanager::restoreLog) << "pre-plan" << from << "holds no program pack" << index
                                               << "for stage" << stageId;
        return nullptr;
    }
    ZProgramItem *program = createProgram(st_PreplanMediaStru::programCopy(stored, from, {}));
    if (!program)
        return nullptr;
    program->setInvokeType(invokeType);
    program->createProgCoreObj();
    program->open(stage, true, openFlag);
    program->setProgramPlaying(playing);
    programGuids.append(program->guid());
    return program;
}

void ZProgramManager::resumeFile(ZProgramFileItemBase *file, const ResumeEntry &entry, int page, qint64 start)
{
    const qint64 clock = ZShowEngine::correctClock(0);
    if (entry.playing)
        file->play(clock);
    else
        file->pause(clock);
    file->seek(entry.position + (millisecondTimer() - start) + zprogrammanager::ResumeLeadMs, 0);
    // A document goes back to the page it showed (pages count from 1 in the entry, from 0 in the media).
    if (dynamic_cast<ZProgramOfficeFileItem *>(file))
        zprogrammanager::run(
            showCommands()->officeChangePage(file->mediaItem(), page - 1),
            false);
}

void ZProgramManager::resumeFiles(const PositionMap &positions, const PageMap &pages, qint64 start)
{
    for (ZProgramItem *program : programs()) {
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            const auto entry = positions.constFind(file->guid());
            if (entry != positions.constEnd())
                resumeFile(file, *entry, pages.value(file->guid(), 1), start);
        }
    }
}

void ZProgramManager::loadPrograms(const ZDataPack &pack, bool resume)
{
    const qint64 start = millisecondTimer();
    ZMsgEngine::instance()->postData(zprogrammanager::MsgProjectOpening, nullptr, false);
    PositionMap positions;
    PageMap pages;
    QStringList restored;
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("Program"))
            restoreProgram(child, resume, positions, pages, restored);
    }
    openDefaultPreplans();
    if (!resume || !m_container)
        return;
    for (ZProgramItem *program : programs()) {
        if (program->getProgramInfo().runtime_bAutoPlay)
            program->playEx(true, {}, 0);
        else
            program->pauseEx(true, {}, ZShowEngine::correctClock(0));
    }
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, restored, zprogrammanager::LoadWaitMs);
    resumeFiles(positions, pages, start);
}

bool ZProgramManager::openDefaultPreplan(const QString &stageId, const QString &preplanId)
{
    ZStageItem *stage = stageDirectory()->findStage(stageId);
    if (!stage || !stageDirectory()->stagePrograms(stage).isEmpty())
        return true;
    if (!dynamic_cast<IPrePlanMedia *>(ZSafeObjectRegistry::instance()->find(preplanId)))
        return true;
    if (!m_container) {
        // Nothing could make the program: the command would only wait for it.
        qCWarning(zprogrammanager::restoreLog) << "default pre-plan" << preplanId << "not opened on stage" << stageId
                                               << ": no program container";
        return false;
    }
    const ZCMD::ZCommandPtr open =
        showCommands()->openPreplan(preplanId, ZSafeObjectRegistry::createGuid(), {}, stageId, 0);
    return !zprogrammanager::run(open, true).value<QList<ZProgramItem *>>().isEmpty();
}

bool ZProgramManager::openDefaultPreplans()
{
    ZConfiger *config = ZConfiger::instance();
    const int switchLength = config->getConfigInt(QStringLiteral("SwitchEffLen"));
    config->setTransientValue(QStringLiteral("SwitchEffLen"), 0);
    const bool real = openDefaultPreplan(ZStageIds::OutputStage, QStringLiteral("Default_Preplan_Real"));
    const bool preedit = openDefaultPreplan(ZStageIds::PreeditStage, QStringLiteral("Default_Preplan_Preedit"));
    config->setTransientValue(QStringLiteral("SwitchEffLen"), switchLength);
    return real && preedit;
}

void ZProgramManager::reconcileStages(const ZDataPack &project)
{
    ZProgramItem *real = zprogrammanager::firstProgramOf(ZStageIds::OutputStage);
    ZProgramItem *preedit = zprogrammanager::firstProgramOf(ZStageIds::PreeditStage);
    const QString realFrom = zprogrammanager::preplanGuidOf(real);
    const QString preeditFrom = zprogrammanager::preplanGuidOf(preedit);
    const QMap<QString, ZDataPack> library = zprogrammanager::libraryFiles(project);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();

    auto reconcile = [&](ZProgramItem *program, const QString &programFrom, const ZDataPack &state,
                         const QString &stageId) {
        if (state.value(QStringLiteral("from"), QString()).toString() != programFrom) {
            zprogrammanager::run(showCommands()->stageClear(stageId, true),
                                 false);
            return;
        }
        if (!program || !registry->isAlive(program))
            return;
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            if (!library.contains(file->guid()))
                zprogrammanager::run(
                    showCommands()->fileRemove(file->guid()), false);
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
    for (ZProgramItem *program : programs())
        all.append(program->guid());
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, all, zprogrammanager::LoadWaitMs);
}

void ZProgramManager::reapplyStagePrograms(const ZDataPack &project)
{
    const qint64 start = millisecondTimer();
    const QString realFrom = zprogrammanager::preplanGuidOf(zprogrammanager::firstProgramOf(ZStageIds::OutputStage));
    const QString preeditFrom =
        zprogrammanager::preplanGuidOf(zprogrammanager::firstProgramOf(ZStageIds::PreeditStage));
    QStringList order;
    const QMap<QString, ZDataPack> library = zprogrammanager::libraryFiles(project, &order);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();

    PositionMap positions;
    PageMap pages;
    for (const ZDataPack &state : project.child(1).children()) {
        readRuntimeEntries(state, positions, pages);
        const QString stageId = state.value(QStringLiteral("stage"), QString()).toString();
        const QString from = state.value(QStringLiteral("from"), QString()).toString();
        const bool otherPreplan = (stageId == ZStageIds::OutputStage && from != realFrom) ||
                                  (stageId == ZStageIds::PreeditStage && from != preeditFrom);
        if (!otherPreplan || !dynamic_cast<IPrePlanMedia *>(registry->find(from)) ||
            !stageDirectory()->asStage(registry->find(stageId)))
            continue;
        zprogrammanager::run(showCommands()->openPreplan(
                                 from, ZSafeObjectRegistry::createGuid(), {}, stageId,
                                 state.runtimeValue(QStringLiteral("runtime_bAutoPlay"), false).toBool() ? 1 : 0),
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

    for (ZProgramItem *program : programs()) {
        const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
        QStringList levels;
        for (ZProgramFileItemBase *file : files)
            levels.append(file->guid());
        std::stable_sort(levels.begin(), levels.end(),
                         [&](const QString &a, const QString &b) { return order.indexOf(a) < order.indexOf(b); });
        for (ZProgramFileItemBase *file : files) {
            if (!registry->isAlive(file))
                continue;
            zprogrammanager::run(showCommands()->fileSetRenderLevel(
                                     file->guid(), int(levels.indexOf(file->guid()))),
                                 true);
            const auto entry = positions.constFind(file->guid());
            if (entry != positions.constEnd())
                resumeFile(file, *entry, pages.value(file->guid(), 1), start);
        }
    }
}

// ---- Pre-edit output ----

QStringList ZProgramManager::copyPreeditToOutput(const QMap<QString, QString> &guidMap)
{
    // A clock-synchronised copy takes its source's position at the aligned frame time the hosts
    // share; inside an operation that meets no other host, in the engine's next frame
    ZNetPointer *point = ZNetPointer::innermost();
    const bool alone = point && !point->takesPart();
    for (ZProgramItem *program : realStagePrograms()) {
        program->setSwitchFlag(2);
        if (auto *zeta = qobject_cast<ZetaProgramItem *>(program))
            zeta->setZetaSync(false);
        if (IPrePlanMedia *preplan = program->fromPrePlanMedia())
            preplan->rebuildPacks();
    }
    const QString preeditName = QCoreApplication::translate("ZProgramManager", "预编节目");
    const QString outputName = QCoreApplication::translate("ZProgramManager", "实时节目");
    QHash<IPrePlanMedia *, IPrePlanMedia *> clones;
    QStringList result;
    for (ZProgramItem *source : preeditStagePrograms()) {
        IPrePlanMedia *preplan = source->fromPrePlanMedia();
        if (!preplan) {
            qCWarning(zprogrammanager::restoreLog) << "pre-edit program" << source->guid() << "has no pre-plan";
            continue;
        }
        IPrePlanMedia *clone = clones.value(preplan);
        if (!clone) {
            clone = preplan->cloneInto(guidMap, nullptr);
            clones.insert(preplan, clone);
        }
        const ZDataPack stored = st_PreplanMediaStru::storedProgramPack(clone, source->isZeta() ? 1 : 0);
        if (!stored.isValid())
            continue;
        // Stored GUIDs are the map's; one taken already (two programs of one pack) gets a new one.
        ZDataPack pack = st_PreplanMediaStru::programCopy(stored, clone->asMediaItem()->guid(), {});
        if (source->getName() == preeditName)
            pack.setValue(QStringLiteral("name"), outputName);
        ZProgramItem *copy = createProgram(pack);
        if (!copy)
            continue;
        copy->setInvokeType(source->invokeType());
        ZStageItem *stage =
            stageDirectory()->findStage(source->isZeta() ? ZStageIds::ZetaOutputStage : ZStageIds::OutputStage);
        auto *zeta = qobject_cast<ZetaProgramItem *>(copy);
        if (zeta)
            zeta->setZetaSync(false);
        copy->createProgCoreObj();
        if (copy->isClockSync())
            copy->seek(source->getProgress(), alone ? 0 : ZShowEngine::correctClock(0));
        copy->open(stage, false, false);
        copy->setSwitchFlag(1);
        result.append(copy->guid());
    }
    return result;
}

void ZProgramManager::outputPreedit()
{
    outputPreedit(0, IShowCommands::PreplanDurations);
}

void ZProgramManager::outputPreedit(int fadeMs, int mode)
{
    if (!ZSwitchDetector::instance()->canSwitch())
        return;
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput"))) {
        QStringList emptied;
        for (ZProgramItem *program : realStagePrograms()) {
            if (auto *zeta = qobject_cast<ZetaProgramItem *>(program))
                zeta->setZetaSync(false);
            if (IPrePlanMedia *preplan = program->fromPrePlanMedia())
                preplan->rebuildPacks();
            emptied.append(program->guid());
        }
        zprogrammanager::run(showCommands()->programClear(emptied, false),
                             false);
        // Leave the black output before the new programs appear, with the other hosts; back when
        // the black has ended.
        stageDirectory()->quickQuitBlack(10);
    }
    QStringList newGuids;
    for (int i = 0, n = int(preeditStagePrograms().size()); i < n; ++i)
        newGuids.append(ZSafeObjectRegistry::createGuid());
    ZMsgEngine::instance()->postData(2107, nullptr, false);
    const QVariant begun = zprogrammanager::run(
        showCommands()->preeditOutputBegin(newGuids), false);
    if (begun.isValid() && !begun.canConvert<QStringList>())
        qCWarning(zprogrammanager::restoreLog) << "pre-edit output: unexpected result" << begun;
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
        zprogrammanager::run(showCommands()->globalPlayPause(
                                 preplan ? preplan->asMediaItem()->guid() : program->guid(), true, clock),
                             false);
    }
    zprogrammanager::run(
        showCommands()->preeditOutputEnd(ZShowEngine::correctClock(2), fadeMs, mode),
        false);
}

// ---- File core replacement ----

void ZProgramManager::preeditReplaceAllFileCore()
{
    ZNetPointer point(QStringLiteral("ZProgramManager::preeditReplaceAllFileCore"));
    for (ZProgramItem *program : preeditStagePrograms()) {
        if (!program->isZeta())
            ZProgFileCoreReplacer::batchPackReplace(program);
    }
}

// ---- Media and file replacement ----

namespace zprogrammanager {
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
} // namespace zprogrammanager

QList<ZProgramFileItemBase *> ZProgramManager::clonesOf(ZProgramFileItemBase *file) const
{
    QList<ZProgramFileItemBase *> clones;
    ZMediaItemBase *media = file ? file->mediaItem() : nullptr;
    if (!media || file->cloneID() == ZProgramFileItemBase::NullCloneId)
        return clones;
    QList<ZCoreMediaUser *> users;
    media->allCoreUsers(users);
    for (ZCoreMediaUser *user : users) {
        auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
        if (other && other != file && other->program() == file->program() && other->coreObj() == file->coreObj() &&
            other->cloneID() == file->cloneID() && !clones.contains(other))
            clones.append(other);
    }
    return clones;
}

bool ZProgramManager::switchAllowed() const
{
    const bool localTimedOut = ZReadyWait::syncRequestOnMain(ZReadyWait::SwitchAllowed, {}, 5000);
    const bool remoteFailed = ZReadyWait::syncRequest(28, ZReadyWait::SwitchAllowed, {}, 2000);
    return !localTimedOut && !remoteFailed;
}

void ZProgramManager::replaceMedia(ZMediaItemBase *oldMedia, ZMediaItemBase *newMedia,
                                   const QMap<QString, QString> &guidMap, bool close)
{
    if (!oldMedia || !newMedia)
        return;
    QList<ZProgramItem *> affected;
    for (ZProgramItem *program : realStagePrograms() + preeditStagePrograms()) {
        const bool holds = program->getOneFile([&](ZProgramFileItemBase *file) { return file->mediaItem() == oldMedia; });
        if (holds && !affected.contains(program))
            affected.append(program);
    }
    for (ZProgramItem *program : affected)
        program->setOpFlag(3);
    preeditReplaceAllFileCore();
    for (ZProgramItem *program : affected) {
        program->setOpFlag(0);
        program->stop(0);
    }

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
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QList<QPair<QString, QString>> &group : ordered) {
        QMap<QString, QString> map;
        ZProgramFileItemBase *first = nullptr;
        for (const auto &entry : group) {
            map.insert(entry.first, entry.second);
            if (!first)
                first = fileItemByGuid(entry.first);
        }
        if (!first)
            continue;
        QPointer<ZProgramFileItemBase> file(first);
        QPointer<ZMediaItemBase> media(newMedia);
        QMetaObject::invokeMethod(
            this,
            [this, map, file, media, registry] {
                if (file && media && registry->isAlive(file.data()) && registry->isAlive(media.data()))
                    batchReplace(map, {file.data()}, media.data(), 0, true);
            },
            Qt::QueuedConnection);
    }
    ZReadyWait::syncRequestOnMain(ZReadyWait::SwitchAllowed, {}, 5000);
    ZReadyWait::syncRequest(28, ZReadyWait::SwitchAllowed, {}, 2000);
}

void ZProgramManager::batchReplace(const QMap<QString, QString> &guidMap, const QList<ZProgramFileItemBase *> &files,
                                   ZMediaItemBase *newMedia, int value, bool withClones)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (files.isEmpty() || !newMedia || !registry->isAlive(newMedia))
        return;
    const bool alt = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_AltKeyPress"));
    QList<st_FileReplaceMapStru> entries;
    QStringList replaced;
    QMap<QString, int> states;
    ZProgramItem *program = nullptr;
    for (ZProgramFileItemBase *file : files) {
        if (!registry->isAlive(file) || !registry->isAlive(newMedia))
            continue;
        const int state = zprogrammanager::effectivePlayState(file);
        if (!program)
            program = file->program();
        QList<ZProgramFileItemBase *> items{file};
        if (alt || withClones)
            items += clonesOf(file);
        for (ZProgramFileItemBase *item : items) {
            if (replaced.contains(item->guid()))
                continue;
            const st_FileReplaceMapStru entry = zprogrammanager::replaceEntry(item, guidMap);
            entries.append(entry);
            replaced.append(item->guid());
            states.insert(entry.newID, state);
        }
    }
    if (entries.isEmpty())
        return;
    const QVariant made = zprogrammanager::run(
        showCommands()->fileBatchReplaceBegin(
            entries, newMedia, value != 0, withClones, alt || withClones, false),
        false);
    if (made.isValid() && !made.canConvert<QList<ZProgramFileItemBase *>>())
        qCWarning(zprogrammanager::restoreLog) << "batch replacement: unexpected result" << made;
    QStringList created;
    for (ZProgramFileItemBase *item : made.value<QList<ZProgramFileItemBase *>>()) {
        if (item)
            created.append(item->guid());
    }
    if (program && registry->isAlive(program)) {
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 5000);
        ZReadyWait::syncRequest(4, ZReadyWait::ProgramsLoaded, {program->guid()}, 2000);
    }
    const bool inPreeditMain = program && program == zprogrammanager::preeditMainProgram();
    const qint64 clock = ZShowEngine::correctClock(2);
    for (const QString &guid : created) {
        const int state = states.value(guid, 0);
        if (ZProgramFileItemBase *item = fileItemByGuid(guid)) {
            if (item->playState() == PS_OPEN_FAILED)
                item->setPendingPlayState(state);
        }
        zprogrammanager::run(showCommands()->filePlayPause(
                                 guid, state == PS_PLAYING && !inPreeditMain, clock),
                             false);
    }
    zprogrammanager::run(showCommands()->fileBatchReplaceEnd(
                             replaced, created, ZShowEngine::correctClock(2), true),
                         false);
    ZMsgEngine::instance()->postData(1016, static_cast<void *>(static_cast<QObject *>(currentProgram())), false);
}

ZProgramFileItemBase *ZProgramManager::replaceOneFile(ZProgramFileItemBase *file, ZMediaItemBase *newMedia, int value,
                                                      const QString &newGuid, IZorvaneMedia *core, bool flag,
                                                      bool several)
{
    if (!switchAllowed())
        return nullptr;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (!file || !registry->isAlive(file))
        return nullptr;
    const int state = zprogrammanager::effectivePlayState(file);
    ZProgramItem *program = file->program();
    const QString guid = newGuid == ZProgramFileItemBase::NullCloneId ? ZSafeObjectRegistry::createGuid() : newGuid;
    const QVariant made = zprogrammanager::run(
        showCommands()->fileReplaceBegin(
            guid, file->guid(), file->layer(), newMedia, program ? program->guid() : QString(),
            file->fileInfo()->position, value != 0, core, flag, several),
        false);
    QPointer<ZProgramFileItemBase> result = made.value<ZProgramFileItemBase *>();
    if (result) {
        if (program && registry->isAlive(program)) {
            ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 5000);
            ZReadyWait::syncRequest(4, ZReadyWait::ProgramsLoaded, {program->guid()}, 2000);
        }
        if (result && registry->isAlive(result.data())) {
            if (result->playState() == PS_OPEN_FAILED)
                result->setPendingPlayState(state);
            const bool play = state == PS_PLAYING && program != zprogrammanager::preeditMainProgram();
            zprogrammanager::run(showCommands()->filePlayPause(
                                     result->guid(), play, ZShowEngine::correctClock(0)),
                                 false);
        } else {
            result = nullptr;
        }
        zprogrammanager::run(showCommands()->fileReplaceEnd(
                                 file->guid(), result.data(), ZShowEngine::correctClock(2)),
                             false);
    }
    ZMsgEngine::instance()->postData(1016, static_cast<void *>(static_cast<QObject *>(currentProgram())), false);
    return result.data();
}

bool ZProgramManager::replaceFileItem(ZProgramFileItemBase *file, ZMediaItemBase *newMedia, int value)
{
    if (!file || !newMedia)
        return true;
    ZConfiger *config = ZConfiger::instance();
    const int switchLength = config->getConfigInt(QStringLiteral("SwitchEffLen"));
    config->setTransientValue(QStringLiteral("SwitchEffLen"), 0);
    QStringList guids{file->guid()};
    if (config->getConfigBool(QStringLiteral("RT_AltKeyPress"))) {
        for (ZProgramFileItemBase *clone : clonesOf(file))
            guids.append(clone->guid());
    }
    const bool several = guids.size() > 1;
    QPointer<ZProgramFileItemBase> cloneSource;
    QPointer<ZProgramFileItemBase> earlier;
    for (const QString &guid : guids) {
        switchAllowed();
        ZProgramFileItemBase *replaced = fileItemByGuid(guid);
        if (!replaced)
            continue;
        auto cloneAt = [&](ZProgramFileItemBase *source) -> ZProgramFileItemBase * {
            const QVariant made = zprogrammanager::run(
                showCommands()->fileClone(
                    ZSafeObjectRegistry::createGuid(), source->guid(), newMedia->guid(), replaced->destinationRect()),
                false);
            ZProgramFileItemBase *clone = made.value<ZProgramFileItemBase *>();
            if (!clone)
                return nullptr;
            copyFileSettings(clone, replaced);
            // The replaced item leaves only once its replacement stands.
            zprogrammanager::run(
                showCommands()->fileRemove(replaced->guid()), false);
            return clone;
        };
        if (cloneSource) {
            cloneAt(cloneSource.data());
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
                continue;
            }
        }
        ZProgramFileItemBase *made = replaceOneFile(replaced, newMedia, value, ZSafeObjectRegistry::createGuid(),
                                                    earlier ? earlier->coreObj() : nullptr, false, several);
        if (!earlier)
            earlier = made;
    }
    switchAllowed();
    config->setTransientValue(QStringLiteral("SwitchEffLen"), switchLength);
    return true;
}
