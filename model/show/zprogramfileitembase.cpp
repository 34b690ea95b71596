#include "model/show/zprogramfileitembase.h"

#include <QEvent>

#include "model/show/iprogramtimeline.h"
#include "model/show/istagedirectory.h"
#include "izorvanemedia.h"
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
    : ZExpiredObject(ZProgramManager::instance())
{
    m_shared.record = QSharedPointer<st_ProgramFileInfoStru>::create();
    m_shared.media = media;
    setGuid(guid);
    st_ProgramFileInfoStru &r = *m_shared.record;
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
        m_shared.playProperty = media->defaultPlayProperty();
    }
    r.enableaudio = true;
    r.loop = true;
    r.playMode = 0;
    r.endMode = 4;
    r.playCount = 1;
    m_shared.playProperty.cutStart = 0;
    m_shared.playProperty.cutEnd = r.enableTimeCut ? r.playtime : 0;
    m_shared.playProperty.length = r.playtime;
    m_shared.playProperty.loop = r.loop ? 1 : 0;
    m_shared.playProperty.playMode = r.playMode;
    m_shared.playProperty.playCount = r.playCount;
    m_shared.videoProperty = VIDEO_PROPERTY{};
    m_shared.videoProperty.alpha = 1.0f;

    m_binder.pack().setName(QStringLiteral("file"));
    r.bind(m_binder);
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
    m_shared.core = nullptr;
    m_effects.releasePictures();
}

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
    if (st_ProgramFileInfoStru *record = fileInfo()) {
        record->width = width;
        record->height = height;
    }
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
    m_shared.sendChange(flags);
}

void ZProgramFileItemBase::setTransparent(bool transparent, bool sync)
{
    m_shared.record->transparent = transparent;
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_shared.record->keepAspect, m_shared.record->transparent);
    }
    if (sync)
        syncClones(CloneTransparent);
}

void ZProgramFileItemBase::setKeepAspect(bool keep, bool sync)
{
    m_shared.record->keepAspect = keep;
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setRatioInfo(0.0f, 0xff000000);
        rect->setRatioEnabled(m_shared.record->keepAspect, m_shared.record->transparent);
    }
    if (sync)
        syncClones(CloneKeepAspect);
}

bool ZProgramFileItemBase::setAudioEnabled(bool enabled, bool sync)
{
    m_shared.record->enableaudio = enabled;
    if (renderRect())
        refreshFrameFlags();
    if (sync)
        syncClones(CloneAudio);
    return true;
}

void ZProgramFileItemBase::setLoop(bool loop)
{
    if (loop == m_shared.record->loop)
        return;
    m_shared.record->loop = loop;
    m_shared.playProperty.loop = loop ? 1 : 0;
    setPlayProperty(m_shared.playProperty, true);
}

bool ZProgramFileItemBase::setLocked(bool locked, bool sync)
{
    m_shared.record->locked = locked;
    if (ZRenderRectBase *rect = renderRect())
        rect->setLocked(locked, sync);
    sendChange(ChangeLock);
    if (sync)
        syncClones(CloneLock);
    return true;
}

bool ZProgramFileItemBase::setStartAlpha(bool enabled, bool sync)
{
    m_shared.record->startAlpha = enabled;
    if (ZRenderRectBase *rect = renderRect())
        rect->setAlphaChannelEnabled(enabled);
    sendChange(ChangeVideo);
    if (sync)
        syncClones(CloneStartAlpha);
    return true;
}

bool ZProgramFileItemBase::setYCStretch(bool stretch, bool sync)
{
    m_shared.record->enableYCStretch = stretch;
    if (ZRenderRectBase *rect = renderRect())
        rect->setYCStretch(stretch);
    sendChange(ChangeYCStretch);
    if (sync)
        syncClones(CloneYCStretch);
    return true;
}

void ZProgramFileItemBase::setName(const QString &name)
{
    m_shared.record->name = name;
    refreshLabel();
}

