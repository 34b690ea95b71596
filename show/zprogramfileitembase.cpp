#include "zprogramfileitembase.h"

#include <QEvent>
#include <QPointer>

#include "izorvanemedia.h"
#include "zanydataevent.h"
#include "zaudiomixermanager.h"
#include "zconfiger.h"
#include "zcoresinglecoremediaitembase.h"

#include <QFileInfo>

#include "cmdaddeffectex.h"
#include "cmdenableeffect.h"
#include "cmdlineediteffect.h"
#include "cmdmodifyeffectex.h"
#include "cmdremoveeffect.h"
#include "zcommandmanager.h"
#include "zrendereffectcatalogue.h"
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
#include "zsdnetwork.h"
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
    ZAudioMixerManager::instance()->unbindItemAudio(this);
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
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
    applySingleAudioRule(this);
    if (isPreeditProgram()) {
        if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core)) {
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
    return ops && ops->Play(clock) >= 0;
}

bool ZProgramFileItemBase::pause(qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
    return ops && ops->Pause(clock) >= 0;
}

bool ZProgramFileItemBase::seek(qint64 position, qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
    int32_t loaded = 0;
    return ops && ops->IsLoaded(&loaded) >= 0 && loaded != 0;
}

bool ZProgramFileItemBase::readPosition(qint64 &position) const
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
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
    m_record->transparent = transparent;
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_record->keepAspect, m_record->transparent);
    }
    if (sync)
        syncClones(CloneTransparent);
}

void ZProgramFileItemBase::setKeepAspect(bool keep, bool sync)
{
    m_record->keepAspect = keep;
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_record->keepAspect, m_record->transparent);
    }
    if (sync)
        syncClones(CloneKeepAspect);
}

bool ZProgramFileItemBase::setAudioEnabled(bool enabled, bool sync)
{
    m_record->enableaudio = enabled;
    if (renderRect())
        refreshFrameFlags();
    if (sync)
        syncClones(CloneAudio);
    return true;
}

void ZProgramFileItemBase::setLoop(bool loop)
{
    if (loop == m_record->loop)
        return;
    m_record->loop = loop;
    m_playProperty.loop = loop ? 1 : 0;
    setPlayProperty(m_playProperty, true);
}

bool ZProgramFileItemBase::setLocked(bool locked, bool sync)
{
    m_record->locked = locked;
    if (ZRenderRectBase *rect = renderRect())
        rect->setLocked(locked, sync);
    sendChange(ChangeLock);
    if (sync)
        syncClones(CloneLock);
    return true;
}

bool ZProgramFileItemBase::setStartAlpha(bool enabled, bool sync)
{
    m_record->startAlpha = enabled;
    if (ZRenderRectBase *rect = renderRect())
        rect->setAlphaChannelEnabled(enabled);
    sendChange(ChangeVideo);
    if (sync)
        syncClones(CloneStartAlpha);
    return true;
}

bool ZProgramFileItemBase::setYCStretch(bool stretch, bool sync)
{
    m_record->enableYCStretch = stretch;
    if (ZRenderRectBase *rect = renderRect())
        rect->setYCStretch(stretch);
    sendChange(ChangeYCStretch);
    if (sync)
        syncClones(CloneYCStretch);
    return true;
}

bool ZProgramFileItemBase::setVolume(int volume, bool sync)
{
    if (volume == m_volume || !ZShowEngine::mediaOps(m_core))
        return true;
    const bool applied = applyEngineVolume(&volume);
    m_record->iVolume = float(volume);
    if (ZRenderRectBase *rect = renderRect())
        rect->resetEffectVolume(volume);
    sendChange(ChangeAudio);
    if (sync)
        syncClones(CloneVolume);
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
    if (state == PS_OPENED || state == PS_OPEN_FAILED) {
        const QBitArray routing = state == PS_OPENED ? channelMaskFor(m_record->soundCard, true)
                                                     : m_record->soundChannelArray;
        setSoundCard(m_record->soundCard, false);
        setSoundChannels(routing, false);
    } else if (state == PS_CLOSED) {
        ZAudioMixerManager::instance()->unbindItemAudio(this);
    }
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
    m_playProperty = property;
    st_ProgramFileInfoStru &r = *m_record;
    r.offsettime = property.offset;
    r.starttime = property.cutStart;
    r.endtime = property.cutEnd;
    if (property.length > 0)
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
    if (sync)
        syncClones(ClonePlayProperty);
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
    if (ZEngineRef<IZorvaneRenderItem> ops = ZShowEngine::renderItemOps(renderItem())) {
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
    if (!ops || !volume)
        return false;
    AUDIO_PROPERTY property{};
    property.volume = *volume;
    const HRESULT result = ops->SetAudioProperty(property);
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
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
    ops->SetVideoPreviewMode(tagVideoPreviewMode(mode));
    refreshLabel();
}

void ZProgramFileItemBase::updatePreviewMode()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
    if (!ops)
        return;
    int32_t current = 0;
    ops->GetVideoPreviewMode(&current);
    const int wanted = previewMode();
    if (current != 0 && current != wanted)
        ops->SetVideoPreviewMode(tagVideoPreviewMode(wanted));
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
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core)) {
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
    return time >= start && time <= start + m_playProperty.length;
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

bool ZProgramFileItemBase::replaceNewCore()
{
    if (!m_media || !m_core || dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_media))
        return false;
    IZorvaneMedia *old = m_core;
    IZorvaneMedia *fresh = ZCoreMediaUser::createCore(m_media, previewMode());
    if (!fresh)
        return false;
    if (fresh == old)
        return false;
    m_core = fresh;
    for (ZRenderRectBase *rect : getRenderRectList()) {
        rect->setSource(fresh);
        if (rect->fpsSource() == old)
            rect->setFPSSource(fresh);
    }
    ZCoreMediaUser::releaseCore(m_media, old);
    m_core = fresh;
    int32_t status = 0;
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core)) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_playState = status;
    }
    return true;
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
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core))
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

