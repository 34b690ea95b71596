#pragma once

#include "cunknownimpl.h"
#include "cclock.h"
#include "cobjectlogger.h"
#include "cperformfunction.h"
#include "izorvaneprogram.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRenderItem;
class CRenderTarget;
class IFileRender;
class IVideoRender;
struct RenderItemProperties;
class IVideoPlayerCallback;

// One scene: render items played, paused, stopped and sought together on one clock. The item
// list, the clock and the media calls belong to the render thread; calls from other threads are
// queued on the program's own call queue, which the render thread runs once per frame.
class CProgramRender : public CUnknownImpl<IZorvaneProgram>, public CPerformFunction, public CObjectLogger
{
public:
    // Asks the engine whether a media object is shown by an active program.
    using FileActiveQuery = bool (*)(void *context, IFileRender *file);
    // Asks the engine for the next frame at once; any thread.
    using FrameRequest = std::function<void()>;

    CProgramRender();
    ~CProgramRender() override;

    // IZorvaneProgram
    HRESULT SetName(const char16_t *name) override;
    HRESULT AddRenderItem(IZorvaneRenderItem *item) override;
    HRESULT DeleteRenderItem(IZorvaneRenderItem *item) override;
    HRESULT SetRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override;
    HRESULT GetRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) override;
    HRESULT Play(int64_t at) override;
    HRESULT Pause(int64_t at) override;
    HRESULT Stop(int64_t at) override;
    HRESULT Seek(int64_t position, int64_t at) override;
    HRESULT Close() override;
    HRESULT GetDuration(int64_t *duration) override;
    HRESULT SetDuration(int64_t duration) override;
    HRESULT GetProgressInfo(int64_t *progress) override;
    HRESULT SetAudioVolume(int32_t volume) override;
    HRESULT SetEnable(int32_t enable) override;
    HRESULT SetAuxFlag(int32_t flag) override;
    HRESULT SetSyncMode(int32_t sync) override;
    HRESULT IsLoaded(int32_t *loaded) override;
    HRESULT PlayFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) override;
    HRESULT PauseFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) override;
    HRESULT StopFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) override;
    HRESULT SeekFile(int64_t position, int64_t at, int32_t count, IZorvaneMedia **media) override;
    HRESULT SetRenderItemsEnable(int32_t enable) override;
    HRESULT SyncPlayProgress(IZorvaneProgram *target) override;
    HRESULT PlayEx(IZorvaneRenderItem **items, int32_t count, int64_t at) override;
    HRESULT PauseEx(IZorvaneRenderItem **items, int32_t count, int64_t at) override;
    HRESULT CloseEx(int64_t at) override;

    // CPerformFunction: holds play commands until every medium is loaded, everything while seeking.
    bool preFilter(const std::u16string &name) override;

    void setup(int32_t renderThreadId, const std::shared_ptr<IVideoRender> &renderer, IVideoPlayerCallback *callback,
               void *engine, FileActiveQuery query, FrameRequest frameRequest = nullptr);

    // Render thread, once per frame. Runs the queued calls (and, with applyItems, lets the items
    // take over their pending settings); true when anything was queued or changed.
    bool RunPendingCalls(bool applyItems);
    // The network clock jumped by delta ms.
    void FixBakClock(int64_t delta);
    // Advances the items' media; true when anything changed.
    bool UpdateFrame(int64_t renderClock, int32_t framePeriod);
    // One of the program's items shows the media object.
    bool ContainsFile(IFileRender *file) const;
    void EndFrame();
    void ReleaseEffectResources();
    // Draws the program's items into target (none: into the destination of parentItem, the
    // item that places the program), limited to the clip; drawTextures: real-texture sources
    // are drawn too. Render thread.
    virtual void DrawItems(CRenderTarget *target, const PointRect *clip, bool drawTextures,
                           const RenderItemProperties *parentItem);
    // With the program clock, the file is inside its item's window (synchronous mode only).
    bool IsFileActive(IFileRender *file);
    void EnableDecode(bool on);
    void EnableRender(bool on);
    void StartFilesEncode(int32_t mode, int64_t duration);
    void CancelFilesEncode(int32_t value);
    bool decodeEnabled() const { return m_decodeEnabled.load(); }
    bool renderEnabled() const { return m_renderEnabled.load(); }
    CClock &clock() { return m_clock; }

    // Inspection.
    int32_t state() const { return m_state.load(); }
    int32_t requestedState() const { return m_requestedState.load(); }
    bool isSeeking() const { return m_seeking; }
    size_t itemCount() const { return m_items.size(); }
    std::u16string name() const;

private:
    bool onOwnerThread() const;
    void setStateAndNotify(int32_t state);
    // The play commands, posted at `at` off the owner thread.
    void run(const char *name, int64_t at, std::function<void()> call);
    bool allMediaLoaded();
    void checkSeekFinished();
    void seekStep(int64_t position, int32_t serial, int64_t at, std::shared_ptr<std::vector<IZorvaneMedia *>> media);
    void playNow(int64_t at);
    void pauseNow(int64_t at);
    HRESULT showItemsThen(const char *name, IZorvaneRenderItem **items, int32_t count, int64_t at, bool play);
    void stopNow(int64_t at);
    // Items whose source is one of the listed media (all items when the list is null).
    std::vector<CRenderItem *> itemsShowing(const std::vector<IZorvaneMedia *> *media);
    static IZorvaneMedia *mediaOf(CRenderItem *item);
    static IFileRender *fileOf(CRenderItem *item);
    // Close and CloseEx: the items are released on the owner thread.
    HRESULT closeItems(const char *name);
    // PlayFile (true) or PauseFile: the listed files at the time, and the program clock with them.
    HRESULT playOrPauseFiles(bool play, int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media);
    static std::shared_ptr<std::vector<IZorvaneMedia *>> copyMedia(int32_t count, IZorvaneMedia **media);
    static bool activeQuery(void *program, IFileRender *file);

    CClock m_clock;
    std::vector<CRenderItem *> m_items;
    std::shared_ptr<IVideoRender> m_renderer;
    IVideoPlayerCallback *m_hostCallback = nullptr;
    void *m_engine = nullptr;
    FileActiveQuery m_fileActiveQuery = nullptr;
    FrameRequest m_frameRequest = nullptr;
    std::atomic<int32_t> m_ownerThread{-1};
    mutable std::mutex m_nameLock;
    std::u16string m_name;
    int32_t m_volume = 100;
    bool m_enabled = true;
    bool m_seeking = false;
    bool m_syncMode = false;
    std::atomic<bool> m_auxFlag{false};
    bool m_encoding = false;
    std::atomic<bool> m_decodeEnabled{true};
    std::atomic<bool> m_renderEnabled{true};
    std::atomic<int32_t> m_state{8};
    std::atomic<int32_t> m_requestedState{8};
    bool m_completionPending = true;
    std::atomic<int64_t> m_duration{0};
    std::atomic<bool> m_durationFixed{false};
    std::atomic<int64_t> m_progress{0};
    std::atomic<int32_t> m_seekSerial{0};
    std::atomic<bool> m_loadedAnswerReady{false};
    std::atomic<int32_t> m_loadedAnswer{1};
    // The first loaded poll has asked for a frame
    std::atomic<bool> m_loadedAsked{false};
};
