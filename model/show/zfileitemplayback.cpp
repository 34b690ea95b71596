#include "model/show/zfileitemplayback.h"

#include "engine/core/izorvanemedia.h"
#include "platform/zconfig/zconfiger.h"
#include "base/common/zthreadinvoke.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zaudiomixermanager.h"
#include "model/show/zfileitemplaymodes.h"
#include "model/show/zfileitemshared_p.h"
#include "model/show/zfileitemsound.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramsinglefileitem.h"
#include "model/show/zswitchdetector.h"

void ZFileItemPlayback::refreshPlayState()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    if (!ops) {
        m_file.setPlayState(3);
        return;
    }
    int32_t status = 0;
    ops->GetPlayStatus(&status);
    int state = status;
    m_file.onCreatorNotify(m_shared.core(), &state);
}

void ZFileItemPlayback::onCoreOpened()
{
    if (ZFileItemShared::inPreeditProgram(m_file)) {
        if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core())) {
            const auto heardThere = [this](ZCoreMediaUser *user) {
                auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                return file && file != &m_file && ZFileItemShared::inOutputProgram(*file) && file->isAudioEnabled();
            };
            ZMediaItemBase *media = m_shared.media();
            const bool heardOnOutput = media && media->findUser(m_shared.core(), heardThere);
            if (!heardOnOutput)
                ops->EnableStream(1, 0);
        }
    }
    // A running replacement takes the replaced file's audio and place itself.
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    if (detector && detector->switchType() == ZSwitchDetector::FileReplace)
        return;
    m_file.applySingleAudioRule(&m_file);
    if (m_shared.record().type & (MT_Video | MT_Audio)) {
        if (auto *single = dynamic_cast<ZProgramSingleFileItem *>(&m_file))
            single->seekToMediaStart();
    }
}

bool ZFileItemPlayback::play(qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    return ops && ops->Play(clock) >= 0;
}

bool ZFileItemPlayback::pause(qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    return ops && ops->Pause(clock) >= 0;
}

bool ZFileItemPlayback::seek(qint64 position, qint64 clock)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    if (!ops)
        return false;
    m_seekDone = false;
    const HRESULT result = ops->Seek(position, clock);
    if (result < 0)
        m_seekDone = true;
    return result >= 0;
}

bool ZFileItemPlayback::isLoaded() const
{
    if (m_shared.playState() == 3)
        return true;
    if (!ZShowEngine::isFileObject(m_shared.core()))
        return false;
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    int32_t loaded = 0;
    return ops && ops->IsLoaded(&loaded) >= 0 && loaded != 0;
}

bool ZFileItemPlayback::readPosition(qint64 &position) const
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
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
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    ZMediaItemBase *media = m_shared.media();
    if (!ops || !media)
        return false;
    const QList<ZProgramFileItemBase *> users = m_file.fileUsersOfCore(true);
    for (ZProgramFileItemBase *user : users)
        user->setClosing(true);
    ops->Close();
    for (ZProgramFileItemBase *user : users)
        ZFileItemSound::dropAudioBinding(user);
    const int result = media->openCore(m_shared.core());
    if (result >= 0)
        media->setInitState(3);
    return result == 0;
}

void ZFileItemPlayback::setPlayState(int state)
{
    if (state == m_shared.playState())
        return;
    ZRenderRectBase *rect = m_file.renderRect();
    if (state == PS_CLOSED) {
        ZFileItemSound::dropAudioBinding(&m_file);
    } else if (state == PS_OPENED || state == PS_OPEN_FAILED) {
        m_closing = false;
        m_sound.reapplyRouting(state == PS_OPENED);
        if (rect && rect->renderFrame() && ZMediaKinds::has(m_shared.record().type, ZMediaKindInfo::ShowsFps)) {
            if (state == PS_OPENED) {
                rect->setFPSVisible(ZConfiger::instance()->getConfigBool(QStringLiteral("ShowFPS")));
                rect->setFPSSource(m_shared.core());
            } else {
                rect->setFPSVisible(false);
            }
        }
    }
    // Live sources lose their binding when their device goes; each report while unbound binds again.
    if ((m_shared.record().type & (MT_CaptureCard | MT_NDI)) && !ZAudioMixerManager::instance()->hasItem(&m_file)
        && (state == PS_OPENED || state == PS_OPEN_FAILED || state == PS_PAUSED || state == PS_PLAYING
            || state == PS_PLAY_COMPLETE))
        m_sound.reapplyRouting(state == PS_OPENED || !m_openedOnce);
    if (state == PS_SEEK_COMPLETE)
        m_seekDone = true;
    firstOpenSteps(state);
    if (!m_closing && m_modes.hasStateHandler(state) && ZFileItemShared::inOutputProgram(m_file) && rect
        && rect->cutState() == 0 && (m_shared.record().playMode == 1 || m_shared.record().playMode == 2)) {
        invokeOnThread(&m_file, [this, state]() { m_modes.runStateHandler(state); });
    }
    m_shared.storePlayState(state);
    if (ZSafeObjectRegistry::instance()->isAlive(&m_file)) {
        ZProgramManager *manager = ZProgramManager::instance();
        if (manager && manager->curSelectFile() == &m_file)
            zmsg::post<ZMsg::FilePlayStateChanged>(nullptr, &m_file, true);
        emit m_file.playStateChanged(state);
    }
}

void ZFileItemPlayback::firstOpenSteps(int state)
{
    if (m_openedOnce)
        return;
    if (ZShowEngine::isFileObject(m_shared.core()) && (state == PS_OPENED || state > PS_OPEN_FAILED)) {
        ZSwitchDetector *detector = ZSwitchDetector::instance();
        const bool outputSwitch = detector && detector->switchType() == ZSwitchDetector::OutputSwitch;
        if (!outputSwitch && dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_shared.media())) {
            bool cloneUses = false;
            const QString group = m_file.cloneID();
            if (group != File::NullCloneId) {
                for (ZCoreMediaUser *user : m_shared.media()->usersOfCore(m_shared.core())) {
                    auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                    if (file && file != &m_file && file->cloneID() == group)
                        cloneUses = true;
                }
            }
            if (!cloneUses)
                m_file.seek(0, 0);
        }
        m_file.onCoreOpened();
        m_openedOnce = true;
    } else if (state == PS_OPEN_FAILED) {
        m_openedOnce = true;
    }
}

void ZFileItemPlayback::storeRuntimeState()
{
    m_shared.storeRuntime(m_shared.playState() == PS_PLAYING, m_file.currentPosition());
}

void ZFileItemPlayback::forceSyncInfo(qint64 clock, qint64 position, int state)
{
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core()))
        ops->SetForceSyncInfo(clock, position, state);
}
