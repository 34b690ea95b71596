#pragma once

#include "engine/core/cobjectlogger.h"
#include "playbacktypes.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;
struct SwsContext;
class CEffectInstance;
class CMediaSample;
class CQueue;
class CRenderItem;
class IClock;
class IVideoRender;
class IZorvaneRenderItem;
struct EffectParamMap;
struct ItemDrawParams;
struct RenderItemProperties;

// The video half of a media file object. Takes decoded frames from the queue "VideoRenderInput",
// uploads one per render tick into a recycled renderer texture, picks the picture that belongs to
// the media position of the object's clock (the clock is the master; late frames are skipped
// before upload, early pictures are held) and draws it into the render item through the item's
// effect chain. Render thread, except Open, Close, ReleaseTextures and the wiring setters, which
// the media object's own thread calls.
class CVideoRender : public CObjectLogger
{
public:
    // One uploaded picture (times in ms).
    struct VideoPicture
    {
        int64_t texture = 0;
        int32_t width = 0;
        int32_t height = 0;
        int64_t pts = 0;
        int64_t duration = 0;
        // The picture kept on screen while a seek is under way
        bool fresh = false;
    };

    CVideoRender();
    ~CVideoRender();
    CVideoRender(const CVideoRender &) = delete;
    CVideoRender &operator=(const CVideoRender &) = delete;

    // False (state Open Failed) for a size below 1 x 1; the pixel format is not used.
    bool Open(int32_t width, int32_t height, int32_t pixelFormat);
    void Play();
    void Pause();
    // Resets without a seek.
    void Stop();
    void Close();
    // bSeek: the render queue is emptied and frames are dropped until the seek's flush marker.
    void ResetParams(bool bSeek);
    // Keeps the picture on screen (local and network files) and starts the seek handshake.
    void Seek(int64_t position);
    // Gives every texture back to the renderer (device loss, close).
    void ReleaseTextures();

    // Once per render tick: uploads a frame and chooses the picture for media position
    // mediaPos. *newPicture: another picture became current. Answers whether uploaded pictures
    // wait in the render queue (false when forced to flush).
    bool PrepareFrame(int64_t timelinePos, int64_t mediaPos, const PLAY_PROPERTY &playProperty, int64_t loopOffset,
                      IZorvaneRenderItem *item, const RenderItemProperties *itemState, bool programSeeking,
                      bool *newPicture, int64_t renderClock, int32_t framePeriod);
    // Draws the current picture (or the failed / audio picture) into the item's destination quad
    // of the current render target. params: the item draw parameters, whose texture size and
    // range flag are filled in here; sourceQuad, destinationQuad: the item's quads (all-zero
    // source = the whole picture); playRecord.llDuration: the item's play length; openState < 0:
    // the media failed to open. True when a picture was drawn.
    bool Draw(int64_t position, ItemDrawParams *params, const PointRect &sourceQuad, const PointRect &destinationQuad,
              const PLAY_PROPERTY &playRecord, bool visible, bool waterMark, int64_t loopOffset,
              IZorvaneRenderItem *item, int32_t openState);
    // The upload step (also run by PrepareFrame).
    void ExecM2V(int64_t now, bool force);

