#include "model/show/zfileitemcopies.h"

#include <QPointer>

#include "zconfiger.h"
#include "base/core/zmessageids.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramofficefileitem.h"

void ZFileItemCopies::adoptSettingsOf(const ZProgramFileItemBase *source, bool withOpacity, bool forceEndMode)
{
    const st_ProgramFileInfoStru &s = *source->m_record;
    VIDEO_PROPERTY look = m_file.m_videoProperty;
    if (withOpacity)
        look.alpha = source->m_videoProperty.alpha;
    look.brightness = source->m_videoProperty.brightness;
    look.contrast = source->m_videoProperty.contrast;
    look.saturation = source->m_videoProperty.saturation;
    look.clipLeft = source->m_videoProperty.clipLeft;
    look.clipRight = source->m_videoProperty.clipRight;
    look.clipTop = source->m_videoProperty.clipTop;
    look.clipBottom = source->m_videoProperty.clipBottom;
    ZPlayProperty play = m_file.m_playProperty;
    play.offset = source->m_playProperty.offset;
    play.cutStart = source->m_playProperty.cutStart;
    play.cutEnd = source->m_playProperty.cutEnd;
    play.length = source->m_playProperty.length;
    play.loop = source->m_playProperty.loop;
    play.cutEnabled = source->m_playProperty.cutEnabled;
    play.playMode = source->m_playProperty.playMode;
    if (ZMediaKinds::has(s.type, ZMediaKindInfo::CarriesSound)) {
        m_file.setVolume(source->m_volume, true);
        m_file.setAudioEnabled(s.enableaudio, true);
    }
    m_file.setSoundCard(s.soundCard, false);
    m_file.setSoundChannels(s.soundChannelArray, false);
    st_ProgramFileInfoStru &r = *m_file.m_record;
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
    m_file.setVideoProperty(look);
    m_file.setPlayProperty(play, true);
    m_file.applyMirror();
    m_file.setLoop(s.loop);
    m_file.setLocked(s.locked, true);
    m_file.setStartAlpha(s.startAlpha, true);
    m_file.setKeepAspect(s.keepAspect, true);
    m_file.setPlayMode(s.playMode, false, true);
    m_file.setEndMode(s.endMode, forceEndMode, false, true);
    if (s.endMode == 3 && r.nextPlayResourceId != s.nextPlayResourceId) {
        r.nextPlayResourceId = s.nextPlayResourceId;
        m_file.syncClones(File::CloneNextResource);
        m_file.setEndMode(r.endMode, true, false, true);
        m_file.sendChange(File::ChangeEndMode);
    }
    if (r.playMode == 2 && r.playCount != s.playCount) {
        m_file.m_playProperty.playCount = s.playCount;
        r.playCount = s.playCount;
        m_file.setPlayProperty(m_file.m_playProperty, true);
    }
    r.continueProgress = s.continueProgress;
    m_file.syncClones(File::CloneContinueProgress);
    m_file.sendChange(File::ChangeContinueProgress);
    m_file.setYCStretch(s.enableYCStretch, true);
    r.lostSigSrcState = s.lostSigSrcState;
    m_file.syncClones(File::CloneLostSignal);
    m_file.sendChange(File::ChangeLostSignal);
}

void ZFileItemCopies::takeDocumentSettingsOf(ZProgramFileItemBase *source)
{
    auto *from = dynamic_cast<ZProgramOfficeFileItem *>(source);
    auto *to = dynamic_cast<ZProgramOfficeFileItem *>(&m_file);
    if (!from || !to)
        return;
    to->setFollow(from->follow(), true);
    to->setOutputPage(from->isOutputPage());
    to->setOutputPixSize(from->outputPixSize());
}

