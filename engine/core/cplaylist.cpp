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

namespace cplaylist {
constexpr int32_t kNoDevice = static_cast<int32_t>(0x80000000u);
constexpr size_t kDeviceInfoSize = 4096;
} // namespace cplaylist

CPlaylist::CPlaylist() : CUnknownImpl(u"PlayList"), m_audioDeviceInfo(cplaylist::kDeviceInfoSize, 0) {}

CPlaylist::~CPlaylist()
{
    m_acceptingCalls = false;
    if (m_syncFile)
        m_syncFile->Release();
    m_syncFile = nullptr;
    clearNow();
    m_switchDone = nullptr;
    m_runFilter = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Threads and events

bool CPlaylist::onOwner() const
{
    const int32_t owner = m_ownerThread.load();
    return owner == -1 || owner == CThread::currentThreadId();
}

HRESULT CPlaylist::waitCall(const char *name, int64_t at, std::function<HRESULT()> call)
{
    if (onOwner())
        return call();
    if (!m_acceptingCalls.load())
        return 1;
    auto result = std::make_shared<HRESULT>(E_FAIL);
    m_calls.Perform([result, call] { *result = call(); }, name, at, true);
    return *result;
}

HRESULT CPlaylist::queueCall(const char *name, int64_t at, std::function<void()> call, bool alwaysQueue)
{
    const bool owner = onOwner();
    if (owner && !alwaysQueue) {
        call();
        return S_OK;
    }
    if (!owner && !m_acceptingCalls.load())
        return 1;
    m_calls.Perform(std::move(call), name, at, false);
    return S_OK;
}

IVideoPlayerCOM *CPlaylist::engine()
{
    if (!m_engine)
        m_engine = CVideoPlayerCOM::existing();
    return m_engine;
}

void CPlaylist::event(int32_t kind, int32_t key)
{
    PLAYLIST_EVENT record{kind, this, key};
    EnginePlayStatus status{kind, PSC_PLAYLIST, reinterpret_cast<intptr_t>(&record), 0};
    CPlayStatusEvent::postRecord(status, false);
}

int32_t CPlaylist::keyAt(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_entries.size()) ? m_entries[index].key : 0;
}

CFileRender *CPlaylist::fileAt(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_entries.size()) ? m_entries[index].file : nullptr;
}

bool CPlaylist::isActive(int32_t index) const
{
    return index == m_currentIndex || index == m_nextIndex || index == m_outgoingIndex;
}

int32_t CPlaylist::fileState(int32_t index) const
{
    int32_t state = 0;
    if (CFileRender *file = fileAt(index))
        file->GetPlayStatus(&state);
    return state;
}

int32_t CPlaylist::indexOfKey(int32_t key) const
{
    auto it = m_keyIndex.find(key);
    return it == m_keyIndex.end() ? -1 : it->second;
}

void CPlaylist::forEachFile(const std::function<void(CFileRender *)> &call)
{
    for (PlaylistEntry &entry : m_entries)
        call(entry.file);
}

int64_t CPlaylist::entryDuration(const PLAY_PROPERTY &property)
{
    if (property.iPlayTimeType == 1)
        return property.llDuration;
    return property.llPlayCount * property.llDuration;
}

// ---------------------------------------------------------------------------------------------
// IUnknown

// ---------------------------------------------------------------------------------------------
// List

HRESULT CPlaylist::addNow(CFileRender *file, const PLAY_PROPERTY &property, int32_t key)
{
    if (m_keyIndex.count(key))
        removeNow(key);
    PlaylistEntry entry;
    entry.file = file;
    entry.playProperty = property;
    entry.duration = entryDuration(property);
    entry.key = key;
    m_entries.push_back(entry);
    m_keyIndex[key] = static_cast<int32_t>(m_entries.size()) - 1;
    return S_OK;
}

