#pragma once

#include "engine/core/cbaseobject.h"
#include "engine/core/cobjectlogger.h"
#include "playbacktypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CQueue;
class IFileRender;
class IVideoRender;
class IVideoPlayerCallback;

// Base of every media source of a file object: frames come out of its video (and audio) queue.
// The file object calls Init, setSink, SetHardwareDecoding, setThreadIds, then the subclass's
// Open; Play, Pause and Seek from its play thread; Close before it deletes the source.
class CBaseInputSource : public CBaseObject, public CObjectLogger
{
public:
    CBaseInputSource();
    ~CBaseInputSource() override;

    uint32_t Release() override { return CBaseObject::Release(); }
    // Resets the subclass's fields; true when the source can be opened.
    virtual bool Init() = 0;
    // Frees what Init and Open made (the source may be opened again after Init).
    virtual void Uninit() = 0;
    // Open succeeded and Close has not run.
    virtual bool IsOpened() { return m_opened; }
    // A new source of the same class opened on the same input, or null.
    virtual CBaseInputSource *Clone() = 0;
    // Clears the run flag; any thread.
    virtual void Abort() { m_running = false; }
    // Stops and joins the source's threads and stops its queues; the state ends closed.
    virtual void Close() = 0;
    // Starts or resumes delivering samples; nothing before the source opened.
    virtual void Play() = 0;
    // Holds delivery (live sources keep their threads running); nothing before the source opened.
    virtual void Pause() = 0;
    // Target in ms.
    virtual void Seek(int64_t position);
    virtual void Reserved() {}
    // Position of the latest delivered sample, ms.
    virtual int64_t GetCurrentPosition() { return m_position; }
    // Length of the input in ms; 0 for live and still sources.
    virtual int64_t GetDuration() = 0;
    // One of the PS_ states.
    virtual int32_t GetPlayStatus() { return m_state; }
    // 1 device or live picture, 2 local file or still picture, 3 live stream, 4 network file.
    virtual int32_t GetSourceKind() = 0;
    // The media file object the source belongs to (reported with its messages).
    virtual void SetFileObject(void *fileObject) { m_fileObject = fileObject; }
    virtual void *GetFileObject() { return m_fileObject; }
    // Bytes waiting in the packet queues; -1 when the source has none.
    virtual void GetQueueBytes(int64_t *video, int64_t *audio);
    // Enough packets read ahead for now.
    virtual bool IsBufferFull() { return false; }
    // The queues the renderers read (null: the source has no such stream).
    virtual CQueue *GetVideoQueue() = 0;
    virtual CQueue *GetAudioQueue() = 0;
    // The decoded picture's format and size; false without a picture stream.
    virtual bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) = 0;
    // The decoded sound's format; false without a sound stream.
    virtual bool GetAudioFormat(int32_t *sampleFormat, int64_t *channelLayout, int32_t *channels,
                                int32_t *sampleRate) = 0;
    // What the input holds (streams, codecs, length); false when the source cannot say.
    virtual bool GetFileInfo(FILE_INFO *info) = 0;
    // Where the source reports its messages.
    virtual void setOwner(IVideoPlayerCallback *owner) { m_owner = owner; }
    // The play window, loops and speed the source reads for.
    virtual void SetPlayProperty(const PLAY_PROPERTY &property) = 0;
    // Which streams are read; the others are skipped.
    virtual void EnableStream(bool /*video*/, bool /*audio*/) {}
    // Whether decoders may use the GPU (taken at the next open).
    virtual void SetHardwareDecoding(int32_t on) { m_hardwareDecoding = on != 0; }
    // The render device is gone / back: pictures bound to it are dropped / made again.
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}
    // Loop count of a decoded source: 1 once, 0 endless, n times.
    virtual void SetSourceFlag(int32_t /*flag*/) {}
    // The part of the media (ms) each pass of a decoded source reads and plays, so that it loops
    // from the out point back to the in point by itself; out <= in: the whole media.
    virtual void SetPassRange(int64_t /*inMs*/, int64_t /*outMs*/) {}
    // The last sample of the input was delivered.
    virtual bool IsEndOfStream() { return m_endOfStream; }
    // The source is waiting for data (a stream to rebuffer).
    virtual bool IsStarving() { return false; }
    // Selects the audio stream by index; 0.
    virtual int32_t SetStream(int32_t /*videoIndex*/, int32_t /*audioIndex*/) { return 0; }
    // The stream indexes in use (-1: none); 0.
    virtual int32_t GetStream(int32_t *videoIndex, int32_t *audioIndex);
    // A line about the source's state for the debug view; empty when it has none.
    virtual std::u16string GetStatusText() { return std::u16string(); }

    void resetState();
    // Clone's common end: the copy takes this source's owner and play property, or is closed and
    // released when it did not open (null then).
    CBaseInputSource *finishClone(CBaseInputSource *copy, bool opened);
    void setSink(IFileRender *sink) { m_sink = sink; }
    void setThreadIds(int32_t openThreadId, int32_t playThreadId)
    {
        m_openThreadId = openThreadId;
        m_playThreadId = playThreadId;
    }
    void setRenderer(const std::shared_ptr<IVideoRender> &renderer) { m_renderer = renderer; }
    IVideoPlayerCallback *owner() const { return m_owner; }
    const PLAY_PROPERTY &playProperty() const { return m_playProperty; }
    bool hardwareDecoding() const { return m_hardwareDecoding; }
    int64_t seekTarget() const { return m_seekTarget; }
    bool seekPending() const { return m_seekPending; }

protected:
    // Logs when the calling thread is not the recorded one (0: not recorded, no check).
    void checkThread(int32_t expected, const char *operation);

    IFileRender *m_sink = nullptr;
    // Set by the opening thread, read by a source's worker that may already run
    std::atomic<void *> m_fileObject{nullptr};
    std::atomic<IVideoPlayerCallback *> m_owner{nullptr};
    PLAY_PROPERTY m_playProperty{};
    std::atomic<bool> m_hardwareDecoding{true};
    std::atomic<int32_t> m_state{0};
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_seekPending{false};
    std::atomic<int64_t> m_seekTarget{0};
    std::atomic<bool> m_endOfStream{false};
    std::atomic<int64_t> m_position{0};
    std::atomic<bool> m_awaitingFirstFrame{true};
    int32_t m_openThreadId = 0;
    int32_t m_playThreadId = 0;
    std::shared_ptr<IVideoRender> m_renderer;
};
