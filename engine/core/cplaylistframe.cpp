// Playlist: the per-frame sequencing of entries, cross-fades, encode runs and the IFileRender
// settings.
#include "cplaylist.h"

#include "cbstr.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cfilerender.h"
#include "cplaystatusevent.h"
#include "cthread.h"
#include "cvideoplayercom.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace cplaylistframe {
// Longest wait (real time) for the next entry when a frame-stepped encode run switches.
constexpr int kSteppedSwitchWaitMs = 2000;

// Swaps the item's play property and opacity for an entry's while the entry draws.
class LentItemState
{
public:
    LentItemState(CRenderItem *item, const PLAY_PROPERTY &property, float alpha)
        : m_state(const_cast<RenderItemProperties &>(item->current())), m_property(m_state.playProperty),
          m_alpha(m_state.videoProperty.alpha)
    {
        m_state.playProperty = property;
        m_state.videoProperty.alpha = alpha;
    }
    ~LentItemState()
    {
        m_state.playProperty = m_property;
        m_state.videoProperty.alpha = m_alpha;
    }

private:
    RenderItemProperties &m_state;
    PLAY_PROPERTY m_property;
    float m_alpha;
};
} // namespace cplaylistframe

// ---------------------------------------------------------------------------------------------
// Frame work

bool CPlaylist::drawEntry(int32_t index, float alpha)
{
    CFileRender *file = fileAt(index);
    if (!file || !m_frameState)
        return false;
    m_lentState = *m_frameState;
    m_lentState.playProperty = m_entries[index].playProperty;
    // The file draws with the look its update saw: a fading entry sees its fade
    if (alpha >= 0.0f)
        m_lentState.videoProperty.alpha = alpha;
    // The outgoing entry has ended: its last picture fades out under the incoming one
    if (index == m_outgoingIndex && index != m_currentIndex)
        m_lentState.playProperty.bHoldLastFrame = 1;
    bool redraw = false;
    // Entries follow their own timelines: no program time reaches them
    file->Update(m_renderItem, -1, m_frameSeeking, m_frameEnabled, &m_lentState, &redraw, m_frameRenderClock,
                 m_framePeriod);
    return redraw;
}

int CPlaylist::waitForSwitch()
{
    // The next entry opens, seeks and decodes on its own threads; its frame work runs here
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(cplaylistframe::kSteppedSwitchWaitMs);
    int result = -2;
    while (!m_switchWaitGaveUp && result == -2 && m_nextIndex >= 0 && std::chrono::steady_clock::now() < giveUp) {
        drawEntry(m_nextIndex);
        m_entries[m_nextIndex].file->EndFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = completeSwitch();
    }
    if (result == -2 && !m_switchWaitGaveUp) {
        m_switchWaitGaveUp = true;
        addTaggedLine("CPlaylist::waitForSwitch", "index=%d not ready", m_nextIndex);
    }
    return result;
}

void CPlaylist::stepPlaying(bool *redraw)
{
    if (m_state.load() != PS_PLAYING || m_currentIndex < 0)
        return;
    PlaylistEntry &current = m_entries[m_currentIndex];
    if (m_encodeActive && !m_encodeStopReached && !current.encodeStopSet) {
        const bool stopHere = m_currentIndex == m_encodeStopEntry && m_loopCount == m_encodePasses;
        current.file->BeginEncode(m_encodeMode, stopHere ? m_encodeStopOffset : current.playProperty.llDuration);
        current.encodeStopSet = true;
    }
    if (m_nextIndex == -1) {
        m_nextIndex = nextIndexAfter(m_currentIndex, looping());
        if (m_nextIndex != -1 && m_nextIndex != m_currentIndex && m_nextIndex != m_outgoingIndex)
            openFile(m_nextIndex);
    } else if (m_nextIndex != m_currentIndex && prepareNext() == -2) {
        *redraw = drawEntry(m_nextIndex) || *redraw;
        m_entries[m_nextIndex].file->EndFrame();
    }
    if (m_nextIndex != -1 && m_nextIndex != m_currentIndex && m_nextIndex != m_outgoingIndex)
        prepareNext();
}

