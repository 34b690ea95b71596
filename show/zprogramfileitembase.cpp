#include "zprogramfileitembase.h"

#include <QEvent>

#include "izorvanemedia.h"
#include "zanydataevent.h"
#include "zconfiger.h"
#include "zcoresinglecoremediaitembase.h"
#include "zmediaitembase.h"
#include "zmediamanager.h"
#include "zmediatypes.h"
#include "zmonitormanager.h"
#include "zmsgengine.h"
#include "zpicturehandletable.h"
#include "zpointrect.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zprogrammanager.h"
#include "zrenderrectbase.h"
#include "zrenderrectmanager.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zswitchdetector.h"
#include "zthreadinvoke.h"
#include "zwebsocketmanager.h"

const QString ZProgramFileItemBase::NullCloneId = QStringLiteral("{nullptr_guid}");

namespace zprogramfileitem {

// Kinds whose frame shows a frame-rate display.
constexpr int FpsKinds = 0x548004a1;
// Frame icon bit of each end mode.
int endModeFlag(int mode)
{
    switch (mode) {
    case 0:
        return 0x40;
    case 1:
        return 0x400;
    case 2:
        return 0x100;
    case 3:
        return 0x80;
    case 4:
        return 0x200;
    default:
        return 0;
    }
}

} // namespace zprogramfileitem

ZProgramFileItemBase::ZProgramFileItemBase(const QString &guid, ZMediaItemBase *media)
    : ZExpiredObject(ZProgramManager::instance()), m_record(QSharedPointer<st_ProgramFileInfoStru>::create()),
      m_media(media)
{
    setGuid(guid);
    st_ProgramFileInfoStru &r = *m_record;
    r.guid = guid;
    if (media) {
        const st_MediaInfoStru &info = media->info();
        r.type = info.type;
        r.resourceid = info.resourceid;
        r.name = info.name;
        r.width = info.width;
        r.height = info.height;
        r.fAspect = info.aspect;
        r.playtime = info.duration;
        m_playProperty = media->defaultPlayProperty();
    }
    r.enableaudio = true;
    r.loop = true;
    r.playMode = 0;
    r.endMode = 4;
    r.playCount = 1;
    m_playProperty.cutStart = 0;
    m_playProperty.cutEnd = r.enableTimeCut ? r.playtime : 0;
    m_playProperty.length = r.playtime;
    m_playProperty.loop = r.loop ? 1 : 0;
    m_playProperty.playMode = r.playMode;
    m_playProperty.playCount = r.playCount;
    m_volume = 100;
    m_videoProperty = VIDEO_PROPERTY{};
    m_videoProperty.alpha = 1.0f;

    m_binder.pack().setName(QStringLiteral("file"));
    r.bind(m_binder);
    if (media)
        ZMsgEngine::instance()->subscribe(this, 1605, media);
}

ZProgramFileItemBase::~ZProgramFileItemBase()
{
    unregister();
    m_binder.pack().removeFromParent();
    if (ZProgramManager *manager = ZProgramManager::instance()) {
        if (manager->curSelectFile() == this)
            manager->setCurSelectFile(nullptr);
    }
    if (ZRenderRectManager *rects = ZRenderRectManager::instance())
        rects->removeRenderRectByOwner(this);
    ZCoreMediaUser::releaseAllCores();
    m_core = nullptr;
    if (ZPictureHandleTable *pictures = ZPictureHandleTable::instance()) {
        pictures->remove(m_maskPicture);
        pictures->remove(m_stripPicture);
    }
}

namespace zprogramfileitem {

void replacePicture(QString &handle, const QImage &picture)
{
    ZPictureHandleTable *pictures = ZPictureHandleTable::instance();
    if (!handle.isEmpty())
        pictures->remove(handle);
    handle = picture.isNull() ? QString() : pictures->add(picture);
}

} // namespace zprogramfileitem

void ZProgramFileItemBase::setMaskPicture(const QImage &picture)
{
    zprogramfileitem::replacePicture(m_maskPicture, picture);
}

void ZProgramFileItemBase::setStripPicture(const QImage &picture)
{
    zprogramfileitem::replacePicture(m_stripPicture, picture);
}

