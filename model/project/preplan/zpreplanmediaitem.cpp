#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/preplan/zpreplanuse.h"

#include <QMessageBox>
#include <QPixmapCache>

#include "model/media/st_preplanmediastru.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zinstalledhook.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "model/project/preplan/zpreplancreation.h"
#include "base/core/zprojectstatus.h"
#include "model/project/preplan/zpreplanproject.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "model/project/preplan/zpreplanshortcuts.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/media/zmediatypes.h"

namespace zpreplanuse {
using Observer = ZInstalledHook<ZPrePlanUseObserver>;
} // namespace zpreplanuse

void setPrePlanUseObserver(const ZPrePlanUseObserver &observer)
{
    zpreplanuse::Observer::install(observer);
}

namespace zpreplanitem {
const QString NoGuid = QStringLiteral("{nullptr_guid}");
const QString Placeholder = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png");

// The placeholder picture, read once: a project opens hundreds of pre-plans without pictures, and
// each read of a resource by name works out its date for the cache key.
QPixmap placeholder()
{
    QPixmap picture;
    if (!QPixmapCache::find(Placeholder, &picture)) {
        picture.load(Placeholder);
        QPixmapCache::insert(Placeholder, picture);
    }
    return picture;
}

std::shared_ptr<st_PreplanMediaStru> newRecord(const QString &guid, const QString &name)
{
    auto record = std::make_shared<st_PreplanMediaStru>();
    record->resourceid = guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
    record->name = name;
    record->type = MT_PrePlan;
    return record;
}
} // namespace zpreplanitem