qint64 ZProgramFileItemBase::playLength() const
{
    const st_ProgramFileInfoStru &r = *m_record;
    const qint64 base = r.enableTimeCut ? r.endtime - r.starttime : (m_media ? m_media->info().duration : 0);
    switch (r.playMode) {
    case 1:
        return r.playtime;
    case 2:
        return base * r.playCount;
    default:
        return base;
    }
}

bool ZProgramFileItemBase::mayRunEndAction()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network || !network->isValid())
        return true;
    return (network->role() & (4 | 8 | 16)) == 0;
}

void ZProgramFileItemBase::setEndMode(int mode, bool force, bool exclusiveInProgram, bool notify)
{
    if (!force && mode == m_record->endMode)
        return;
    m_record->endMode = mode;
    ZProgramItem *owner = program();
    if (mode == 0 || mode == 1) {
        ZPlayProperty property = m_playProperty;
        property.holdAtEnd = mode;
        setPlayProperty(property, true);
        clearStateHandlers();
    } else if (mode == 2 || mode == 3) {
        ZPlayProperty property = m_playProperty;
        property.holdAtEnd = 1;
        setPlayProperty(property, true);
        QPointer<ZProgramFileItemBase> self(this);
        setStateHandler(PS_PLAY_COMPLETE, [self, mode] {
            if (!self || !mayRunEndAction())
                return;
            ZProgramItem *owner = self->program();
            if (!owner)
                return;
            for (ZProgramFileItemBase *other : owner->getAllFiles(-1)) {
                if (other == self)
                    continue;
                if (mode == 2 || (other->renderRect() && other->isVisibleOnCanvas()))
                    other->clearStateHandlers();
            }
            emit self->endActionTriggered(mode, self->nextPlayResource());
        });
        if (exclusiveInProgram && owner) {
            const QString clone = cloneID();
            for (ZProgramFileItemBase *other : owner->getAllFiles(-1)) {
                if (other == this || (clone != NullCloneId && other->cloneID() == clone))
                    continue;
                if (other->endMode() != 2 && other->endMode() != 3)
                    continue;
                other->clearStateHandlers();
                other->m_record->nextPlayResourceId.clear();
                other->setPlayMode(0, false, true);
                other->setEndMode(4, false, false, true);
            }
        }
    }
    refreshFrameFlags();
    if (notify)
        syncClones(CloneEndMode);
    sendChange(ChangeEndMode);
}

void ZProgramFileItemBase::setPlayMode(int mode, bool force, bool sync)
{
    if (!force && mode == m_record->playMode)
        return;
    const bool playlist = (m_record->type & 0x400) != 0;
    switch (mode) {
    case 3:
        setEndMode(2, false, false, true);
        mode = playlist ? 2 : 1;
        break;
    case 4:
        setEndMode(3, false, false, true);
        mode = playlist ? 2 : 1;
        break;
    case 5:
        setEndMode(0, false, false, true);
        mode = 1;
        break;
    case 6:
        setEndMode(0, false, false, true);
        mode = 2;
        break;
    default:
        break;
    }
    m_record->playMode = mode;
    setLoop(mode == 0);
    ZPlayProperty property = m_playProperty;
    property.playMode = mode;
    const qint64 duration = m_media ? m_media->info().duration : 0;
    if (mode == 0) {
        if (dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_media) || m_record->type == 4) {
            property.length = duration;
        } else {
            property.length = -1;
            m_record->playtime = duration;
        }
        m_record->nextPlayResourceId.clear();
    } else if (mode == 1 && !force) {
        property.length = duration;
        m_record->playtime = duration;
    } else if (mode == 2 && !force && m_record->enableTimeCut) {
        property.length = property.cutEnd - property.cutStart;
        property.playCount = 1;
    }
    setPlayProperty(property, sync);
    sendChange(ChangePlayMode);
}

void ZProgramFileItemBase::setPlayCount(int count, bool sync)
{
    if (m_record->playMode != 2 || count == m_record->playCount)
        return;
    m_playProperty.playCount = count;
    m_record->playCount = count;
    setPlayProperty(m_playProperty, sync);
}

bool ZProgramFileItemBase::setTimeCutEnabled(bool enabled, bool force)
{
    const qint64 duration = m_media ? m_media->info().duration : 0;
    if (m_playProperty.cutStart == 0 && m_playProperty.cutEnd == 0 && enabled)
        m_playProperty.cutEnd = duration;
    if (!force && enabled == m_record->enableTimeCut)
        return false;
    m_playProperty.cutEnabled = enabled ? 1 : 0;
    m_record->enableTimeCut = enabled;
    if (m_record->playMode == 2) {
        if (enabled)
            m_playProperty.length = m_playProperty.cutEnd - m_playProperty.cutStart;
        else
            m_playProperty.length = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_media) ? duration : -1;
    }
    return setPlayProperty(m_playProperty, true);
}

void ZProgramFileItemBase::setNextPlayResource(const QString &id, bool force, bool sync)
{
    if (!force && id == m_record->nextPlayResourceId)
        return;
    m_record->nextPlayResourceId = id;
    if (sync)
        syncClones(CloneNextResource);
    setEndMode(m_record->endMode, true, false, true);
    sendChange(ChangeEndMode);
}

void ZProgramFileItemBase::setContinueProgress(bool enabled, bool sync)
{
    m_record->continueProgress = enabled;
    if (sync)
        syncClones(CloneContinueProgress);
    sendChange(ChangeContinueProgress);
}

