#pragma once

#include "engine/core/cclock.h"
#include "engine/core/cobjectlogger.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

struct SwrContext;
struct AVFrame;
class CQueue;
class IClock;

// The audio half of a media file object. Takes the decoded frames of the queue
// ("AudioRenderInput"), converts them to the output format the mixer chose, cuts them to the play
// window and to the presentation clock, and hands the bytes out when the mixer pulls (Fill).
// No thread of its own: Fill runs on the mixer thread or a device callback thread, the control
// operations on the media object's threads.
class CAudioRender : public CObjectLogger
{
public:
    CAudioRender();
    ~CAudioRender();
    CAudioRender(const CAudioRender &) = delete;
    CAudioRender &operator=(const CAudioRender &) = delete;

    // The media object, read for the late-drop rule: its source type (1 = device), whether it has
    // a video stream, and its path (UTF-8). Not owned.
    void SetOwner(const void *owner, int32_t sourceType, bool hasVideo, const std::string &path);
    // The queue "AudioRenderInput"; not owned.
    void SetQueue(CQueue *queue);
    CQueue *queue() const { return m_queue; }

    // Source format (FFmpeg sample format, channel mask, channels, rate); state Opened; true.
    bool Open(int32_t sampleFormat, uint64_t channelLayout, int32_t channels, int32_t sampleRate);
    void Play();
    void Pause();
    // Until the next flush marker, pulls discard what they meet.
    void Seek(int64_t position);
    void ResetParams(bool seek);
    // Frees converter and buffer and returns every field to its initial value; end of stream set.
    void Close();

    // The media object's presentation clock; not owned; null for none.
    void SetFileClock(IClock *clock);
    // Media range to be played; end < 0 means no end.
    void SetPlayWindow(int64_t start, int64_t end);
    void SetVolume(int32_t volume) { m_volume = volume; }
    int32_t GetVolume() const { return m_volume; }
    void SetMute(bool mute) { m_muted = mute; }
    bool IsMuted() const { return m_muted; }
    // Late audio may be dropped when a backlog builds up.
    void SetCatchUp(bool allowed) { m_catchUpAllowed = allowed; }

    // The source format; always true.
    bool GetFormat(int32_t *sampleFormat, uint64_t *channelLayout, int32_t *channels, int32_t *sampleRate) const;
    // The output format; applies from the next conversion (the rest of a buffer is converted
    // again before it is handed out). Always true.
    bool SetOutputFormat(int32_t sampleFormat, uint64_t channelLayout, int32_t channels, int32_t sampleRate);

    // Time (ms) from a pull until the device plays its first sample; set by the mixer.
    void SetOutputLatency(int32_t ms) { m_outputLatencyMs = ms; }
    // In a frame-stepped recording, the render-clock time (ms) of the first sample the next Fill
    // writes, so that sound starting (after a play, an open or a seek) is placed at its media
    // time; negative outside such recordings. Mixer thread.
    void SetSteppedOutputTime(double renderMs) { m_steppedOutputMs = renderMs; }
    // A play that ends at media time endMs (ms): in a frame-stepped recording the sound plays on
    // up to that sample and then pauses, so that the pull after the end's frame still carries it;
    // otherwise it pauses at the next pull. Render thread.
    void PauseAtEnd(int64_t endMs);

    // Writes up to `bytes` of converted sound into dest (the rest is silence); answers the bytes
    // written. Waits at most 5 ms for decoded audio. A file with video keeps its sound on the
    // presentation clock while the engine renders in real time: sound due later than it would be
    // heard is preceded by silence, sound due earlier is skipped (beyond a 1 ms dead band).
    int32_t Fill(uint8_t *dest, int32_t bytes, bool *endOfStream);

    // Playing (or seeking) and not past the end.
    bool IsActive() const;
    bool IsEndOfStream() const { return m_endOfStream; }
    bool HasQueued() const;
    bool IsNotSeeking() const { return !m_seeking; }
    // Media time of the next sample to be heard.
    int64_t GetPosition() const { return m_position; }
    // The file clock's time minus the position; 0 without a file clock.
    int64_t GetLag();
    int32_t GetEndError() const { return m_endError; }
    // Largest converted end (ms): the renderer's duration; after a loop restart the length of
    // the first pass.
    int64_t GetMaxEnd() const;
    // Loop restarts: the sound after each restart marker carries the lengths of the passes before
    // it added to its times and plays on without a break. The offset now (us) and the first pass
    // boundary after afterUs (-1 when none has arrived yet). Any thread.
    int64_t GetPassOffsetUs() const { return m_passOffsetUs; }
    int64_t NextPassBoundaryUs(int64_t afterUs) const;
    int32_t GetState() const { return m_state; }
    // Status lines; empty without a queue.
    std::u16string GetStatusText(int32_t queuedSourceBytes);

    // Set by the mixer when it binds or unbinds the input; status only.
    void SetDevice(const std::u16string &name, int32_t index);
    std::u16string deviceName() const;
    int32_t deviceIndex() const { return m_deviceIndex; }