HRESULT CPlaylist::removeNow(int32_t key)
{
    const int32_t index = indexOfKey(key);
    if (index < 0)
        return 1;
    // Removing an entry on screen or in a switch resets the sequencing; other positions move up
    if (isActive(index))
        closeAll();
    auto shift = [index](int32_t &slot) {
        if (slot > index)
            --slot;
    };
    shift(m_currentIndex);
    shift(m_nextIndex);
    shift(m_outgoingIndex);
    m_keyIndex.erase(key);
    for (auto &pair : m_keyIndex)
        shift(pair.second);
    if (m_encodeStopEntry > index)
        --m_encodeStopEntry;
    CFileRender *file = m_entries[index].file;
    const bool opened = m_entries[index].opened;
    m_entries.erase(m_entries.begin() + index);
    if (opened)
        addTaggedLine("CPlaylist::closeFile", "index=%d", index);
    file->Close();
    file->Release();
    return S_OK;
}

std::vector<CFileRender *> CPlaylist::detachAll()
{
    closeAll();
    std::vector<CFileRender *> files;
    for (PlaylistEntry &entry : m_entries) {
        entry.file->Close();
        files.push_back(entry.file);
    }
    m_entries.clear();
    m_keyIndex.clear();
    return files;
}

HRESULT CPlaylist::releaseFiles(const std::vector<CFileRender *> &files)
{
    IVideoPlayerCOM *com = engine();
    for (CFileRender *file : files) {
        if (com)
            com->RemoveFile(file);
        file->Release();
    }
    return com ? S_OK : 1;
}

HRESULT CPlaylist::clearNow()
{
    return releaseFiles(detachAll());
}

HRESULT CPlaylist::AddFile(IZorvaneFile *file, int32_t *key)
{
    return AddFile(file, nullptr, key);
}

HRESULT CPlaylist::AddFile(IZorvaneFile *file, const PLAY_PROPERTY *property, int32_t *key)
{
    auto *media = dynamic_cast<CFileRender *>(file);
    if (!media || !key)
        return 1;
    const PLAY_PROPERTY copy = property ? *property : PLAY_PROPERTY{};
    const int32_t value = *key;
    return waitCall("CPlaylist::AddFile", 0, [this, media, copy, value] { return addNow(media, copy, value); });
}

HRESULT CPlaylist::AddFile(const char16_t *path, const PLAY_PROPERTY *property, int32_t *key, IZorvaneFile **file)
{
    if (!path || !key)
        return 1;
    IVideoPlayerCOM *com = engine();
    if (!com)
        return 1;
    IZorvaneFile *created = nullptr;
    const HRESULT made = com->CreateFileW(&created);
    if (made != S_OK || !created)
        return made != S_OK ? made : E_FAIL;
    created->SetName(path);
    if (auto *media = dynamic_cast<CFileRender *>(created))
        media->SetCallback(m_hostNotifier.load());
    const HRESULT added = AddFile(created, property, key);
    if (added != S_OK) {
        com->RemoveFile(created);
        created->Release();
        created = nullptr;
    }
    if (file)
        *file = created;
    return added;
}