void ZProgramFileItemBase::setLostSignalState(int state, bool sync)
{
    m_record->lostSigSrcState = state;
    if (sync)
        syncClones(CloneLostSignal);
    sendChange(ChangeLostSignal);
}

void ZProgramFileItemBase::applyCropFrom(const st_ProgramFileInfoStru &source)
{
    st_ProgramFileInfoStru &r = *m_record;
    if (source.height != 0) {
        r.clipDown = float(r.height) * source.clipDown / float(source.height);
        r.clipUp = float(r.height) * source.clipUp / float(source.height);
    }
    if (source.width != 0) {
        r.clipLeft = float(r.width) * source.clipLeft / float(source.width);
        r.clipRight = float(r.width) * source.clipRight / float(source.width);
    }
    r.clipMode = source.clipMode;
    r.clipStretch = source.clipStretch;
    r.fContrast = source.fContrast;
    r.fSaturation = source.fSaturation;
    r.fBright = source.fBright;
    r.hMirror = source.hMirror;
    r.vMirror = source.vMirror;
    m_videoProperty.clipTop = r.clipUp;
    m_videoProperty.clipBottom = r.clipDown;
    m_videoProperty.clipLeft = r.clipLeft;
    m_videoProperty.clipRight = r.clipRight;
    m_videoProperty.brightness = source.fBright;
    m_videoProperty.contrast = source.fContrast;
    m_videoProperty.saturation = source.fSaturation;
}

void ZProgramFileItemBase::syncClones(int flags)
{
    if (!m_syncEnabled || !m_media)
        return;
    const QString clone = cloneID();
    if (clone == NullCloneId)
        return;
    const st_ProgramFileInfoStru r = *m_record;
    const ZPlayProperty p = m_playProperty;
    const int volume = m_volume;
    QList<ZCoreMediaUser *> users;
    m_media->allCoreUsers(users);
    QList<QPointer<ZProgramFileItemBase>> clones;
    for (ZCoreMediaUser *user : users) {
        auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
        if (other && other != this && other->m_core == m_core && other->cloneID() == clone && !clones.contains(other))
            clones.append(other);
    }
    for (const QPointer<ZProgramFileItemBase> &guard : clones) {
        ZProgramFileItemBase *v = guard.data();
        if (!v)
            continue;
        const ZPlayProperty &q = v->m_playProperty;
        if ((flags & ClonePlayProperty) &&
            (q.offset != p.offset || q.cutStart != p.cutStart || q.cutEnd != p.cutEnd || q.length != p.length ||
             q.loop != p.loop || q.cutEnabled != p.cutEnabled || q.playMode != p.playMode || q.playCount != p.playCount))
            v->setPlayProperty(p, false);
        if ((flags & CloneLock) && v->m_record->locked != r.locked)
            v->setLocked(r.locked, false);
        if ((flags & CloneAudio) && v->m_record->enableaudio != r.enableaudio)
            v->setAudioEnabled(r.enableaudio, false);
        if ((flags & CloneVolume) && v->m_volume != volume)
            v->setVolume(volume, false);
        if ((flags & CloneKeepAspect) && v->m_record->keepAspect != r.keepAspect)
            v->setKeepAspect(r.keepAspect, false);
        if ((flags & CloneTransparent) && v->m_record->transparent != r.transparent)
            v->setTransparent(r.transparent, false);
        if ((flags & CloneEndMode) && v->m_record->endMode != r.endMode)
            v->setEndMode(r.endMode, false, false, false);
        if ((flags & ClonePlayMode) && v->m_record->playMode != r.playMode)
            v->setPlayMode(r.playMode, false, false);
        if ((flags & CloneNextResource) && v->m_record->nextPlayResourceId != r.nextPlayResourceId) {
            v->m_record->nextPlayResourceId = r.nextPlayResourceId;
            v->setEndMode(v->m_record->endMode, true, false, true);
            v->sendChange(ChangeEndMode);
        }
        if ((flags & CloneStartAlpha) && v->m_record->startAlpha != r.startAlpha)
            v->setStartAlpha(r.startAlpha, false);
        if ((flags & ClonePlayCount) && v->m_record->playCount != r.playCount && v->m_record->playMode == 2) {
            v->m_playProperty.playCount = r.playCount;
            v->m_record->playCount = r.playCount;
            v->setPlayProperty(v->m_playProperty, false);
        }
        if ((flags & CloneContinueProgress) && v->m_record->continueProgress != r.continueProgress) {
            v->m_record->continueProgress = r.continueProgress;
            v->sendChange(ChangeContinueProgress);
        }
        if ((flags & CloneYCStretch) && v->m_record->enableYCStretch != r.enableYCStretch)
            v->setYCStretch(r.enableYCStretch, false);
        if ((flags & CloneLostSignal) && v->m_record->lostSigSrcState != r.lostSigSrcState) {
            v->m_record->lostSigSrcState = r.lostSigSrcState;
            v->sendChange(ChangeLostSignal);
        }
        if ((flags & CloneSoundCard) && v->m_record->soundCard != r.soundCard)
            v->setSoundCard(r.soundCard, false);
        if ((flags & CloneChannels) && v->m_record->soundChannelArray != r.soundChannelArray)
            v->setSoundChannels(r.soundChannelArray, false);
    }
}

namespace zprogramfileitem {
int mediaChannels(ZMediaItemBase *media)
{
    return media ? qMax(0, media->info().iSoundChannelNum) : 0;
}
constexpr int AudioKinds = 0x4a3;
} // namespace zprogramfileitem