ZProgramItem *ZProgramFileItemBase::program() const
{
    return m_layer ? m_layer->program() : nullptr;
}

ZRenderRectBase *ZProgramFileItemBase::renderRect() const
{
    return getRenderRectAt(0);
}

ZStageItem *ZProgramFileItemBase::renderStage() const
{
    ZProgramItem *owner = program();
    return owner ? owner->renderStage() : nullptr;
}

bool ZProgramFileItemBase::isOutputProgram() const
{
    ZProgramItem *owner = program();
    return owner && owner->isOutput();
}

bool ZProgramFileItemBase::isPreeditProgram() const
{
    ZProgramItem *owner = program();
    return owner && owner->isPreedit();
}

void ZProgramFileItemBase::refreshPlayState()
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!ops) {
        setPlayState(3);
        return;
    }
    int32_t status = 0;
    ops->GetPlayStatus(&status);
    onCreatorNotify(m_core, status);
}

void ZProgramFileItemBase::onCoreOpened()
{
    if (isPreeditProgram()) {
        if (ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core)) {
            const bool heardOnOutput = m_media && m_media->findUser(m_core, [this](ZCoreMediaUser *user) {
                auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                return file && file != this && file->isOutputProgram() && file->isAudioEnabled();
            });
            if (!heardOnOutput)
                ops->EnableStream(1, 0);
        }
    }
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    if (detector && detector->switchType() == ZSwitchDetector::FileReplace)
        return;
}

bool ZProgramFileItemBase::play(qint64 clock)
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    return ops && ops->Play(clock) >= 0;
}

bool ZProgramFileItemBase::pause(qint64 clock)
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    return ops && ops->Pause(clock) >= 0;
}

bool ZProgramFileItemBase::seek(qint64 position, qint64 clock)
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!ops)
        return false;
    m_seekDone = false;
    const HRESULT result = ops->Seek(position, clock);
    if (result < 0)
        m_seekDone = true;
    return result >= 0;
}

bool ZProgramFileItemBase::isLoaded() const
{
    if (m_playState == 3)
        return true;
    if (!ZShowEngine::isFileObject(m_core))
        return false;
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    int32_t loaded = 0;
    return ops && ops->IsLoaded(&loaded) >= 0 && loaded != 0;
}

bool ZProgramFileItemBase::readPosition(qint64 &position) const
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!ops)
        return false;
    int64_t value = 0;
    if (ops->GetCurrentPosition(&value) < 0)
        return false;
    position = value;
    return true;
}

qint64 ZProgramFileItemBase::currentPosition() const
{
    qint64 position = 0;
    readPosition(position);
    return position;
}

bool ZProgramFileItemBase::reopen()
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!ops || !m_media)
        return false;
    const QList<ZProgramFileItemBase *> users = fileUsersOfCore(true);
    for (ZProgramFileItemBase *user : users)
        user->m_closing = true;
    ops->Close();
    const int result = m_media->openCore(m_core);
    if (result >= 0)
        m_media->setInitState(3);
    return result == 0;
}

void ZProgramFileItemBase::bind(const ZDataPack &pack)
{
    m_binder.attachPack(pack);
}

void ZProgramFileItemBase::sendChange(qint64 flags)
{
    ZMsgEngine::instance()->postMessageFrom(this, 1274, flags, false);
}

void ZProgramFileItemBase::setTransparent(bool transparent, bool sync)
{
    Q_UNUSED(sync)
    m_record->transparent = transparent;
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_record->keepAspect, m_record->transparent);
    }
}

void ZProgramFileItemBase::setKeepAspect(bool keep, bool sync)
{
    Q_UNUSED(sync)
    m_record->keepAspect = keep;
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_record->keepAspect, m_record->transparent);
    }
}

bool ZProgramFileItemBase::setAudioEnabled(bool enabled, bool sync)
{
    Q_UNUSED(sync)
    m_record->enableaudio = enabled;
    if (renderRect())
        refreshFrameFlags();
    return true;
}

void ZProgramFileItemBase::setLoop(bool loop)
{
    m_record->loop = loop;
    m_playProperty.loop = loop ? 1 : 0;
}

