#include "model/show/zprogramfileitembase.h"

#include <QEvent>
#include <QPointer>

#include "izorvanemedia.h"
#include "base/core/zanydataevent.h"
#include "model/show/zaudiomixermanager.h"
#include "zconfiger.h"
#include "model/media/zcoresinglecoremediaitembase.h"

#include <QFileInfo>

#include "base/core/zcommandmanager.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/effects/zpicturehandletable.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"
#include "base/common/zthreadinvoke.h"
#include "model/media/zmediakindinfo.h"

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
    if (ZMediaKinds::has(s.type, ZMediaKindInfo::CarriesSound)) {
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

void ZProgramFileItemBase::takeDocumentSettingsOf(ZProgramFileItemBase *source)
{
    auto *from = dynamic_cast<ZProgramOfficeFileItem *>(source);
    auto *to = dynamic_cast<ZProgramOfficeFileItem *>(this);
    if (!from || !to)
        return;
    to->setFollow(from->follow(), true);
    to->setOutputPage(from->isOutputPage());
    to->setOutputPixSize(from->outputPixSize());
}

ZProgramFileItemBase *ZProgramFileItemBase::placeSharing(const ZDataPack &pack, ZProgramLayerItem *layer, bool add)
{
    ZProgramItem *owner = layer ? layer->program() : program();
    ZProgramLayerItem *target = layer ? layer : m_layer.data();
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
    return n;
}

ZProgramFileItemBase *ZProgramFileItemBase::createReplacement(const ZDataPack &pack, ZProgramLayerItem *layer,
                                                              ZProgramFileItemBase *replaced, bool keepCloneAndModes,
                                                              bool keepClone)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const bool replacedAlive = replaced && registry->isAlive(replaced);
    if (replacedAlive)
        pack.childByName(QStringLiteral("Effects")).clearChildren();
    ZProgramFileItemBase *n = placeSharing(pack, layer, false);
    if (!n)
        return nullptr;
    n->adoptSettingsOf(this, false, true);
    n->setCloneID(cloneID());
    n->setPlayState(m_playState);
    n->m_record->lotteryDisplayMode = m_record->lotteryDisplayMode;
    n->m_syncEnabled = true;
    if ((m_record->type & MT_PPT) && replacedAlive)
        n->takeDocumentSettingsOf(replaced);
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
        if (keepCloneAndModes || keepClone)
            n->setCloneID(r.cloneID);
        if (keepCloneAndModes) {
            n->setPlayMode(r.playMode, false, true);
            n->setEndMode(r.endMode, false, true, true);
            if (n->m_record->nextPlayResourceId != r.nextPlayResourceId) {
                n->m_record->nextPlayResourceId = r.nextPlayResourceId;
                n->sendChange(ChangeEndMode);
            }
        }
        if (ZProgramLayerItem *replacedLayer = replaced->layer()) {
            if (n->layer() != replacedLayer)
                replacedLayer->addFileItem(n);
            replacedLayer->insertFileItem(n, replacedLayer->indexOf(replaced) + 1);
        }
    } else {
        for (const ZDataPack &effect : pack.childByName(QStringLiteral("Effects")).children())
            n->addEffectFromPack(effect);
    }
    ZMsgEngine::instance()->postMessage(ZMsg::FileListChanged, static_cast<QObject *>(n), false);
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
    v->applySingleAudioRule(v);
    return v;
}

ZProgramFileItemBase *ZProgramFileItemBase::clone(const ZDataPack &pack, ZProgramLayerItem *layer, bool add,
                                                  const QString &cloneGroup)
{
    ZProgramFileItemBase *n = placeSharing(pack, layer, add);
    if (!n)
        return nullptr;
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
    // A clone of a document shows its own page, neither following nor on the output page.
    if (auto *document = dynamic_cast<ZProgramOfficeFileItem *>(n);
        document && ZMediaKinds::has(m_record->type, ZMediaKindInfo::Document)) {
        document->refreshStartPage();
        document->setOutputPage(false);
        document->setFollow(false, true);
    }
    ZMsgEngine::instance()->postMessage(ZMsg::FileListChanged, static_cast<QObject *>(n), false);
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
    // The applied record's effects are copied, not shared with the record they came from, into
    // the list the bound pack is saved with
    ZDataPack list = r.Effects;
    r = R;
    list.clearChildren();
    const ZDataPack copied = R.Effects.clone();
    for (const ZDataPack &effect : copied.children())
        list.appendChild(effect);
    static_cast<ZDataPack &>(r.Effects) = list;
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
    if (ZMediaKinds::has(q.type, ZMediaKindInfo::CarriesSound)) {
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
    } else if (q.type & MT_PPT) {
        takeDocumentSettingsOf(a);
    }
    setSoundCard(q.soundCard, false);
    setSoundChannels(fitChannelMatrix(q.soundCard, q.soundChannelArray, mediaChannelsOf(a->m_media), true),
                     false);
    applyCropFrom(q);
    m_videoProperty.alpha = q.fAlpha;
    setVideoProperty(m_videoProperty);
    applyMirror();
    const bool takeModes = ZConfiger::instance()->getConfigBool(QStringLiteral("ReplaceCopyPlayModeEndMode")) || x;
    const bool noNaturalEnd = ZMediaKinds::has(m_record->type, ZMediaKindInfo::NoNaturalEnd);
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
        else if (q.playMode == 2 && noNaturalEnd)
            loopForever();
        else
            takeOver();
        if (noNaturalEnd && q.endMode == 1)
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
    const ZDataPack effects = a->m_record->Effects.clone();
    for (const ZDataPack &effect : effects.children())
        addEffectFromPack(effect);
    applySingleAudioRule(a);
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