void ZProgramFileItemBase::setSoundCard(int card, bool sync)
{
    m_record->soundCard = card;
    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    const int c = mixer->cardChannelCount(card);
    const int n = zprogramfileitem::mediaChannels(m_media);
    QBitArray bits(n * c);
    for (int i = 0; i < n; ++i) {
        if (c > 0 && i < c)
            bits.setBit(i * c + i);
    }
    m_record->soundChannelArray = bits;
    mixer->setItemCard(this, card);
    if (sync)
        syncClones(CloneSoundCard);
    sendChange(ChangeAudio);
}

void ZProgramFileItemBase::setSoundChannels(const QBitArray &bits, bool sync)
{
    m_record->soundChannelArray = bits;
    m_record->soundChannelArray = channelMaskFor(m_record->soundCard, false);
    ZAudioMixerManager::instance()->setItemChannels(this, m_record->soundChannelArray);
    if (sync)
        syncClones(CloneChannels);
    sendChange(ChangeAudio);
}

QBitArray ZProgramFileItemBase::channelMaskFor(int card, bool defaults) const
{
    const int c = ZAudioMixerManager::instance()->cardChannelCount(card);
    const int n = zprogramfileitem::mediaChannels(m_media);
    const QBitArray &stored = m_record->soundChannelArray;
    if (n * c == stored.size())
        return stored;
    const int w = n ? stored.size() / n : 0;
    QBitArray bits(n * c);
    for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int j = 0; j < c; ++j) {
            const int source = i * w + j;
            if (j < w && source < stored.size() && stored.testBit(source)) {
                bits.setBit(i * c + j);
                any = true;
            }
        }
        if (!any && defaults && i < c)
            bits.setBit(i * c + i);
    }
    return bits;
}

QBitArray ZProgramFileItemBase::fitChannelMatrix(int card, const QBitArray &matrix, int rows, bool defaults) const
{
    const int c = ZAudioMixerManager::instance()->cardChannelCount(card);
    const int n = zprogramfileitem::mediaChannels(m_media);
    if (n == 0)
        return QBitArray();
    const QBitArray &stored = m_record->soundChannelArray;
    const int w = (rows != -1 && rows != 0) ? matrix.size() / rows : stored.size() / n;
    if (rows == -1 && n * c == stored.size())
        return stored;
    QBitArray bits(n * c);
    for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int j = 0; j < c; ++j) {
            const int source = i * w + j;
            if (j < w && source < matrix.size() && matrix.testBit(source)) {
                bits.setBit(i * c + j);
                any = true;
            }
        }
        if (!any && defaults && i < c && (i >= w || i >= rows))
            bits.setBit(i * c + i);
    }
    return bits;
}

void ZProgramFileItemBase::applySingleAudioRule(ZProgramFileItemBase *reference)
{
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("AudioMode")) != 0)
        return;
    if (!(m_record->type & zprogramfileitem::AudioKinds))
        return;
    ZProgramItem *owner = program();
    ZProgramFileItemBase *heard = owner ? owner->getOneProgramFileAuioEnabled(reference) : nullptr;
    if (!heard || heard == this)
        return;
    const QString clone = cloneID();
    if (clone != NullCloneId && clone == heard->cloneID())
        return;
    setAudioEnabled(false, true);
}

void ZProgramFileItemBase::adoptSettingsOf(const ZProgramFileItemBase *source, bool withOpacity, bool forceEndMode)
{
    const st_ProgramFileInfoStru &s = *source->m_record;
    VIDEO_PROPERTY look = m_videoProperty;
    if (withOpacity)
        look.alpha = source->m_videoProperty.alpha;
    look.brightness = source->m_videoProperty.brightness;
    look.contrast = source->m_videoProperty.contrast;
    look.saturation = source->m_videoProperty.saturation;
    look.clipLeft = source->m_videoProperty.clipLeft;
    look.clipRight = source->m_videoProperty.clipRight;
    look.clipTop = source->m_videoProperty.clipTop;
    look.clipBottom = source->m_videoProperty.clipBottom;
    ZPlayProperty play = m_playProperty;
    play.offset = source->m_playProperty.offset;
    play.cutStart = source->m_playProperty.cutStart;
    play.cutEnd = source->m_playProperty.cutEnd;
    play.length = source->m_playProperty.length;
    play.loop = source->m_playProperty.loop;
    play.cutEnabled = source->m_playProperty.cutEnabled;
    play.playMode = source->m_playProperty.playMode;
    if (s.type & zprogramfileitem::AudioKinds) {
        setVolume(source->m_volume, true);
        setAudioEnabled(s.enableaudio, true);
    }
    setSoundCard(s.soundCard, false);
    setSoundChannels(s.soundChannelArray, false);
    st_ProgramFileInfoStru &r = *m_record;
    r.startPage = s.startPage;
    r.enableSpecifyStartPage = s.enableSpecifyStartPage;
    r.vMirror = s.vMirror;
    r.hMirror = s.hMirror;
    r.clipLeft = s.clipLeft;
    r.clipRight = s.clipRight;
    r.clipUp = s.clipUp;
    r.clipDown = s.clipDown;
    r.clipStretch = s.clipStretch;
    if (withOpacity)
        r.fAlpha = s.fAlpha;
    setVideoProperty(look);
    setPlayProperty(play, true);
    applyMirror();
    setLoop(s.loop);
    setLocked(s.locked, true);
    setStartAlpha(s.startAlpha, true);
    setKeepAspect(s.keepAspect, true);
    setPlayMode(s.playMode, false, true);
    setEndMode(s.endMode, forceEndMode, false, true);
    if (s.endMode == 3 && r.nextPlayResourceId != s.nextPlayResourceId) {
        r.nextPlayResourceId = s.nextPlayResourceId;
        syncClones(CloneNextResource);
        setEndMode(r.endMode, true, false, true);
        sendChange(ChangeEndMode);
    }
    if (r.playMode == 2 && r.playCount != s.playCount) {
        m_playProperty.playCount = s.playCount;
        r.playCount = s.playCount;
        setPlayProperty(m_playProperty, true);
    }
    r.continueProgress = s.continueProgress;
    syncClones(CloneContinueProgress);
    sendChange(ChangeContinueProgress);
    setYCStretch(s.enableYCStretch, true);
    r.lostSigSrcState = s.lostSigSrcState;
    syncClones(CloneLostSignal);
    sendChange(ChangeLostSignal);
}

