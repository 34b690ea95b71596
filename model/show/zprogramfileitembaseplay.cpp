#include "model/show/zprogramfileitembase.h"

#include <QPointer>

#include "model/show/istagedirectory.h"
#include "izorvanemedia.h"
#include "model/show/zaudiomixermanager.h"
#include "zconfiger.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramsinglefileitem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"
#include "base/common/zthreadinvoke.h"
#include "model/show/zshowflowevents.h"
#include "model/media/zmediakindinfo.h"

// ZProgramFileItemBase: playback control, play states, play modes and end actions.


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
        if (rect && rect->renderFrame() && ZMediaKinds::has(m_record->type, ZMediaKindInfo::ShowsFps)) {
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
            ZMsgEngine::instance()->postMessage(ZMsg::FilePlayStateChanged, static_cast<QObject *>(this), true);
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

void ZProgramFileItemBase::storeRuntimeState()
{
    m_record->runtime_autoPlay = m_playState == PS_PLAYING;
    m_record->runtime_llCurPos = currentPosition();
}

void ZProgramFileItemBase::forceSyncInfo(qint64 clock, qint64 position, int state)
{
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core))
        ops->SetForceSyncInfo(clock, position, state);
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
    IHostLink *network = hostLink();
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
    emit ZShowFlowEvents::instance()->endActionPreplanRequested(mode == 2, m_record->nextPlayResourceId,
                                                                owner->isOutput());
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
