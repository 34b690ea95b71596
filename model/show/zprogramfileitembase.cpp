#include "model/show/zprogramfileitembase.h"

#include <QEvent>

#include "model/show/iprogramtimeline.h"
#include "model/show/istagedirectory.h"
#include "engine/core/izorvanemedia.h"
#include "base/core/zmessages.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/show/zfileitemshared_p.h"

const QString ZProgramFileItemBase::NullCloneId = QStringLiteral("{nullptr_guid}");

namespace zprogramfileitem {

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
    : ZExpiredObject(ZProgramManager::instance()), m_shared(std::make_unique<ZFileItemShared>(*this, guid, media))
{
    setGuid(guid);
    m_binder.pack().setName(QStringLiteral("file"));
    m_shared->bindRecord(m_binder);
    m_effects.keepEffectsUnder(m_binder.pack());
    if (media)
        ZMsgEngine::instance()->subscribe(this, ZMsg::ItemRenamed, media);
}

ZProgramFileItemBase::~ZProgramFileItemBase()
{
    unregister();
    ZFileItemSound::dropAudioBinding(this);
    m_binder.pack().removeFromParent();
    if (ZProgramManager *manager = ZProgramManager::instance()) {
        if (manager->curSelectFile() == this)
            manager->setCurSelectFile(nullptr);
    }
    if (ZRenderRectManager *rects = ZRenderRectManager::instance())
        rects->removeRenderRectByOwner(this);
    ZCoreMediaUser::releaseAllCores();
    m_shared->setCore(nullptr);
    m_effects.releasePictures();
}

// What the item holds, read through its shared state
IZorvaneMedia *ZProgramFileItemBase::coreObj() const { return m_shared->core(); }
void ZProgramFileItemBase::setCoreObj(IZorvaneMedia *core) { m_shared->setCore(core); }
ZMediaItemBase *ZProgramFileItemBase::mediaItem() const { return m_shared->media(); }
const st_ProgramFileInfoStru *ZProgramFileItemBase::fileInfo() const { return m_shared->recordData(); }

st_ProgramFileInfoStru &ZProgramFileItemBase::changedRecord() const { return *m_shared->recordData(); }

void ZProgramFileItemBase::storePlace(const PointRect &position, float angle) { m_shared->storePlace(position, angle); }

void ZProgramFileItemBase::storePosition(const PointRect &position)
{
    m_shared->storePlace(position, m_shared->record().angle);
}

void ZProgramFileItemBase::storeClipMode(int mode, bool stretch) { m_shared->storeClipMode(mode, stretch); }

void ZProgramFileItemBase::storeKeepAspect(bool keep) { m_shared->storeKeepAspect(keep); }

void ZProgramFileItemBase::storeTransparent(bool transparent) { m_shared->storeTransparent(transparent); }

void ZProgramFileItemBase::storeOffsetTime(qint64 offset) { changedRecord().offsettime = offset; }

void ZProgramFileItemBase::storeCoverMask(const st_CoverMaskStru &mask) { m_shared->storeMask(mask); }

void ZProgramFileItemBase::storeJumpTarget(const QString &resourceId) { m_shared->storeNextResource(resourceId); }

void ZProgramFileItemBase::storeColoursAndCrop(const st_ProgramFileInfoStru &source)
{
    st_ProgramFileInfoStru &record = changedRecord();
    record.fBright = source.fBright;
    record.fContrast = source.fContrast;
    record.fSaturation = source.fSaturation;
    record.clipLeft = source.clipLeft;
    record.clipRight = source.clipRight;
    record.clipUp = source.clipUp;
    record.clipDown = source.clipDown;
    record.clipMode = source.clipMode;
    record.clipStretch = source.clipStretch;
}

void ZProgramFileItemBase::storeMirror(bool horizontal, bool vertical) { m_shared->storeMirror(horizontal, vertical); }

void ZProgramFileItemBase::storeTimeCodeSend(bool send, qint64 offset)
{
    st_ProgramFileInfoStru &record = changedRecord();
    record.bTimeCodeSnd = send;
    record.llTimeCodeOffset = offset;
}

void ZProgramFileItemBase::storeStartPage(int page, bool specified)
{
    st_ProgramFileInfoStru &record = changedRecord();
    record.startPage = page;
    record.enableSpecifyStartPage = specified;
}
QString ZProgramFileItemBase::cloneID() const { return m_shared->record().cloneID; }
void ZProgramFileItemBase::setCloneID(const QString &id) { m_shared->storeCloneId(id); }
ZPlayProperty ZProgramFileItemBase::playProperty() const { return m_shared->playProperty(); }
VIDEO_PROPERTY ZProgramFileItemBase::videoProperty() const { return m_shared->videoProperty(); }
int ZProgramFileItemBase::playState() const { return m_shared->playState(); }
int ZProgramFileItemBase::offsetTime() const { return int(m_shared->playProperty().offset); }
int ZProgramFileItemBase::mediaType() const { return m_shared->record().type; }
bool ZProgramFileItemBase::isAudioEnabled() const { return m_shared->record().enableaudio; }
bool ZProgramFileItemBase::isKeepAspect() const { return m_shared->record().keepAspect; }
bool ZProgramFileItemBase::isTransparent() const { return m_shared->record().transparent; }
bool ZProgramFileItemBase::isLocked() const { return m_shared->record().locked; }
int ZProgramFileItemBase::endMode() const { return m_shared->record().endMode; }
int ZProgramFileItemBase::playMode() const { return m_shared->record().playMode; }
int ZProgramFileItemBase::playCount() const { return m_shared->record().playCount; }
bool ZProgramFileItemBase::isTimeCutEnabled() const { return m_shared->record().enableTimeCut; }
bool ZProgramFileItemBase::isIndependentPlay() const { return m_shared->record().bIndependentPlay; }
int ZProgramFileItemBase::lostSignalState() const { return m_shared->record().lostSigSrcState; }
QString ZProgramFileItemBase::nextPlayResource() const { return m_shared->record().nextPlayResourceId; }
int ZProgramFileItemBase::soundCard() const { return m_shared->record().soundCard; }
QBitArray ZProgramFileItemBase::soundChannels() const { return m_shared->record().soundChannelArray; }
int ZProgramFileItemBase::lotteryDisplayMode() const { return m_shared->record().lotteryDisplayMode; }

ZProgramLayerItem *ZProgramFileItemBase::layer() const
{
    return m_layer.data();
}

ZProgramItem *ZProgramFileItemBase::program() const
{
    return m_layer ? m_layer->program() : nullptr;
}

ZRenderRectBase *ZProgramFileItemBase::renderRect() const
{
    return getRenderRectAt(0);
}

void ZProgramFileItemBase::followMediaSize(int width, int height, bool refit)
{
    // A file shown at its first size keeps its place; one sized before is re-laid at the new size
    const bool relay = refit && isAlreadySized();
    for (ZRenderRectBase *rect : getRenderRectList()) {
        rect->info().size = QSize(width, height);
        if (relay) {
            rect->dstRect() = pointRectMakeRotated(rect->dstRect().pt[0], rect->angle(), float(width), float(height));
            rect->update(true);
        }
    }
    setAlreadySized(true);
    m_shared->storeSourceSize(width, height);
}

ZStageItem *ZProgramFileItemBase::renderStage() const
{
    ZProgramItem *owner = program();
    return owner ? owner->renderStage() : nullptr;
}

void ZProgramFileItemBase::bind(const ZDataPack &pack)
{
    m_binder.attachPack(pack);
    // The play settings the pack brought reach the play property the rectangle is given
    m_modes.takeFromRecord();
    m_effects.keepEffectsUnder(pack);
    // Its time effects are read with it and saved under its pack
    attachFileTimeEffect(timeEffect(), pack, pack);
}

ZTimeEffect *ZProgramFileItemBase::timeEffect()
{
    if (!m_timeEffect) {
        m_timeEffect = makeFileTimeEffect(this);
        attachFileTimeEffect(m_timeEffect, pack(), pack());
    }
    return m_timeEffect;
}

void ZProgramFileItemBase::sendChange(qint64 flags)
{
    m_shared->sendChange(flags);
}

void ZProgramFileItemBase::setTransparent(bool transparent, bool sync)
{
    m_shared->storeTransparent(transparent);
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_shared->record().keepAspect, m_shared->record().transparent);
    }
    if (sync)
        syncClones(CloneTransparent);
}