HRESULT CPlaylist::AddMultiFilePathWithPlayProperty(const char16_t *const *paths, const PLAY_PROPERTY *properties,
                                                    int32_t previewMode, const char16_t *const *previewPaths,
                                                    const int32_t *keys, IZorvaneFile **files, int32_t count)
{
    if (!paths || !keys || !files || count < 0)
        return 1;
    IVideoPlayerCOM *com = engine();
    if (!com)
        return 1;
    std::vector<CFileRender *> created;
    for (int32_t i = 0; i < count; ++i) {
        IZorvaneFile *file = nullptr;
        const HRESULT made = com->CreateFileW(&file);
        if (made != S_OK || !file)
            return made != S_OK ? made : E_FAIL;
        files[i] = file;
        auto *media = dynamic_cast<CFileRender *>(file);
        if (!media)
            return E_FAIL;
        file->SetName(paths[i] ? paths[i] : u"");
        media->SetCallback(m_hostNotifier.load());
        media->SetVideoPreviewModeForPlayList(static_cast<tagVideoPreviewMode>(previewMode), false);
        if (previewPaths && previewPaths[i])
            file->SetVideoPreviewPicPath(previewPaths[i]);
        created.push_back(media);
    }
    m_previewMode = previewMode;
    std::vector<PLAY_PROPERTY> copies(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        copies[i] = properties ? properties[i] : PLAY_PROPERTY{};
    std::vector<int32_t> keyCopies(keys, keys + count);
    return waitCall("CPlaylist::AddMultiFilePathWithPlayProperty", 0, [this, created, copies, keyCopies] {
        for (size_t i = 0; i < created.size(); ++i)
            addNow(created[i], copies[i], keyCopies[i]);
        return S_OK;
    });
}

HRESULT CPlaylist::SetFilePlayProperty(int32_t key, const PLAY_PROPERTY *property)
{
    if (!property)
        return 1;
    const PLAY_PROPERTY copy = *property;
    if (onOwner() && indexOfKey(key) < 0)
        return 1;
    return queueCall("CPlaylist::SetFilePlayProperty", 0, [this, key, copy] {
        const int32_t index = indexOfKey(key);
        if (index >= 0)
            m_entries[index].playProperty = copy;
    });
}

HRESULT CPlaylist::RemoveFile(int32_t key)
{
    return waitCall("CPlaylist::RemoveFile", 0, [this, key] { return removeNow(key); });
}

HRESULT CPlaylist::GetFileCount(int32_t *count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<int32_t>(m_entries.size());
    return S_OK;
}

HRESULT CPlaylist::GetFile(int32_t key, IZorvaneFile **file)
{
    if (!file)
        return E_POINTER;
    const int32_t index = indexOfKey(key);
    *file = index >= 0 ? m_entries[index].file : nullptr;
    return index >= 0 ? S_OK : 1;
}

HRESULT CPlaylist::GetFilePlayProperty(int32_t key, PLAY_PROPERTY *property)
{
    if (!property)
        return E_POINTER;
    const int32_t index = indexOfKey(key);
    if (index < 0)
        return 1;
    *property = m_entries[index].playProperty;
    return S_OK;
}

HRESULT CPlaylist::GetCurrentFileKey(int32_t *key)
{
    if (!key)
        return E_POINTER;
    *key = m_currentIndex >= 0 ? keyAt(m_currentIndex) : -1;
    return S_OK;
}

HRESULT CPlaylist::Clear()
{
    if (onOwner())
        return clearNow();
    if (!m_acceptingCalls.load())
        return 1;
    // The list lets go of its files on the owner thread; the engine drops them from its lists
    // through its own queue, never while it walks them
    auto files = std::make_shared<std::vector<CFileRender *>>();
    waitCall("CPlaylist::Clear", 0, [this, files] {
        *files = detachAll();
        return S_OK;
    });
    return releaseFiles(*files);
}

HRESULT CPlaylist::GetFilePosition(int32_t key, int64_t *position)
{
    if (!position)
        return E_POINTER;
    const int32_t index = indexOfKey(key);
    if (index < 0)
        return E_FAIL;
    *position = 0;
    if (index == m_currentIndex)
        m_entries[index].file->GetCurrentPosition(position);
    return S_OK;
}

HRESULT CPlaylist::ReplaceFileW(const char16_t *newPath, const char16_t *oldPath)
{
    if (!newPath || !oldPath)
        return 1;
    const std::u16string to = newPath;
    const std::u16string from = oldPath;
    return waitCall("CPlaylist::ReplaceFileW", 0, [this, to, from] {
        closeAll();
        for (PlaylistEntry &entry : m_entries) {
            BSTR name = nullptr;
            entry.file->GetName(&name);
            const bool same = name && from == std::u16string(name, CBstr::length(name));
            CBstr::free(name);
            if (same)
                entry.file->SetName(to.c_str());
        }
        return S_OK;
    });
}

HRESULT CPlaylist::SetVideoPreviewPicPath(IZorvaneFile *file, const char16_t *path)
{
    if (onOwner())
        return S_OK;
    const std::u16string copy = path ? path : u"";
    return queueCall("CPlaylist::SetVideoPreviewPicPath", 0, [this, file, copy] {
        for (PlaylistEntry &entry : m_entries) {
            if (static_cast<IZorvaneFile *>(entry.file) == file)
                entry.file->SetVideoPreviewPicPath(copy.c_str());
        }
    });
}

HRESULT CPlaylist::BindAudioDevice(int32_t device, const void *descriptor)
{
    std::vector<uint8_t> info(cplaylist::kDeviceInfoSize, 0);
    if (descriptor)
        std::memcpy(info.data(), descriptor, info.size());
    return queueCall("CPlaylist::BindAudioDevice", 0, [this, device, info] {
        m_audioDevice = device;
        m_audioDeviceInfo = info;
        forEachFile([&](CFileRender *file) { file->BindAudioDevice(device, m_audioDeviceInfo.data()); });
    });
}

HRESULT CPlaylist::CancelBindAudioDevice()
{
    return queueCall("CPlaylist::CancelBindAudioDevice", 0, [this] {
        m_audioDevice = cplaylist::kNoDevice;
        forEachFile([](CFileRender *file) { file->BindAudioDevice(cplaylist::kNoDevice, nullptr); });
    });
}

HRESULT CPlaylist::SetOwnerThread(int32_t threadId)
{
    m_ownerThread = threadId;
    return S_OK;
}

HRESULT CPlaylist::GetAudioProperty(int32_t *volume)
{
    if (!volume)
        return E_POINTER;
    *volume = m_audioProperty.volume;
    return S_OK;
}

HRESULT CPlaylist::SetName(const char16_t *name)
{
    const std::u16string copy = name ? name : u"";
    return queueCall("CPlaylist::SetName", 0, [this, copy] {
        std::lock_guard<std::mutex> guard(m_nameLock);
        m_name = copy;
    });
}

HRESULT CPlaylist::GetName(BSTR *name)
{
    if (!name)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(m_nameLock);
    *name = CBstr::fromU16(m_name);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Play control

void CPlaylist::locate(int64_t position, int32_t *index, int64_t *offset) const
{
    int64_t total = m_itemProperty.llDuration;
    if (total <= 0) {
        total = 0;
        for (const PlaylistEntry &entry : m_entries)
            total += entry.duration;
    }
    if (position < 0)
        position = 0;
    if (total > 0 && position >= total)
        position %= total;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (position <= m_entries[i].duration) {
            *index = static_cast<int32_t>(i);
            *offset = position;
            return;
        }
        position -= m_entries[i].duration;
    }
    *index = 0;
    *offset = 0;
}

HRESULT CPlaylist::Play(int64_t at)
{
    return waitCall("CPlaylist::Play", at, [this] { return playNow(); });
}

HRESULT CPlaylist::playNow()
{
    if (m_state.load() == PS_PLAYING || m_entries.empty())
        return S_OK;
    if (m_state.load() == PS_PLAY_COMPLETE) {
        const int32_t target = m_nextIndex >= 0 ? m_nextIndex : 0;
        if (!isActive(target))
            openFile(target);
        if (!holdLastFrame() && m_currentIndex >= 0 && m_currentIndex != target) {
            closeFile(m_currentIndex);
            m_currentIndex = -1;
        }
        switchTo(target, 0);
    }
    startCurrent();
    return S_OK;
}

void CPlaylist::startCurrent()
{
    m_state = PS_PLAYING;
    if (m_currentIndex < 0)
        return;
    m_clock.Start(0);
    m_entries[m_currentIndex].file->Play(0);
    event(PS_PLAYING, keyAt(m_currentIndex));
}

HRESULT CPlaylist::Pause(int64_t at)
{
    return waitCall("CPlaylist::Pause", at, [this, at] { return pauseNow(at); });
}

HRESULT CPlaylist::pauseNow(int64_t at)
{
    if (m_state.load() != PS_PLAYING)
        return S_OK;
    m_state = PS_PAUSED;
    m_clock.Pause(at);
    if (CFileRender *file = fileAt(m_currentIndex))
        file->Pause(0);
    event(PS_PAUSED, 0);
    return S_OK;
}

HRESULT CPlaylist::Stop(int64_t at)
{
    return waitCall("CPlaylist::Stop", at, [this, at] { return stopNow(at); });
}

HRESULT CPlaylist::stopNow(int64_t at)
{
    if (m_state.load() >= PS_STOPED) {
        event(PS_STOPED, 0);
        return S_OK;
    }
    m_clock.Stop(at);
    m_state = PS_STOPED;
    if (CFileRender *file = fileAt(m_currentIndex))
        file->Stop(0);
    seekNow(0);
    m_switchDone = [this] { event(PS_STOPED, 0); };
    m_loopCount = 0;
    return S_OK;
}

HRESULT CPlaylist::Open(int32_t)
{
    return E_FAIL;
}

HRESULT CPlaylist::Close()
{
    return waitCall("CPlaylist::Close", 0, [this] { return closeNow(); });
}

HRESULT CPlaylist::closeNow()
{
    if (m_state.load() == PS_CLOSED)
        return S_OK;
    m_clock.Stop(0);
    m_state = PS_CLOSED;
    for (PlaylistEntry &entry : m_entries) {
        entry.opened = false;
        entry.file->Close();
    }
    return S_OK;
}

HRESULT CPlaylist::Seek(int64_t position, int64_t at)
{
    return waitCall("CPlaylist::Seek", at, [this, position] { return seekNow(position); });
}

HRESULT CPlaylist::seekNow(int64_t position)
{
    if (m_entries.empty())
        return S_OK;
    int32_t index = 0;
    int64_t offset = 0;
    locate(position, &index, &offset);
    if (m_state.load() == PS_PLAY_COMPLETE)
        m_state = PS_PAUSED;
    if (!isActive(index))
        openFile(index);
    switchTo(index, offset);
    const int32_t key = keyAt(index);
    m_switchDone = [this, key] { event(PS_SEEK_COMPLETE, key); };
    return S_OK;
}

HRESULT CPlaylist::SwitchPlayFile(int32_t key)
{
    if (onOwner() && indexOfKey(key) < 0)
        return E_FAIL;
    return queueCall("CPlaylist::SwitchPlayFile", 0, [this, key] {
        const int32_t index = indexOfKey(key);
        if (index < 0 || index == m_currentIndex)
            return;
        if (!isActive(index))
            openFile(index);
        switchTo(index, 0);
    });
}

HRESULT CPlaylist::SeekPlayFile(int32_t key, int64_t position)
{
    if (onOwner() && indexOfKey(key) < 0)
        return 1;
    return queueCall("CPlaylist::SeekPlayFile", 0, [this, key, position] {
        const int32_t index = indexOfKey(key);
        if (index < 0)
            return;
        if (m_state.load() == PS_PLAY_COMPLETE)
            m_state = PS_PAUSED;
        if (!isActive(index))
            openFile(index);
        switchTo(index, position);
        m_switchDone = [this, key] { event(PS_SEEK_COMPLETE, key); };
    });
}

HRESULT CPlaylist::GetCurrentPosition(int64_t *position)
{
    if (!position)
        return E_POINTER;
    return waitCall("CPlaylist::GetCurrentPosition", 0, [this, position] {
        if (m_state.load() == PS_PLAY_COMPLETE)
            return GetDuration(position);
        *position = 0;
        if (m_currentIndex < 0)
            return S_OK;
        int64_t before = 0;
        for (int32_t i = 0; i < m_currentIndex; ++i)
            before += m_entries[i].duration;
        int64_t inFile = 0;
        m_entries[m_currentIndex].file->GetCurrentPosition(&inFile);
        *position = before + inFile;
        return S_OK;
    });
}

HRESULT CPlaylist::GetDuration(int64_t *duration)
{
    if (!duration)
        return E_POINTER;
    int64_t total = 0;
    for (const PlaylistEntry &entry : m_entries)
        total += entry.duration;
    *duration = total;
    return S_OK;
}

HRESULT CPlaylist::GetPlayStatus(int32_t *status)
{
    if (!status)
        return E_POINTER;
    *status = m_state.load();
    return S_OK;
}

HRESULT CPlaylist::GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect)
{
    if (m_entries.empty())
        return 1;
    CFileRender *file = m_currentIndex >= 0 ? fileAt(m_currentIndex) : m_entries.front().file;
    return file->GetVideoInfo(width, height, sampleAspect);
}