bool ZProgramFileItemBase::setLocked(bool locked, bool sync)
{
    m_record->locked = locked;
    if (ZRenderRectBase *rect = renderRect())
        rect->setLocked(locked, sync);
    sendChange(ChangeLock);
    return true;
}

bool ZProgramFileItemBase::setStartAlpha(bool enabled, bool sync)
{
    Q_UNUSED(sync)
    m_record->startAlpha = enabled;
    if (ZRenderRectBase *rect = renderRect())
        rect->setAlphaChannelEnabled(enabled);
    sendChange(ChangeVideo);
    return true;
}

bool ZProgramFileItemBase::setYCStretch(bool stretch, bool sync)
{
    Q_UNUSED(sync)
    m_record->enableYCStretch = stretch;
    if (ZRenderRectBase *rect = renderRect())
        rect->setYCStretch(stretch);
    sendChange(ChangeYCStretch);
    return true;
}

bool ZProgramFileItemBase::setVolume(int volume, bool sync)
{
    Q_UNUSED(sync)
    if (!ZShowEngine::mediaOps(m_core))
        return true;
    const bool applied = applyEngineVolume(&volume);
    m_record->iVolume = float(volume);
    if (ZRenderRectBase *rect = renderRect())
        rect->resetEffectVolume(volume);
    sendChange(ChangeAudio);
    return applied;
}

void ZProgramFileItemBase::setName(const QString &name)
{
    m_record->name = name;
    refreshLabel();
}

void ZProgramFileItemBase::setPlayState(int state)
{
    if (state == m_playState)
        return;
    ZRenderRectBase *rect = renderRect();
    if (state == PS_OPENED || state == PS_OPEN_FAILED) {
        m_closing = false;
        if (rect && rect->renderFrame() && (m_record->type & zprogramfileitem::FpsKinds)) {
            if (state == PS_OPENED) {
                rect->setFPSVisible(ZConfiger::instance()->getConfigBool(QStringLiteral("ShowFPS")));
                rect->setFPSSource(m_core);
            } else {
                rect->setFPSVisible(false);
            }
        }
    }
    if (state == PS_SEEK_COMPLETE)
        m_seekDone = true;
    firstOpenSteps(state);
    if (!m_closing && m_stateHandlers.contains(state) && isOutputProgram() && rect && rect->cutState() == 0
        && (m_record->playMode == 1 || m_record->playMode == 2)) {
        invokeOnThread(this, [this, state]() { runStateHandler(state); });
    }
    m_playState = state;
    if (ZSafeObjectRegistry::instance()->isAlive(this)) {
        ZProgramManager *manager = ZProgramManager::instance();
        if (manager && manager->curSelectFile() == this)
            ZMsgEngine::instance()->sendMessageTo(2608, static_cast<QObject *>(this), ZWebSocketManager::instance(),
                                                  true);
        emit playStateChanged(state);
    }
}

void ZProgramFileItemBase::firstOpenSteps(int state)
{
    if (m_openedOnce)
        return;
    if (ZShowEngine::isFileObject(m_core) && (state == PS_OPENED || state > PS_OPEN_FAILED)) {
        ZSwitchDetector *detector = ZSwitchDetector::instance();
        const bool outputSwitch = detector && detector->switchType() == ZSwitchDetector::OutputSwitch;
        if (!outputSwitch && dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_media)) {
            bool cloneUses = false;
            const QString group = cloneID();
            if (group != NullCloneId) {
                for (ZCoreMediaUser *user : m_media->usersOfCore(m_core)) {
                    auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                    if (file && file != this && file->cloneID() == group)
                        cloneUses = true;
                }
            }
            if (!cloneUses)
                seek(0, 0);
        }
        onCoreOpened();
        m_openedOnce = true;
    } else if (state == PS_OPEN_FAILED) {
        m_openedOnce = true;
    }
}

void ZProgramFileItemBase::runStateHandler(int state)
{
    const auto found = m_stateHandlers.constFind(state);
    if (found != m_stateHandlers.constEnd() && found.value())
        found.value()();
}