void ZProgramFileItemBase::setKeepAspect(bool keep, bool sync)
{
    m_shared->storeKeepAspect(keep);
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_shared->record().keepAspect, m_shared->record().transparent);
    }
    if (sync)
        syncClones(CloneKeepAspect);
}

bool ZProgramFileItemBase::setAudioEnabled(bool enabled, bool sync)
{
    m_shared->storeAudioEnabled(enabled);
    if (renderRect())
        refreshFrameFlags();
    if (sync)
        syncClones(CloneAudio);
    return true;
}

void ZProgramFileItemBase::setLoop(bool loop)
{
    if (loop == m_shared->record().loop)
        return;
    m_shared->storeLoop(loop);
    setPlayProperty(m_shared->playProperty(), true);
}

bool ZProgramFileItemBase::setLocked(bool locked, bool sync)
{
    m_shared->storeLocked(locked);
    if (ZRenderRectBase *rect = renderRect())
        rect->setLocked(locked, sync);
    sendChange(ChangeLock);
    if (sync)
        syncClones(CloneLock);
    return true;
}

bool ZProgramFileItemBase::setStartAlpha(bool enabled, bool sync)
{
    m_shared->storeStartAlpha(enabled);
    if (ZRenderRectBase *rect = renderRect())
        rect->setAlphaChannelEnabled(enabled);
    sendChange(ChangeVideo);
    if (sync)
        syncClones(CloneStartAlpha);
    return true;
}