HRESULT CPlaylist::GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits)
{
    if (m_entries.empty())
        return 1;
    return m_entries.front().file->GetAudioInfo(channels, sampleRate, bits);
}

HRESULT CPlaylist::SetAudioProperty(AUDIO_PROPERTY property)
{
    return queueCall("CPlaylist::SetAudioProperty", 0, [this, property] {
        m_audioProperty = property;
        forEachFile([&](CFileRender *file) { file->SetAudioProperty(property); });
    });
}

HRESULT CPlaylist::SetHardwareDecoding(int32_t enable)
{
    return queueCall("CPlaylist::SetHardwareDecoding", 0,
                     [this, enable] { forEachFile([&](CFileRender *file) { file->SetHardwareDecoding(enable); }); });
}

HRESULT CPlaylist::GetStatusText(BSTR *text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    CFileRender *file = fileAt(m_currentIndex);
    return file ? file->GetStatusText(text) : 1;
}

HRESULT CPlaylist::EnableStream(int32_t video, int32_t audio)
{
    m_videoEnabled = video != 0;
    m_audioEnabled = audio != 0;
    forEachFile([&](CFileRender *file) { file->EnableStream(video, audio); });
    return S_OK;
}

HRESULT CPlaylist::AudioPropChangeByProgram(int32_t flag)
{
    return queueCall("CPlaylist::AudioPropChangeByProgram", 0,
                     [this, flag] { forEachFile([&](CFileRender *file) { file->AudioPropChangeByProgram(flag); }); });
}