ZProgramFileItemBase *ZProgramFileItemBase::createReplacement(const ZDataPack &pack, ZProgramLayerItem *layer,
                                                              ZProgramFileItemBase *replaced)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const bool replacedAlive = replaced && registry->isAlive(replaced);
    if (replacedAlive)
        pack.childByName(QStringLiteral("Effects")).clearChildren();
    ZProgramItem *owner = layer ? layer->program() : program();
    ZProgramLayerItem *target = layer ? layer : m_layer;
    if (!owner || !target)
        return nullptr;
    ZProgramFileItemBase *n = ZProgramManager::instance()->createFileItemForProgram(pack, owner, m_core);
    if (!n)
        return nullptr;
    n->bind(pack);
    if (!owner->addProgFile(target, n, false)) {
        delete n;
        return nullptr;
    }
    n->m_syncEnabled = false;
    n->adoptSettingsOf(this, false, true);
    n->setCloneID(cloneID());
    n->setPlayState(m_playState);
    n->m_record->lotteryDisplayMode = m_record->lotteryDisplayMode;
    n->m_syncEnabled = true;
    if (replacedAlive) {
        const st_ProgramFileInfoStru r = *replaced->m_record;
        n->setIndependentPlay(r.bIndependentPlay);
        n->applyCropFrom(r);
        VIDEO_PROPERTY look = n->m_videoProperty;
        look.alpha = r.fAlpha;
        n->m_record->fAlpha = r.fAlpha;
        n->setVideoProperty(look);
        n->m_record->vMirror = r.vMirror;
        n->m_record->hMirror = r.hMirror;
        n->applyMirror();
        n->setLocked(r.locked, true);
        n->setStartAlpha(r.startAlpha, true);
        n->setKeepAspect(r.keepAspect, true);
        n->setTransparent(r.transparent, true);
        n->m_record->lostSigSrcState = r.lostSigSrcState;
        n->syncClones(CloneLostSignal);
        n->sendChange(ChangeLostSignal);
        ZDataPack effects = replaced->m_record->Effects.clone();
        for (const QSharedPointer<ZRenderEffectObj> &effect : QList<QSharedPointer<ZRenderEffectObj>>(
                 n->renderRect() ? n->renderRect()->effectObjList(true) : QList<QSharedPointer<ZRenderEffectObj>>()))
            n->removeFileEffect(effect->type());
        for (const ZDataPack &effect : effects.children())
            n->addEffectFromPack(effect);
        if (ZProgramLayerItem *replacedLayer = replaced->layer()) {
            if (n->layer() != replacedLayer)
                replacedLayer->addFileItem(n);
            replacedLayer->insertFileItem(n, replacedLayer->indexOf(replaced) + 1);
        }
    } else {
        for (const ZDataPack &effect : pack.childByName(QStringLiteral("Effects")).children())
            n->addEffectFromPack(effect);
    }
    ZMsgEngine::instance()->postMessage(1259, static_cast<QObject *>(n), false);
    return n;
}

ZProgramFileItemBase *ZProgramFileItemBase::copyTo(const QString &guid, ZProgramLayerItem *layer,
                                                   const st_ProgramFileInfoStru &record)
{
    if (!layer)
        return nullptr;
    ZProgramFileItemBase *v = ZProgramManager::instance()->createFileItem(guid, m_media, m_core, layer, record.position,
                                                                         1, false, true, true);
    if (!v)
        return nullptr;
    st_ProgramFileInfoStru copy = record;
    copy.endMode = m_record->endMode;
    copy.playCount = m_record->playCount;
    copy.playMode = m_record->playMode;
    copy.enableTimeCut = m_record->enableTimeCut;
    copy.starttime = m_record->starttime;
    copy.endtime = m_record->endtime;
    v->applyFileInfo(copy, false);
    ZPlayProperty play = v->m_playProperty;
    play.length = m_playProperty.length;
    v->setPlayProperty(play, true);
    return v;
}

ZProgramFileItemBase *ZProgramFileItemBase::clone(const ZDataPack &pack, ZProgramLayerItem *layer, bool add,
                                                  const QString &cloneGroup)
{
    ZProgramItem *owner = layer ? layer->program() : program();
    ZProgramLayerItem *target = layer ? layer : m_layer;
    if (!owner || !target)
        return nullptr;
    ZProgramFileItemBase *n = ZProgramManager::instance()->createFileItemForProgram(pack, owner, m_core);
    if (!n)
        return nullptr;
    n->bind(pack);
    if (!owner->addProgFile(target, n, add)) {
        delete n;
        return nullptr;
    }
    n->m_syncEnabled = false;
    n->adoptSettingsOf(this, true, false);
    n->m_syncEnabled = true;
    QString group = cloneGroup;
    if (group == QLatin1String("invalid")) {
        group = cloneID();
        if (group == NullCloneId) {
            group = ZSafeObjectRegistry::createGuid();
            setCloneID(group);
        }
    }
    n->setCloneID(group);
    n->setPlayState(m_playState);
    n->m_record->lotteryDisplayMode = m_record->lotteryDisplayMode;
    for (const ZDataPack &effect : pack.childByName(QStringLiteral("Effects")).children())
        n->addEffectFromPack(effect);
    ZMsgEngine::instance()->postMessage(1259, static_cast<QObject *>(n), false);
    return n;
}