void CPlaylist::Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                       const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod)
{
    bool again = false;
    m_renderItem = item;
    if (!item || !state) {
        if (redraw)
            *redraw = false;
        return;
    }
    m_itemProperty = state->playProperty;
    m_itemAlpha = state->videoProperty.alpha;
    m_frameState = state;
    m_frameSeeking = seeking;
    m_frameEnabled = enabled;
    m_frameRenderClock = renderClock;
    m_framePeriod = framePeriod;
    const int32_t count = static_cast<int32_t>(m_entries.size());
    if (count == 0 || (programTime != -1 && programTime < m_itemProperty.llStartTime) ||
        (m_runFilter && !m_runFilter(count))) {
        if (redraw)
            *redraw = false;
        m_frameState = nullptr;
        return;
    }
    // Bounded: each pass either leaves or finishes the list once
    for (int pass = 0; pass < 2 * count + 4; ++pass) {
        if (m_state.load() == PS_PLAY_COMPLETE) {
            if (m_holdRedraw) {
                again = true;
                m_holdRedraw = false;
            }
            if (holdLastFrame() && m_currentIndex >= 0) {
                if (fileState(m_currentIndex) != PS_PAUSED)
                    m_entries[m_currentIndex].file->Pause(0);
                again = true;
            }
            break;
        }
        if (m_currentIndex < 0 && m_nextIndex < 0) {
            openFile(0);
            switchTo(0, 0);
            m_switchDone = [this] { event(PS_OPENED, 0); };
        }
        if (!m_switchPending) {
            if (switchesThisFrame())
                continue;
            stepPlaying(&again);
            break;
        }
        int result = completeSwitch();
        if (result == -2 && m_encodeActive && m_encodeMode == ET_OFFLINE)
            result = waitForSwitch();
        if (result == 0) {
            bindCurrentDevice();
            stepPlaying(&again);
            break;
        }
        if (result == -2) {
            if (m_nextIndex >= 0) {
                again = drawEntry(m_nextIndex) || again;
                m_entries[m_nextIndex].file->EndFrame();
            }
            break;
        }
        // The entry being prepared failed: skip it
        const int32_t following = nextIndexAfter(m_nextIndex, looping());
        if (following == -1) {
            CFileRender *current = fileAt(m_currentIndex);
            if (!current || current->isCompleted()) {
                finishList();
                continue;
            }
            break;
        }
        closeFile(m_nextIndex);
        m_nextIndex = -1;
        if (!m_entries[following].opened)
            openFile(following);
        switchTo(following, 0);
        break;
    }
    if ((m_fadeIn != -1.0f && m_fadeIn < 1.0f) || m_fadeOut > 0.0f || m_fadeEnded)
        again = true;
    m_fadeEnded = m_fadeInStepped = m_fadeOutStepped = false;
    m_outgoingUpdated = false;
    if (m_currentIndex >= 0) {
        m_drawnThisFrame = true;
        // The opacities Draw gives the entries in this frame
        const float currentAlpha = m_fadeIn != -1.0f ? std::min(m_itemAlpha, m_fadeIn) : m_itemAlpha;
        again = drawEntry(m_currentIndex, currentAlpha) || again;
        // The engine updates the entries without an item later in the frame, which would leave
        // the outgoing entry's frame work undone: it takes its update here, next to the current one
        if (m_outgoingIndex >= 0 && m_outgoingIndex != m_currentIndex && m_fadeOut >= 0.0f) {
            again = drawEntry(m_outgoingIndex, std::min(m_fadeOut, m_itemAlpha)) || again;
            m_outgoingUpdated = true;
        }
    }
    m_frameState = nullptr;
    if (redraw)
        *redraw = again;
}

bool CPlaylist::drawFile(CRenderItem *item, int32_t index, float alpha, int64_t time,
                         const RenderItemProperties *parent, CRenderTarget *target)
{
    cplaylistframe::LentItemState lent(item, m_entries[index].playProperty, alpha);
    return m_entries[index].file->Draw(item, time, parent, target);
}

bool CPlaylist::Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem,
                     CRenderTarget *target)
{
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    const float itemAlpha = renderItem->current().videoProperty.alpha;
    bool drawn = false;
    if (m_currentIndex >= 0 && m_drawnThisFrame) {
        float alpha = itemAlpha;
        if (m_fadeIn != -1.0f) {
            const float m = std::min(itemAlpha, m_fadeIn);
            if (itemAlpha > m)
                alpha = m;
            // The fade-in ends at full opacity; a later switch fades out from there
            if (m <= 1.0f && !m_fadeInStepped) {
                m_fadeIn = std::min(m_fadeIn + m_fadeStep, 1.0f);
                m_fadeInStepped = true;
            }
        }
        drawn = drawFile(renderItem, m_currentIndex, alpha, time, parentItem, target);
    }
    if (m_outgoingIndex >= 0 && m_fadeOut >= 0.0f && m_drawnThisFrame)
        drawOutgoing(renderItem, time, parentItem, target);
    return drawn;
}

