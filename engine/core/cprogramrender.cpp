#include "cprogramrender.h"

#include "ccallrecord.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cfilerender.h"
#include "cplaystatusevent.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "cscenecomposer.h"
#include "ctextconv.h"
#include "ifilerender.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"
#include "izorvanemedia.h"
#include "quadgeometry.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

namespace programrender {

bool sameNotifyRecord(const RenderNotifyRecord &a, const RenderNotifyRecord &b)
{
    return std::memcmp(&a, &b, sizeof(RenderNotifyRecord)) == 0;
}

int64_t itemEnd(int64_t start, int64_t length)
{
    if (length > 0 && start > INT64_MAX - length)
        return INT64_MAX;
    return start + length;
}

} // namespace programrender

CProgramRender::CProgramRender() : CUnknownImpl(u"ProgrameRender") {}

CProgramRender::~CProgramRender()
{
    for (CRenderItem *item : m_items)
        item->Release();
    m_items.clear();
}

void CProgramRender::setup(int32_t renderThreadId, const std::shared_ptr<IVideoRender> &renderer,
                           IVideoPlayerCallback *callback, void *engine, FileActiveQuery query,
                           FrameRequest frameRequest)
{
    m_ownerThread = renderThreadId;
    m_renderer = renderer;
    m_hostCallback = callback;
    m_engine = engine;
    m_fileActiveQuery = query;
    m_frameRequest = std::move(frameRequest);
}

bool CProgramRender::onOwnerThread() const
{
    const int32_t owner = m_ownerThread.load();
    return owner <= 0 || owner == CThread::currentThreadId();
}

void CProgramRender::setStateAndNotify(int32_t state)
{
    m_state.exchange(state);
    EnginePlayStatus record{state, PSC_PROGRAM, reinterpret_cast<intptr_t>(static_cast<IZorvaneProgram *>(this)), 0};
    CPlayStatusEvent::postRecord(record, true);
}

void CProgramRender::run(const char *name, int64_t at, std::function<void()> call)
{
    if (onOwnerThread()) {
        call();
        return;
    }
    Perform(std::move(call), name, at, false);
    // A call timed for a moment that has come (a cut now) is wanted in the next frame, not after
    // the rest of the frame period
    if (at != 0 && m_frameRequest && at <= CEngineClock::GetClockTime(nullptr))
        m_frameRequest();
}

std::u16string CProgramRender::name() const
{
    std::lock_guard<std::mutex> guard(m_nameLock);
    return m_name;
}

IZorvaneMedia *CProgramRender::mediaOf(CRenderItem *item)
{
    IZorvaneRenderObject *source = item->current().source;
    return source ? dynamic_cast<IZorvaneMedia *>(source) : nullptr;
}

IFileRender *CProgramRender::fileOf(CRenderItem *item)
{
    IZorvaneRenderObject *source = item->current().source;
    return source ? dynamic_cast<IFileRender *>(source) : nullptr;
}

std::shared_ptr<std::vector<IZorvaneMedia *>> CProgramRender::copyMedia(int32_t count, IZorvaneMedia **media)
{
    auto list = std::make_shared<std::vector<IZorvaneMedia *>>();
    if (media && count > 0)
        list->assign(media, media + count);
    return list;
}