void ZProgramFileItemBase::applyFileInfo(const st_ProgramFileInfoStru &source, bool withTimes)
{
    const st_ProgramFileInfoStru R = source;
    st_ProgramFileInfoStru &r = *m_record;
    if (ZShowEngine::mediaOps(m_core) && (m_playState == 2 || m_playState > 3)) {
        setSoundCard(R.soundCard, false);
        setSoundChannels(R.soundChannelArray, false);
    } else {
        r.soundCard = R.soundCard;
        r.soundChannelArray = R.soundChannelArray;
    }
    applyEffectsOf(R);
    if (withTimes) {
        ZPlayProperty play = m_playProperty;
        play.cutStart = R.starttime;
        play.cutEnd = R.endtime;
        play.offset = R.offsettime;
        play.length = R.playtime;
        play.loop = R.loop ? 1 : 0;
        play.cutEnabled = R.enableTimeCut ? 1 : 0;
        play.playMode = R.playMode;
        play.playCount = R.playCount;
        setPlayProperty(play, true);
    } else {
        r.starttime = m_playProperty.cutStart = R.starttime;
        r.endtime = m_playProperty.cutEnd = R.endtime;
        r.playtime = m_playProperty.length = R.playtime;
        r.offsettime = m_playProperty.offset = R.offsettime;
        r.loop = R.loop;
        r.enableTimeCut = R.enableTimeCut;
        r.playCount = R.playCount;
    }
    VIDEO_PROPERTY look = m_videoProperty;
    look.alpha = R.fAlpha;
    look.brightness = R.fBright;
    look.contrast = R.fContrast;
    look.saturation = R.fSaturation;
    look.clipLeft = R.clipLeft;
    look.clipRight = R.clipRight;
    look.clipTop = R.clipUp;
    look.clipBottom = R.clipDown;
    r.clipStretch = R.clipStretch;
    r.clipMode = R.clipMode;
    r.hMirror = R.hMirror;
    r.vMirror = R.vMirror;
    setVideoProperty(look);
    applyMirror();
    setVolume(int(R.iVolume), true);
    setAudioEnabled(R.enableaudio, true);
    setLocked(R.locked, true);
    setStartAlpha(R.startAlpha, true);
    setKeepAspect(R.keepAspect, true);
    r.continueProgress = R.continueProgress;
    syncClones(CloneContinueProgress);
    sendChange(ChangeContinueProgress);
    setEndMode(R.endMode, true, true, true);
    setPlayMode(R.playMode, true, true);
    r.nextPlayResourceId = R.nextPlayResourceId;
    syncClones(CloneNextResource);
    setEndMode(r.endMode, true, false, true);
    sendChange(ChangeEndMode);
    const bool cut = R.enableTimeCut;
    if (m_playProperty.cutStart == 0 && m_playProperty.cutEnd == 0 && cut)
        m_playProperty.cutEnd = m_media ? m_media->info().duration : 0;
    m_playProperty.cutEnabled = cut ? 1 : 0;
    r.enableTimeCut = cut;
    if (r.playMode == 2) {
        if (cut)
            m_playProperty.length = m_playProperty.cutEnd - m_playProperty.cutStart;
        else
            m_playProperty.length = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_media)
                                        ? (m_media ? m_media->info().duration : 0) : -1;
    }
    setPlayProperty(m_playProperty, true);
    setPlayCount(R.playCount, true);
    const int width = r.width;
    const int height = r.height;
    r = R;
    // The applied record's effects are copied, not shared with the record they came from.
    r.Effects = R.Effects.clone();
    r.guid = guid();
    r.width = width;
    r.height = height;
    sendChange(ChangeWholeRecord);
}

void ZProgramFileItemBase::copySettingsFrom(ZProgramFileItemBase *a, bool x, bool y, bool z)
{
    if (!a)
        return;
    const st_ProgramFileInfoStru q = *a->m_record;
    if (x || y)
        setCloneID(a->cloneID());
    setIndependentPlay(z ? true : q.bIndependentPlay);
    if (q.type & zprogramfileitem::AudioKinds) {
        const QList<ZProgramFileItemBase *> others = a->fileUsersOfCore(false);
        const bool single = ZConfiger::instance()->getConfigInt(QStringLiteral("AudioMode")) == 0;
        if (others.isEmpty() || !single || x || y) {
            setVolume(int(q.iVolume), true);
            setAudioEnabled(q.enableaudio, true);
        } else {
            bool inProgram = false;
            for (ZProgramFileItemBase *other : others)
                inProgram = inProgram || other->program() == a->program();
            setAudioEnabled(inProgram ? false : q.enableaudio, true);
        }
    }
    setSoundCard(q.soundCard, false);
    setSoundChannels(fitChannelMatrix(q.soundCard, q.soundChannelArray, zprogramfileitem::mediaChannels(a->m_media), true),
                     false);
    applyCropFrom(q);
    m_videoProperty.alpha = q.fAlpha;
    setVideoProperty(m_videoProperty);
    applyMirror();
    const bool takeModes = ZConfiger::instance()->getConfigBool(QStringLiteral("ReplaceCopyPlayModeEndMode")) || x;
    constexpr int noNaturalEnd = 0x69fcb8fc;
    const bool playlist = (m_record->type & 0x400) != 0;
    auto loopForever = [this] {
        setPlayMode(0, false, true);
        setEndMode(4, false, false, true);
        if (!m_record->nextPlayResourceId.isEmpty()) {
            m_record->nextPlayResourceId.clear();
            sendChange(ChangeEndMode);
        }
    };
    auto takeOver = [this, &q] {
        setPlayMode(q.playMode, false, true);
        setEndMode(q.endMode, false, true, true);
        if (m_record->nextPlayResourceId != q.nextPlayResourceId) {
            m_record->nextPlayResourceId = q.nextPlayResourceId;
            sendChange(ChangeEndMode);
        }
    };
    if (takeModes) {
        if (q.playMode == 1 && playlist)
            loopForever();
        else if (q.playMode == 2 && (m_record->type & noNaturalEnd))
            loopForever();
        else
            takeOver();
        if ((m_record->type & noNaturalEnd) && q.endMode == 1)
            setEndMode(0, false, false, true);
    }
    if (m_record->playMode == 2) {
        const int count = playlist ? 1 : q.playCount;
        if (m_record->playCount != count) {
            m_playProperty.playCount = count;
            m_record->playCount = count;
            setPlayProperty(m_playProperty, false);
        }
    }
    setLocked(q.locked, true);
    setStartAlpha(q.startAlpha, true);
    setKeepAspect(q.keepAspect, true);
    setTransparent(q.transparent, true);
    m_record->continueProgress = q.continueProgress;
    syncClones(CloneContinueProgress);
    sendChange(ChangeContinueProgress);
    m_record->lostSigSrcState = q.lostSigSrcState;
    syncClones(CloneLostSignal);
    sendChange(ChangeLostSignal);
    setYCStretch(q.enableYCStretch, true);
    if (takeModes && q.playMode == 1 && !playlist) {
        m_playProperty.length = q.playtime;
        setPlayProperty(m_playProperty, true);
    }
    applySingleAudioRule(a);
}

