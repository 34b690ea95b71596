#include "model/show/zfileitemshared_p.h"

#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/media/zmediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"

ZFileItemShared::ZFileItemShared(ZProgramFileItemBase &owner, const QString &guid, ZMediaItemBase *media)
    : m_item(owner), m_record(QSharedPointer<st_ProgramFileInfoStru>::create()), m_media(media)
{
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
    m_videoProperty = VIDEO_PROPERTY{};
    m_videoProperty.alpha = 1.0f;
}

void ZFileItemShared::postChange(ZProgramFileItemBase *file, qint64 flags)
{
    zmsg::post<ZMsg::ProgramFileChanged>(file, flags, false);
}

bool ZFileItemShared::inOutputProgram(const ZProgramFileItemBase &file)
{
    ZProgramItem *owner = file.program();
    return owner && owner->isOutput();
}

bool ZFileItemShared::inPreeditProgram(const ZProgramFileItemBase &file)
{
    ZProgramItem *owner = file.program();
    return owner && owner->isPreedit();
}

qint64 ZFileItemShared::mediaDuration() const
{
    return m_media ? m_media->info().duration : 0;
}

void ZFileItemShared::bindRecord(ZBinder &binder)
{
    m_record->bind(binder);
}

void ZFileItemShared::storePlayProperty(const ZPlayProperty &property)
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
}

void ZFileItemShared::storeVideoProperty(const VIDEO_PROPERTY &property)
{
    m_videoProperty = property;
    m_record->fAlpha = property.alpha;
}

void ZFileItemShared::storeTimesOf(const st_ProgramFileInfoStru &source)
{
    st_ProgramFileInfoStru &r = *m_record;
    r.starttime = m_playProperty.cutStart = source.starttime;
    r.endtime = m_playProperty.cutEnd = source.endtime;
    r.playtime = m_playProperty.length = source.playtime;
    r.offsettime = m_playProperty.offset = source.offsettime;
    r.loop = source.loop;
    r.enableTimeCut = source.enableTimeCut;
    r.playCount = source.playCount;
}

void ZFileItemShared::takeCropOf(const st_ProgramFileInfoStru &source)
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

void ZFileItemShared::takeRecord(const st_ProgramFileInfoStru &source)
{
    st_ProgramFileInfoStru &r = *m_record;
    const int width = r.width;
    const int height = r.height;
    // The source's effects are copied, not shared with the record they came from, into the list
    // the bound pack is saved with
    ZDataPack list = r.Effects;
    r = source;
    list.clearChildren();
    const ZDataPack copied = source.Effects.clone();
    for (const ZDataPack &effect : copied.children())
        list.appendChild(effect);
    static_cast<ZDataPack &>(r.Effects) = list;
    r.guid = m_item.guid();
    r.width = width;
    r.height = height;
}
