#pragma once

#include "cclock.h"
#include "cfilepasses.h"
#include "engine/playback/playbacktypes.h"
#include "reelboxtypes.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string>

class CBaseInputSource;
class CFileFrameStats;
class CFileSound;
class CVideoRender;
class IFileRender;
class IZorvaneFile;
class IZorvaneRenderItem;
struct RenderItemProperties;

// The play-state machine of a media file object: the play state the host expects and the one it
// has, the play property of its render item, the clocks and positions, seeking, looping, the
// end of the play, the automatic open and close along the program timeline and the loaded and
// hold tests. The render thread runs it; the open thread reads the play property and hands the
// state over through the object (Host) once an open or close is done.
class CFilePlayer
{
public:
    // Permission of the program showing the object: true when it may be open now.
    using CanOpenCallback = bool (*)(void *user, IFileRender *file);

    // What the player asks of the media object: the source and its open state, and the opens,
    // closes and seeks it routes through the object.
    class Host
    {
    public:
        virtual CBaseInputSource *playSource() const = 0;
        virtual int32_t playOpenState() const = 0;
        // An open or close is in flight: the fields and renderers are the open thread's.
        virtual bool playInFlight() const = 0;
        virtual bool playDecodes() const = 0;
        virtual bool playAcceptsCalls() const = 0;
        virtual bool playCloseRequested() const = 0;
        virtual int32_t playSourceKind() const = 0;
        virtual int32_t playSourceType() const = 0;
        virtual bool playHasVideo() const = 0;
        virtual bool playAudioOnly() const = 0;
        virtual bool playPreviewing() const = 0;
        virtual std::u16string playPath() const = 0;
        virtual IFileRender *playFile() = 0;
        // Opens now (the automatic open), or when no open runs.
        virtual void playOpenNow() = 0;
        virtual void playOpenAgain() = 0;
        // The play closes the object along the timeline; a stream that failed closes it as failed.
        virtual void playClose() = 0;
        virtual void playCloseOnFault() = 0;
        virtual HRESULT playSeek(int64_t position, int64_t at) = 0;
        virtual HRESULT playPosition(int64_t *position) = 0;

    protected:
        ~Host() = default;
    };

    // The renderers, the sound and the draw count are the object's parts the player drives.
    CFilePlayer(Host &host, IZorvaneFile *file, const void *traceObject, CVideoRender &video, CFileSound &sound,
                CFileFrameStats &stats);

    // Play state
    int32_t status() const { return m_curPlayStatus.load(); }
    // Sets the state and, when notify, posts it to the host.
    void setStatus(int32_t state, bool notify = true);
    int32_t expectedStatus() const { return m_expPlayStatus.load(); }
    void setExpectedStatus(int32_t state) { m_expPlayStatus = state; }
    bool completed() const { return m_bCompleted.load(); }
    void setCompleted(bool completed);
    // The host's play commands on the render thread.
    void expect(bool play, int64_t at);
    void stop(int64_t at);
    int32_t nextSeekCounter() { return ++m_seekCounter; }
    void seekLiveAt(int64_t position, int64_t at);
    void seekTo(int64_t position, int32_t counter, int64_t at);
    void forceSync(int64_t clock, int64_t position, int32_t state);
    // A seek asked on the render thread starts anew.
    void seekAsked(int64_t at);
    // Clears the passes counted (SetRefcount).
    void resetRenderers(bool seek, bool clearLoops);
    void playComplete();

    // Open and close
    void setAlwaysOpen(bool on) { m_bAlwaysOpen = on; }
    bool alwaysOpen() const { return m_bAlwaysOpen.load(); }
    void setCanOpenCallback(void *user, CanOpenCallback callback);
    bool canOpenNow();
    // The open thread opened: the load test counts from now.
    void markOpened(int64_t now);
    // The first step after an open starts the renderers.
    void setStartPending(bool pending) { m_bStartPending = pending; }
    // The open thread closed: the clocks stop, a reopen waits for the open.
    void closed();
    // After an open, on the render thread: back to the position the timeline or a reopen asks.
    void positionAfterOpen();
    // A preview mode reopens the media at the position it had.
    void markReopen(int64_t position);
    void applyDuration(int64_t duration);
    void decideSeekLoop();

    // The play property taken or set whole: the render thread sets it, also while the open
    // thread reads it during an open. Any thread.
    PLAY_PROPERTY propertyCopy() const;
    const PLAY_PROPERTY &property() const { return m_playProperty; }
    // The item's play property, applied when it changed.
    void follow(const PLAY_PROPERTY &property);
    int64_t playLength(const PLAY_PROPERTY &property);
    int64_t duration();

    // Per frame
    void setFrame(int64_t renderClock, int32_t framePeriod);
    void setProgramTime(int64_t time) { m_programTime = time; }
    int64_t programTime() const { return m_programTime; }
    // The positions of this frame from the program time or the clocks.
    void updatePositions();
    // After a step that restarted a loop.
    void refreshAfterStep();
    int64_t progressPos() const { return m_progressPos; }
    int64_t ptsPos() const { return m_ptsPos; }
    int64_t seekPos() const { return m_seekPos; }
    // The position Draw shows on the item's own timeline.
    int64_t drawPosition() const;
    // The frame step; true when it restarted a loop and the positions need refreshing.
    bool advance(IZorvaneRenderItem *item, const RenderItemProperties *state);
    // The picture of this frame; true when one is ready.
    bool preparePicture(IZorvaneRenderItem *item, const RenderItemProperties *state, int32_t seeking);
    bool reachesEndNow();
    HRESULT currentPosition(int64_t *position);
    // Whether the last seek settled (any renderer still seeking: no).
    bool seekDone();
    bool lastSeekDone() const { return m_bSeekDone; }
    bool lastLoaded() const { return m_bLoaded; }
    int64_t audioPosSample() const { return m_audioPosSample; }