HRESULT CPlaylist::SetVideoPreviewMode(tagVideoPreviewMode mode)
{
    return queueCall("CPlaylist::SetVideoPreviewMode", 0, [this, mode] {
        m_previewMode = mode;
        forEachFile([&](CFileRender *file) { file->SetVideoPreviewModeForPlayList(mode, true); });
    });
}

HRESULT CPlaylist::GetVideoPreviewMode(int32_t *mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_previewMode.load();
    return S_OK;
}

HRESULT CPlaylist::SetVideoRenderOption(int32_t option)
{
    forEachFile([&](CFileRender *file) { file->SetVideoRenderOption(option); });
    return S_OK;
}

HRESULT CPlaylist::IsLoaded(int32_t *loaded)
{
    if (m_entries.empty()) {
        if (loaded)
            *loaded = 0;
        return 1;
    }
    CFileRender *file = m_currentIndex >= 0 ? fileAt(m_currentIndex) : m_entries.front().file;
    return file->IsLoaded(loaded);
}

HRESULT CPlaylist::GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state)
{
    const int32_t now = m_state.load();
    if (now != PS_PLAY_COMPLETE && now != PS_PLAYING && now != PS_PAUSED && now != PS_STOPED)
        return 1;
    // Off the owner thread the list is read as the last frame left it
    CFileRender *file = nullptr;
    int64_t before = 0;
    int64_t total = 0;
    if (onOwner()) {
        file = fileAt(m_currentIndex);
        if (file) {
            file->AddRef();
            before = lengthBefore(m_currentIndex);
        }
        GetDuration(&total);
    } else {
        std::lock_guard<std::mutex> guard(m_syncLock);
        file = m_syncFile;
        if (file)
            file->AddRef();
        before = m_syncBefore;
        total = m_syncTotal;
    }
    HRESULT result = S_OK;
    if (now == PS_PLAY_COMPLETE) {
        if (clock)
            *clock = CEngineClock::GetRenderClock();
        if (position)
            *position = total;
        if (state)
            *state = PS_PLAY_COMPLETE;
    } else if (!file) {
        result = 1;
    } else {
        int64_t inFile = 0;
        result = file->GetSyncInfo(clock, &inFile, state);
        if (position)
            *position = before + inFile;
    }
    if (file)
        file->Release();
    return result;
}