void ZProgramFileItemBase::setStateHandler(int state, const std::function<void()> &handler)
{
    if (handler)
        m_stateHandlers.insert(state, handler);
    else
        m_stateHandlers.remove(state);
}

bool ZProgramFileItemBase::setPlayProperty(const ZPlayProperty &property, bool sync)
{
    Q_UNUSED(sync)
    m_playProperty = property;
    st_ProgramFileInfoStru &r = *m_record;
    r.offsettime = property.offset;
    r.starttime = property.cutStart;
    r.endtime = property.cutEnd;
    r.playtime = property.length;
    r.loop = property.loop != 0;
    r.enableTimeCut = property.cutEnabled != 0;
    r.playMode = property.playMode;
    r.playCount = int(property.playCount);
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return false;
    const bool handed = rect->setPlayProperty(property);
    sendChange(ChangePlayProperty);
    return handed;
}

bool ZProgramFileItemBase::setVideoProperty(const VIDEO_PROPERTY &property)
{
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return false;
    m_videoProperty = property;
    m_record->fAlpha = property.alpha;
    rect->resetEffectAlpha(property.alpha);
    const bool result = rect->setVideoProperty(property, m_record->clipStretch);
    sendChange(ChangeVideo);
    return result;
}

void ZProgramFileItemBase::applyMirror()
{
    if (ZEngineRef<IZorvaneRenderItemOps> ops = ZShowEngine::renderItemOps(renderItem())) {
        ops->SetVerMirror(m_record->vMirror ? 1 : 0);
        ops->SetHorMirror(m_record->hMirror ? 1 : 0);
    }
    sendChange(ChangeMirror);
}

void ZProgramFileItemBase::notifyChanged()
{
    sendChange(ChangeNotify);
}

bool ZProgramFileItemBase::applyEngineVolume(int *volume)
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!ops || !volume)
        return false;
    const HRESULT result = ops->SetAudioProperty(*volume);
    m_volume = *volume;
    return result >= 0;
}

void ZProgramFileItemBase::setIndependentPlay(bool independent)
{
    m_record->bIndependentPlay = independent;
    if (renderRect())
        refreshFrameFlags();
}

void ZProgramFileItemBase::refreshLabel()
{
    ZRenderRectBase *rect = renderRect();
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!rect || !ops)
        return;
    int32_t mode = 0;
    ops->GetVideoPreviewMode(&mode);
    if (!rect->renderFrame())
        return;
    if (rect->frameText(1).isEmpty()) {
        rect->addFrameText(1, m_record->name, 16, 0xffffffff, 0xffffff, 3, 3, mode == 1);
    } else {
        rect->setFrameTextFlag(1, mode == 1);
        rect->updateFrameText(1, m_record->name, 16);
    }
}

int ZProgramFileItemBase::previewModeFor(const PointRect &corners) const
{
    const int setting = ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode"));
    const bool onOutput = ZMonitorManager::instance()->checkMonitorScreens(corners);
    int mode = 0;
    if (setting == 1)
        mode = onOutput ? 0 : 2;
    else if (setting == 2)
        mode = onOutput ? 0 : 1;
    if ((m_record->type & MT_Audio) && mode == 1)
        mode = 2;
    return mode;
}

int ZProgramFileItemBase::previewMode() const
{
    const int setting = ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode"));
    const bool onOutput = ZMonitorManager::instance()->checkMonitorScreens(m_record->position);
    if (setting == 1)
        return onOutput ? 0 : 2;
    if (setting == 2)
        return onOutput ? 0 : 1;
    return 0;
}

void ZProgramFileItemBase::applyPreviewMode()
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!ops)
        return;
    const QList<ZProgramFileItemBase *> users = fileUsersOfCore(true);
    int mode = 0;
    bool first = true;
    for (ZProgramFileItemBase *user : users) {
        const int userMode = user->previewMode();
        if (userMode == 0) {
            mode = 0;
            break;
        }
        if (first)
            mode = userMode;
        first = false;
    }
    if ((m_record->type & MT_Audio) && mode == 1)
        mode = 2;
    ops->SetVideoPreviewMode(mode);
    refreshLabel();
}

