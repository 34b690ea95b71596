#include "model/show/istagedirectory.h"
#include "model/show/zprogrammanager.h"

#include "model/show/iprogramcontainer.h"
#include "model/media/ipreplanmedia.h"
#include "model/show/iprogramtimeline.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <algorithm>

#include "model/media/st_preplanmediastru.h"
#include "model/media/zcoremediauser.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogfilecorereplacer.h"
#include "model/show/zetaprogramitem.h"
#include "base/core/zreadywait.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zmessages.h"
#include "base/core/zdatapack.h"
#include "base/core/zinstalledhook.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediakindinfo.h"

namespace zprogrammanager {
Q_LOGGING_CATEGORY(restoreLog, "Zorvane.show.restore")
using MadeHook = ZInstalledHook<ZProgramManager::MadeHook>;
} // namespace zprogrammanager

void ZProgramManager::installMadeHook(MadeHook hook)
{
    zprogrammanager::MadeHook::install(hook);
}

ZProgramManager::ZProgramManager()
{
    autoRelease = true;
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::RemoveFileItem);
    messages->subscribe(this, ZMsg::ProjectClosed);
    if (MadeHook hook = zprogrammanager::MadeHook::get())
        hook(this);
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
    if (!m_container)
        return nullptr;
    return m_container->createFileItem(guid, media, core, layer, ZProgramItem::splitPartPosition(media, position),
                                       value, flag1, flag2);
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
    if (m_currentControl) {
        m_currentControl = nullptr;
        zmsg::post<ZMsg::CurrentControl>(nullptr, nullptr, false);
    }
    m_selectedFile = file;
    zmsg::post<ZMsg::SelectFile>(nullptr, file, false);
}

void ZProgramManager::setCurrentControl(ZControlItem *control)
{
    if (control == m_currentControl)
        return;
    setCurSelectFile(nullptr);
    m_currentControl = control;
    zmsg::post<ZMsg::CurrentControl>(nullptr, control, false);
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
                                  ZMediaKinds::has(other->mediaType(), ZMediaKindInfo::Document);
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
    if (id == ZMsg::ProjectClosed) {
        setCurSelectFile(nullptr);
    } else if (id == ZMsg::RemoveFileItem) {
        const auto guid = zmsg::read<ZMsg::RemoveFileItem>(event);
        if (!guid)
            return;
        ZProgramFileItemBase *file = fileItemByGuid(*guid);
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

void ZProgramManager::requestLoadPrograms(const ZDataPack &pack, bool resume)
{
    emit loadProgramsRequested(pack, resume);
}

void ZProgramManager::requestDefaultPreplans()
{
    emit defaultPreplansRequested();
}

void ZProgramManager::requestReconcileStages(const ZDataPack &project)
{
    emit reconcileStagesRequested(project);
}

void ZProgramManager::requestReapplyStagePrograms(const ZDataPack &project)
{
    emit reapplyStageProgramsRequested(project);
}

void ZProgramManager::replaceMedia(ZMediaItemBase *oldMedia, ZMediaItemBase *newMedia,
                                   const QMap<QString, QString> &guidMap, bool close)
{
    emit replaceMediaRequested(oldMedia, newMedia, guidMap, close);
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

// ---- File core replacement ----

void ZProgramManager::preeditReplaceAllFileCore()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::PreeditReplaceAllFileCore));
    for (ZProgramItem *program : preeditStagePrograms()) {
        if (!program->isZeta())
            ZProgFileCoreReplacer::batchPackReplace(program);
    }
}

// ---- Media and file replacement ----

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