ZPrePlanMediaItem::ZPrePlanMediaItem(const QString &guid, const ZDataPack &programs, const QString &name,
                                     ZMediaNode *parentNode, int createType)
    : ZCorelessNode<ZMediaItemBase>(zpreplanitem::newRecord(guid, name))
{
    m_record = std::static_pointer_cast<st_PreplanMediaStru>(infoPtr());
    setMimeText(QStringLiteral("zmedia/preplan"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_zijiemu.png"));
    if (parentNode && parentNode->isVisible()) {
        QPixmap picture = ZPrePlanProject::image(this->guid());
        if (picture.isNull())
            picture = zpreplanitem::placeholder();
        setThumbnail(picture, true);
    }
    setColor(QColor(197, 82, 82, 255));
    m_record->createType = createType;
    ZDataPack stored = programs;
    if (!stored.isValid()) {
        stored = ZDataPack();
        stored.setName(QStringLiteral("Programs"));
    }
    setPacks(stored, false);
}

ZPrePlanMediaItem::~ZPrePlanMediaItem()
{
    // At exit the library may release its items after other services are gone
    ZConfiger *config = ZConfiger::instance();
    if (config && config->getConfigBool(QStringLiteral("DevelopTool"))) {
        if (tryLockForWrite())
            unlock();
        else
            QMessageBox::information(nullptr, QStringLiteral("Zorvane"),
                                     QStringLiteral("Can not delete a preplan media which is using"));
    }
    if (ZProjectStatus::isOpen())
        ZPrePlanProject::removeImage(guid());
    if (!m_record->shortcut.isEmpty())
        unregisterPrePlanShortcut(guid());
    if (ZMsgEngine *messages = ZMsgEngine::instance())
        messages->removeReceiver(this);
    // No stage marker keeps naming a destroyed pre-plan.
    if (ZMediaManager *media = ZMediaManager::instance())
        media->forgetPrePlan(this);
    ZCoreMediaUser::releaseAllCores();
}

void ZPrePlanMediaItem::setPacks(const ZDataPack &programs, bool fromUpdate)
{
    ZCoreMediaUser::releaseAllCores();
    m_record->programs = programs;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<ZDataPack> files;
    std::function<void(const ZDataPack &)> collect = [&](const ZDataPack &pack) {
        for (const ZDataPack &child : pack.children()) {
            if (child.name() == QLatin1String("file"))
                files.append(child);
            collect(child);
        }
    };
    if (m_record->programs.childCount() > 0)
        collect(m_record->programs.child(0));
    for (const ZDataPack &file : qAsConst(files)) {
        auto *item = dynamic_cast<ZMediaItemBase *>(registry->find(file.value(QStringLiteral("resourceid")).toString()));
        if (item && item != this)
            watch(item);
    }
    if (fromUpdate && m_record->cloneFrom == zpreplanitem::NoGuid)
        refreshThumbnail();
    zmsg::post<ZMsg::LibraryChanged>(this, this, false);
    m_audioDisabled = computeAudioDisabled();
    updateEndModeLogo();
    emit audioDisabledStateChange();
}

void ZPrePlanMediaItem::writePack(ZDataPack &pack)
{
    pack.setName(QStringLiteral("PrePlan"));
    ZPrePlanMediaItem *source = cloneSource();
    m_record->cloneFrom = source ? source->guid() : zpreplanitem::NoGuid;
    m_record->pack(pack);
}

void ZPrePlanMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZDataPack current;
    writePack(current);
    if (current == pack)
        return;
    setPacks(pack, true);
    const QString name = pack.value(QStringLiteral("name")).toString();
    if (name != m_record->name)
        rename(name, true);
    const QString key = pack.value(QStringLiteral("shortcut")).toString();
    if (key != m_record->shortcut)
        setShortcut(key);
    const int slot = pack.value(QStringLiteral("kvshortcut"), -1).toInt();
    if (slot != m_record->kvshortcut)
        bindKvShortcut(slot);
    const bool usedFlag = pack.value(QStringLiteral("used"), false).toBool();
    if (usedFlag != m_record->used) {
        m_record->used = usedFlag;
        emit usedChanged(usedFlag);
    }
    const int in = pack.value(QStringLiteral("inDuration"), 500).toInt();
    const int out = pack.value(QStringLiteral("outDuration"), 500).toInt();
    if (in != m_record->inDuration || out != m_record->outDuration)
        ZPreplanInvoker::instance()->requestEffectTimes(guid(), in, out);
}

void ZPrePlanMediaItem::rename(const QString &name, bool notify)
{
    for (ZDataPack program : m_record->programs.children())
        program.setValue(QStringLiteral("name"), name);
    ZMediaItemBase::rename(name, notify);
}

void ZPrePlanMediaItem::setGuid(const QString &guid)
{
    ZMediaItemBase::setGuid(guid);
    if (!m_record)
        return;
    for (ZDataPack program : m_record->programs.children())
        program.setValue(QStringLiteral("from"), guid);
    for (const QPointer<ZProgramItem> &program : qAsConst(m_openPrograms)) {
        if (program)
            program->setFromPreplan(this);
    }
}

void ZPrePlanMediaItem::refreshThumbnail()
{
    const QPixmap picture = takeStageThumbnail();
    if (picture.isNull())
        return;
    setThumbnail(picture, true);
    ZPrePlanProject::setImage(guid(), picture);
    zmsg::post<ZMsg::ThumbnailChanged>(nullptr, this, true);
}

void ZPrePlanMediaItem::watch(ZCoreMediaCreator *creator)
{
    ZCoreMediaUser::watch(creator);
    if (inHiddenGroup())
        unwatch(creator);
}

void ZPrePlanMediaItem::onCreatorInitState(ZCoreMediaCreator *creator, int state)
{
    Q_UNUSED(creator)
    Q_UNUSED(state)
    zmsg::post<ZMsg::CreatorState>(this, this, true);
}

void ZPrePlanMediaItem::onCreatorSourceState(ZCoreMediaCreator *creator, int *state)
{
    onCreatorInitState(creator, state ? *state : 0);
}

void ZPrePlanMediaItem::addProgram(ZProgramItem *program)
{
    if (!program)
        return;
    for (const QPointer<ZProgramItem> &known : qAsConst(m_openPrograms)) {
        if (known == program)
            return;
    }
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::ProgramOpened, program);
    messages->subscribe(this, ZMsg::ProgramClosed, program);
    // A program deleted without saying so closes as well.
    connect(program, &QObject::destroyed, this, [this](QObject *gone) { programClosed(gone); });
    m_openPrograms.append(program);
}

