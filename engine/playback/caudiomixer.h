#pragma once

#include "engine/core/cunknownimpl.h"
#include "engine/core/cobjectlogger.h"
#include "engine/core/cperformfunction.h"
#include "engine/core/cthread.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CAudioRender;
class CMediaSample;
class CSDLAudioRender;
class IAudioEncodeSink;
class IZorvaneOutput;

// Carries the sound of every media object to the sound devices and the encoders. One output
// stream per opened device, pulled by the device's callback; one input per media object with
// sound, bound to at most one stream through a 32 x 32 channel matrix; inputs not bound to a
// device sit on a silent stream that the mixer thread drains in real time.
// Media objects use InputStreamOpen/InputStreamClose (static_cast from IZorvaneAudioMixer).
class CAudioMixer : public CThread, public CUnknownImpl<IZorvaneAudioMixer>, public CPerformFunction,
                    public CObjectLogger
{
public:
    static constexpr int kMaxChannels = 32;
    static constexpr int kMaxInputsPerBlock = 63;
    static constexpr int kFadeFrames = 128;
    static constexpr int kSilentIndex = -2;
    static constexpr int kNoEncodeDevice = -3;

    CAudioMixer();
    ~CAudioMixer() override;

    HRESULT OutputStreamOpen(int32_t index) override;
    HRESULT OutputStreamOpenWithChannels(int32_t index, int32_t channels) override;
    HRESULT OutputStreamClose(int32_t index) override;
    HRESULT OutputSetVolume(int32_t index, int32_t volume) override;
    HRESULT OutputSetMute(int32_t index, int32_t mute) override;
    HRESULT InputBindOutputStream(IZorvaneFile *file, int32_t index, const float weights[32][32]) override;
    HRESULT InputCancelBind(IZorvaneFile *file) override;
    HRESULT GetOutputStreamCount(int32_t *count) override;
    HRESULT GetOutputStreamInfo(int32_t index, AUDIO_OUTPUT_STREAM_INFO *info) override;
    HRESULT GetDeviceCount(int32_t *count) override;
    HRESULT GetDeviceInfo(int32_t index, AUDIO_DEVICE_INFO *info) override;
    HRESULT GetOutputLevel(int32_t index, int16_t levels[2]) override;

    // Starts the mixer thread, builds the device list, creates the silent stream.
    bool Open();
    bool Play();
    // Stops and joins the thread, closes the sound devices, lets go of every input, tap and
    // encode output, and frees the device list. Calls made afterwards are refused (or dropped).
    // The object itself lives on while media objects still hold a reference.
    void Close();

    // The sound of a media object; the input starts on the silent stream. Always true.
    bool InputStreamOpen(IZorvaneFile *file, CAudioRender *renderer);
    // False when the file has no input.
    bool InputStreamClose(IZorvaneFile *file);

    // Encoder hand-over. An output receives blocks when it implements IAudioEncodeSink. Every
    // listed encode output receives the whole sound of its device, each with its own time stamps
    // and sample count against the run's duration.
    // Lists the output (once per output and handle) without a device yet; null, null empties the list.
    void SetEncode(void *handle, IZorvaneOutput *output);
    // Outputs listed without a device take this one. True when a stream with that index is open
    // (and the call ran on the mixer thread); else nothing changes.
    bool SetEncodeDevice(int32_t index);
    // Lists the output with its device in one step (the stream may be opened later). True when a
    // stream with that index is open now.
    bool AddEncode(void *handle, IZorvaneOutput *output, int32_t index);
    // Takes the output off the list; once it returns no device callback holds it. False when it
    // was not listed.
    bool RemoveEncode(IZorvaneOutput *output, void *handle);
    // Encode outputs listed.
    int32_t encodeOutputCount();
    bool StartEncode(tagEncodeType type, int64_t durationMs);
    bool EndEncode(tagEncodeType type);
    // A tap receives every block of the stream with its device index, with its own time stamps.
    void AddEncodeStreamGetter(IAudioEncodeSink *output, void *handle, int32_t index);
    bool RemoveEncodeStreamGetter(IAudioEncodeSink *output, void *handle);

    bool isMixerThread() const;
    int32_t encodeDevice() const { return m_encodeDevice; }
    // Sound handed to the encoder so far in an offline encode, in ms; INT64_MIN when no offline
    // encode runs or no open stream feeds the encoder (any thread).
    int64_t offlineEncodeTime() const { return m_offlineFeeding.load() ? m_offlineEncodeMs.load() : INT64_MIN; }

    // One input of a block: interleaved signed 16-bit frames (samples past `frames` count as 0),
    // its volume 0-1 and its weights [output channel][input channel].
    struct MixSource
    {
        const int16_t *samples = nullptr;
        int channels = 0;
        int frames = 0;
        float volume = 1.0f;
        const float (*weights)[kMaxChannels] = nullptr;
    };
    // Mixes up to 63 sources into `frames` interleaved output frames through the per-channel
    // limiter (gains and last samples carry over between blocks); the stream volume acts before
    // and after the limiter.
    static void mixSources(const MixSource *sources, int count, int16_t *out, int frames, int outChannels,
                           float streamVolume, double *gains, int32_t *last);

    // Sample arithmetic, in place on interleaved signed 16-bit frames.
    // Frame f of n multiplied by (f + 1) / n.
    static void fadeIn(int16_t *samples, int frames, int channels, int n);
    // Frame f of n multiplied by (n - f) / n.
    static void fadeOut(int16_t *samples, int frames, int channels, int n);
    // 10 log10(mean square) of one channel, 0 below a mean square of 1.
    static int16_t levelOf(const int16_t *samples, int frames, int channels, int channel);

protected:
    int ThreadProc() override;

private:
    struct OutputStream;
    struct InputStream;
    struct EncodeSink
    {
        IZorvaneOutput *output = nullptr;
        void *handle = nullptr;
        int32_t deviceIndex = kNoEncodeDevice;
        int64_t timeStamp = 0;
        int64_t consumed = 0;
    };
    struct Tap
    {
        int32_t deviceIndex = 0;
        void *handle = nullptr;
        IAudioEncodeSink *output = nullptr;
        int64_t timeStamp = 0;
    };

    static void deviceCallback(void *argument, uint8_t *destination, int length);
    void serveDevice(OutputStream *stream, uint8_t *destination, int length);
    // steppedMs: render-clock time of the block's first sample in a frame-stepped recording, or -1.
    // False when an offline block was left unfinished for calls queued to the mixer.
    bool pullAndMix(OutputStream *stream, uint8_t *buffer, int length, double steppedMs = -1);
    // False as pullAndMix; the input's sound read so far is kept for the block's next try.
    bool readInput(InputStream *input, int frames);
    void mixInputs(OutputStream *stream, int16_t *out, int frames, const std::vector<InputStream *> &mixable);
    void releaseTail(OutputStream *stream, int16_t *out, int frames);
    void meter(OutputStream *stream, const int16_t *samples, int frames);
    void drainSilent();
    void offlineService(OutputStream *stream);
    // True when a listed encode output takes the sound of the stream.
    // Closes the device streams and forgets the inputs.
    void releaseStreams();
    bool feedsEncoder(const OutputStream *stream) const;
    void handToEncoder(OutputStream *stream, const uint8_t *block, int length);
    void addEncodeNow(void *handle, IZorvaneOutput *output, int32_t index);
    CMediaSample *blockSample(OutputStream *stream, const uint8_t *block, int length, int64_t timeStamp);

    HRESULT openStream(int32_t index, int32_t channels);
    void addOpenedStream(OutputStream *stream);
    HRESULT closeStreamNow(int32_t index);
    OutputStream *findStream(int32_t index) const;
    InputStream *findInput(IZorvaneFile *file) const;
    void moveInput(InputStream *input, OutputStream *target);
    void setUpFormat(InputStream *input, bool bound);
    HRESULT deviceInfoNow(int32_t index, AUDIO_DEVICE_INFO *info);
    // Runs the call here on the mixer thread, else waits for the mixer thread to run it.
    HRESULT runWaiting(std::function<HRESULT()> call, const char *name);
    void logCall(const char *name, const char *format = nullptr, ...) ENGINE_PRINTF(3, 4);

    std::vector<OutputStream *> m_streams;
    std::vector<InputStream *> m_inputs;
    std::atomic<bool> m_encoding{false};
    std::atomic<int32_t> m_encodeType{0};
    int64_t m_encodeDuration = 0;
    std::vector<EncodeSink> m_encodeSinks;
    std::atomic<int32_t> m_encodeDevice{kNoEncodeDevice};
    // Read by the engine's render thread, which paces an offline encode by the sound
    std::atomic<bool> m_offlineFeeding{false};
    std::atomic<int64_t> m_offlineEncodeMs{0};
    // The encode has taken all the sound of its duration
    bool m_encodeFull = false;
    std::atomic<int16_t> m_levels[16][2];
    std::vector<Tap> m_taps;
    std::atomic<bool> m_stop{false};
    std::atomic<int32_t> m_threadId{0};
    OutputStream *m_silent = nullptr;
};