    IClock *audioClock() { return &m_audioClock; }

    int32_t decodedCount() const { return m_decodedCount; }
    int32_t underrunCount() const { return m_underrunCount; }
    int32_t dropCount() const { return m_dropCount; }
    int32_t silentCount() const { return m_silentCount; }
    // Times the sound was moved back onto the clock (silence put before it, or overdue sound skipped).
    int32_t syncCount() const { return m_syncCount; }

private:
    struct Format
    {
        int32_t rate = 0;
        int32_t channels = 0;
        uint64_t layout = 0;
        int32_t format = 0;
        bool operator==(const Format &o) const
        {
            return rate == o.rate && channels == o.channels && layout == o.layout && format == o.format;
        }
        bool operator!=(const Format &o) const { return !(*this == o); }
    };

    void refreshDropLate();
    // The media time (ms) whose picture the display shows now: the presentation clock carried from
    // the frame's render clock to now, less the time frames take to reach the display; false
    // without a clock or while the engine does not render in real time.
    bool clockNow(IClock *fileClock, double *now) const;
    // Media time (ms) at the first sample of this pull in a frame-stepped recording; NaN otherwise.
    double steppedMediaTime(IClock *fileClock) const;
    // Converts a decoded frame into the buffer; false when it yields no data.
    bool convertFrame(AVFrame *frame);
    // Resamples into the buffer; answers the converted byte count (0 on failure).
    uint32_t resample(const uint8_t *const *input, int32_t frames, const Format &source, const Format &target);
    void resetFields();
    Format outputFormat() const;

    const void *m_owner = nullptr;
    int32_t m_ownerSourceType = 0;
    bool m_ownerHasVideo = false;
    std::string m_ownerPath;
    CQueue *m_queue = nullptr;
    CClock m_audioClock;
    std::atomic<IClock *> m_fileClock{nullptr};
    std::u16string m_statusText;
    std::atomic<int32_t> m_state{0};
    std::atomic<int64_t> m_windowStart{0};
    std::atomic<int64_t> m_windowEnd{INT64_MAX};
    int64_t m_framePts = 0;
    int64_t m_frameDuration = 0;
    int64_t m_trimmedPts = 0;
    int64_t m_trimmedDuration = 0;
    std::atomic<int32_t> m_volume{100};
    std::atomic<bool> m_muted{false};
    std::atomic<bool> m_catchUpAllowed{true};
    std::atomic<bool> m_seeking{false};
    std::atomic<bool> m_endOfStream{false};
    std::atomic<int64_t> m_seekPos{0};
    std::atomic<int64_t> m_position{0};
    std::atomic<int64_t> m_maxEnd{0};
    std::atomic<int64_t> m_passOffsetUs{0};
    std::atomic<int64_t> m_firstPassUs{0};
    int64_t m_passBoundsUs[8] = {};
    int m_passBoundCount = 0;
    mutable std::mutex m_passLock;
    // An end marker came last (mixer thread): a restart after it starts the times again
    bool m_restartAfterEnd = false;
    void clearPasses();
    std::atomic<int32_t> m_decodedCount{0};
    std::atomic<int32_t> m_underrunCount{0};
    std::atomic<int32_t> m_dropCount{0};
    std::atomic<int32_t> m_silentCount{0};
    std::atomic<int32_t> m_syncCount{0};
    // The source format: written by Open and Close on the caller's thread, read by the mixer
    mutable std::mutex m_sourceLock;
    Format m_source;
    // Output format fields; written by the mixer, read by Fill
    std::atomic<int32_t> m_outRate{0};
    std::atomic<int32_t> m_outChannels{0};
    std::atomic<uint64_t> m_outLayout{0};
    std::atomic<int32_t> m_outFormat{0};
    Format m_convSource;
    Format m_convTarget;
    uint8_t *m_buffer = nullptr;
    uint32_t m_bufferCapacity = 0;
    uint32_t m_bufferSize = 0;
    uint32_t m_readIndex = 0;
    SwrContext *m_converter = nullptr;
    double m_endPtsSeconds;
    std::atomic<int32_t> m_endError{0};
    std::u16string m_deviceName;
    std::atomic<int32_t> m_deviceIndex{0};
    bool m_dropLate = true;
    // The sound follows the presentation clock (files with video, as the late drop)
    bool m_followClock = false;
    std::atomic<int32_t> m_outputLatencyMs{0};
    // Render-clock time of the next Fill's first sample in a frame-stepped recording, or -1
    double m_steppedOutputMs = -1;
    // The next sound written starts a play: placed at its time in a frame-stepped recording
    std::atomic<bool> m_steppedAlign{true};
    // Media time the sound pauses at (PauseAtEnd), or -1
    std::atomic<int64_t> m_playOutEndMs{-1};
    // Media time (ms) of the first byte of the converted buffer
    double m_bufferPtsMs = 0;
    int32_t m_aheadMs = 0;
    bool m_haveFramePts = false;
    mutable std::mutex m_deviceLock;
};
