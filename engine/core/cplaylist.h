#pragma once

#include "cunknownimpl.h"
#include "cclock.h"
#include "cobjectlogger.h"
#include "cperformfunction.h"
#include "crenderitem.h"
#include "ifilerender.h"
#include "izorvaneplaylist.h"
#include "engine/playback/playbacktypes.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CFileRender;
class IVideoPlayerCOM;

// A playlist: media file objects played one after another as one medium, with a cross-fade at
// every change. Towards the render thread it is driven like a file (IFileRender); inside it
// drives its entries, preloading the following entry while the current one plays so that a
// switch costs no frame. List changes and file operations run on the owner (render) thread;
// other threads queue them.
class CPlaylist : public CUnknownImpl<IZorvanePlaylist, IFileRender>, public CObjectLogger
{
public:
    struct PlaylistEntry
    {
        CFileRender *file = nullptr;
        PLAY_PROPERTY playProperty{};
        // Length in the list
        int64_t duration = 0;
        int32_t key = 0;
        bool opened = false;
        bool encodeStopSet = false;
    };

    CPlaylist();
    ~CPlaylist() override;

    // IZorvaneMedia
    HRESULT SetName(const char16_t *name) override;
    HRESULT Play(int64_t at) override;
    HRESULT Pause(int64_t at) override;
    HRESULT Stop(int64_t at) override;
    HRESULT Open(int32_t async) override;
    HRESULT Close() override;
    HRESULT Seek(int64_t position, int64_t at) override;
    HRESULT GetCurrentPosition(int64_t *position) override;
    HRESULT GetDuration(int64_t *duration) override;
    HRESULT GetPlayStatus(int32_t *status) override;
    HRESULT GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect) override;
    HRESULT GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits) override;
    HRESULT SetAudioProperty(AUDIO_PROPERTY property) override;
    HRESULT SetHardwareDecoding(int32_t enable) override;
    HRESULT GetStatusText(BSTR *text) override;
    HRESULT EnableStream(int32_t video, int32_t audio) override;
    HRESULT AudioPropChangeByProgram(int32_t flag) override;
    HRESULT SetVideoPreviewMode(tagVideoPreviewMode mode) override;
    HRESULT GetVideoPreviewMode(int32_t *mode) override;
    HRESULT SetVideoRenderOption(int32_t option) override;
    HRESULT IsLoaded(int32_t *loaded) override;
    HRESULT GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state) override;
    HRESULT SetForceSyncInfo(int64_t clock, int64_t position, int32_t state) override;

    // IZorvanePlaylist
    HRESULT AddFile(IZorvaneFile *file, int32_t *key) override;
    HRESULT AddFile(IZorvaneFile *file, const PLAY_PROPERTY *property, int32_t *key) override;
    HRESULT AddFile(const char16_t *path, const PLAY_PROPERTY *property, int32_t *key, IZorvaneFile **file) override;
    HRESULT AddMultiFilePathWithPlayProperty(const char16_t *const *paths, const PLAY_PROPERTY *properties,
                                             int32_t previewMode, const char16_t *const *previewPaths,
                                             const int32_t *keys, IZorvaneFile **files, int32_t count) override;
    HRESULT SetFilePlayProperty(int32_t key, const PLAY_PROPERTY *property) override;
    HRESULT RemoveFile(int32_t key) override;
    HRESULT GetFileCount(int32_t *count) override;
    HRESULT GetFile(int32_t key, IZorvaneFile **file) override;
    HRESULT SwitchPlayFile(int32_t key) override;
    HRESULT SeekPlayFile(int32_t key, int64_t position) override;
    HRESULT GetCurrentFileKey(int32_t *key) override;
    HRESULT Clear() override;
    HRESULT GetFilePosition(int32_t key, int64_t *position) override;
    HRESULT BindAudioDevice(int32_t device, const void *descriptor) override;
    HRESULT CancelBindAudioDevice() override;
    HRESULT ReplaceFileW(const char16_t *newPath, const char16_t *oldPath) override;
    HRESULT SetVideoPreviewPicPath(IZorvaneFile *file, const char16_t *path) override;
    HRESULT GetFilePlayProperty(int32_t key, PLAY_PROPERTY *property) override;
    HRESULT Reserved1() override { return S_OK; }
    HRESULT SetOwnerThread(int32_t threadId) override;
    HRESULT GetAudioProperty(int32_t *volume) override;
    HRESULT GetName(BSTR *name) override;
    HRESULT Reserved2() override { return S_OK; }

    // IFileRender
    void SetFlag(bool flag) override;
    void SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer) override;
    void SetCallback(IVideoPlayerCallback *callback) override;
    void SetAcceptCalls(bool accept) override;
    bool GetAcceptCalls() override;
    void RunPendingCalls(bool *hadCalls) override;
    void Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod) override;
    bool Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem,
              CRenderTarget *target) override;
    void EndFrame() override;
    float GetFileFPS() override;
    bool OnDeviceLost() override;
    bool OnDeviceReset() override;
    // True when every entry answers true (waits off the owner thread).
    bool IsLocalFile() override;
    bool IsAudioOnly() override;
    // Neither a switch nor the seek of the entry being prepared is outstanding.
    bool IsSeekDone() override;
    bool IsSeeking() override;
    void GetProgramVolume(int32_t *volume) override;
    void SetAudioVolume(int32_t volume) override;
    bool IsAudioEnabled() override;
    void SetAudioEnabled(bool on) override;
    bool IsVideoEnabled() override;
    void SetVideoEnabled(bool on) override;
    // Sum of the entries' play-property durations.
    void GetPlayLength(int64_t *length) override;
    // An encode run of length ms over the list (looping lists wrap), and its end.
    void BeginEncode(int32_t mode, int64_t length) override;
    void EndEncode() override;
    void ShiftClocks(int64_t delta) override;
    void UpdateFPS() override;
    void EnableDecode(bool on) override;
    void EnableRender(bool on) override;

    void setRenderThreadId(int32_t id) { SetOwnerThread(id); }
    // Asked each frame (with the number of entries) whether the playlist may run.
    void setRunFilter(std::function<bool(int32_t)> filter) { m_runFilter = std::move(filter); }

    // Inspection (owner thread).
    int32_t currentIndex() const { return m_currentIndex; }
    int32_t nextIndex() const { return m_nextIndex; }
    int32_t outgoingIndex() const { return m_outgoingIndex; }
    float fadeIn() const { return m_fadeIn; }
    float fadeOut() const { return m_fadeOut; }
    int32_t loopCount() const { return m_loopCount; }
    bool switchPending() const { return m_switchPending; }
    const std::vector<PlaylistEntry> &entries() const { return m_entries; }
    int32_t indexOfKey(int32_t key) const;
    // Where a list position lands: the entry and the offset inside it.
    void locate(int64_t position, int32_t *index, int64_t *offset) const;
    // The encode run's stop: entry, offset in it, full passes before it.
    void encodeStop(int32_t *entry, int64_t *offset, int32_t *passes) const;

    // Length of an entry in the list for its play property.
    static int64_t entryDuration(const PLAY_PROPERTY &property);