HRESULT CPlaylist::SetForceSyncInfo(int64_t clock, int64_t position, int32_t state)
{
    return queueCall("CPlaylist::SetForceSyncInfo", 0,
                     [this, clock, position, state] { forceSyncNow(clock, position, state); }, true);
}

void CPlaylist::forceSyncNow(int64_t clock, int64_t position, int32_t state)
{
    if (m_entries.empty())
        return;
    if (state == PS_PLAY_COMPLETE) {
        const int32_t last = static_cast<int32_t>(m_entries.size()) - 1;
        openFile(last);
        switchTo(last, m_entries[last].duration - 1000);
        m_switchDone = [this] { m_state = PS_PLAYING; };
        return;
    }
    if (state == PS_STOPED) {
        stopNow(0);
        return;
    }
    if (state != PS_PAUSED && state != PS_PLAYING)
        return;
    int32_t index = 0;
    int64_t offset = 0;
    locate(position, &index, &offset);
    if (index == m_currentIndex) {
        int64_t now = 0;
        m_entries[index].file->GetCurrentPosition(&now);
        // Close enough: the entry itself fine-tunes its clocks
        if (std::llabs(now - offset) < 1000) {
            m_entries[index].file->SetForceSyncInfo(clock, offset, state);
            m_state = state;
            return;
        }
    }
    openFile(index);
    switchTo(index, offset);
    CFileRender *file = m_entries[index].file;
    m_switchDone = [this, file, clock, offset, state] {
        file->SetForceSyncInfo(clock, offset, state);
        m_state = state;
    };
}