void ZPrePlanMediaItem::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id != ZMsg::ProgramOpened && id != ZMsg::ProgramClosed) {
        ZMediaItemBase::customEvent(event);
        return;
    }
    // The program, or else the program it came from
    if (id == ZMsg::ProgramClosed) {
        QObject *program = zmsg::read<ZMsg::ProgramClosed>(event);
        programClosed(program ? program : zmsg::senderOf<ZMsg::ProgramClosed>(event));
        return;
    }
    ZProgramItem *program = zmsg::read<ZMsg::ProgramOpened>(event);
    if (!program)
        program = qobject_cast<ZProgramItem *>(zmsg::senderOf<ZMsg::ProgramOpened>(event));
    if (program)
        programOpened(program);
}

void ZPrePlanMediaItem::programClosed(QObject *program)
{
    bool known = false;
    for (int i = m_openPrograms.size() - 1; i >= 0; --i) {
        ZProgramItem *open = m_openPrograms.at(i).data();
        if (open && open != program)
            continue;
        known |= open == program || !open;
        m_openPrograms.removeAt(i);
    }
    if (!known)
        return;
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->unsubscribe(this, ZMsg::ProgramOpened, program);
    messages->unsubscribe(this, ZMsg::ProgramClosed, program);
    if (!cloneSource())
        rebuildPacks();
    updateUsingState();
    if (m_openPrograms.isEmpty() && inHiddenGroup()) {
        ZCoreMediaUser::releaseAllCores();
        if (ZProjectStatus::isOpen())
            zmsg::post<ZMsg::RemoveItem>(nullptr, guid(), true);
    }
}

void ZPrePlanMediaItem::programOpened(ZProgramItem *program)
{
    ZPrePlanMediaItem *from = program->fromPreplan();
    if (!from)
        return;
    from->updateUsingState();
    ZPrePlanMediaItem *root = cloneSource(true);
    const bool output = isRealStageObject(program->renderStage());
    if (root && output)
        root->setUsed(true);
    ZMediaManager *media = ZMediaManager::instance();
    if (from->createType() != 0) {
        if (output)
            media->setOutputMainKv(root);
        else
            media->setPreeditMainKv(root);
    } else if (root && !root->inHiddenGroup()) {
        if (output)
            media->setCurrentRealPrePlan(root);
        else
            media->setCurrentPreeditPrePlan(root);
    }
}

void ZPrePlanMediaItem::updateUsingState()
{
    m_usingState = 0;
    ZProgramItem *first = nullptr;
    for (const QPointer<ZProgramItem> &program : qAsConst(m_openPrograms)) {
        if (program) {
            first = program;
            break;
        }
    }
    if (first) {
        const bool output = first->isOutput();
        if (first->invokeType() == 0)
            m_usingState |= output ? OutputNormal : PreeditNormal;
        else if (first->invokeType() == 1)
            m_usingState |= output ? OutputInsert : PreeditInsert;
    }
    for (const QPointer<ZPrePlanMediaItem> &clone : qAsConst(m_cloneList)) {
        if (clone)
            m_usingState |= clone->m_usingState;
    }
    emit usingStateChanged();
    if (ZPrePlanMediaItem *source = cloneSource())
        source->updateUsingState();
    // Remote control shows which pre-plans are in use
    if (createType() != 0 || inHiddenGroup())
        return;
    if (const ZPrePlanUseObserver &observer = zpreplanuse::Observer::get())
        observer(this, (m_usingState & OutputNormal) != 0, (m_usingState & PreeditNormal) != 0);
}

QList<ZProgramItem *> ZPrePlanMediaItem::programs(bool withClones) const
{
    QList<ZProgramItem *> list;
    for (const QPointer<ZProgramItem> &program : m_openPrograms) {
        if (program)
            list.append(program);
    }
    if (withClones) {
        for (const QPointer<ZPrePlanMediaItem> &clone : m_cloneList) {
            if (clone)
                list += clone->programs(false);
        }
    }
    return list;
}

void ZPrePlanMediaItem::playPrograms(bool play, qint64 time)
{
    for (ZProgramItem *program : programs(false)) {
        if (play)
            program->play(time);
        else
            program->pause(time);
    }
}