private:
    bool onOwner() const;
    // Publishes the current file and the lengths before it for GetSyncInfo off the owner thread.
    void publishSyncView();
    // The lengths of the entries before index (an entry without one counts its file's).
    int64_t lengthBefore(int32_t index);
    HRESULT waitCall(const char *name, int64_t at, std::function<HRESULT()> call);
    HRESULT queueCall(const char *name, int64_t at, std::function<void()> call, bool alwaysQueue = false);
    IVideoPlayerCOM *engine();
    void event(int32_t kind, int32_t key);
    int32_t keyAt(int32_t index) const;
    CFileRender *fileAt(int32_t index) const;
    bool isActive(int32_t index) const;
    bool holdLastFrame() const { return m_itemProperty.iEndMode == 1; }
    bool looping() const { return m_itemProperty.bLoop != 0; }
    int32_t fileState(int32_t index) const;

    HRESULT addNow(CFileRender *file, const PLAY_PROPERTY &property, int32_t key);
    HRESULT removeNow(int32_t key);
    HRESULT clearNow();
    std::vector<CFileRender *> detachAll();
    HRESULT releaseFiles(const std::vector<CFileRender *> &files);
    HRESULT playNow();
    HRESULT pauseNow(int64_t at);
    HRESULT stopNow(int64_t at);
    HRESULT seekNow(int64_t position);
    HRESULT closeNow();
    void forceSyncNow(int64_t clock, int64_t position, int32_t state);

    void openFile(int32_t index);
    void closeFile(int32_t index);
    void seekFile(int32_t index, int64_t position);
    void closeAll();
    void switchTo(int32_t index, int64_t offset);
    void startCurrent();
    int prepareNext();
    int completeSwitch();
    void finishList();
    int32_t nextIndexAfter(int32_t index, bool loop) const;
    // The entry's per-frame update with its own play property; alpha below 0 keeps the item's.
    bool drawEntry(int32_t index, float alpha = -1.0f);
    // In a frame-stepped encode run a pending switch is waited for (bounded): every recorded
    // frame shows an entry. Answers as completeSwitch.
    int waitForSwitch();
    bool drawFile(CRenderItem *item, int32_t index, float alpha, int64_t time, const RenderItemProperties *parent,
                  CRenderTarget *target);
    void drawOutgoing(CRenderItem *item, int64_t time, const RenderItemProperties *parent, CRenderTarget *target);
    void stepPlaying(bool *redraw);
    // The current entry ended: the list ends, loops or switches to the entry that follows.
    void moveOnFromCurrent();
    // The current entry reaches its end in this frame and an entry follows it: the switch is
    // made before the frame is drawn, so the next entry's first picture shows in it.
    bool switchesThisFrame();
    void bindCurrentDevice();
    void forEachFile(const std::function<void(CFileRender *)> &call);

    std::atomic<bool> m_acceptingCalls{true};
    std::atomic<bool> m_videoEnabled{true};
    std::atomic<bool> m_audioEnabled{true};
    bool m_drawnThisFrame = false;
    std::atomic<int32_t> m_state{-1};
    CClock m_clock;
    std::atomic<int32_t> m_volume{100};
    CPerformFunction m_calls;
    bool m_switchPending = false;
    // The pending switch came from the current entry reaching its end
    bool m_switchAtEnd = false;
    // A frame-stepped run waited in vain for the pending switch: it does not wait for it again
    bool m_switchWaitGaveUp = false;
    bool m_seekIssued = false;
    std::vector<PlaylistEntry> m_entries;
    int32_t m_currentIndex = -1;
    int32_t m_nextIndex = -1;
    bool m_holdRedraw = false;
    int32_t m_outgoingIndex = -1;
    float m_fadeIn = -1.0f;
    float m_fadeOut = -1.0f;
    float m_fadeStep = 1.0f / 30.0f;
    bool m_fadeInStepped = false;
    bool m_fadeOutStepped = false;
    bool m_fadeEnded = false;
    // The outgoing entry took its per-frame update in this frame's update
    bool m_outgoingUpdated = false;
    int64_t m_pendingSeek = -1;
    mutable std::mutex m_nameLock;
    std::u16string m_name;
    PLAY_PROPERTY m_itemProperty{};
    float m_itemAlpha = 1.0f;
    AUDIO_PROPERTY m_audioProperty{100};
    std::atomic<IVideoPlayerCallback *> m_hostNotifier{nullptr};
    IZorvaneRenderItem *m_renderItem = nullptr;
    std::map<int32_t, int32_t> m_keyIndex;
    int32_t m_loopCount = 0;
    std::atomic<int32_t> m_ownerThread{-1};
    // What GetSyncInfo needs of the list, as the last frame left it (a reference on the file)
    std::mutex m_syncLock;
    CFileRender *m_syncFile = nullptr;
    int64_t m_syncBefore = 0;
    int64_t m_syncTotal = 0;
    int32_t m_audioDevice = static_cast<int32_t>(0x80000000u);
    std::vector<uint8_t> m_audioDeviceInfo;
    IVideoPlayerCOM *m_engine = nullptr;

    // Encode run
    bool m_encodeActive = false;
    bool m_encodeStopReached = false;
    int64_t m_encodeLength = 0;
    int32_t m_encodePasses = 0;
    int32_t m_encodeStopEntry = -1;
    int64_t m_encodeStopOffset = 0;
    int64_t m_encodeElapsed = 0;
    int32_t m_encodeMode = 0;

    std::function<void()> m_switchDone;
    std::function<bool(int32_t)> m_runFilter;
    std::atomic<int32_t> m_previewMode{0};

    std::shared_ptr<IVideoRender> m_renderer;
    IZorvaneAudioMixer *m_mixer = nullptr;

    // Values of the frame being updated, for the entries' updates
    const RenderItemProperties *m_frameState = nullptr;
    RenderItemProperties m_lentState;
    int32_t m_frameSeeking = 0;
    int32_t m_frameEnabled = 1;
    int64_t m_frameRenderClock = 0;
    int32_t m_framePeriod = 40;
};