std::vector<CRenderItem *> CProgramRender::itemsShowing(const std::vector<IZorvaneMedia *> *media)
{
    std::vector<CRenderItem *> out;
    for (CRenderItem *item : m_items) {
        item->ApplyPending();
        IZorvaneMedia *source = mediaOf(item);
        if (!source)
            continue;
        if (!media || std::find(media->begin(), media->end(), source) != media->end())
            out.push_back(item);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Items

HRESULT CProgramRender::SetName(const char16_t *name)
{
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_name = name ? name : u"";
    return S_OK;
}

HRESULT CProgramRender::AddRenderItem(IZorvaneRenderItem *item)
{
    auto *renderItem = item ? dynamic_cast<CRenderItem *>(item) : nullptr;
    if (!renderItem)
        return E_FAIL;
    auto add = [this, renderItem] {
        renderItem->ApplyPending();
        IZorvaneRenderObject *source = renderItem->current().source;
        if (auto *file = source ? dynamic_cast<CFileRender *>(source) : nullptr) {
            file->setCanOpenCallback(m_engine, m_fileActiveQuery);
            file->EnableDecode(m_decodeEnabled.load());
            file->EnableRender(m_renderEnabled.load());
            if (m_syncMode) {
                if (m_state.load() == PS_PLAYING)
                    file->Play(0);
                else
                    file->Pause(0);
            }
        }
        m_items.push_back(renderItem);
    };
    if (onOwnerThread()) {
        renderItem->AddRef();
        add();
        return S_OK;
    }
    CCallRecord trace(this, "CProgramRender::AddRenderItem", "pItem[0x%p]", static_cast<void *>(item));
    m_loadedAnswerReady = false;
    renderItem->AddRef();
    renderItem->SetAttached(true);
    Perform(add, "CProgramRender::AddRenderItem", 0, false);
    return S_OK;
}

HRESULT CProgramRender::DeleteRenderItem(IZorvaneRenderItem *item)
{
    auto *renderItem = item ? dynamic_cast<CRenderItem *>(item) : nullptr;
    if (!renderItem)
        return E_FAIL;
    auto remove = [this, renderItem] {
        auto it = std::find(m_items.begin(), m_items.end(), renderItem);
        if (it == m_items.end())
            return;
        m_items.erase(it);
        renderItem->Release();
    };
    if (onOwnerThread()) {
        remove();
        return S_OK;
    }
    CCallRecord trace(this, "CProgramRender::DeleteRenderItem", "pItem[0x%p]", static_cast<void *>(item));
    m_loadedAnswerReady = false;
    renderItem->AddRef();
    Perform(
        [remove, renderItem] {
            remove();
            renderItem->Release();
        },
        "CProgramRender::DeleteRenderItem", 0, false);
    renderItem->SetAttached(false);
    while (renderItem->IsBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return S_OK;
}

HRESULT CProgramRender::SetRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    auto *renderItem = item ? dynamic_cast<CRenderItem *>(item) : nullptr;
    auto move = [this, renderItem, index]() -> HRESULT {
        if (index < 0 || index > static_cast<int32_t>(m_items.size()) - 1)
            return E_FAIL;
        auto it = std::find(m_items.begin(), m_items.end(), renderItem);
        if (it == m_items.end())
            return S_OK;
        m_items.erase(it);
        m_items.insert(m_items.begin() + std::min<size_t>(static_cast<size_t>(index), m_items.size()), renderItem);
        return S_OK;
    };
    if (onOwnerThread())
        return move();
    CCallRecord trace(this, "CProgramRender::SetRenderItemLayer", "pItem[0x%p] destIndex[%d]",
                      static_cast<void *>(item), index);
    if (renderItem)
        renderItem->AddRef();
    Perform(
        [move, renderItem] {
            move();
            if (renderItem)
                renderItem->Release();
        },
        "CProgramRender::SetRenderItemLayer", 0, false);
    return S_OK;
}

HRESULT CProgramRender::GetRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
{
    auto *renderItem = item ? dynamic_cast<CRenderItem *>(item) : nullptr;
    auto find = [this, renderItem, index]() -> HRESULT {
        auto it = std::find(m_items.begin(), m_items.end(), renderItem);
        if (it == m_items.end() || !renderItem) {
            if (index)
                *index = -1;
            return E_FAIL;
        }
        if (index)
            *index = static_cast<int32_t>(it - m_items.begin());
        return S_OK;
    };
    if (onOwnerThread())
        return find();
    CCallRecord trace(this, "CProgramRender::GetRenderItemLayer", "pItem[0x%p] destIndex[0x%p]",
                      static_cast<void *>(item), static_cast<void *>(index));
    return callOn(find, "CProgramRender::GetRenderItemLayer");
}

HRESULT CProgramRender::Close()
{
    return closeItems("CProgramRender::Close");
}

HRESULT CProgramRender::CloseEx(int64_t)
{
    return closeItems("CProgramRender::CloseEx");
}

HRESULT CProgramRender::closeItems(const char *name)
{
    addLine(name);
    m_loadedAnswerReady = false;
    auto close = [this] {
        for (CRenderItem *item : m_items)
            item->Release();
        m_items.clear();
    };
    if (onOwnerThread()) {
        close();
        return S_OK;
    }
    Perform(close, name, 0, true);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Play control

void CProgramRender::playNow(int64_t at)
{
    for (CRenderItem *item : itemsShowing(nullptr))
        mediaOf(item)->Play(at);
    m_clock.Start(at);
    setStateAndNotify(PS_PLAYING);
    m_requestedState = PS_PLAYING;
}

void CProgramRender::pauseNow(int64_t at)
{
    for (CRenderItem *item : itemsShowing(nullptr))
        mediaOf(item)->Pause(at);
    m_clock.Pause(at);
    setStateAndNotify(PS_PAUSED);
    m_requestedState = PS_PAUSED;
}

void CProgramRender::stopNow(int64_t at)
{
    if (!m_items.empty() && m_syncMode) {
        pauseNow(at);
        Seek(0, at);
        m_state.exchange(PS_STOPING);
        m_requestedState = PS_STOPED;
        return;
    }
    for (CRenderItem *item : itemsShowing(nullptr))
        mediaOf(item)->Stop(at);
    setStateAndNotify(PS_STOPED);
    m_requestedState = PS_PAUSED;
    m_clock.Pause(at);
    m_clock.Seek(0, at);
}

HRESULT CProgramRender::Play(int64_t at)
{
    addLine("CProgramRender::Play");
    run("CProgramRender::Play", at, [this, at] { playNow(at); });
    return S_OK;
}

HRESULT CProgramRender::Pause(int64_t at)
{
    addLine("CProgramRender::Pause");
    run("CProgramRender::Pause", at, [this, at] { pauseNow(at); });
    return S_OK;
}

HRESULT CProgramRender::Stop(int64_t at)
{
    addLine("CProgramRender::Stop");
    m_loadedAnswerReady = false;
    run("CProgramRender::Stop", at, [this, at] { stopNow(at); });
    return S_OK;
}

HRESULT CProgramRender::Seek(int64_t position, int64_t at)
{
    CCallRecord trace(this, "CProgramRender::Seek", "llPos[%ld]", static_cast<long>(position));
    m_loadedAnswerReady = false;
    const int32_t serial = ++m_seekSerial;
    seekStep(position, serial, at, nullptr);
    return S_OK;
}

HRESULT CProgramRender::SeekFile(int64_t position, int64_t at, int32_t count, IZorvaneMedia **media)
{
    CCallRecord trace(this, "CProgramRender::SeekFile", "llPos[%ld]", static_cast<long>(position));
    m_loadedAnswerReady = false;
    const int32_t serial = ++m_seekSerial;
    seekStep(position, serial, at, copyMedia(count, media));
    return S_OK;
}

void CProgramRender::seekStep(int64_t position, int32_t serial, int64_t at,
                              std::shared_ptr<std::vector<IZorvaneMedia *>> media)
{
    if (!onOwnerThread()) {
        Perform([this, position, serial, at, media] { seekStep(position, serial, at, media); },
                media ? "CProgramRender::SeekFileHelper" : "CProgramRender::SeekHelper", at, false);
        return;
    }
    // A newer seek supersedes this one
    if (serial != m_seekSerial.load())
        return;
    m_completionPending = true;
    m_clock.Pause(at);
    m_clock.Seek(position, at);
    CEngineLog::logToHost("***********Program Seek Start, Program = %p", static_cast<void *>(this));
    if (m_items.empty()) {
        CEngineLog::logToHost("***********Program Seek Finished, Program = %p", static_cast<void *>(this));
        setStateAndNotify(PS_SEEK_COMPLETE);
        return;
    }
    setStateAndNotify(PS_SEEKING);
    for (CRenderItem *item : itemsShowing(media.get()))
        mediaOf(item)->Seek(position, at);
    m_seeking = true;
}

HRESULT CProgramRender::PlayFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media)
{
    return playOrPauseFiles(true, at, withClock, count, media);
}

HRESULT CProgramRender::PauseFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media)
{
    return playOrPauseFiles(false, at, withClock, count, media);
}

HRESULT CProgramRender::playOrPauseFiles(bool play, int64_t at, int32_t withClock, int32_t count,
                                         IZorvaneMedia **media)
{
    const char *name = play ? "CProgramRender::PlayFile" : "CProgramRender::PauseFile";
    addLine(name);
    auto list = copyMedia(count, media);
    run(name, at, [this, play, at, withClock, list] {
        for (CRenderItem *item : itemsShowing(list.get())) {
            if (play)
                mediaOf(item)->Play(at);
            else
                mediaOf(item)->Pause(at);
        }
        if (withClock) {
            if (play)
                m_clock.Start(at);
            else
                m_clock.Pause(at);
            setStateAndNotify(play ? PS_PLAYING : PS_PAUSED);
            m_requestedState = play ? PS_PLAYING : PS_PAUSED;
        }
    });
    return S_OK;
}

HRESULT CProgramRender::StopFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media)
{
    addLine("CProgramRender::StopFile");
    m_loadedAnswerReady = false;
    auto list = copyMedia(count, media);
    run("CProgramRender::StopFile", at, [this, at, withClock, list] {
        if (withClock) {
            m_clock.Pause(at);
            m_clock.Seek(0, at);
            setStateAndNotify(PS_STOPED);
            m_requestedState = PS_PAUSED;
        }
        for (CRenderItem *item : itemsShowing(list.get()))
            mediaOf(item)->Stop(at);
    });
    return S_OK;
}