void CPlaylist::drawOutgoing(CRenderItem *item, int64_t time, const RenderItemProperties *parent,
                             CRenderTarget *target)
{
    const int32_t index = m_outgoingIndex;
    PlaylistEntry &entry = m_entries[index];
    const float alpha = std::min(m_fadeOut, item->current().videoProperty.alpha);
    if (!m_outgoingUpdated) {
        // The outgoing entry keeps playing under the incoming one
        RenderItemProperties state = item->current();
        state.playProperty = entry.playProperty;
        state.playProperty.bHoldLastFrame = 1;
        state.videoProperty.alpha = alpha;
        bool redraw = false;
        entry.file->Update(item, -1, m_frameSeeking, m_frameEnabled, &state, &redraw, m_frameRenderClock,
                           m_framePeriod);
    }
    m_outgoingUpdated = false;
    drawFile(item, index, alpha, time, parent, target);
    entry.file->EndFrame();
    if (m_fadeOut > 0.0f && !m_fadeOutStepped) {
        m_fadeOut -= m_fadeStep;
        m_fadeOutStepped = true;
        if (m_fadeOut < 0.0f) {
            m_fadeEnded = true;
            if (index == m_nextIndex) {
                entry.file->Pause(0);
            } else if (index != m_currentIndex) {
                closeFile(index);
                m_outgoingIndex = -1;
            }
        }
    }
}

void CPlaylist::EndFrame()
{
    CFileRender *current = fileAt(m_currentIndex);
    if (m_state.load() != PS_PLAY_COMPLETE && !m_switchPending && current && current->isCompleted())
        moveOnFromCurrent();
    current = fileAt(m_currentIndex);
    if (current && m_drawnThisFrame)
        current->EndFrame();
    m_drawnThisFrame = false;
    publishSyncView();
}

bool CPlaylist::switchesThisFrame()
{
    CFileRender *current = fileAt(m_currentIndex);
    if (m_state.load() != PS_PLAYING || m_switchPending || !current || !current->reachesEndNow())
        return false;
    if (m_currentIndex == static_cast<int32_t>(m_entries.size()) - 1 && !looping())
        return false;
    moveOnFromCurrent();
    return m_switchPending;
}

void CPlaylist::moveOnFromCurrent()
{
    {
        bool finished = false;
        PlaylistEntry &entry = m_entries[m_currentIndex];
        if (m_encodeActive && !m_encodeStopReached) {
            if (entry.encodeStopSet) {
                entry.file->EndEncode();
                entry.encodeStopSet = false;
            }
            m_encodeElapsed += entry.playProperty.llDuration;
            if (m_loopCount == m_encodePasses && m_currentIndex == m_encodeStopEntry) {
                finishList();
                m_encodeStopReached = true;
                finished = true;
            }
        }
        if (!finished && m_currentIndex == static_cast<int32_t>(m_entries.size()) - 1) {
            if (!looping()) {
                finishList();
                finished = true;
            } else {
                ++m_loopCount;
                event(PS_LOOPED, keyAt(0));
            }
        }
        if (!finished) {
            if (m_nextIndex == -1) {
                m_nextIndex = nextIndexAfter(m_currentIndex, looping());
                if (m_nextIndex >= 0)
                    openFile(m_nextIndex);
            }
            if (m_nextIndex >= 0) {
                switchTo(m_nextIndex, 0);
                m_switchAtEnd = true;
            }
        }
    }
}

int64_t CPlaylist::lengthBefore(int32_t index)
{
    int64_t before = 0;
    for (int32_t i = 0; i < index; ++i) {
        int64_t length = m_entries[i].duration;
        if (length < 0)
            m_entries[i].file->GetDuration(&length);
        before += length;
    }
    return before;
}

void CPlaylist::publishSyncView()
{
    CFileRender *current = fileAt(m_currentIndex);
    const int64_t before = current ? lengthBefore(m_currentIndex) : 0;
    int64_t total = 0;
    GetDuration(&total);
    if (current)
        current->AddRef();
    CFileRender *previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_syncLock);
        previous = m_syncFile;
        m_syncFile = current;
        m_syncBefore = before;
        m_syncTotal = total;
    }
    if (previous)
        previous->Release();
}

// ---------------------------------------------------------------------------------------------
// Encode runs

void CPlaylist::BeginEncode(int32_t mode, int64_t length)
{
    int64_t total = 0;
    for (const PlaylistEntry &entry : m_entries)
        total += entry.playProperty.llDuration;
    int32_t passes = 0;
    int32_t stopEntry = static_cast<int32_t>(m_entries.size()) - 1;
    int64_t stopOffset = stopEntry >= 0 ? m_entries[stopEntry].playProperty.llDuration : 0;
    if (total > 0) {
        int64_t sum = 0;
        bool found = false;
        while (!found) {
            for (size_t i = 0; i < m_entries.size(); ++i) {
                const int64_t length_i = m_entries[i].playProperty.llDuration;
                if (sum + length_i >= length) {
                    stopEntry = static_cast<int32_t>(i);
                    stopOffset = length - sum;
                    found = true;
                    break;
                }
                sum += length_i;
            }
            if (found || !looping())
                break;
            ++passes;
        }
    }
    m_encodeLength = length;
    m_encodeMode = mode;
    m_encodePasses = passes;
    m_encodeStopEntry = stopEntry;
    m_encodeStopOffset = stopOffset;
    m_encodeElapsed = 0;
    m_encodeStopReached = false;
    m_encodeActive = true;
}

