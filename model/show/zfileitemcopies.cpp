#include "model/show/zfileitemcopies.h"

#include <QPointer>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zfileitemshared_p.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramofficefileitem.h"

void ZFileItemCopies::adoptSettings(ZProgramFileItemBase &target, const ZProgramFileItemBase &source,
                                    bool withOpacity, bool forceEndMode)
{
    const st_ProgramFileInfoStru &s = *source.fileInfo();
    const VIDEO_PROPERTY from = source.videoProperty();
    VIDEO_PROPERTY look = target.videoProperty();
    if (withOpacity)
        look.alpha = from.alpha;
    look.brightness = from.brightness;
    look.contrast = from.contrast;
    look.saturation = from.saturation;
    look.clipLeft = from.clipLeft;
    look.clipRight = from.clipRight;
    look.clipTop = from.clipTop;
    look.clipBottom = from.clipBottom;
    const ZPlayProperty timing = source.playProperty();
    ZPlayProperty play = target.playProperty();
    play.offset = timing.offset;
    play.cutStart = timing.cutStart;
    play.cutEnd = timing.cutEnd;
    play.length = timing.length;
    play.loop = timing.loop;
    play.cutEnabled = timing.cutEnabled;
    play.playMode = timing.playMode;
    if (ZMediaKinds::has(s.type, ZMediaKindInfo::CarriesSound)) {
        target.setVolume(source.volume(), true);
        target.setAudioEnabled(s.enableaudio, true);
    }
    target.setSoundCard(s.soundCard, false);
    target.setSoundChannels(s.soundChannelArray, false);
    st_ProgramFileInfoStru &r = target.changedRecord();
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
    target.setVideoProperty(look);
    target.setPlayProperty(play, true);
    target.applyMirror();
    target.setLoop(s.loop);
    target.setLocked(s.locked, true);
    target.setStartAlpha(s.startAlpha, true);
    target.setKeepAspect(s.keepAspect, true);
    target.setPlayMode(s.playMode, false, true);
    target.setEndMode(s.endMode, forceEndMode, false, true);
    if (s.endMode == 3 && r.nextPlayResourceId != s.nextPlayResourceId) {
        r.nextPlayResourceId = s.nextPlayResourceId;
        target.syncClones(File::CloneNextResource);
        target.setEndMode(r.endMode, true, false, true);
        ZFileItemShared::postChange(&target, File::ChangeEndMode);
    }
    if (r.playMode == 2 && r.playCount != s.playCount) {
        ZPlayProperty counted = target.playProperty();
        counted.playCount = s.playCount;
        r.playCount = s.playCount;
        target.setPlayProperty(counted, true);
    }
    r.continueProgress = s.continueProgress;
    target.syncClones(File::CloneContinueProgress);
    ZFileItemShared::postChange(&target, File::ChangeContinueProgress);
    target.setYCStretch(s.enableYCStretch, true);
    r.lostSigSrcState = s.lostSigSrcState;
    target.syncClones(File::CloneLostSignal);
    ZFileItemShared::postChange(&target, File::ChangeLostSignal);
}

void ZFileItemCopies::takeDocumentSettings(ZProgramFileItemBase &target, ZProgramFileItemBase *source)
{
    auto *from = dynamic_cast<ZProgramOfficeFileItem *>(source);
    auto *to = dynamic_cast<ZProgramOfficeFileItem *>(&target);
    if (!from || !to)
        return;
    to->setFollow(from->follow(), true);
    to->setOutputPage(from->isOutputPage());
    to->setOutputPixSize(from->outputPixSize());
}

