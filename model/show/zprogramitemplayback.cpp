#include "model/show/zprogramitem.h"

#include <QLoggingCategory>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanemedia.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/core/zshowengine.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

// ZProgramItem: the engine program, its playback, seeks and duration.

namespace zprogramitem {

Q_LOGGING_CATEGORY(category, "Zorvane")

} // namespace zprogramitem

template <class Call>
int ZProgramItem::callEngine(Call call) const
{
    ZEngineRef<IZorvaneProgram> ops = ZShowEngine::programOps(m_core);
    if (!ops)
        return E_FAIL;
    return call(ops.get());
}

bool ZProgramItem::createProgCoreObj()
{
    if (!m_binder.pack().isValid())
        return false;
    if (m_core)
        return true;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return false;
    IZorvaneProgram *core = nullptr;
    if (engine->CreateProgram(&core) < 0 || !core)
        return false;
    m_core = core;
    m_clockSync = dataType() == 1;
    callEngine([this](IZorvaneProgram *ops) {
        ops->SetSyncMode(m_clockSync ? 1 : 0);
        return ops->SetDuration(m_info.duration);
    });
    return true;
}

void ZProgramItem::deleteCoreObj()
{
    if (!m_core)
        return;
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->RemoveProgram(m_core);
    m_core->Release();
    m_core = nullptr;
}

bool ZProgramItem::isLoaded() const
{
    int32_t loaded = 0;
    return m_core && callEngine([&](IZorvaneProgram *ops) { return ops->IsLoaded(&loaded); }) >= 0 && loaded != 0;
}

int ZProgramItem::curState()
{
    if (m_coreState == PS_PLAYING)
        return StatePlaying;
    return getProgress() != 0 ? StateHasProgress : StateAtStart;
}