void CPlaylist::EndEncode()
{
    for (PlaylistEntry &entry : m_entries) {
        entry.encodeStopSet = false;
        entry.file->EndEncode();
    }
    m_encodeActive = false;
    m_encodeStopReached = false;
    m_encodeLength = 0;
    m_encodePasses = 0;
    m_encodeStopEntry = -1;
    m_encodeStopOffset = 0;
    m_encodeElapsed = 0;
    m_encodeMode = 0;
}

void CPlaylist::encodeStop(int32_t *entry, int64_t *offset, int32_t *passes) const
{
    if (entry)
        *entry = m_encodeStopEntry;
    if (offset)
        *offset = m_encodeStopOffset;
    if (passes)
        *passes = m_encodePasses;
}

void CPlaylist::GetPlayLength(int64_t *length)
{
    if (!length)
        return;
    int64_t total = 0;
    for (const PlaylistEntry &entry : m_entries)
        total += entry.playProperty.llDuration;
    *length = total;
}

// ---------------------------------------------------------------------------------------------
// IFileRender settings

void CPlaylist::SetFlag(bool flag)
{
    forEachFile([&](CFileRender *file) { file->SetFlag(flag); });
}

void CPlaylist::SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer)
{
    waitCall("CPlaylist::SetRender", 0, [this, renderer, mixer] {
        m_renderer = renderer;
        m_mixer = mixer;
        forEachFile([&](CFileRender *file) { file->SetRenderer(renderer, mixer); });
        return S_OK;
    });
}

void CPlaylist::SetCallback(IVideoPlayerCallback *callback)
{
    m_hostNotifier = callback;
}

void CPlaylist::SetAcceptCalls(bool accept)
{
    m_acceptingCalls = accept;
}

bool CPlaylist::GetAcceptCalls()
{
    return m_acceptingCalls.load();
}

void CPlaylist::RunPendingCalls(bool *hadCalls)
{
    if (hadCalls)
        *hadCalls = m_calls.queuedCount() > 0;
    m_calls.PerformPending();
}

float CPlaylist::GetFileFPS()
{
    CFileRender *file = fileAt(m_currentIndex);
    return file ? file->GetFileFPS() : 0.0f;
}

bool CPlaylist::OnDeviceLost()
{
    return true;
}

bool CPlaylist::OnDeviceReset()
{
    return true;
}

bool CPlaylist::IsLocalFile()
{
    auto all = std::make_shared<bool>(false);
    waitCall("CPlaylist::IsSync", 0, [this, all] {
        *all = std::all_of(m_entries.begin(), m_entries.end(),
                           [](const PlaylistEntry &entry) { return entry.file->IsLocalFile(); });
        return S_OK;
    });
    return *all;
}

bool CPlaylist::IsAudioOnly()
{
    CFileRender *file = fileAt(m_currentIndex);
    return file && file->IsAudioOnly();
}

bool CPlaylist::IsSeekDone()
{
    return !m_switchPending && !m_seekIssued;
}

bool CPlaylist::IsSeeking()
{
    return !IsSeekDone();
}

void CPlaylist::GetProgramVolume(int32_t *volume)
{
    if (volume)
        *volume = m_volume.load();
}

void CPlaylist::SetAudioVolume(int32_t volume)
{
    auto apply = [this, volume] {
        m_volume = volume;
        forEachFile([&](CFileRender *file) { file->SetAudioVolume(volume); });
    };
    if (!onOwner() && m_acceptingCalls.load())
        m_calls.Perform(apply, "CPlaylist::SetAudioVolume", 0, false);
    else
        apply();
}

bool CPlaylist::IsAudioEnabled()
{
    return m_audioEnabled.load();
}

void CPlaylist::SetAudioEnabled(bool on)
{
    m_audioEnabled = on;
    forEachFile([&](CFileRender *file) { file->SetAudioEnabled(on); });
}

bool CPlaylist::IsVideoEnabled()
{
    return m_videoEnabled.load();
}

void CPlaylist::SetVideoEnabled(bool on)
{
    m_videoEnabled = on;
    forEachFile([&](CFileRender *file) { file->SetVideoEnabled(on); });
}

void CPlaylist::ShiftClocks(int64_t) {}

void CPlaylist::UpdateFPS() {}

void CPlaylist::EnableDecode(bool) {}

void CPlaylist::EnableRender(bool) {}