ZProgramFileItemBase *ZFileItemCopies::placeSharing(const ZDataPack &pack, ZProgramLayerItem *layer, bool add)
{
    ZProgramItem *owner = layer ? layer->program() : m_file.program();
    ZProgramLayerItem *target = layer ? layer : m_file.layer();
    if (!owner || !target)
        return nullptr;
    ZProgramFileItemBase *n = ZProgramManager::instance()->createFileItemForProgram(pack, owner, m_shared.core());
    if (!n)
        return nullptr;
    n->bind(pack);
    if (!owner->addProgFile(target, n, add)) {
        delete n;
        return nullptr;
    }
    n->setSyncEnabled(false);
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
    adoptSettings(*n, m_file, false, true);
    n->setCloneID(m_file.cloneID());
    n->setPlayState(m_shared.playState());
    st_ProgramFileInfoStru &made = n->changedRecord();
    made.lotteryDisplayMode = m_shared.record().lotteryDisplayMode;
    n->setSyncEnabled(true);
    if ((m_shared.record().type & MT_PPT) && replacedAlive)
        takeDocumentSettings(*n, replaced);
    if (replacedAlive) {
        const st_ProgramFileInfoStru r = *replaced->fileInfo();
        n->setIndependentPlay(r.bIndependentPlay);
        n->applyCropFrom(r);
        VIDEO_PROPERTY look = n->videoProperty();
        look.alpha = r.fAlpha;
        made.fAlpha = r.fAlpha;
        n->setVideoProperty(look);
        made.vMirror = r.vMirror;
        made.hMirror = r.hMirror;
        n->applyMirror();
        n->setLocked(r.locked, true);
        n->setStartAlpha(r.startAlpha, true);
        n->setKeepAspect(r.keepAspect, true);
        n->setTransparent(r.transparent, true);
        made.lostSigSrcState = r.lostSigSrcState;
        n->syncClones(File::CloneLostSignal);
        ZFileItemShared::postChange(n, File::ChangeLostSignal);
        ZDataPack effects = replaced->fileInfo()->Effects.clone();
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
            if (made.nextPlayResourceId != r.nextPlayResourceId) {
                made.nextPlayResourceId = r.nextPlayResourceId;
                ZFileItemShared::postChange(n, File::ChangeEndMode);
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
    zmsg::post<ZMsg::FileListChanged>(nullptr, n, false);
    return n;
}

ZProgramFileItemBase *ZFileItemCopies::copyTo(const QString &guid, ZProgramLayerItem *layer,
                                              const st_ProgramFileInfoStru &record)
{
    if (!layer)
        return nullptr;
    ZProgramFileItemBase *v = ZProgramManager::instance()->createFileItem(guid, m_shared.media(), m_shared.core(), layer,
                                                                         record.position, 1, false, true, true);
    if (!v)
        return nullptr;
    st_ProgramFileInfoStru copy = record;
    const st_ProgramFileInfoStru &own = m_shared.record();
    copy.endMode = own.endMode;
    copy.playCount = own.playCount;
    copy.playMode = own.playMode;
    copy.enableTimeCut = own.enableTimeCut;
    copy.starttime = own.starttime;
    copy.endtime = own.endtime;
    v->applyFileInfo(copy, false);
    ZPlayProperty play = v->playProperty();
    play.length = m_shared.playProperty().length;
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
    adoptSettings(*n, m_file, true, false);
    n->setSyncEnabled(true);
    QString group = cloneGroup;
    if (group == QLatin1String("invalid")) {
        group = m_file.cloneID();
        if (group == File::NullCloneId) {
            group = ZSafeObjectRegistry::createGuid();
            m_file.setCloneID(group);
        }
    }
    n->setCloneID(group);
    n->setPlayState(m_shared.playState());
    n->changedRecord().lotteryDisplayMode = m_shared.record().lotteryDisplayMode;
    for (const ZDataPack &effect : pack.childByName(QStringLiteral("Effects")).children())
        n->addEffectFromPack(effect);
    // A clone of a document shows its own page, neither following nor on the output page.
    if (auto *document = dynamic_cast<ZProgramOfficeFileItem *>(n);
        document && ZMediaKinds::has(m_shared.record().type, ZMediaKindInfo::Document)) {
        document->refreshStartPage();
        document->setOutputPage(false);
        document->setFollow(false, true);
    }
    zmsg::post<ZMsg::FileListChanged>(nullptr, n, false);
    return n;
}

void ZFileItemCopies::applyFileInfo(const st_ProgramFileInfoStru &source, bool withTimes)
{
    const st_ProgramFileInfoStru R = source;
    const st_ProgramFileInfoStru &r = m_shared.record();
    const int state = m_shared.playState();
    if (ZShowEngine::mediaOps(m_shared.core()) && (state == 2 || state > 3)) {
        m_file.setSoundCard(R.soundCard, false);
        m_file.setSoundChannels(R.soundChannelArray, false);
    } else {
        m_shared.storeSoundCard(R.soundCard);
        m_shared.storeSoundChannels(R.soundChannelArray);
    }
    m_file.applyEffectsOf(R);
    if (withTimes) {
        ZPlayProperty play = m_shared.playProperty();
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
        m_shared.storeTimesOf(R);
    }
    VIDEO_PROPERTY look = m_shared.videoProperty();
    look.alpha = R.fAlpha;
    look.brightness = R.fBright;
    look.contrast = R.fContrast;
    look.saturation = R.fSaturation;
    look.clipLeft = R.clipLeft;
    look.clipRight = R.clipRight;
    look.clipTop = R.clipUp;
    look.clipBottom = R.clipDown;
    m_shared.storeClipMode(R.clipMode, R.clipStretch);
    m_shared.storeMirror(R.hMirror, R.vMirror);
    m_file.setVideoProperty(look);
    m_file.applyMirror();
    m_file.setVolume(int(R.iVolume), true);
    m_file.setAudioEnabled(R.enableaudio, true);
    m_file.setLocked(R.locked, true);
    m_file.setStartAlpha(R.startAlpha, true);
    m_file.setKeepAspect(R.keepAspect, true);
    m_shared.storeContinueProgress(R.continueProgress);
    m_file.syncClones(File::CloneContinueProgress);
    m_shared.sendChange(File::ChangeContinueProgress);
    m_file.setEndMode(R.endMode, true, true, true);
    m_file.setPlayMode(R.playMode, true, true);
    m_shared.storeNextResource(R.nextPlayResourceId);
    m_file.syncClones(File::CloneNextResource);
    m_file.setEndMode(r.endMode, true, false, true);
    m_shared.sendChange(File::ChangeEndMode);
    const bool cut = R.enableTimeCut;
    const ZPlayProperty &play = m_shared.playProperty();
    if (play.cutStart == 0 && play.cutEnd == 0 && cut)
        m_shared.storeCutEnd(m_shared.mediaDuration());
    m_shared.storeTimeCut(cut);
    if (r.playMode == 2) {
        if (cut)
            m_shared.storePlayLength(play.cutEnd - play.cutStart);
        else
            m_shared.storePlayLength(dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_shared.media())
                                         ? m_shared.mediaDuration() : -1);
    }
    m_file.setPlayProperty(play, true);
    m_file.setPlayCount(R.playCount, true);
    m_shared.takeRecord(R);
    m_shared.sendChange(File::ChangeWholeRecord);
}

void ZFileItemCopies::applyPlacedRecord()
{
    const st_ProgramFileInfoStru saved = m_shared.record();
    VIDEO_PROPERTY look = m_shared.videoProperty();
    look.alpha = saved.fAlpha;
    look.brightness = saved.fBright;
    look.contrast = saved.fContrast;
    look.saturation = saved.fSaturation;
    look.clipLeft = saved.clipLeft;
    look.clipRight = saved.clipRight;
    look.clipTop = saved.clipUp;
    look.clipBottom = saved.clipDown;
    m_file.setVideoProperty(look);
    m_file.applyMirror();
    // As the lock command leaves it: the rectangle takes no edits; nothing goes to the clones,
    // which are placed from records of their own
    if (ZRenderRectBase *rect = m_file.renderRect())
        rect->setLocked(saved.locked, true);
    m_file.setKeepAspect(saved.keepAspect, false);
    m_file.setTransparent(saved.transparent, false);
    m_file.setStartAlpha(saved.startAlpha, false);
    m_file.setYCStretch(saved.enableYCStretch, false);
    if (ZMediaKinds::has(saved.type, ZMediaKindInfo::CarriesSound)) {
        m_file.applyRecordVolume();
        m_file.setAudioEnabled(saved.enableaudio, false);
    }
    m_file.placeStoredEffects();
}

void ZFileItemCopies::copySettingsFrom(ZProgramFileItemBase *a, bool x, bool y, bool z)
{
    if (!a)
        return;
    const st_ProgramFileInfoStru q = *a->fileInfo();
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
        takeDocumentSettings(m_file, a);
    }
    m_file.setSoundCard(q.soundCard, false);
    const int sourceChannels = File::mediaChannelsOf(a->mediaItem());
    m_file.setSoundChannels(m_file.fitChannelMatrix(q.soundCard, q.soundChannelArray, sourceChannels, true), false);
    m_file.applyCropFrom(q);
    m_shared.keepVideoAlpha(q.fAlpha);
    m_file.setVideoProperty(m_shared.videoProperty());
    m_file.applyMirror();
    const bool takeModes = ZConfiger::instance()->getConfigBool(QStringLiteral("ReplaceCopyPlayModeEndMode")) || x;
    const bool noNaturalEnd = ZMediaKinds::has(m_shared.record().type, ZMediaKindInfo::NoNaturalEnd);
    const bool playlist = (m_shared.record().type & MT_Playlist) != 0;
    auto loopForever = [this] {
        m_file.setPlayMode(0, false, true);
        m_file.setEndMode(4, false, false, true);
        if (!m_shared.record().nextPlayResourceId.isEmpty()) {
            m_shared.storeNextResource(QString());
            m_shared.sendChange(File::ChangeEndMode);
        }
    };
    auto takeOver = [this, &q] {
        m_file.setPlayMode(q.playMode, false, true);
        m_file.setEndMode(q.endMode, false, true, true);
        if (m_shared.record().nextPlayResourceId != q.nextPlayResourceId) {
            m_shared.storeNextResource(q.nextPlayResourceId);
            m_shared.sendChange(File::ChangeEndMode);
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
    if (m_shared.record().playMode == 2) {
        const int count = playlist ? 1 : q.playCount;
        if (m_shared.record().playCount != count) {
            m_shared.storePlayCount(count);
            m_file.setPlayProperty(m_shared.playProperty(), false);
        }
    }
    m_file.setLocked(q.locked, true);
    m_file.setStartAlpha(q.startAlpha, true);
    m_file.setKeepAspect(q.keepAspect, true);
    m_file.setTransparent(q.transparent, true);
    m_shared.storeContinueProgress(q.continueProgress);
    m_file.syncClones(File::CloneContinueProgress);
    m_shared.sendChange(File::ChangeContinueProgress);
    m_shared.storeLostSignalState(q.lostSigSrcState);
    m_file.syncClones(File::CloneLostSignal);
    m_shared.sendChange(File::ChangeLostSignal);
    m_file.setYCStretch(q.enableYCStretch, true);
    if (takeModes && q.playMode == 1 && !playlist) {
        m_shared.storePlayLength(q.playtime);
        m_file.setPlayProperty(m_shared.playProperty(), true);
    }
    const ZDataPack effects = a->fileInfo()->Effects.clone();
    for (const ZDataPack &effect : effects.children())
        m_file.addEffectFromPack(effect);
    m_file.applySingleAudioRule(a);
}

void ZFileItemCopies::applyCropFrom(const st_ProgramFileInfoStru &source)
{
    m_shared.takeCropOf(source);
}

void ZFileItemCopies::syncClones(int flags)
{
    ZMediaItemBase *media = m_shared.media();
    if (!m_syncEnabled || !media)
        return;
    const QString clone = m_file.cloneID();
    if (clone == File::NullCloneId)
        return;
    const st_ProgramFileInfoStru r = m_shared.record();
    const ZPlayProperty p = m_shared.playProperty();
    const int volume = m_file.volume();
    QList<ZCoreMediaUser *> users;
    media->allCoreUsers(users);
    QList<QPointer<ZProgramFileItemBase>> clones;
    for (ZCoreMediaUser *user : users) {
        auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
        if (other && other != &m_file && other->coreObj() == m_shared.core() && other->cloneID() == clone
            && !clones.contains(other))
            clones.append(other);
    }
    for (const QPointer<ZProgramFileItemBase> &guard : clones) {
        ZProgramFileItemBase *v = guard.data();
        if (!v)
            continue;
        const ZPlayProperty q = v->playProperty();
        st_ProgramFileInfoStru &w = v->changedRecord();
        if ((flags & File::ClonePlayProperty) &&
            (q.offset != p.offset || q.cutStart != p.cutStart || q.cutEnd != p.cutEnd || q.length != p.length ||
             q.loop != p.loop || q.cutEnabled != p.cutEnabled || q.playMode != p.playMode
             || q.playCount != p.playCount))
            v->setPlayProperty(p, false);
        if ((flags & File::CloneLock) && w.locked != r.locked)
            v->setLocked(r.locked, false);
        if ((flags & File::CloneAudio) && w.enableaudio != r.enableaudio)
            v->setAudioEnabled(r.enableaudio, false);
        if ((flags & File::CloneVolume) && v->volume() != volume)
            v->setVolume(volume, false);
        if ((flags & File::CloneKeepAspect) && w.keepAspect != r.keepAspect)
            v->setKeepAspect(r.keepAspect, false);
        if ((flags & File::CloneTransparent) && w.transparent != r.transparent)
            v->setTransparent(r.transparent, false);
        if ((flags & File::CloneEndMode) && w.endMode != r.endMode)
            v->setEndMode(r.endMode, false, false, false);
        if ((flags & File::ClonePlayMode) && w.playMode != r.playMode)
            v->setPlayMode(r.playMode, false, false);
        if ((flags & File::CloneNextResource) && w.nextPlayResourceId != r.nextPlayResourceId) {
            w.nextPlayResourceId = r.nextPlayResourceId;
            v->setEndMode(w.endMode, true, false, true);
            ZFileItemShared::postChange(v, File::ChangeEndMode);
        }
        if ((flags & File::CloneStartAlpha) && w.startAlpha != r.startAlpha)
            v->setStartAlpha(r.startAlpha, false);
        if ((flags & File::ClonePlayCount) && w.playCount != r.playCount && w.playMode == 2) {
            ZPlayProperty counted = v->playProperty();
            counted.playCount = r.playCount;
            w.playCount = r.playCount;
            v->setPlayProperty(counted, false);
        }
        if ((flags & File::CloneContinueProgress) && w.continueProgress != r.continueProgress) {
            w.continueProgress = r.continueProgress;
            ZFileItemShared::postChange(v, File::ChangeContinueProgress);
        }
        if ((flags & File::CloneYCStretch) && w.enableYCStretch != r.enableYCStretch)
            v->setYCStretch(r.enableYCStretch, false);
        if ((flags & File::CloneLostSignal) && w.lostSigSrcState != r.lostSigSrcState) {
            w.lostSigSrcState = r.lostSigSrcState;
            ZFileItemShared::postChange(v, File::ChangeLostSignal);
        }
        if ((flags & File::CloneSoundCard) && w.soundCard != r.soundCard)
            v->setSoundCard(r.soundCard, false);
        if ((flags & File::CloneChannels) && w.soundChannelArray != r.soundChannelArray)
            v->setSoundChannels(r.soundChannelArray, false);
    }
}