void ZProgramFileItemBase::updatePreviewMode()
{
    ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core);
    if (!ops)
        return;
    int32_t current = 0;
    ops->GetVideoPreviewMode(&current);
    const int wanted = previewMode();
    if (current != 0 && current != wanted)
        ops->SetVideoPreviewMode(wanted);
    for (ZProgramFileItemBase *user : fileUsersOfCore(true))
        user->refreshLabel();
}

bool ZProgramFileItemBase::addRenderRect(ZRenderRectBase *rect)
{
    const bool added = ZRenderRectOwner::addRenderRect(rect);
    if (added) {
        connect(rect, &ZRenderRectBase::frameCreateSignal, this, &ZProgramFileItemBase::refreshLabel);
        ZMsgEngine::instance()->subscribe(this, 1451, rect);
    }
    return added;
}

bool ZProgramFileItemBase::removeRenderRect(ZRenderRectBase *rect)
{
    const bool removed = ZRenderRectOwner::removeRenderRect(rect);
    if (removed)
        ZMsgEngine::instance()->unsubscribe(this, 1451, rect);
    return removed;
}

IZorvaneMedia *ZProgramFileItemBase::attachCore(ZMediaItemBase *media, IZorvaneMedia *core, bool flag)
{
    m_core = ZCoreMediaUser::attachCore(media, core, flag);
    int32_t status = m_playState;
    if (ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core)) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_playState = status;
    }
    return m_core;
}

IZorvaneMedia *ZProgramFileItemBase::createCore(ZMediaItemBase *media, int previewMode)
{
    m_core = ZCoreMediaUser::createCore(media, previewMode);
    return m_core;
}

void ZProgramFileItemBase::releaseCore(ZMediaItemBase *media, IZorvaneMedia *core)
{
    ZCoreMediaUser::releaseCore(media, core);
    const auto &held = heldCores();
    m_core = held.isEmpty() || held.last().second.isEmpty() ? nullptr : held.last().second.first();
}

void ZProgramFileItemBase::releaseAllCores()
{
    ZCoreMediaUser::releaseAllCores();
    m_core = nullptr;
}

void ZProgramFileItemBase::onCreatorNotify(IZorvaneMedia *core, int status)
{
    if (ZSafeObjectRegistry::instance()->isAlive(this) && core && core == m_core)
        setPlayState(status);
}

void ZProgramFileItemBase::setLayer(ZProgramLayerItem *layer)
{
    m_layer = layer;
    m_record->layerIndex = layer ? layer->layerIndex() : -1;
    ZDataPack own = m_binder.pack();
    own.removeFromParent();
    if (layer) {
        ZDataPack layerPack = layer->pack();
        layerPack.appendChild(own);
    }
}

void ZProgramFileItemBase::setSourceSize(int width, int height)
{
    m_record->width = width;
    m_record->height = height;
}

bool ZProgramFileItemBase::setRenderRectVisible(bool visible)
{
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return false;
    rect->setVisible(visible, true);
    return true;
}

PointRect ZProgramFileItemBase::destinationRect() const
{
    ZRenderRectBase *rect = renderRect();
    return rect ? rect->dstRect() : PointRect{};
}

bool ZProgramFileItemBase::isVisibleOnCanvas() const
{
    ZRenderRectBase *rect = renderRect();
    return rect && rect->isVisible();
}

IZorvaneRenderItem *ZProgramFileItemBase::renderItem() const
{
    ZRenderRectBase *rect = renderRect();
    return rect ? rect->renderItem() : nullptr;
}

int ZProgramFileItemBase::indexInProgram() const
{
    ZProgramItem *owner = program();
    return owner ? owner->getFileIndexInProgram(const_cast<ZProgramFileItemBase *>(this)) : 0;
}

bool ZProgramFileItemBase::isTimeInSpan(qint64 time) const
{
    if (time < 0) {
        ZProgramItem *owner = program();
        time = owner ? owner->getProgress() : 0;
    }
    const qint64 start = m_playProperty.offset;
    return time >= start && time <= start + playLength();
}

void ZProgramFileItemBase::storeRuntimeState()
{
    m_record->runtime_autoPlay = m_playState == PS_PLAYING;
    m_record->runtime_llCurPos = currentPosition();
}

