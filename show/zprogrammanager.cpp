#include "zprogrammanager.h"

#include "iprogramcontainer.h"
#include "st_programfileinfostru.h"
#include "zanydataevent.h"
#include "zcanvasitem.h"
#include "zdatapack.h"
#include "zmediaitembase.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"
#include "zshowengine.h"

namespace zprogrammanager {
constexpr int MsgRemoveFileItem = 1264;
constexpr int MsgProjectClosed = 1159;
constexpr int MsgSelectFile = 1289;
constexpr int MsgCurrentControl = 1502;
// Media kinds whose placements all follow a replacement: PPT, WORD, PDF, EXCEL.
constexpr int OfficeKinds = 0x40 | 0x2000 | 0x4000 | 0x8000;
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
    return m_container->createFileItemFromRecord(pack, record, core, layer, flag, place);
}

QList<ZProgramItem *> ZProgramManager::stagePrograms(const QString &stageId) const
{
    ZStageItem *stage = ZStageManager::instance()->findStage(stageId);
    return stage ? stage->programList() : QList<ZProgramItem *>();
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
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (!stage || !registry || !registry->isAlive(stage))
        return nullptr;
    ZCanvasItem *canvas = stage->renderCanvas();
    return canvas ? canvas->program() : nullptr;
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
        stage->setCurrentCanvas(program->renderCanvas());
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
    const QList<ZProgramItem *> list = stage->programList();
    for (ZProgramItem *program : list)
        removeProgram(program);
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
    VIDEO_PROPERTY property = target->videoProperty();
    property.alpha = record.fAlpha;
    target->setVideoProperty(property);
    target->setLocked(record.locked, true);
    target->setStartAlpha(record.startAlpha, true);
    target->setKeepAspect(record.keepAspect, true);
    target->setTransparent(record.transparent, true);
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
            // The engine interface reports no synchronisation triple yet: the values start at 0.
            child.setValue(QStringLiteral("llSyncClock"), qint64(0));
            child.setValue(QStringLiteral("llSyncPos"), qint64(0));
            child.setValue(QStringLiteral("iSyncPlayStatus"), 0);
            result.appendChild(child);
        }
    }
    return result;
}
