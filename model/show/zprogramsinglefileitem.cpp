#include "model/show/zprogramsinglefileitem.h"
#include "model/show/zmodelshowinit.h"

#include "model/show/istagedirectory.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanemedia.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zshowengine.h"


void registerSingleFileItem()
{
    ZMediaKinds::setFileItemCreator(
        MT_Video, [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
            return new (std::nothrow) ZProgramSingleFileItem(guid, media);
        });
}

ZProgramSingleFileItem::ZProgramSingleFileItem(const QString &guid, ZMediaItemBase *media)
    : ZProgramFileItemBase(guid, media)
{
    st_ProgramFileInfoStru *r = &changedRecord();
    if (ZMediaKinds::has(r->type, ZMediaKindInfo::KeepsAspect))
        r->keepAspect = true;
    const ZPlayProperty property = playProperty();
    r->starttime = property.cutStart;
    r->endtime = property.cutEnd;
    if (media)
        r->playtime = media->info().duration;
    // A picture switched to its optimised copy or back: this placement shows the file now in use
    if (auto *picture = qobject_cast<ZImageMediaItem *>(media)) {
        connect(picture, &ZMediaItemBase::pitureOptChangeSignal, this, [this, picture] {
            ZMediaManager *library = ZMediaManager::instance();
            if (library && library->findItem(picture->guid()) == picture && mediaItem() == picture)
                swapCore();
        });
    }
}

void ZProgramSingleFileItem::restartFromZero()
{
    int64_t clock = 0;
    if (IVideoPlayerCOM *player = ZShowEngine::player())
        player->GetAlignedFrameTime(1, &clock);
    seek(0, clock);
    m_restartPending = false;
}

bool ZProgramSingleFileItem::play(qint64 clock)
{
    if (m_restartPending)
        restartFromZero();
    return ZProgramFileItemBase::play(clock);
}

bool ZProgramSingleFileItem::pause(qint64 clock)
{
    return ZProgramFileItemBase::pause(clock);
}

void ZProgramSingleFileItem::setPlayState(int state)
{
    if (state == PS_PLAYING) {
        if (m_restartPending)
            restartFromZero();
    } else if (state != PS_PAUSED) {
        m_restartPending = state == PS_PLAY_COMPLETE;
    }
    ZProgramFileItemBase::setPlayState(state);
}

bool ZProgramSingleFileItem::setAudioEnabled(bool enabled, bool sync)
{
    changedRecord().enableaudio = enabled;
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(coreObj());
    if (!ops)
        return true;
    if (sync)
        syncClones(CloneAudio);
    sendChange(ChangeAudio);
    ZStageItem *preedit = stageDirectory()->findStage(ZStageIds::PreeditStage);
    if (!preedit || !program() || stageDirectory()->mainProgram(preedit) != program())
        ops->EnableStream(1, enabled ? 1 : 0);
    ZProgramFileItemBase::setAudioEnabled(enabled, false);
    return true;
}

void ZProgramSingleFileItem::seekToMediaStart()
{
    ZMediaItemBase *media = mediaItem();
    if (!media || !coreObj())
        return;
    const int type = fileInfo()->type;
    if (type != MT_Video && type != MT_Audio)
        return;
    const qint64 start = media->defaultPlayProperty().cutStart;
    if (start > 0)
        seek(start, 0);
}

bool ZProgramSingleFileItem::swapCore()
{
    ZMediaItemBase *media = mediaItem();
    if (!media)
        return false;
    IZorvaneMedia *previous = coreObj();
    IZorvaneMedia *fresh = createCore(media, 0);
    if (!fresh) {
        setCoreObj(previous);
        return false;
    }
    st_ProgramFileInfoStru *r = &changedRecord();
    const int oldWidth = r->width;
    const int oldHeight = r->height;
    r->width = media->info().width;
    r->height = media->info().height;
    // A crop keeps its place on the picture; a size of 0 gives no scale.
    if (oldHeight > 0) {
        const float scale = float(r->height) / float(oldHeight);
        if (r->clipDown != 0.0f)
            r->clipDown *= scale;
        if (r->clipUp != 0.0f)
            r->clipUp *= scale;
    }
    if (oldWidth > 0) {
        const float scale = float(r->width) / float(oldWidth);
        if (r->clipLeft != 0.0f)
            r->clipLeft *= scale;
        if (r->clipRight != 0.0f)
            r->clipRight *= scale;
    }
    VIDEO_PROPERTY property = videoProperty();
    property.clipTop = r->clipUp;
    property.clipBottom = r->clipDown;
    property.clipLeft = r->clipLeft;
    property.clipRight = r->clipRight;
    setVideoProperty(property);
    // The new object is held already; taking it a second time would count this holder twice.
    for (ZRenderRectBase *rect : getRenderRectList()) {
        rect->setSource(fresh);
        rect->update(false);
    }
    if (previous && previous != fresh)
        releaseCore(media, previous);
    return true;
}

void ZProgramSingleFileItem::applyHdrToSdr(bool on)
{
    if (ZRenderRectBase *rect = getRenderRectAt(0))
        rect->setHdrToSdr(on);
}