int ZProgramItem::play(qint64 clock)
{
    const int result = callEngine([clock](IZorvaneProgram *ops) { return ops->Play(clock); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = true;
    return result;
}

int ZProgramItem::pause(qint64 clock)
{
    const int result = callEngine([clock](IZorvaneProgram *ops) { return ops->Pause(clock); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = false;
    return result;
}

int ZProgramItem::stop(qint64 clock)
{
    Q_UNUSED(clock)
    int result = 1;
    if (m_core) {
        // The engine stops at once: the clock is not passed on.
        result = callEngine([](IZorvaneProgram *ops) { return ops->Stop(0); });
        if (result < 0)
            return result;
    }
    m_info.runtime_bAutoPlay = false;
    sendPlayCode(CodeStopped);
    return result;
}

int ZProgramItem::seek(qint64 position, qint64 clock)
{
    const int result = callEngine([&](IZorvaneProgram *ops) {
        m_seeked = false;
        return ops->Seek(position, clock);
    });
    if (result < 0)
        m_seeked = true;
    return result;
}

namespace zprogramitem {

QVector<IZorvaneMedia *> mediaOf(const QList<ZProgramFileItemBase *> &files)
{
    QVector<IZorvaneMedia *> media;
    for (ZProgramFileItemBase *file : files)
        media.append(file && ZShowEngine::mediaOps(file->coreObj()) ? file->coreObj() : nullptr);
    return media;
}

} // namespace zprogramitem

int ZProgramItem::playEx(bool flag, const QList<ZProgramFileItemBase *> &files, qint64 clock)
{
    QVector<IZorvaneMedia *> media = zprogramitem::mediaOf(files);
    const int result = callEngine(
        [&](IZorvaneProgram *ops) { return ops->PlayFile(clock, flag ? 1 : 0, media.size(), media.data()); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = flag;
    return result;
}

int ZProgramItem::pauseEx(bool flag, const QList<ZProgramFileItemBase *> &files, qint64 clock)
{
    QVector<IZorvaneMedia *> media = zprogramitem::mediaOf(files);
    const int result = callEngine(
        [&](IZorvaneProgram *ops) { return ops->PauseFile(clock, flag ? 1 : 0, media.size(), media.data()); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = !flag;
    return result;
}

int ZProgramItem::seekEx(qint64 position, const QList<ZProgramFileItemBase *> &files, qint64 clock)
{
    if (files.isEmpty())
        return pause(clock);
    QVector<IZorvaneMedia *> media = zprogramitem::mediaOf(files);
    return callEngine(
        [&](IZorvaneProgram *ops) { return ops->SeekFile(position, clock, media.size(), media.data()); });
}

int ZProgramItem::playWithRender(QList<ZRenderRectBase *> &rects, qint64 clock)
{
    return runRenderItems(rects, clock, true);
}

int ZProgramItem::pauseWithRender(QList<ZRenderRectBase *> &rects, qint64 clock)
{
    return runRenderItems(rects, clock, false);
}

int ZProgramItem::runRenderItems(QList<ZRenderRectBase *> &rects, qint64 clock, bool play)
{
    rects.removeAll(nullptr);
    QVector<IZorvaneRenderItem *> items;
    for (ZRenderRectBase *rect : rects)
        items.append(rect->renderItem());
    const int result = callEngine([&](IZorvaneProgram *ops) {
        return play ? ops->PlayEx(items.data(), items.size(), clock) : ops->PauseEx(items.data(), items.size(), clock);
    });
    if (result < 0) {
        qCDebug(zprogramitem::category) << "Error";
        return result;
    }
    for (ZRenderRectBase *rect : rects)
        rect->setVisible(true, false);
    m_info.runtime_bAutoPlay = play;
    return result;
}

void ZProgramItem::syncPlayProgress(ZProgramItem *other)
{
    if (!m_core)
        return;
    IZorvaneProgram *target = other ? other->coreObj() : nullptr;
    callEngine([target](IZorvaneProgram *ops) { return ops->SyncPlayProgress(target); });
}

int ZProgramItem::addRenderItem(IZorvaneRenderItem *item)
{
    if (!m_core)
        return 1;
    return callEngine([item](IZorvaneProgram *ops) { return ops->AddRenderItem(item); });
}

int ZProgramItem::deleteRenderItem(IZorvaneRenderItem *item)
{
    if (!m_core)
        return 1;
    return callEngine([item](IZorvaneProgram *ops) { return ops->DeleteRenderItem(item); });
}

void ZProgramItem::sendPlayCode(int code)
{
    zmsg::post<ZMsg::PlayCommand>(this, std::make_pair(code, guid()), false);
}

void ZProgramItem::onPlayState(int state)
{
    m_coreState = state;
    if (state == PS_SEEK_COMPLETE)
        m_seeked = true;
    if (state == PS_PAUSED)
        sendPlayCode(CodePaused);
    else if (state == PS_PLAYING)
        sendPlayCode(CodePlaying);
    else if (state == PS_STOPED)
        sendPlayCode(CodeStopped);
    zmsg::post<ZMsg::ProgramPlayStateChanged>(nullptr, this, true);
}

qint64 ZProgramItem::duration()
{
    updateDuration();
    return m_info.duration;
}

void ZProgramItem::updateDuration()
{
    int64_t value = 0;
    if (m_core && callEngine([&](IZorvaneProgram *ops) { return ops->GetDuration(&value); }) >= 0)
        m_info.duration = value;
}

void ZProgramItem::setDuration(qint64 duration)
{
    if (m_core)
        callEngine([duration](IZorvaneProgram *ops) { return ops->SetDuration(duration); });
    m_info.duration = duration;
}

void ZProgramItem::waitForSeeks()
{
    const QStringList guids{guid()};
    ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsSeeked, guids, 5000);
    ZReadyWait::syncRequest(28, ZReadyWait::ProgramsSeeked, guids, 2000);
}

QList<ZProgramFileItemBase *> ZProgramItem::playingFiles() const
{
    return getFiles([](ZProgramFileItemBase *file) { return file->playState() == PS_PLAYING; });
}

void ZProgramItem::replacePreeditCores()
{
    setOpFlag(4);
    ZProgramManager::instance()->preeditReplaceAllFileCore();
    setOpFlag(0);
}

qint64 ZProgramItem::getProgress()
{
    int64_t value = 0;
    if (m_core && callEngine([&](IZorvaneProgram *ops) { return ops->GetProgressInfo(&value); }) >= 0)
        m_info.runtime_progress = value;
    return m_info.runtime_progress;
}

void ZProgramItem::setVolume(int volume)
{
    if (m_core)
        callEngine([volume](IZorvaneProgram *ops) { return ops->SetAudioVolume(volume); });
    m_info.volume = volume;
}

qint64 ZProgramItem::getMinDuration() const
{
    qint64 longest = 10000;
    for (const LayerPtr &layer : m_layers)
        longest = qMax<qint64>(longest, layer->getMinDuration());
    return longest;
}