HRESULT CProgramRender::PlayEx(IZorvaneRenderItem **items, int32_t count, int64_t at)
{
    return showItemsThen("CProgramRender::PlayEx", items, count, at, true);
}

HRESULT CProgramRender::PauseEx(IZorvaneRenderItem **items, int32_t count, int64_t at)
{
    return showItemsThen("CProgramRender::PauseEx", items, count, at, false);
}

// Shows the items, then plays or pauses the program, at the time.
HRESULT CProgramRender::showItemsThen(const char *name, IZorvaneRenderItem **items, int32_t count, int64_t at,
                                      bool play)
{
    addLine("%s", name);
    std::vector<IZorvaneRenderItem *> list;
    if (items && count > 0)
        list.assign(items, items + count);
    for (IZorvaneRenderItem *item : list)
        if (item)
            item->AddRef();
    run(name, at, [this, at, list, play] {
        for (IZorvaneRenderItem *item : list) {
            if (!item)
                continue;
            item->SetVisible(1);
            item->Release();
        }
        if (play)
            playNow(at);
        else
            pauseNow(at);
    });
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Settings

HRESULT CProgramRender::GetDuration(int64_t *duration)
{
    if (duration)
        *duration = m_duration.load();
    return S_OK;
}

HRESULT CProgramRender::SetDuration(int64_t duration)
{
    m_duration = duration;
    m_durationFixed = true;
    addTaggedLine("CProgramRender::SetDuration", "llDuration[%d]", static_cast<int>(duration));
    return S_OK;
}

HRESULT CProgramRender::GetProgressInfo(int64_t *progress)
{
    if (progress)
        *progress = m_progress.load();
    return S_OK;
}

HRESULT CProgramRender::SetAudioVolume(int32_t volume)
{
    if (!onOwnerThread())
        CCallRecord trace(this, "CProgramRender::SetAudioVolume", "iVolum[%d]", volume);
    run("CProgramRender::SetAudioVolume", 0, [this, volume] {
        m_volume = volume;
        for (CRenderItem *item : m_items)
            if (IFileRender *file = fileOf(item))
                file->SetAudioVolume(volume);
    });
    return S_OK;
}

HRESULT CProgramRender::SetEnable(int32_t enable)
{
    auto apply = [this, enable] {
        m_enabled = enable != 0;
        for (CRenderItem *item : m_items)
            if (IFileRender *file = fileOf(item)) {
                file->SetVideoEnabled(enable != 0);
                file->SetAudioEnabled(enable != 0);
            }
    };
    if (onOwnerThread()) {
        apply();
        return S_OK;
    }
    CCallRecord trace(this, "CProgramRender::SetEnable", "Enable[%d]", enable);
    Perform(apply, "CProgramRender::SetEnable", 0, true);
    return S_OK;
}

HRESULT CProgramRender::SetAuxFlag(int32_t flag)
{
    m_auxFlag = flag != 0;
    return S_OK;
}

HRESULT CProgramRender::SetSyncMode(int32_t sync)
{
    if (!onOwnerThread())
        CCallRecord trace(this, "CProgramRender::SetSyncMode", "Sync[%d]", sync);
    run("CProgramRender::SetSyncMode", 0, [this, sync] { m_syncMode = sync != 0; });
    return S_OK;
}

HRESULT CProgramRender::SetRenderItemsEnable(int32_t enable)
{
    auto apply = [this, enable] {
        for (CRenderItem *item : m_items)
            item->SetVisible(enable);
    };
    if (onOwnerThread()) {
        apply();
        return S_OK;
    }
    CCallRecord trace(this, "CProgramRender::SetRenderItemsEnable", "Enable[%d]", enable);
    Perform(apply, "CProgramRender::SetRenderItemsEnable", 0, true);
    return S_OK;
}

HRESULT CProgramRender::SyncPlayProgress(IZorvaneProgram *target)
{
    auto apply = [this, target] {
        auto *program = target ? dynamic_cast<CProgramRender *>(target) : nullptr;
        if (!program)
            return;
        program->m_clock.Seek(std::min(m_clock.GetTime(false), m_duration.load()), 0);
    };
    if (onOwnerThread()) {
        apply();
        return S_OK;
    }
    CCallRecord trace(this, "CProgramRender::SyncPlayProgress");
    Perform(apply, "CProgramRender::SyncPlayProgress", 0, true);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CProgramRender::allMediaLoaded()
{
    int32_t value = 1;
    for (CRenderItem *item : m_items) {
        item->ApplyPending();
        IZorvaneMedia *media = mediaOf(item);
        if (!media)
            continue;
        media->IsLoaded(&value);
        if (value == 0)
            break;
    }
    return value != 0;
}

bool CProgramRender::preFilter(const std::u16string &name)
{
    if (m_seeking)
        return true;
    std::u16string lower(name);
    for (auto &c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    static const char16_t *const held[] = {u"cprogramrender::play",     u"cprogramrender::pause",
                                           u"cprogramrender::stop",     u"cprogramrender::playfile",
                                           u"cprogramrender::pausefile", u"cprogramrender::stopfile"};
    for (const char16_t *call : held)
        if (lower == call)
            return !allMediaLoaded();
    return false;
}

HRESULT CProgramRender::IsLoaded(int32_t *loaded)
{
    if (onOwnerThread()) {
        m_loadedAnswer = allMediaLoaded() ? 1 : -1;
        if (loaded)
            *loaded = m_loadedAnswer.load() > 0 ? 1 : 0;
        m_loadedAnswerReady = true;
        return S_OK;
    }
    if (loaded)
        *loaded = 0;
    if (m_loadedAnswerReady.load()) {
        if (loaded)
            *loaded = m_loadedAnswer.load() > 0 ? 1 : 0;
        m_loadedAnswerReady = false;
    } else if (m_loadedAnswer.load() != 0) {
        m_loadedAnswer = 0;
        Perform([this] { IsLoaded(nullptr); }, "CProgramRender::IsLoaded", 0, false);
        // A new program's first answer is wanted now (a copy put on the output waits on it), not
        // at the end of the frame period; later polls keep the frame pace
        if (m_frameRequest && !m_loadedAsked.exchange(true))
            m_frameRequest();
    }
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Frame cycle

bool CProgramRender::RunPendingCalls(bool applyItems)
{
    bool changed = queuedCount() > 0;
    PerformPending();
    if (applyItems)
        for (CRenderItem *item : m_items)
            changed = item->ApplyPending() || changed;
    for (CRenderItem *item : m_items) {
        if (auto *file = fileOf(item)) {
            bool had = false;
            file->RunPendingCalls(&had);
            changed = changed || had;
        }
    }
    return changed;
}

void CProgramRender::FixBakClock(int64_t delta)
{
    m_clock.Shift(delta);
    CEngineLog::logToHost("CProgramRender::FixBakClock(%lld)(%lld)",
                          static_cast<long long>(CEngineClock::GetRenderClock()), static_cast<long long>(delta));
}

void CProgramRender::checkSeekFinished()
{
    if (!m_seeking)
        return;
    const int64_t t = m_clock.GetTime(false);
    for (CRenderItem *item : m_items) {
        IFileRender *file = fileOf(item);
        if (!file)
            continue;
        const PLAY_PROPERTY &p = item->current().playProperty;
        int64_t length = 0;
        file->GetPlayLength(&length);
        if (t >= p.llStartTime && t <= programrender::itemEnd(p.llStartTime, length)) {
            if (file->IsSeeking() && !file->IsSeekDone())
                return;
        }
    }
    m_seeking = false;
    CEngineLog::logToHost("***********Program Seek Finished, Program = %p", static_cast<void *>(this));
    setStateAndNotify(PS_SEEK_COMPLETE);
    if (m_requestedState.load() == PS_STOPED) {
        setStateAndNotify(PS_STOPED);
        m_requestedState = PS_PAUSED;
    }
}

bool CProgramRender::UpdateFrame(int64_t renderClock, int32_t framePeriod)
{
    bool changed = false;
    checkSeekFinished();

    // Completion
    bool complete = false;
    if (m_syncMode) {
        // A length of 0 is not known yet (no item measured): nothing has ended
        const int64_t duration = m_duration.load();
        complete = duration > 0 && m_clock.GetTime(false) >= duration;
    } else if (!m_items.empty()) {
        complete = true;
        for (CRenderItem *item : m_items) {
            IZorvaneMedia *media = mediaOf(item);
            if (!media)
                continue;
            int32_t status = 0;
            media->GetPlayStatus(&status);
            if (item->current().playProperty.iPlayTimeType == 0 || status != PS_PLAY_COMPLETE) {
                complete = false;
                break;
            }
        }
    }
    if (complete && m_completionPending) {
        m_completionPending = false;
        setStateAndNotify(PS_PLAY_COMPLETE);
        CEngineLog::logToHost("***********Program Play Complete, Program = %p", static_cast<void *>(this));
        if (m_syncMode)
            pauseNow(0);
    }

    m_progress = std::min(m_clock.GetTime(false), m_duration.load());

    if (!m_durationFixed.load()) {
        int64_t duration = 0;
        for (CRenderItem *item : m_items) {
            const PLAY_PROPERTY &p = item->current().playProperty;
            IZorvaneMedia *media = mediaOf(item);
            if (media && p.iPlayTimeType == 0) {
                duration = INT64_MAX;
                break;
            }
            int64_t length = -1;
            if (IFileRender *file = fileOf(item))
                file->GetPlayLength(&length);
            if (length < 0 && media)
                media->GetDuration(&length);
            if (length >= 0)
                duration = std::max(duration, programrender::itemEnd(p.llStartTime, length));
        }
        m_duration = duration;
    }

    const int64_t t = m_syncMode ? m_clock.GetTime(false) : -1;
    for (CRenderItem *item : m_items) {
        const RenderItemProperties &state = item->current();
        IFileRender *file = fileOf(item);
        CRenderTarget *texture = state.source ? dynamic_cast<CRenderTarget *>(state.source) : nullptr;
        const bool realTexture = texture && texture->Kind() == CRenderTarget::KindRealTexture;
        if (!file && !realTexture)
            continue;
        if (file) {
            bool fileChanged = false;
            file->Update(item, t, m_seeking ? 1 : 0, m_enabled ? 1 : 0, &state, &fileChanged, renderClock,
                         framePeriod);
            changed = changed || fileChanged;
        }
        if (file)
            continue;
        // The host's render notification for items that show a real texture (a media file
        // notifies in its own update, with its position)
        item->SetBusy(true);
        if (item->IsAttached() && m_hostCallback && item->renderNotify() && state.destination) {
            RenderNotifyRecord record{state.videoProperty, state.sourceRect, state.destinationRect};
            const RenderNotifyRecord copy = record;
            item->setNotifying(true);
            m_hostCallback->OnRenderNotify(item, 0, renderClock, &record);
            item->setNotifying(false);
            if (!programrender::sameNotifyRecord(record, copy)) {
                item->SetMedia(state.source, &record.sourceRect, state.destination, &record.destinationRect);
                item->SetVideoProperty(&record.videoProperty);
                item->ApplyPending();
                changed = true;
            }
        }
        item->SetBusy(false);
    }
    return changed;
}

bool CProgramRender::ContainsFile(IFileRender *file) const
{
    for (CRenderItem *item : m_items)
        if (fileOf(item) == file)
            return true;
    return false;
}

void CProgramRender::EndFrame()
{
    for (CRenderItem *item : m_items)
        if (IFileRender *file = fileOf(item))
            file->EndFrame();
}

void CProgramRender::ReleaseEffectResources()
{
    for (CRenderItem *item : m_items)
        item->ReleaseEffectResources();
}

void CProgramRender::DrawItems(CRenderTarget *target, const PointRect *clip, bool drawTextures,
                               const RenderItemProperties *parentItem)
{
    const int64_t t = m_syncMode ? m_clock.GetTime(false) : -1;
    for (CRenderItem *item : m_items) {
        const RenderItemProperties &state = item->current();
        if (!state.visible || !state.source)
            continue;
        if (target && state.destination != static_cast<IZorvaneRenderObject *>(target))
            continue;
        if (clip && !QuadGeometry::quadsOverlap(state.destinationRect, *clip))
            continue;
        if (IFileRender *file = fileOf(item)) {
            item->SetBusy(true);
            file->Draw(item, t, parentItem, target);
            item->SetBusy(false);
            continue;
        }
        auto *texture = dynamic_cast<CRenderTarget *>(state.source);
        if (drawTextures && texture && texture->Kind() == CRenderTarget::KindRealTexture && texture->texture() &&
            m_renderer) {
            ItemDrawParams params = CSceneComposer::itemDrawParams(*item);
            if (parentItem)
                params.alpha *= parentItem->videoProperty.alpha;
            m_renderer->SetDrawMode(2);
            m_renderer->DrawTexture(texture->texture(), state.sourceRect, state.destinationRect,
                                    DrawDescription{"main", "auto", &params, nullptr});
        }
    }
}

bool CProgramRender::IsFileActive(IFileRender *file)
{
    if (!m_syncMode)
        return true;
    const int64_t t = m_clock.GetTime(false);
    for (CRenderItem *item : m_items) {
        if (fileOf(item) != file)
            continue;
        const PLAY_PROPERTY &p = item->current().playProperty;
        int64_t length = 0;
        file->GetPlayLength(&length);
        if (p.llStartTime - 3 <= t && t < programrender::itemEnd(p.llStartTime, length))
            return true;
    }
    return false;
}

void CProgramRender::EnableDecode(bool on)
{
    m_decodeEnabled = on;
    for (CRenderItem *item : m_items)
        if (IFileRender *file = fileOf(item))
            file->EnableDecode(on);
}

void CProgramRender::EnableRender(bool on)
{
    m_renderEnabled = on;
    for (CRenderItem *item : m_items)
        if (IFileRender *file = fileOf(item))
            file->EnableRender(on);
}

void CProgramRender::StartFilesEncode(int32_t mode, int64_t duration)
{
    for (CRenderItem *item : m_items)
        if (IFileRender *file = fileOf(item))
            file->BeginEncode(mode, duration);
    m_encoding = true;
}

void CProgramRender::CancelFilesEncode(int32_t)
{
    for (CRenderItem *item : m_items)
        if (IFileRender *file = fileOf(item))
            file->EndEncode();
    m_encoding = false;
}

bool CProgramRender::activeQuery(void *program, IFileRender *file)
{
    return static_cast<CProgramRender *>(program)->IsFileActive(file);
}