ZProgramFileItemBase *ZFileItemCopies::placeSharing(const ZDataPack &pack, ZProgramLayerItem *layer, bool add)
{
    ZProgramItem *owner = layer ? layer->program() : m_file.program();
    ZProgramLayerItem *target = layer ? layer : m_file.m_layer.data();
    if (!owner || !target)
        return nullptr;
    ZProgramFileItemBase *n = ZProgramManager::instance()->createFileItemForProgram(pack, owner, m_file.m_core);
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

ZProgramFileItemBase *ZFileItemCopies::createReplacement(const ZDataPack &pack, ZProgramLayerItem *layer,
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
    n->m_copies.adoptSettingsOf(&m_file, false, true);
    n->setCloneID(m_file.cloneID());
    n->setPlayState(m_file.m_playState);
    n->m_record->lotteryDisplayMode = m_file.m_record->lotteryDisplayMode;
    n->m_syncEnabled = true;
    if ((m_file.m_record->type & MT_PPT) && replacedAlive)
        n->m_copies.takeDocumentSettingsOf(replaced);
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
        n->syncClones(File::CloneLostSignal);
        n->sendChange(File::ChangeLostSignal);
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
                n->sendChange(File::ChangeEndMode);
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

ZProgramFileItemBase *ZFileItemCopies::copyTo(const QString &guid, ZProgramLayerItem *layer,
                                              const st_ProgramFileInfoStru &record)
{
    if (!layer)
        return nullptr;
    ZProgramFileItemBase *v = ZProgramManager::instance()->createFileItem(guid, m_file.m_media, m_file.m_core, layer,
                                                                         record.position, 1, false, true, true);
    if (!v)
        return nullptr;
    st_ProgramFileInfoStru copy = record;
    copy.endMode = m_file.m_record->endMode;
    copy.playCount = m_file.m_record->playCount;
    copy.playMode = m_file.m_record->playMode;
    copy.enableTimeCut = m_file.m_record->enableTimeCut;
    copy.starttime = m_file.m_record->starttime;
    copy.endtime = m_file.m_record->endtime;
    v->applyFileInfo(copy, false);
    ZPlayProperty play = v->m_playProperty;
    play.length = m_file.m_playProperty.length;
    v->setPlayProperty(play, true);
    v->applySingleAudioRule(v);
    return v;
}

ZProgramFileItemBase *ZFileItemCopies::clone(const ZDataPack &pack, ZProgramLayerItem *layer, bool add,
                                             const QString &cloneGroup)
{
    ZProgramFileItemBase *n = placeSharing(pack, layer, add);
    if (!n)
        return nullptr;
    n->m_copies.adoptSettingsOf(&m_file, true, false);
    n->m_syncEnabled = true;
    QString group = cloneGroup;
    if (group == QLatin1String("invalid")) {
        group = m_file.cloneID();
        if (group == File::NullCloneId) {
            group = ZSafeObjectRegistry::createGuid();
            m_file.setCloneID(group);
        }
    }
    n->setCloneID(group);
    n->setPlayState(m_file.m_playState);
    n->m_record->lotteryDisplayMode = m_file.m_record->lotteryDisplayMode;
    for (const ZDataPack &effect : pack.childByName(QStringLiteral("Effects")).children())
        n->addEffectFromPack(effect);
    // A clone of a document shows its own page, neither following nor on the output page.
    if (auto *document = dynamic_cast<ZProgramOfficeFileItem *>(n);
        document && ZMediaKinds::has(m_file.m_record->type, ZMediaKindInfo::Document)) {
        document->refreshStartPage();
        document->setOutputPage(false);
        document->setFollow(false, true);
    }
    ZMsgEngine::instance()->postMessage(ZMsg::FileListChanged, static_cast<QObject *>(n), false);
    return n;
}

void ZFileItemCopies::applyFileInfo(const st_ProgramFileInfoStru &source, bool withTimes)
{
    const st_ProgramFileInfoStru R = source;
    st_ProgramFileInfoStru &r = *m_file.m_record;
    if (ZShowEngine::mediaOps(m_file.m_core) && (m_file.m_playState == 2 || m_file.m_playState > 3)) {
        m_file.setSoundCard(R.soundCard, false);
        m_file.setSoundChannels(R.soundChannelArray, false);
    } else {
        r.soundCard = R.soundCard;
        r.soundChannelArray = R.soundChannelArray;
    }
    m_file.applyEffectsOf(R);
    if (withTimes) {
        ZPlayProperty play = m_file.m_playProperty;
        play.cutStart = R.starttime;
        play.cutEnd = R.endtime;
        play.offset = R.offsettime;
        play.length = R.playtime;
        play.loop = R.loop ? 1 : 0;
        play.cutEnabled = R.enableTimeCut ? 1 : 0;
        play.playMode = R.playMode;
        play.playCount = R.playCount;
        m_file.setPlayProperty(play, true);
    } else {
        r.starttime = m_file.m_playProperty.cutStart = R.starttime;
        r.endtime = m_file.m_playProperty.cutEnd = R.endtime;
        r.playtime = m_file.m_playProperty.length = R.playtime;
        r.offsettime = m_file.m_playProperty.offset = R.offsettime;
        r.loop = R.loop;
        r.enableTimeCut = R.enableTimeCut;
        r.playCount = R.playCount;
    }
    VIDEO_PROPERTY look = m_file.m_videoProperty;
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
    m_file.setVideoProperty(look);
    m_file.applyMirror();
    m_file.setVolume(int(R.iVolume), true);
    m_file.setAudioEnabled(R.enableaudio, true);
    m_file.setLocked(R.locked, true);
    m_file.setStartAlpha(R.startAlpha, true);
    m_file.setKeepAspect(R.keepAspect, true);
    r.continueProgress = R.continueProgress;
    m_file.syncClones(File::CloneContinueProgress);
    m_file.sendChange(File::ChangeContinueProgress);
    m_file.setEndMode(R.endMode, true, true, true);
    m_file.setPlayMode(R.playMode, true, true);
    r.nextPlayResourceId = R.nextPlayResourceId;
    m_file.syncClones(File::CloneNextResource);
    m_file.setEndMode(r.endMode, true, false, true);
    m_file.sendChange(File::ChangeEndMode);
    const bool cut = R.enableTimeCut;
    if (m_file.m_playProperty.cutStart == 0 && m_file.m_playProperty.cutEnd == 0 && cut)
        m_file.m_playProperty.cutEnd = m_file.m_media ? m_file.m_media->info().duration : 0;
    m_file.m_playProperty.cutEnabled = cut ? 1 : 0;
    r.enableTimeCut = cut;
    if (r.playMode == 2) {
        if (cut)
            m_file.m_playProperty.length = m_file.m_playProperty.cutEnd - m_file.m_playProperty.cutStart;
        else
            m_file.m_playProperty.length = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_file.m_media)
                                        ? (m_file.m_media ? m_file.m_media->info().duration : 0) : -1;
    }
    m_file.setPlayProperty(m_file.m_playProperty, true);
    m_file.setPlayCount(R.playCount, true);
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
    r.guid = m_file.guid();
    r.width = width;
    r.height = height;
    m_file.sendChange(File::ChangeWholeRecord);
}

void ZFileItemCopies::copySettingsFrom(ZProgramFileItemBase *a, bool x, bool y, bool z)
{
    if (!a)
        return;
    const st_ProgramFileInfoStru q = *a->m_record;
    if (x || y)
        m_file.setCloneID(a->cloneID());
    m_file.setIndependentPlay(z ? true : q.bIndependentPlay);
    if (ZMediaKinds::has(q.type, ZMediaKindInfo::CarriesSound)) {
        const QList<ZProgramFileItemBase *> others = a->fileUsersOfCore(false);
        const bool single = ZConfiger::instance()->getConfigInt(QStringLiteral("AudioMode")) == 0;
        if (others.isEmpty() || !single || x || y) {
            m_file.setVolume(int(q.iVolume), true);
            m_file.setAudioEnabled(q.enableaudio, true);
        } else {
            bool inProgram = false;
            for (ZProgramFileItemBase *other : others)
                inProgram = inProgram || other->program() == a->program();
            m_file.setAudioEnabled(inProgram ? false : q.enableaudio, true);
        }
    } else if (q.type & MT_PPT) {
        takeDocumentSettingsOf(a);
    }
    m_file.setSoundCard(q.soundCard, false);
    const int sourceChannels = File::mediaChannelsOf(a->m_media);
    m_file.setSoundChannels(m_file.fitChannelMatrix(q.soundCard, q.soundChannelArray, sourceChannels, true), false);
    m_file.applyCropFrom(q);
    m_file.m_videoProperty.alpha = q.fAlpha;
    m_file.setVideoProperty(m_file.m_videoProperty);
    m_file.applyMirror();
    const bool takeModes = ZConfiger::instance()->getConfigBool(QStringLiteral("ReplaceCopyPlayModeEndMode")) || x;
    const bool noNaturalEnd = ZMediaKinds::has(m_file.m_record->type, ZMediaKindInfo::NoNaturalEnd);
    const bool playlist = (m_file.m_record->type & MT_Playlist) != 0;
    auto loopForever = [this] {
        m_file.setPlayMode(0, false, true);
        m_file.setEndMode(4, false, false, true);
        if (!m_file.m_record->nextPlayResourceId.isEmpty()) {
            m_file.m_record->nextPlayResourceId.clear();
            m_file.sendChange(File::ChangeEndMode);
        }
    };
    auto takeOver = [this, &q] {
        m_file.setPlayMode(q.playMode, false, true);
        m_file.setEndMode(q.endMode, false, true, true);
        if (m_file.m_record->nextPlayResourceId != q.nextPlayResourceId) {
            m_file.m_record->nextPlayResourceId = q.nextPlayResourceId;
            m_file.sendChange(File::ChangeEndMode);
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
            m_file.setEndMode(0, false, false, true);
    }
    if (m_file.m_record->playMode == 2) {
        const int count = playlist ? 1 : q.playCount;
        if (m_file.m_record->playCount != count) {
            m_file.m_playProperty.playCount = count;
            m_file.m_record->playCount = count;
            m_file.setPlayProperty(m_file.m_playProperty, false);
        }
    }
    m_file.setLocked(q.locked, true);
    m_file.setStartAlpha(q.startAlpha, true);
    m_file.setKeepAspect(q.keepAspect, true);
    m_file.setTransparent(q.transparent, true);
    m_file.m_record->continueProgress = q.continueProgress;
    m_file.syncClones(File::CloneContinueProgress);
    m_file.sendChange(File::ChangeContinueProgress);
    m_file.m_record->lostSigSrcState = q.lostSigSrcState;
    m_file.syncClones(File::CloneLostSignal);
    m_file.sendChange(File::ChangeLostSignal);
    m_file.setYCStretch(q.enableYCStretch, true);
    if (takeModes && q.playMode == 1 && !playlist) {
        m_file.m_playProperty.length = q.playtime;
        m_file.setPlayProperty(m_file.m_playProperty, true);
    }
    const ZDataPack effects = a->m_record->Effects.clone();
    for (const ZDataPack &effect : effects.children())
        m_file.addEffectFromPack(effect);
    m_file.applySingleAudioRule(a);
}

void ZFileItemCopies::applyCropFrom(const st_ProgramFileInfoStru &source)
{
    st_ProgramFileInfoStru &r = *m_file.m_record;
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
    m_file.m_videoProperty.clipTop = r.clipUp;
    m_file.m_videoProperty.clipBottom = r.clipDown;
    m_file.m_videoProperty.clipLeft = r.clipLeft;
    m_file.m_videoProperty.clipRight = r.clipRight;
    m_file.m_videoProperty.brightness = source.fBright;
    m_file.m_videoProperty.contrast = source.fContrast;
    m_file.m_videoProperty.saturation = source.fSaturation;
}

void ZFileItemCopies::syncClones(int flags)
{
    if (!m_file.m_syncEnabled || !m_file.m_media)
        return;
    const QString clone = m_file.cloneID();
    if (clone == File::NullCloneId)
        return;
    const st_ProgramFileInfoStru r = *m_file.m_record;
    const ZPlayProperty p = m_file.m_playProperty;
    const int volume = m_file.m_volume;
    QList<ZCoreMediaUser *> users;
    m_file.m_media->allCoreUsers(users);
    QList<QPointer<ZProgramFileItemBase>> clones;
    for (ZCoreMediaUser *user : users) {
        auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
        if (other && other != &m_file && other->m_core == m_file.m_core && other->cloneID() == clone
            && !clones.contains(other))
            clones.append(other);
    }
    for (const QPointer<ZProgramFileItemBase> &guard : clones) {
        ZProgramFileItemBase *v = guard.data();
        if (!v)
            continue;
        const ZPlayProperty &q = v->m_playProperty;
        if ((flags & File::ClonePlayProperty) &&
            (q.offset != p.offset || q.cutStart != p.cutStart || q.cutEnd != p.cutEnd || q.length != p.length ||
             q.loop != p.loop || q.cutEnabled != p.cutEnabled || q.playMode != p.playMode
             || q.playCount != p.playCount))
            v->setPlayProperty(p, false);
        if ((flags & File::CloneLock) && v->m_record->locked != r.locked)
            v->setLocked(r.locked, false);
        if ((flags & File::CloneAudio) && v->m_record->enableaudio != r.enableaudio)
            v->setAudioEnabled(r.enableaudio, false);
        if ((flags & File::CloneVolume) && v->m_volume != volume)
            v->setVolume(volume, false);
        if ((flags & File::CloneKeepAspect) && v->m_record->keepAspect != r.keepAspect)
            v->setKeepAspect(r.keepAspect, false);
        if ((flags & File::CloneTransparent) && v->m_record->transparent != r.transparent)
            v->setTransparent(r.transparent, false);
        if ((flags & File::CloneEndMode) && v->m_record->endMode != r.endMode)
            v->setEndMode(r.endMode, false, false, false);
        if ((flags & File::ClonePlayMode) && v->m_record->playMode != r.playMode)
            v->setPlayMode(r.playMode, false, false);
        if ((flags & File::CloneNextResource) && v->m_record->nextPlayResourceId != r.nextPlayResourceId) {
            v->m_record->nextPlayResourceId = r.nextPlayResourceId;
            v->setEndMode(v->m_record->endMode, true, false, true);
            v->sendChange(File::ChangeEndMode);
        }
        if ((flags & File::CloneStartAlpha) && v->m_record->startAlpha != r.startAlpha)
            v->setStartAlpha(r.startAlpha, false);
        if ((flags & File::ClonePlayCount) && v->m_record->playCount != r.playCount && v->m_record->playMode == 2) {
            v->m_playProperty.playCount = r.playCount;
            v->m_record->playCount = r.playCount;
            v->setPlayProperty(v->m_playProperty, false);
        }
        if ((flags & File::CloneContinueProgress) && v->m_record->continueProgress != r.continueProgress) {
            v->m_record->continueProgress = r.continueProgress;
            v->sendChange(File::ChangeContinueProgress);
        }
        if ((flags & File::CloneYCStretch) && v->m_record->enableYCStretch != r.enableYCStretch)
            v->setYCStretch(r.enableYCStretch, false);
        if ((flags & File::CloneLostSignal) && v->m_record->lostSigSrcState != r.lostSigSrcState) {
            v->m_record->lostSigSrcState = r.lostSigSrcState;
            v->sendChange(File::ChangeLostSignal);
        }
        if ((flags & File::CloneSoundCard) && v->m_record->soundCard != r.soundCard)
            v->setSoundCard(r.soundCard, false);
        if ((flags & File::CloneChannels) && v->m_record->soundChannelArray != r.soundChannelArray)
            v->setSoundChannels(r.soundChannelArray, false);
    }
}