bool ZProgramFileItemBase::setPlayProperty(const ZPlayProperty &property, bool sync)
{
    m_shared.playProperty = property;
    st_ProgramFileInfoStru &r = *m_shared.record;
    r.offsettime = property.offset;
    r.starttime = property.cutStart;
    r.endtime = property.cutEnd;
    if (property.length > 0)
        r.playtime = property.length;
    r.loop = property.loop != 0;
    r.enableTimeCut = property.cutEnabled != 0;
    r.playMode = property.playMode;
    r.playCount = int(property.playCount);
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
    m_shared.videoProperty = property;
    m_shared.record->fAlpha = property.alpha;
    rect->resetEffectAlpha(property.alpha);
    const bool result = rect->setVideoProperty(property, m_shared.record->clipStretch);
    sendChange(ChangeVideo);
    return result;
}

void ZProgramFileItemBase::applyMirror()
{
    if (ZEngineRef<IZorvaneRenderItem> ops = ZShowEngine::renderItemOps(renderItem())) {
        ops->SetVerMirror(m_shared.record->vMirror ? 1 : 0);
        ops->SetHorMirror(m_shared.record->hMirror ? 1 : 0);
    }
    sendChange(ChangeMirror);
}

void ZProgramFileItemBase::notifyChanged()
{
    sendChange(ChangeNotify);
}

void ZProgramFileItemBase::setIndependentPlay(bool independent)
{
    m_shared.record->bIndependentPlay = independent;
    if (renderRect())
        refreshFrameFlags();
}

void ZProgramFileItemBase::refreshLabel()
{
    showFrameLabel(m_shared.record->name, 3, 3, false);
}

void ZProgramFileItemBase::showFrameLabel(const QString &text, int hPlace, int vPlace, bool flaggedAtFirst)
{
    ZRenderRectBase *rect = renderRect();
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core);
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
    m_shared.record->layerIndex = layer ? layer->layerIndex() : -1;
    ZDataPack own = m_binder.pack();
    own.removeFromParent();
    if (layer) {
        ZDataPack layerPack = layer->pack();
        layerPack.appendChild(own);
    }
}

void ZProgramFileItemBase::setSourceSize(int width, int height)
{
    m_shared.record->width = width;
    m_shared.record->height = height;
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
    const qint64 start = m_shared.playProperty.offset;
    return time >= start && time <= start + m_shared.playProperty.length;
}

void ZProgramFileItemBase::refreshFrameFlags()
{
    ZRenderRectBase *rect = renderRect();
    if (!rect)
        return;
    st_FrameProperty property = rect->frameProperty();
    property.flags &= ~0xffc;
    property.flags |= zprogramfileitem::endModeFlag(m_shared.record->endMode);
    if (m_shared.record->enableaudio)
        property.flags |= 4;
    if (!(ZMediaManager::typeFlags(m_shared.record->type) & ZMediaManager::TypeHasSound))
        property.flags &= ~4;
    if (m_shared.record->bIndependentPlay)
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
            m_shared.record->position = rect->dstRect();
            m_shared.record->angle = rect->angle();
        }
        return;
    }
    if (id == ZMsg::ItemRenamed) {
        ZRenderRectBase *rect = renderRect();
        if (m_shared.record->type != MT_Playlist && rect && rect->renderFrame() && m_shared.media) {
            rect->updateFrameText(1, m_shared.media->name(), 16);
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
    m_shared.core = ZCoreMediaUser::attachCore(media, core, previewMode);
    int32_t status = m_shared.playState;
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core)) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_shared.playState = status;
    }
    return m_shared.core;
}

IZorvaneMedia *ZProgramFileItemBase::createCore(ZCoreMediaCreator *media, int previewMode)
{
    ZFileItemSound::dropAudioBinding(this);
    m_shared.core = ZCoreMediaUser::createCore(media, previewMode);
    return m_shared.core;
}

void ZProgramFileItemBase::releaseCore(ZCoreMediaCreator *media, IZorvaneMedia *core)
{
    ZFileItemSound::dropAudioBinding(this);
    ZCoreMediaUser::releaseCore(media, core);
    const auto held = holdings();
    m_shared.core = held.isEmpty() || held.last().isEmpty() ? nullptr : held.last().first();
}

void ZProgramFileItemBase::releaseAllCores()
{
    ZFileItemSound::dropAudioBinding(this);
    ZCoreMediaUser::releaseAllCores();
    m_shared.core = nullptr;
}

void ZProgramFileItemBase::onCreatorNotify(IZorvaneMedia *core, int *state)
{
    if (ZSafeObjectRegistry::instance()->isAlive(this) && core && core == m_shared.core && state)
        setPlayState(*state);
}
