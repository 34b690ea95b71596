#include "model/show/zfileitemplayback.h"

#include "izorvanemedia.h"
#include "zconfiger.h"
#include "base/common/zthreadinvoke.h"
#include "base/core/zmessageids.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zaudiomixermanager.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramsinglefileitem.h"
#include "model/show/zswitchdetector.h"

void ZFileItemPlayback::refreshPlayState()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core);
    if (!ops) {
        m_file.setPlayState(3);
        return;
    }
    int32_t status = 0;
    ops->GetPlayStatus(&status);
    int state = status;
    m_file.onCreatorNotify(m_file.m_core, &state);
}

void ZFileItemPlayback::onCoreOpened()
{
    if (m_file.isPreeditProgram()) {
        if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core)) {
            const auto heardThere = [this](ZCoreMediaUser *user) {
                auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                return file && file != &m_file && file->isOutputProgram() && file->isAudioEnabled();
            };
            const bool heardOnOutput = m_file.m_media && m_file.m_media->findUser(m_file.m_core, heardThere);
            if (!heardOnOutput)
                ops->EnableStream(1, 0);
        }
    }
    // A running replacement takes the replaced file's audio and place itself.
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    if (detector && detector->switchType() == ZSwitchDetector::FileReplace)
        return;
    m_file.applySingleAudioRule(&m_file);
    if (m_file.m_record->type & (MT_Video | MT_Audio)) {
        if (auto *single = dynamic_cast<ZProgramSingleFileItem *>(&m_file))
            single->seekToMediaStart();
    }
}

bool ZFileItemPlayback::play(qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core);
    return ops && ops->Play(clock) >= 0;
}

bool ZFileItemPlayback::pause(qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core);
    return ops && ops->Pause(clock) >= 0;
}

bool ZFileItemPlayback::seek(qint64 position, qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core);
    if (!ops)
        return false;
    m_file.m_seekDone = false;
    const HRESULT result = ops->Seek(position, clock);
    if (result < 0)
        m_file.m_seekDone = true;
    return result >= 0;
}

bool ZFileItemPlayback::isLoaded() const
{
    if (m_file.m_playState == 3)
        return true;
    if (!ZShowEngine::isFileObject(m_file.m_core))
        return false;
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core);
    int32_t loaded = 0;
    return ops && ops->IsLoaded(&loaded) >= 0 && loaded != 0;
}

bool ZFileItemPlayback::readPosition(qint64 &position) const
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core);
    if (!ops)
        return false;
    int64_t value = 0;
    if (ops->GetCurrentPosition(&value) < 0)
        return false;
    position = value;
    return true;
}

qint64 ZFileItemPlayback::currentPosition() const
{
    qint64 position = 0;
    m_file.readPosition(position);
    return position;
}

bool ZFileItemPlayback::reopen()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core);
    if (!ops || !m_file.m_media)
        return false;
    const QList<ZProgramFileItemBase *> users = m_file.fileUsersOfCore(true);
    for (ZProgramFileItemBase *user : users)
        user->m_closing = true;
    ops->Close();
    for (ZProgramFileItemBase *user : users)
        ZFileItemSound::dropAudioBinding(user);
    const int result = m_file.m_media->openCore(m_file.m_core);
    if (result >= 0)
        m_file.m_media->setInitState(3);
    return result == 0;
}

void ZFileItemPlayback::setPlayState(int state)
{
    if (state == m_file.m_playState)
        return;
    ZRenderRectBase *rect = m_file.renderRect();
    if (state == PS_CLOSED) {
        ZFileItemSound::dropAudioBinding(&m_file);
    } else if (state == PS_OPENED || state == PS_OPEN_FAILED) {
        m_file.m_closing = false;
        m_file.m_sound.reapplyRouting(state == PS_OPENED);
        if (rect && rect->renderFrame() && ZMediaKinds::has(m_file.m_record->type, ZMediaKindInfo::ShowsFps)) {
            if (state == PS_OPENED) {
                rect->setFPSVisible(ZConfiger::instance()->getConfigBool(QStringLiteral("ShowFPS")));
                rect->setFPSSource(m_file.m_core);
            } else {
                rect->setFPSVisible(false);
            }
        }
    }
    // Live sources lose their binding when their device goes; each report while unbound binds again.
    if ((m_file.m_record->type & (MT_CaptureCard | MT_NDI)) && !ZAudioMixerManager::instance()->hasItem(&m_file)
        && (state == PS_OPENED || state == PS_OPEN_FAILED || state == PS_PAUSED || state == PS_PLAYING
            || state == PS_PLAY_COMPLETE))
        m_file.m_sound.reapplyRouting(state == PS_OPENED || !m_file.m_openedOnce);
    if (state == PS_SEEK_COMPLETE)
        m_file.m_seekDone = true;
    firstOpenSteps(state);
    if (!m_file.m_closing && m_file.hasStateHandler(state) && m_file.isOutputProgram() && rect && rect->cutState() == 0
        && (m_file.m_record->playMode == 1 || m_file.m_record->playMode == 2)) {
        invokeOnThread(&m_file, [this, state]() { m_file.m_modes.runStateHandler(state); });
    }
    m_file.m_playState = state;
    if (ZSafeObjectRegistry::instance()->isAlive(&m_file)) {
        ZProgramManager *manager = ZProgramManager::instance();
        if (manager && manager->curSelectFile() == &m_file)
            ZMsgEngine::instance()->postMessage(ZMsg::FilePlayStateChanged, static_cast<QObject *>(&m_file), true);
        emit m_file.playStateChanged(state);
    }
}

void ZFileItemPlayback::firstOpenSteps(int state)
{
    if (m_file.m_openedOnce)
        return;
    if (ZShowEngine::isFileObject(m_file.m_core) && (state == PS_OPENED || state > PS_OPEN_FAILED)) {
        ZSwitchDetector *detector = ZSwitchDetector::instance();
        const bool outputSwitch = detector && detector->switchType() == ZSwitchDetector::OutputSwitch;
        if (!outputSwitch && dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_file.m_media)) {
            bool cloneUses = false;
            const QString group = m_file.cloneID();
            if (group != File::NullCloneId) {
                for (ZCoreMediaUser *user : m_file.m_media->usersOfCore(m_file.m_core)) {
                    auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                    if (file && file != &m_file && file->cloneID() == group)
                        cloneUses = true;
                }
            }
            if (!cloneUses)
                m_file.seek(0, 0);
        }
        m_file.onCoreOpened();
        m_file.m_openedOnce = true;
    } else if (state == PS_OPEN_FAILED) {
        m_file.m_openedOnce = true;
    }
}

void ZFileItemPlayback::storeRuntimeState()
{
    m_file.m_record->runtime_autoPlay = m_file.m_playState == PS_PLAYING;
    m_file.m_record->runtime_llCurPos = m_file.currentPosition();
}

void ZFileItemPlayback::forceSyncInfo(qint64 clock, qint64 position, int state)
{
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_file.m_core))
        ops->SetForceSyncInfo(clock, position, state);
}