// ---- Render effects ----

namespace zprogramfileitem {
QVariant runCommand(ZCMD::ZCommandBase *command)
{
    return ZCMD::executeCommand(QSharedPointer<ZCMD::ZCommandBase>(command));
}

bool isMarquee(const RenderEffectParams &params)
{
    bool length = false;
    bool colors = false;
    for (const RenderEffectParam &param : params) {
        length = length || param.name == QLatin1String("singleLength");
        colors = colors || param.name == QLatin1String("colorList");
    }
    return length && colors;
}

// The record's effect pack of a type, or a null pack.
ZDataPack recordEffect(const ZDataPack &effects, int type)
{
    for (const ZDataPack &child : effects.children()) {
        if (child.value(QStringLiteral("type"), 0).toInt() == type)
            return child;
    }
    return ZDataPack::nullPack();
}
} // namespace zprogramfileitem

void ZProgramFileItemBase::addEffectToFile(int type, const QList<QPair<QString, QVariant>> &values)
{
    QString key;
    QString display;
    if (!effectNamesByType(type, &key, &display))
        return;
    ZDataPack effect;
    effect.setName(QStringLiteral("effect"));
    effect.setValue(QStringLiteral("name"), display);
    effect.setValue(QStringLiteral("type"), type);
    effect.setValue(QStringLiteral("enable"), true);
    for (const auto &value : values)
        effect.setValue(value.first, value.second);
    addEffectFromPack(effect);
}

void ZProgramFileItemBase::addEffectFromPack(const ZDataPack &effect)
{
    const int type = effect.value(QStringLiteral("type"), 0).toInt();
    if (!effectNamesByType(type, nullptr, nullptr))
        return;
    zprogramfileitem::runCommand(new CmdImpl::ProgramFile::AddEffectEx(guid(), effect));
}

void ZProgramFileItemBase::removeFileEffect(int type)
{
    zprogramfileitem::runCommand(new CmdImpl::ProgramFile::RemoveEffect(guid(), type));
}

void ZProgramFileItemBase::enableFileEffect(int type, bool enable)
{
    zprogramfileitem::runCommand(new CmdImpl::ProgramFile::EnableEffect(guid(), type, enable));
}

void ZProgramFileItemBase::setEffectLineEdit(int type, bool lineEdit)
{
    zprogramfileitem::runCommand(new CmdImpl::ProgramFile::LineEditEffect(guid(), type, lineEdit));
}

void ZProgramFileItemBase::modifyEffectParams(int type, const RenderEffectParams &params)
{
    const QVariant value = type == ZRenderEffects::Mask ? QVariant(maskToString(m_record->mask)) : QVariant();
    zprogramfileitem::runCommand(new CmdImpl::ProgramFile::ModifyEffectEx(
        guid(), value, ZRenderEffectObj::getDataPackByParamPackage(type, params)));
}

void ZProgramFileItemBase::effectParamsOf(int type, RenderEffectParams &params) const
{
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return;
    for (const QSharedPointer<ZRenderEffectObj> &effect : rect->effectObjList(true)) {
        if (effect->type() == type) {
            params = effect->getParams();
            return;
        }
    }
}

void ZProgramFileItemBase::applyEffectsOf(st_ProgramFileInfoStru record)
{
    m_record->vMirror = record.vMirror;
    m_record->hMirror = record.hMirror;
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return;
    rect->setCorners(m_media ? m_media->region() : rect->info().srcRect, record.position);
    rect->update(true);
    const QString maskText = maskToString(record.mask);
    for (const ZDataPack &child : record.Effects.children()) {
        const int type = child.value(QStringLiteral("type"), 0).toInt();
        if (rect->renderEffectObj(type)) {
            const QVariant value = type == ZRenderEffects::Mask ? QVariant(maskText) : QVariant();
            zprogramfileitem::runCommand(new CmdImpl::ProgramFile::ModifyEffectEx(guid(), value, child));
        } else {
            addEffectFromPack(child);
        }
    }
    rect->setYCStretch(record.enableYCStretch);
}