// ---------------------------------------------------------------------------------------------
// Entry steps

void CPlaylist::openFile(int32_t index)
{
    addTaggedLine("CPlaylist::openFile", "index=%d", index);
    if (index < 0 || index >= static_cast<int32_t>(m_entries.size()))
        return;
    PlaylistEntry &entry = m_entries[index];
    if (entry.opened)
        return;
    entry.opened = true;
    BSTR name = nullptr;
    entry.file->GetName(&name);
    const std::u16string path = name ? std::u16string(name, CBstr::length(name)) : std::u16string();
    CBstr::free(name);
    entry.file->OpenFile(path.c_str());
}

void CPlaylist::closeFile(int32_t index)
{
    addTaggedLine("CPlaylist::closeFile", "index=%d", index);
    if (index < 0 || index >= static_cast<int32_t>(m_entries.size()))
        return;
    PlaylistEntry &entry = m_entries[index];
    if (!entry.opened)
        return;
    entry.opened = false;
    entry.file->Close();
}

void CPlaylist::seekFile(int32_t index, int64_t position)
{
    addTaggedLine("CPlaylist::seekFile", "index=%d,pos=%lld", index, static_cast<long long>(position));
    if (CFileRender *file = fileAt(index))
        file->Seek(position, 0);
}

void CPlaylist::closeAll()
{
    const int32_t indices[3] = {m_currentIndex, m_nextIndex, m_outgoingIndex};
    for (int32_t index : indices)
        closeFile(index);
    m_currentIndex = m_nextIndex = m_outgoingIndex = -1;
    m_fadeIn = m_fadeOut = -1.0f;
    m_fadeInStepped = m_fadeOutStepped = m_fadeEnded = false;
    m_holdRedraw = false;
    m_switchPending = false;
    m_seekIssued = false;
    m_state = -1;
    m_loopCount = 0;
    m_pendingSeek = -1;
}

void CPlaylist::switchTo(int32_t index, int64_t offset)
{
    CFileRender *file = fileAt(index);
    if (!file)
        return;
    if (m_nextIndex >= 0 && m_nextIndex != index && m_nextIndex != m_currentIndex && m_nextIndex != m_outgoingIndex)
        closeFile(m_nextIndex);
    m_switchPending = true;
    m_switchAtEnd = false;
    m_switchWaitGaveUp = false;
    m_seekIssued = false;
    m_pendingSeek = -1;
    m_clock.Pause(0);
    m_nextIndex = index;
    file->SetAudioEnabled(m_audioEnabled.load());
    if (m_outgoingIndex == index && offset == 0) {
        int64_t position = 0;
        file->GetCurrentPosition(&position);
        if (position > 0) {
            seekFile(index, 0);
            m_seekIssued = true;
        }
    }
    if (file->openStateIfIdle() != 2 && offset != 0) {
        m_pendingSeek = offset;
    } else if (index == m_currentIndex || offset != 0) {
        seekFile(index, offset);
        m_seekIssued = true;
    }
}

