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
#include "zpreplanmediaitem.h"
#include "zpreplanopen.h"
#include "zpointrect.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zprogrammanager.h"
#include "zprogramsinglefileitem.h"
#include "zrenderrectbase.h"
#include "zrenderrectmanager.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"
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

void ZProgramFileItemBase::dropAudioBinding(ZProgramFileItemBase *item)
{
    // The mixer manager may be released before the last items at the end of the process.
    if (ZAudioMixerManager *mixer = ZAudioMixerManager::instance())
        mixer->unbindItemAudio(item);
}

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
    dropAudioBinding(this);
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
    int state = status;
    onCreatorNotify(m_core, &state);
}

void ZProgramFileItemBase::onCoreOpened()
{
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
    // A running replacement takes the replaced file's audio and place itself.
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    if (detector && detector->switchType() == ZSwitchDetector::FileReplace)
        return;
    applySingleAudioRule(this);
    if (m_record->type & (MT_Video | MT_Audio)) {
        if (auto *single = dynamic_cast<ZProgramSingleFileItem *>(this))
            single->seekToMediaStart();
    }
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
    for (ZProgramFileItemBase *user : users)
        dropAudioBinding(user);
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
    // A pre-edit program is heard only through the output: its engine volume stays.
    const bool preedit = isPreeditProgram();
    bool applied = true;
    if (preedit)
        m_volume = volume;
    else
        applied = applyEngineVolume(&volume);
    m_record->iVolume = float(volume);
    if (ZRenderRectBase *rect = renderRect(); rect && !preedit)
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
    if (state == PS_CLOSED) {
        dropAudioBinding(this);
    } else if (state == PS_OPENED || state == PS_OPEN_FAILED) {
        m_closing = false;
        reapplyRouting(state == PS_OPENED);
        if (rect && rect->renderFrame() && (m_record->type & zprogramfileitem::FpsKinds)) {
            if (state == PS_OPENED) {
                rect->setFPSVisible(ZConfiger::instance()->getConfigBool(QStringLiteral("ShowFPS")));
                rect->setFPSSource(m_core);
            } else {
                rect->setFPSVisible(false);
            }
        }
    }
    // Live sources lose their binding when their device goes; each report while unbound binds again.
    if ((m_record->type & (MT_CaptureCard | MT_NDI)) && !ZAudioMixerManager::instance()->hasItem(this)
        && (state == PS_OPENED || state == PS_OPEN_FAILED || state == PS_PAUSED || state == PS_PLAYING
            || state == PS_PLAY_COMPLETE))
        reapplyRouting(state == PS_OPENED || !m_openedOnce);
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

void ZProgramFileItemBase::reapplyRouting(bool withDefaults)
{
    const QBitArray routing = withDefaults ? channelMaskFor(m_record->soundCard, true) : m_record->soundChannelArray;
    setSoundCard(m_record->soundCard, false);
    setSoundChannels(routing, false);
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

IZorvaneMedia *ZProgramFileItemBase::attachCore(ZCoreMediaCreator *media, IZorvaneMedia *core, int previewMode)
{
    dropAudioBinding(this);
    m_core = ZCoreMediaUser::attachCore(media, core, previewMode);
    int32_t status = m_playState;
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core)) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_playState = status;
    }
    return m_core;
}

IZorvaneMedia *ZProgramFileItemBase::createCore(ZCoreMediaCreator *media, int previewMode)
{
    dropAudioBinding(this);
    m_core = ZCoreMediaUser::createCore(media, previewMode);
    return m_core;
}

void ZProgramFileItemBase::releaseCore(ZCoreMediaCreator *media, IZorvaneMedia *core)
{
    dropAudioBinding(this);
    ZCoreMediaUser::releaseCore(media, core);
    const auto held = holdings();
    m_core = held.isEmpty() || held.last().isEmpty() ? nullptr : held.last().first();
}

void ZProgramFileItemBase::releaseAllCores()
{
    dropAudioBinding(this);
    ZCoreMediaUser::releaseAllCores();
    m_core = nullptr;
}

void ZProgramFileItemBase::onCreatorNotify(IZorvaneMedia *core, int *state)
{
    if (ZSafeObjectRegistry::instance()->isAlive(this) && core && core == m_core && state)
        setPlayState(*state);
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
    ZProgramItem *owner = program();
    // Only programs of main pre-plans run on a time line.
    if (!owner || owner->dataType() != 1)
        return true;
    if (time < 0)
        time = owner->getProgress();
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
    dropAudioBinding(this);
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
    return (network->role() & (4 | 8 | 16)) == 0 || network->connectionCount(10) == 0;
}

void ZProgramFileItemBase::runEndAction(int mode)
{
    ZProgramItem *owner = program();
    if (!owner)
        return;
    for (ZProgramFileItemBase *other : owner->getAllFiles(-1)) {
        if (other == this)
            continue;
        if (mode == 2 || (other->renderRect() && other->isVisibleOnCanvas()))
            other->clearStateHandlers();
    }
    ZPrePlanMediaItem *next = nullptr;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (mode == 2) {
        auto *current = dynamic_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->currentItem());
        if (!current)
            return;
        next = dynamic_cast<ZPrePlanMediaItem *>(rootPrePlanEntry(current));
        if (!next || !registry->isAlive(next))
            return;
    } else {
        next = dynamic_cast<ZPrePlanMediaItem *>(registry->find(m_record->nextPlayResourceId));
        if (!next)
            return;
    }
    ZStageItem *stage =
        ZStageManager::instance()->findStage(owner->isOutput() ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    openPrePlanOnStage(next, stage, 2, true);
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
            if (self && mayRunEndAction())
                self->runEndAction(mode);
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