void ZProgramFileItemBase::coverMaskParams(RenderEffectParams &params, const QString &maskText)
{
    st_MaskInfoStru &mask = m_record->mask;
    if (!maskText.isEmpty())
        parseMaskString(maskText, mask);
    params = effectDefaultParams(ZRenderEffects::Mask);
    if (params.size() < 2)
        return;
    params[0].value = mask.enabled;
    QImage picture;
    switch (mask.kind) {
    case 10:
        picture = makePolygonMask(mask);
        break;
    case 11:
        if (mask.picturePath.isEmpty() || !QFileInfo(mask.picturePath).isFile())
            picture = makeBuiltinMask(13, mask.size);
        else
            picture = QImage(mask.picturePath);
        break;
    case 12:
        params[1].value = 0;
        return;
    default:
        picture = makeBuiltinMask(mask.kind, mask.size);
    }
    if (picture.isNull())
        return;
    setMaskPicture(picture);
    params[1].value = maskPictureHandle();
}

void ZProgramFileItemBase::marqueeStripParams(RenderEffectParams &params)
{
    const float length = effectParamFloat(params, QStringLiteral("singleLength"));
    QString colors;
    for (const RenderEffectParam &param : params) {
        if (param.name == QLatin1String("colorList"))
            colors = param.value.toString();
    }
    const QImage strip = makeColorStrip(length, colors.split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (strip.isNull() || params.size() < 4)
        return;
    setStripPicture(strip);
    params[3].value = stripPictureHandle();
}

bool ZProgramFileItemBase::placeEffect(const ZDataPack &effect)
{
    ZRenderRectBase *rect = renderRect();
    const int type = effect.value(QStringLiteral("type"), 0).toInt();
    if (!rect || !effectNamesByType(type, nullptr, nullptr))
        return false;
    RenderEffectParams params = ZRenderEffectObj::paramsFromPack(effect);
    if (type == ZRenderEffects::Mask)
        coverMaskParams(params, QString());
    else if (zprogramfileitem::isMarquee(params))
        marqueeStripParams(params);
    // One effect per type: adding a type the item has replaces it.
    auto object = QSharedPointer<ZRenderEffectObj>::create(type, params,
                                                           effect.value(QStringLiteral("enable"), true).toBool());
    object->setLineEdit(effect.value(QStringLiteral("lineEdit"), false).toBool());
    QList<QSharedPointer<ZRenderEffectObj>> &objects = rect->effectObjList(true);
    bool replaced = false;
    for (QSharedPointer<ZRenderEffectObj> &existing : objects) {
        if (existing->type() == type && !replaced) {
            existing = object;
            replaced = true;
        }
    }
    if (!replaced)
        objects.append(object);
    ZDataPack stored = effect.clone();
    stored.setName(QStringLiteral("effect"));
    for (const RenderEffectParam &param : params)
        stored.setValue(param.name, param.value);
    ZDataPack existing = zprogramfileitem::recordEffect(m_record->Effects, type);
    if (existing.isValid()) {
        const int at = existing.indexInParent();
        existing.removeFromParent();
        m_record->Effects.insertChild(stored, at);
    } else {
        m_record->Effects.appendChild(stored);
    }
    return true;
}

bool ZProgramFileItemBase::changeEffect(const QVariant &value, const ZDataPack &effect)
{
    ZRenderRectBase *rect = renderRect();
    const int type = effect.value(QStringLiteral("type"), 0).toInt();
    ZRenderEffectObj *object = rect ? rect->renderEffectObj(type) : nullptr;
    if (!object)
        return false;
    RenderEffectParams params = object->getParams();
    for (RenderEffectParam &param : params) {
        if (effect.contains(param.name))
            param.value = effect.value(param.name);
    }
    if (type == ZRenderEffects::Mask)
        coverMaskParams(params, value.toString());
    else if (zprogramfileitem::isMarquee(params))
        marqueeStripParams(params);
    object->setParams(params);
    if (effect.contains(QStringLiteral("enable")))
        object->setEnabled(effect.value(QStringLiteral("enable")).toBool());
    ZDataPack stored = zprogramfileitem::recordEffect(m_record->Effects, type);
    if (stored.isValid()) {
        for (const RenderEffectParam &param : params)
            stored.setValue(param.name, param.value);
        stored.setValue(QStringLiteral("enable"), object->isEnabled());
    }
    return true;
}

bool ZProgramFileItemBase::dropEffect(int type)
{
    ZRenderRectBase *rect = renderRect();
    if (!rect || !rect->renderEffectObj(type))
        return false;
    QList<QSharedPointer<ZRenderEffectObj>> &effects = rect->effectObjList(true);
    for (int i = int(effects.size()) - 1; i >= 0; --i) {
        if (effects.at(i)->type() == type)
            effects.removeAt(i);
    }
    for (ZDataPack stored = zprogramfileitem::recordEffect(m_record->Effects, type); stored.isValid();
         stored = zprogramfileitem::recordEffect(m_record->Effects, type))
        stored.removeFromParent();
    return true;
}

bool ZProgramFileItemBase::switchEffect(int type, bool enable)
{
    ZRenderRectBase *rect = renderRect();
    ZRenderEffectObj *object = rect ? rect->renderEffectObj(type) : nullptr;
    if (!object)
        return false;
    object->setEnabled(enable);
    ZDataPack stored = zprogramfileitem::recordEffect(m_record->Effects, type);
    if (stored.isValid())
        stored.setValue(QStringLiteral("enable"), enable);
    return true;
}

bool ZProgramFileItemBase::lineEditEffect(int type, bool lineEdit)
{
    ZRenderRectBase *rect = renderRect();
    ZRenderEffectObj *object = rect ? rect->renderEffectObj(type) : nullptr;
    if (!object)
        return false;
    object->setLineEdit(lineEdit);
    ZDataPack stored = zprogramfileitem::recordEffect(m_record->Effects, type);
    if (stored.isValid())
        stored.setValue(QStringLiteral("lineEdit"), lineEdit);
    return true;
}