bool ZProgramFileItemBase::setYCStretch(bool stretch, bool sync)
{
    m_shared->storeYCStretch(stretch);
    if (ZRenderRectBase *rect = renderRect())
        rect->setYCStretch(stretch);
    sendChange(ChangeYCStretch);
    if (sync)
        syncClones(CloneYCStretch);
    return true;
}

void ZProgramFileItemBase::setName(const QString &name)
{
    m_shared->storeName(name);
    refreshLabel();
}

bool ZProgramFileItemBase::setPlayProperty(const ZPlayProperty &property, bool sync)
{
    m_shared->storePlayProperty(property);
    // A file placed past its program's end lengthens the program, which would end before it
    if (ZProgramItem *owner = program())
        owner->fitDurationToLayers();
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
    m_shared->storeVideoProperty(property);
    rect->resetEffectAlpha(property.alpha);
    const bool result = rect->setVideoProperty(property, m_shared->record().clipStretch);
    sendChange(ChangeVideo);
    return result;
}

void ZProgramFileItemBase::applyMirror()
{
    if (ZEngineRef<IZorvaneRenderItem> ops = ZShowEngine::renderItemOps(renderItem())) {
        ops->SetVerMirror(m_shared->record().vMirror ? 1 : 0);
        ops->SetHorMirror(m_shared->record().hMirror ? 1 : 0);
    }
    sendChange(ChangeMirror);
}

void ZProgramFileItemBase::notifyChanged()
{
    sendChange(ChangeNotify);
}

void ZProgramFileItemBase::setIndependentPlay(bool independent)
{
    m_shared->storeIndependentPlay(independent);
    if (renderRect())
        refreshFrameFlags();
}

void ZProgramFileItemBase::refreshLabel()
{
    showFrameLabel(m_shared->record().name, 3, 3, false);
}

void ZProgramFileItemBase::showFrameLabel(const QString &text, int hPlace, int vPlace, bool flaggedAtFirst)
{
    ZRenderRectBase *rect = renderRect();
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared->core());
    if (!rect || !ops)
        return;
    int32_t mode = 0;
    ops->GetVideoPreviewMode(&mode);
    if (!rect->renderFrame())
        return;
    if (rect->frameText(1).isEmpty()) {
        rect->addFrameText(1, text, 16, 0xffffffff, 0xffffff, hPlace, vPlace, flaggedAtFirst || mode == 1);
    } else {
        rect->setFrameTextFlag(1, mode == 1);
        rect->updateFrameText(1, text, 16);
    }
}

void ZProgramFileItemBase::setLayer(ZProgramLayerItem *layer)
{
    m_layer = layer;
    m_shared->storeLayerIndex(layer ? layer->layerIndex() : -1);
    ZDataPack own = m_binder.pack();
    own.removeFromParent();
    if (layer) {
        ZDataPack layerPack = layer->pack();
        layerPack.appendChild(own);
    }
}

void ZProgramFileItemBase::setSourceSize(int width, int height)
{
    m_shared->storeSourceSize(width, height);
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
    const ZPlayProperty &play = m_shared->playProperty();
    const qint64 start = play.offset;
    return time >= start && time <= start + play.length;
}