void ZProgramFileItemBase::refreshFrameFlags()
{
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return;
    st_FrameProperty property = rect->frameProperty();
    property.flags &= ~0xffc;
    property.flags |= zprogramfileitem::endModeFlag(m_record->endMode);
    if (m_record->enableaudio)
        property.flags |= 4;
    if (!(ZMediaManager::typeFlags(m_record->type) & ZMediaManager::TypeHasSound))
        property.flags &= ~4;
    if (m_record->bIndependentPlay)
        property.flags |= 0x800;
    rect->setFrameProperty(property);
}

void ZProgramFileItemBase::refreshFrameVisibility(qint64 time)
{
    ZRenderRectBase *rect = renderRect();
    if (!rect || !rect->renderFrame())
        return;
    ZProgramItem *owner = program();
    bool visible = false;
    if (owner && owner->renderStage() && owner->renderStage() == ZStageManager::instance()->currentStage()) {
        const bool highlighted = rect->isHighLight();
        visible = highlighted && rect->cutState() != 2 && m_layer && m_layer->isVisible();
        if (visible && owner->dataType() == 1)
            visible = isTimeInSpan(time);
    }
    if (visible != rect->isFrameVisible() && owner)
        ZMsgEngine::instance()->postMessage(1016, static_cast<QObject *>(owner), true);
    rect->setFrameVisible(visible, false);
}

QList<ZProgramFileItemBase *> ZProgramFileItemBase::fileUsersOfCore(bool includeSelf) const
{
    QList<ZProgramFileItemBase *> files;
    if (!m_media)
        return files;
    for (ZCoreMediaUser *user : m_media->usersOfCore(m_core)) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (file && (includeSelf || file != this))
            files.append(file);
    }
    return files;
}

bool ZProgramFileItemBase::isCoreShared(bool ignoreSameProgramClones) const
{
    if (!m_media || !m_core)
        return false;
    const QString group = cloneID();
    for (ZCoreMediaUser *user : m_media->usersOfCore(m_core)) {
        if (user == static_cast<const ZCoreMediaUser *>(this))
            continue;
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (ignoreSameProgramClones && file && group != NullCloneId && file->cloneID() == group
            && file->program() == program())
            continue;
        return true;
    }
    return false;
}

bool ZProgramFileItemBase::fadesInOnCut() const
{
    if (!m_media)
        return true;
    QList<ZCoreMediaUser *> users;
    m_media->allCoreUsers(users);
    ZProgramItem *owner = program();
    ZStageItem *stage = owner ? owner->renderStage() : nullptr;
    for (ZCoreMediaUser *user : users) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (!file || file == this || !file->program() || file->program() == owner)
            continue;
        if (file->program()->renderStage() != stage)
            return false;
        if (m_record->continueProgress)
            return false;
    }
    return true;
}

void ZProgramFileItemBase::forceSyncInfo(qint64 clock, qint64 position, int state)
{
    if (ZEngineRef<IZorvaneMediaOps> ops = ZShowEngine::mediaOps(m_core))
        ops->SetForceSyncInfo(clock, position, state);
}

ZProgramFileItemBase *ZProgramFileItemBase::fromRenderRect(ZRenderRectBase *rect)
{
    return rect ? dynamic_cast<ZProgramFileItemBase *>(rect->owner()) : nullptr;
}

void ZProgramFileItemBase::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == 1451) {
        auto *message = static_cast<ZAnyDataEvent *>(event);
        auto *rect = qobject_cast<ZRenderRectBase *>(message->value<ZRenderRectBase *>(nullptr));
        if (!rect)
            rect = qobject_cast<ZRenderRectBase *>(message->sender);
        if (rect && getRenderRectList().contains(rect)) {
            m_record->position = rect->dstRect();
            m_record->angle = rect->angle();
        }
        return;
    }
    if (id == 1605) {
        ZRenderRectBase *rect = renderRect();
        if (m_record->type != MT_Playlist && rect && rect->renderFrame() && m_media) {
            rect->updateFrameText(1, m_media->name(), 16);
            refreshLabel();
        }
        return;
    }
    QObject::customEvent(event);
}