    // Loaded and hold tests: the object counts as not loaded until the next test.
    void unload() { m_bLoadedReady = false; }
    // The test on the render thread; kept for the host's threads.
    bool reportLoaded();
    // A host thread's ask: S_FALSE while calls are held; post: a test is to run on the render
    // thread.
    HRESULT askLoaded(int32_t *loaded, bool *post);
    bool holding() const { return m_bHolding.load(); }
    // Whether a queued call waits for a later frame.
    bool holds(const std::u16string &name);

    // Recording
    void beginEncode(int32_t mode, int64_t duration);
    void endEncode();
    void shiftClocks(int64_t delta);
    CClock &mediaClock() { return m_mediaClock; }
    const CFilePasses &passes() const { return m_passes; }
    void resetPasses() { m_passes.reset(); }

private:
    bool isLive() const { return m_host.playSourceType() == 1 || m_host.playSourceType() == 3; }
    bool isOpened() const { return m_host.playOpenState() == 2; }
    bool inFlight() const { return m_host.playInFlight(); }
    bool isPicture() const { return m_host.playSourceKind() == 2; }
    void storePlayProperty(const PLAY_PROPERTY &property);
    void setPlayProperty(const PLAY_PROPERTY &property);
    void refreshPositions();
    int64_t mediaPosition();
    bool clocksOnlyOrOpening(bool play, int64_t position, int64_t at);
    void doPlay(int64_t position, int64_t at);
    void doPause(int64_t position, int64_t at);
    void ExecSeek(int64_t filePosition, int64_t programPosition, int64_t at);
    void seekToProgramTime(int64_t position, int64_t at);
    void seekLive(int64_t position, int64_t at);
    bool advance(int64_t position, IZorvaneRenderItem *item, const RenderItemProperties *state);
    bool passSeam(const PLAY_PROPERTY &property, int64_t length);
    void setTrueDuration(int64_t duration);
    bool countEndsAtSeam(const PLAY_PROPERTY &property, int64_t length) const
    {
        return m_passes.countEndsAtSeam(property, length, m_programTime >= 0);
    }
    // The renderers' next pass boundary (us) past the passes counted; -1 when none is known.
    int64_t nextPassBoundaryUs();
    // The last media time (renderers' times) the pictures may reach: before the seam that
    // completes the play; INT64_MAX when none is due.
    int64_t passLimitMs();
    int64_t passBaseMs() const { return m_passes.baseMs(); }
    bool loadedTest();
    // The load test; without the ends, a stream that played out still waits for its data.
    bool ready(bool withEnds);
    void endFlags(const PLAY_PROPERTY &property, int64_t position, bool forLoadedTest, bool *audioDone,
                  bool *videoDone);
    bool videoHasPicture();

    Host &m_host;
    IZorvaneFile *m_file;
    const void *m_traceObject;
    CVideoRender &m_video;
    CFileSound &m_sound;
    CFileFrameStats &m_stats;

    CClock m_mediaClock;
    CClock m_progressClock;
    std::atomic<int32_t> m_curPlayStatus{0};
    std::atomic<int32_t> m_expPlayStatus{0};
    PLAY_PROPERTY m_playProperty{};
    // Guards the render thread's writes of m_playProperty against the open thread's reads
    mutable std::mutex m_playPropertyLock;
    int64_t m_programTime = -1;
    int64_t m_progressPos = 0;
    int64_t m_ptsPos = 0;
    int64_t m_timelinePos = 0;
    int64_t m_clampedPos = 0;
    int64_t m_seekPos = 0;
    int64_t m_playLength = 0;
    CFilePasses m_passes;
    bool m_bLoopRestart = false;
    int64_t m_execTime = 0;
    std::atomic<int32_t> m_seekCounter{0};
    bool m_bSoftSeek = false;
    // Cleared by the open thread when an open succeeds
    std::atomic<bool> m_bCompleted{false};
    bool m_bStartPending = false;
    std::atomic<bool> m_bAlwaysOpen{false};
    CanOpenCallback m_pfnCanOpen = nullptr;
    void *m_pCanOpenUser = nullptr;
    int64_t m_openTime = 0;
    int64_t m_loadTimeout = 5000;
    // Reset by the open thread, read by the load test on the render thread while an open runs
    std::atomic<int32_t> m_loadTimedOut{0};
    std::atomic<bool> m_bLoadedReady{false};
    std::atomic<int32_t> m_loadedResult{1};
    std::atomic<bool> m_bHolding{false};
    int64_t m_bufferedBytes = 0;
    bool m_bLoaded = false;
    bool m_bSeekDone = false;
    int64_t m_videoPosSample = 0;
    int64_t m_audioPosSample = 0;
    int64_t m_frameRenderClock = 0;
    int32_t m_frameRenderPeriod = 17;
    bool m_bHadFrame = true;
    int32_t m_encodeMode = 0;
    bool m_bEncoding = false;
    int32_t m_reopenState = 0;
    int64_t m_reopenPos = 0;
};