    std::u16string GetStatusText();
    bool IsFinished();
    // True when rendering is off or no item is set; else whether pictures wait in the render
    // queue (useRenderQueue) or samples in the decode queue.
    bool HasFrame(bool useRenderQueue);
    bool IsNotSeeking() const { return m_seeking.load() == 0; }
    int64_t GetPosition() const;
    int64_t GetShownSince() const;
    int64_t GetDuration() const;
    // Loop restarts: frames after each restart marker carry the lengths of the passes before
    // them added to their times, so pictures and positions run on without a break. The offset
    // now (us) and the first pass boundary after afterUs (-1 when none has arrived yet).
    int64_t GetPassOffsetUs() const { return m_passOffsetUs; }
    int64_t NextPassBoundaryUs(int64_t afterUs) const;
    int64_t GetCurrentPts() const { return m_currentPts; }
    // Clock time minus the current picture's pts; 0 without rendering, item or clock.
    int64_t GetLag() const;
    int32_t GetEndError() const { return m_endError; }
    int64_t GetFrameDuration() const { return m_lastDuration; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool Is60Fps() const { return m_is60fps; }

    // Wiring and per-frame switches of the media object.
    void SetFileName(const std::u16string &name) { m_fileName = name; }
    void SetContentKind(int32_t kind) { m_contentKind = kind; }
    // 1 device or live picture, 2 local file, 3 live stream, 4 network file.
    void SetSourceType(int32_t type) { m_sourceType = type; }
    void SetAudioOnly(bool on) { m_audioOnly = on; }
    void SetDecodeQueue(CQueue *queue) { m_decodeQueue = queue; }
    void SetRenderer(const std::shared_ptr<IVideoRender> &renderer) { m_renderer = renderer; }
    void SetRenderItem(IZorvaneRenderItem *item);
    void SetFileClock(IClock *clock) { m_fileClock = clock; }
    // The media object, named in play-status records.
    void SetOwner(const void *owner) { m_owner = owner; }
    void SetVideoShown(bool on) { m_videoShown = on; }
    void SetRenderEnabled(bool on) { m_renderEnabled = on; }
    void SetDecodeEnabled(bool on) { m_decodeEnabled = on; }
    void SetCompleted(bool on) { m_completed = on; }
    void SetPreviewMode(int32_t mode) { m_previewMode = mode; }
    void SetAudioPictureShown(bool on) { m_audioPictureShown = on; }
    // 0 / 1 one field of each interlaced frame, 2 both fields; applied at the next interlaced frame.
    void SetDeinterlaceMode(int32_t mode) { m_pendingDeinterlaceMode = mode; }
    // Stored only when positive.
    void SetDuration(int64_t duration);
    void SetAudioPicture(int64_t texture) { m_audioPicture = texture; }
    void SetWatermarkPicture(int64_t texture) { m_watermarkPicture = texture; }
    void SetFailedPicture(int64_t texture) { m_failedPicture = texture; }
    // No more drawing (the object's last release).
    void MarkStopped() { m_stopped = true; }
    // The item must be prepared again at the next draw (new picture, item or effects changed).
    void MarkRedraw() { m_redrawMark = true; }

    // Diagnostics.
    int32_t GetState() const { return m_state.load(); }
    int64_t GetDropCount() const { return m_dropCount; }
    int64_t GetBreakCount() const { return m_breakCount; }
    int32_t GetUploadedCount() const { return m_uploadedCount; }
    int32_t GetPoolSize() const { return m_poolSize; }
    int32_t GetDeinterlaceMode() const { return m_deinterlaceMode; }
    bool IsEndOfStream() const { return m_endOfStream; }
    bool WasDrawn() const { return m_drawn; }
    // Copies of the current picture and of the render queue (oldest first).
    VideoPicture CurrentPicture() const;
    std::deque<VideoPicture> RenderQueueSnapshot();
    // The effect parameters an animated shader effect adds at the millisecond counter now.
    static void AddAnimationParameters(CEffectInstance &instance, uint32_t now, EffectParamMap *parameters);

private:
    void allocateEntries();
    // The picture entries exist and the renderer runs again (Play and Pause).
    void resume();
    // The current picture becomes a copy of the queued one (its texture stays owned by the queue).
    void showPicture(const VideoPicture *picture);
    void moveRenderQueueToFree();
    bool isLiveName() const;
    bool isDeviceName() const;
    // Takes the next sample for the upload step; null when none.
    CMediaSample *takeSample();
    void frameTiming(CMediaSample *sample, int64_t *pts, int64_t *duration) const;
    void noteFrameTiming(int64_t pts, int64_t duration);
    bool prepareEntryTexture(VideoPicture *entry, AVFrame *frame);
    void uploadInto(VideoPicture *entry, CMediaSample *sample, AVFrame *frame, int64_t pts, int64_t duration);
    int32_t convertAndUpload(AVFrame *frame, int64_t texture);
    void drawPlaceholder(int64_t texture, const PointRect &destination, const char *technique, int32_t drawMode);
    bool prepareStages(CRenderItem *item, ItemDrawParams *params, PointRect *sourceQuad, bool *direct, int *index);
    bool ensureStage(CRenderItem *item, int index, int32_t width, int32_t height);
    void setState(int32_t state) { m_state.exchange(state); }
    uint32_t tickNow() const;

    bool m_opened = false;
    std::atomic<bool> m_stopped{false};
    // Set by the main thread (a stream switched on or off), read by the render thread's draw
    std::atomic<bool> m_videoShown{true};
    bool m_started = false;
    bool m_endOfStream = false;
    int32_t m_endError = 0;
    bool m_completed = false;
    bool m_audioOnly = false;
    bool m_audioPictureShown = true;
    bool m_drawn = false;
    IClock *m_fileClock = nullptr;
    const void *m_owner = nullptr;
    std::shared_ptr<IVideoRender> m_renderer;
    int64_t m_videoProcessor = 0;
    CQueue *m_decodeQueue = nullptr;
    VideoPicture *m_current = nullptr;
    VideoPicture *m_seekPicture = nullptr;
    std::atomic<int32_t> m_state{0};
    std::atomic<int32_t> m_flushPending{0};
    std::atomic<int32_t> m_firstFramePending{0};
    std::atomic<int32_t> m_seeking{0};
    int64_t m_firstDuration = 0;
    std::deque<VideoPicture *> m_renderQueue;
    std::deque<VideoPicture *> m_freePool;
    mutable std::mutex m_queueLock;
    int32_t m_width = 0;
    int32_t m_height = 0;
    SwsContext *m_converter = nullptr;
    AVFrame *m_scratch[2] = {nullptr, nullptr};
    AVPixelFormat m_conversionFormat = AV_PIX_FMT_YUV420P;
    int32_t m_sourceType = 0;
    int32_t m_contentKind = 0;
    std::u16string m_fileName;
    int64_t m_currentPts = 0;
    int64_t m_maxEnd = 0;
    int64_t m_duration = 0;
    int64_t m_endPts = 0;
    int64_t m_maxPts = 0;
    int64_t m_lastTimelinePos = 0;
    int64_t m_lastMediaPos = 0;
    int64_t m_passOffsetUs = 0;
    int64_t m_firstPassUs = 0;
    std::deque<int64_t> m_passBoundsUs;
    // An end marker came last: a restart after it starts the times again
    bool m_restartAfterEnd = false;
    int64_t m_lastUploadedPts = 0;
    int64_t m_drawnPts = -1;
    int64_t m_shownSince = 0;
    int64_t m_lastDuration = 0;
    uint32_t m_uploadWindowStart = 0;
    int32_t m_runningMinQueue = 2147483647;
    int32_t m_runningMaxUpload = 0;
    int32_t m_minQueueLength = 0;
    int32_t m_maxUploadTime = 0;
    uint32_t m_drawWindowStart = 0;
    int32_t m_lastDrawTime = 0;
    int32_t m_maxDrawTime = 0;
    int64_t m_dropCount = 0;
    int64_t m_consecutiveDrops = 0;
    int64_t m_breakCount = 0;
    int64_t m_lastDroppedPts = 0;
    int64_t m_seekPos = 0;
    int32_t m_pixelFormat = -1;
    int32_t m_uploadedCount = 0;
    bool m_limitedRange = false;
    CMediaSample *m_heldField = nullptr;
    std::u16string m_statusText;
    int32_t m_previewMode = 0;
    int32_t m_deinterlaceMode = 0;
    int32_t m_pendingDeinterlaceMode = -1;
    bool m_renderEnabled = true;
    bool m_decodeEnabled = true;
    bool m_is60fps = false;
    IZorvaneRenderItem *m_renderItem = nullptr;
    int64_t m_audioPicture = 0;
    int64_t m_watermarkPicture = 0;
    int64_t m_failedPicture = 0;
    CMediaSample *m_savedMarker = nullptr;
    int32_t m_poolSize = 2;
    bool m_redrawMark = true;
    // What the last preparation of the item left: the picture itself or a stage texture
    CRenderItem *m_preparedItem = nullptr;
    bool m_preparedDirect = true;
    int m_preparedIndex = 0;
};