void ZPrePlanMediaItem::stopPrograms(qint64 value)
{
    for (ZProgramItem *program : programs(false))
        program->stop(value);
}

ZPrePlanMediaItem *ZPrePlanMediaItem::instanceOnStage(ZStageItem *stage, bool withClones) const
{
    if (!stage)
        return nullptr;
    for (ZProgramItem *program : programs(false)) {
        if (program->renderStage() == stage)
            return const_cast<ZPrePlanMediaItem *>(this);
    }
    if (withClones) {
        for (const QPointer<ZPrePlanMediaItem> &clone : m_cloneList) {
            if (ZPrePlanMediaItem *found = clone ? clone->instanceOnStage(stage, true) : nullptr)
                return found;
        }
    }
    return nullptr;
}

bool ZPrePlanMediaItem::allProgramsLoaded() const
{
    const QList<ZProgramItem *> open = programs(false);
    if (open.size() != m_record->programs.childCount())
        return false;
    for (ZProgramItem *program : open) {
        if (!program->isLoaded())
            return false;
    }
    return true;
}

void ZPrePlanMediaItem::openOnCurrentStage()
{
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageItem *stage =
        ZStageManager::instance()->findStage(real ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    openPrePlanOnStage(this, stage, 1, false);
}

bool ZPrePlanMediaItem::openPrePlanOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage, int transition, bool flag)
{
    // Through the user layer's pre-plan task queue, with the GUID map of the stored programs
    if (preplan && stage)
        ZPreplanInvoker::instance()->requestOpenPrePlan(preplan->guid(), stage->guid(), transition, flag);
    return true;
}

int ZPrePlanMediaItem::createType() const
{
    return m_record->createType;
}

void ZPrePlanMediaItem::setCreateType(int type)
{
    m_record->createType = type;
}

int ZPrePlanMediaItem::dataType() const
{
    return m_record->dataType;
}

void ZPrePlanMediaItem::setDataType(int type)
{
    m_record->dataType = type;
}

int ZPrePlanMediaItem::invokeType() const
{
    return m_record->invokeType;
}

void ZPrePlanMediaItem::setInvokeType(int type)
{
    m_record->invokeType = type;
    emit invokeTypeChanged(type);
}

bool ZPrePlanMediaItem::used() const
{
    return m_record->used;
}

void ZPrePlanMediaItem::setUsed(bool usedFlag)
{
    if (m_record->used == usedFlag)
        return;
    m_record->used = usedFlag;
    emit usedChanged(usedFlag);
}

void ZPrePlanMediaItem::setUsing(bool isusing)
{
    m_record->isusing = isusing;
}

int ZPrePlanMediaItem::inDuration() const
{
    return m_record->inDuration;
}

void ZPrePlanMediaItem::setInDuration(int ms)
{
    if (m_record->inDuration == ms)
        return;
    m_record->inDuration = ms;
    emit cutDurationsChanged();
}

int ZPrePlanMediaItem::outDuration() const
{
    return m_record->outDuration;
}

void ZPrePlanMediaItem::setOutDuration(int ms)
{
    if (m_record->outDuration == ms)
        return;
    m_record->outDuration = ms;
    emit cutDurationsChanged();
}

bool ZPrePlanMediaItem::timeCodeSend() const
{
    return m_record->timeCodeSnd;
}

void ZPrePlanMediaItem::setTimeCodeSend(bool send, qint64 offset)
{
    m_record->timeCodeSnd = send;
    m_record->timeCodeOffset = offset;
}

void ZPrePlanMediaItem::setTimeCodeLoop(bool loop, qint64 period)
{
    m_record->timeCodeLoop = loop;
    m_record->timeCodeLoopPeroid = period;
}

void ZPrePlanMediaItem::setCacheState(int state)
{
    if (m_cacheState == state)
        return;
    m_cacheState = state;
    emit cacheStateChanged(state);
}

bool ZPrePlanMediaItem::inHiddenGroup() const
{
    const ZMediaNode *parent = parentNode();
    return parent && !parent->isVisible();
}