void ZProgramFileItemBase::refreshFrameFlags()
{
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return;
    st_FrameProperty property = rect->frameProperty();
    property.flags &= ~0xffc;
    const st_ProgramFileInfoStru &r = m_shared->record();
    property.flags |= zprogramfileitem::endModeFlag(r.endMode);
    if (r.enableaudio)
        property.flags |= 4;
    if (!(ZMediaManager::typeFlags(r.type) & ZMediaManager::TypeHasSound))
        property.flags &= ~4;
    if (r.bIndependentPlay)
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
    if (owner && owner->renderStage() && owner->renderStage() == stageDirectory()->currentStage()) {
        const bool highlighted = rect->isHighLight();
        visible = highlighted && rect->cutState() != 2 && m_layer && m_layer->isVisible();
        if (visible && owner->dataType() == 1)
            visible = isTimeInSpan(time);
    }
    if (visible != rect->isFrameVisible() && owner)
        zmsg::post<ZMsg::CanvasUpdated>(nullptr, owner, true);
    rect->setFrameVisible(visible, false);
}

ZProgramFileItemBase *ZProgramFileItemBase::fromRenderRect(ZRenderRectBase *rect)
{
    return rect ? dynamic_cast<ZProgramFileItemBase *>(rect->owner()) : nullptr;
}

void ZProgramFileItemBase::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::RectChanged) {
        // Queued: the rectangle may have gone meanwhile, and is known only while it is still ours
        ZRenderRectBase *rect = zmsg::read<ZMsg::RectChanged>(event);
        if (rect && getRenderRectList().contains(rect)) {
            m_shared->storePlace(rect->dstRect(), rect->angle());
        }
        return;
    }
    if (id == ZMsg::ItemRenamed) {
        ZRenderRectBase *rect = renderRect();
        ZMediaItemBase *media = m_shared->media();
        if (m_shared->record().type != MT_Playlist && rect && rect->renderFrame() && media) {
            rect->updateFrameText(1, media->name(), 16);
            refreshLabel();
        }
        return;
    }
    QObject::customEvent(event);
}

bool ZProgramFileItemBase::addRenderRect(ZRenderRectBase *rect)
{
    const bool added = ZRenderRectOwner::addRenderRect(rect);
    if (added) {
        connect(rect, &ZRenderRectBase::frameCreateSignal, this, &ZProgramFileItemBase::refreshLabel);
        ZMsgEngine::instance()->subscribe(this, ZMsg::RectChanged, rect);
    }
    return added;
}

bool ZProgramFileItemBase::removeRenderRect(ZRenderRectBase *rect)
{
    const bool removed = ZRenderRectOwner::removeRenderRect(rect);
    if (removed)
        ZMsgEngine::instance()->unsubscribe(this, ZMsg::RectChanged, rect);
    return removed;
}

IZorvaneMedia *ZProgramFileItemBase::attachCore(ZCoreMediaCreator *media, IZorvaneMedia *core, int previewMode)
{
    ZFileItemSound::dropAudioBinding(this);
    m_shared->setCore(ZCoreMediaUser::attachCore(media, core, previewMode));
    int32_t status = m_shared->playState();
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared->core())) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_shared->storePlayState(status);
    }
    return m_shared->core();
}

IZorvaneMedia *ZProgramFileItemBase::createCore(ZCoreMediaCreator *media, int previewMode)
{
    ZFileItemSound::dropAudioBinding(this);
    m_shared->setCore(ZCoreMediaUser::createCore(media, previewMode));
    return m_shared->core();
}

void ZProgramFileItemBase::releaseCore(ZCoreMediaCreator *media, IZorvaneMedia *core)
{
    ZFileItemSound::dropAudioBinding(this);
    ZCoreMediaUser::releaseCore(media, core);
    const auto held = holdings();
    m_shared->setCore(held.isEmpty() || held.last().isEmpty() ? nullptr : held.last().first());
}

void ZProgramFileItemBase::releaseAllCores()
{
    ZFileItemSound::dropAudioBinding(this);
    ZCoreMediaUser::releaseAllCores();
    m_shared->setCore(nullptr);
}

void ZProgramFileItemBase::onCreatorNotify(IZorvaneMedia *core, int *state)
{
    if (ZSafeObjectRegistry::instance()->isAlive(this) && core && core == m_shared->core() && state)
        setPlayState(*state);
}