int CPlaylist::prepareNext()
{
    CFileRender *file = fileAt(m_nextIndex);
    if (!file)
        return -1;
    const int32_t openState = file->openStateIfIdle();
    if (openState == -2)
        return -1;
    if (openState != 2)
        return -2;
    int32_t state = 0;
    file->GetPlayStatus(&state);
    if (m_pendingSeek >= 0) {
        if (state != PS_SEEKING) {
            seekFile(m_nextIndex, m_pendingSeek);
            m_seekIssued = true;
            m_pendingSeek = -1;
        }
        return -2;
    }
    if (m_seekIssued) {
        if (file->IsSeekDone()) {
            m_seekIssued = false;
            return 0;
        }
        return -2;
    }
    if (state == PS_PLAY_COMPLETE) {
        seekFile(m_nextIndex, 0);
        m_seekIssued = true;
        return -2;
    }
    if (state == PS_SEEKING)
        return -2;
    if (state != PS_PAUSED)
        file->Pause(0);
    int32_t loaded = 0;
    file->IsLoaded(&loaded);
    return loaded > 0 ? 0 : -2;
}

int CPlaylist::completeSwitch()
{
    const int ready = prepareNext();
    if (ready != 0)
        return ready;
    if (m_state.load() < 0)
        m_state = PS_OPENED;
    if (m_nextIndex != m_currentIndex) {
        // An entry that reached its end is heard up to its last sample in a frame-stepped
        // recording (its sound ends there by itself, in the block that also carries the
        // incoming entry's first sound); otherwise only the incoming entry is heard from now on
        CFileRender *current = fileAt(m_currentIndex);
        if (current && !(m_switchAtEnd && !CEngineClock::rendersInRealTime()))
            current->SetAudioEnabled(false);
        if (m_outgoingIndex >= 0 && m_outgoingIndex != m_currentIndex && m_outgoingIndex != m_nextIndex)
            closeFile(m_outgoingIndex);
        m_outgoingIndex = m_currentIndex;
        // The outgoing entry fades from the opacity it is shown with
        m_fadeOut = m_fadeIn == -1.0f ? m_itemAlpha : std::min(m_fadeIn, m_itemAlpha);
        m_fadeIn = 0.0f;
        m_currentIndex = m_nextIndex;
    }
    m_nextIndex = -1;
    m_switchPending = false;
    std::function<void()> done;
    done.swap(m_switchDone);
    if (done)
        done();
    if (m_state.load() == PS_PLAYING) {
        m_clock.Start(0);
        startCurrent();
    } else {
        if (CFileRender *current = fileAt(m_currentIndex))
            current->Pause(0);
        m_state = PS_PAUSED;
        event(PS_PAUSED, 0);
    }
    return 0;
}

int32_t CPlaylist::nextIndexAfter(int32_t index, bool loop) const
{
    const int32_t count = static_cast<int32_t>(m_entries.size());
    if (count == 0)
        return -1;
    if (!loop && index == count - 1)
        return -1;
    return (index + 1) % count;
}

void CPlaylist::finishList()
{
    const bool hold = holdLastFrame();
    const int32_t indices[3] = {m_currentIndex, m_nextIndex, m_outgoingIndex};
    for (int32_t index : indices) {
        if (index >= 0 && !(hold && index == m_currentIndex))
            closeFile(index);
    }
    if (!hold) {
        m_currentIndex = -1;
        m_holdRedraw = true;
    }
    m_nextIndex = m_outgoingIndex = -1;
    m_fadeIn = m_fadeOut = -1.0f;
    m_loopCount = 0;
    m_switchPending = false;
    m_state = PS_PLAY_COMPLETE;
    event(PS_PLAY_COMPLETE, 0);
}

void CPlaylist::bindCurrentDevice()
{
    if (m_audioDevice == cplaylist::kNoDevice)
        return;
    if (CFileRender *file = fileAt(m_currentIndex))
        file->BindAudioDevice(m_audioDevice, m_audioDeviceInfo.data());
}
