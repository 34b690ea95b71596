#pragma once

#include "capturescene.h"
#include "reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class COutput;
class COutputEncodeFeed;
class IEncodeOutput;
class IZorvaneRenderObject;
struct EncodeOutputSettings;

// Encoding runs and the frames of the encoder outputs: a real-time run records what is shown,
// each output paced to its own frame rate on the render clock; a frame-stepped run advances the
// render clock by one encoder frame per composed frame and waits for the encoder. One run at a
// time. Render thread.
class CEncodeDriver
{
public:
    // Frames waiting in an output's queue beyond which it gets no new one.
    static constexpr size_t kMaxQueuedFrames = 2;
    // Longest wait (real time) for a target capture's reader in a frame-stepped run.
    static constexpr int kCaptureWaitMs = 2000;
    // Longest wait (real time) for the sound of a frame-stepped run to catch up with a frame.
    static constexpr int kSoundWaitMs = 2000;

    explicit CEncodeDriver(const CaptureScene &scene);
    ~CEncodeDriver();
    CEncodeDriver(const CEncodeDriver &) = delete;
    CEncodeDriver &operator=(const CEncodeDriver &) = delete;

    // Told when a run starts (type, length in ms, 0 = until cancelled) and when it ends (type):
    // the programs' files and the audio mixer follow the run.
    void setListeners(std::function<void(int32_t, int64_t)> started, std::function<void(int32_t)> ended);
    // The time (ms) up to which the sound of a frame-stepped run has been handed to the output,
    // INT64_MIN when no sound is recorded: the run keeps its pictures and its sound together.
    void setSoundClock(std::function<int64_t()> soundClock);

    // E_FAIL while a run is going, unless exactly one output is listed, or when that output has
    // neither a refer file nor a length; the output's own start failure otherwise. A run that
    // fails to start leaves nothing changed.
    HRESULT startEncode(int32_t type, int64_t renderClock);
    // Ends a run (also when none runs) and stops the first output.
    HRESULT cancelEncode();

    bool encoding() const { return m_encoding.load(); }
    bool frameStepped() const { return m_encoding.load() && m_type.load() == ET_OFFLINE; }
    int32_t encodeType() const { return m_type.load(); }
    int64_t encodeDuration() const { return m_duration; }

    // Frame step: the outputs take their frames.
    void feedOutputs(int64_t renderClock);
    // Progress and end of a run, once per frame while it runs. True when a frame-stepped run set
    // the next render clock itself (written to *nextClock).
    bool encodeStep(int64_t renderClock, int64_t *nextClock);

private:
    // The listed outputs as the frame cycle drives them.
    std::vector<IEncodeOutput *> outputs();
    IEncodeOutput *firstOutput();
    // Waits (bounded by the output's running) until the output has taken every frame.
    void drainOutput(IEncodeOutput *output);
    bool prepareRenderTexture(IEncodeOutput *output, int64_t *texture, int32_t *width, int32_t *height);
    void composeCanvases(const EncodeOutputSettings &settings, int64_t texture, int32_t width, int32_t height);
    // A free texture of the output at the size (made when it has none); 0 on failure.
    int64_t freeFrame(IEncodeOutput *output, int32_t width, int32_t height);
    // A frame of the render texture's size holding its read-back; 0 on failure.
    int64_t frameCopy(IEncodeOutput *output, int64_t texture, int32_t width, int32_t height);
    int64_t frameStamp(const EncodeOutputSettings &settings, int64_t fallback) const;
    int64_t referStamp(IZorvaneRenderObject *refer, int64_t fallback) const;
    // The one output of a frame-stepped run takes the frame, waiting for its encoder.
    void feedSteppedOutput(IEncodeOutput *output, int64_t renderClock);
    // During a frame-stepped run every target capture takes each frame, waiting for its reader.
    void feedTargetCapturesStepped(int64_t renderClock);
    int64_t frameInterval() const;
    // Waits (bounded) until the run's sound has reached the time; gives up while the sound stands
    // where it was when it did not come, and waits again once it moves on.
    void waitForSound(int64_t timeMs);
    void endRun();

    CaptureScene m_scene;
    std::map<COutput *, std::unique_ptr<COutputEncodeFeed>> m_feeds;
    std::function<void(int32_t, int64_t)> m_started;
    std::function<void(int32_t)> m_ended;
    std::function<int64_t()> m_soundClock;
    bool m_soundStalled = false;
    // Where the sound stood when the wait gave up
    int64_t m_stalledSound = 0;
    // Stamps of the first and the last frame handed over in a frame-stepped run
    int64_t m_firstSteppedStamp = -1;
    int64_t m_lastSteppedStamp = -1;
    std::atomic<bool> m_encoding{false};
    std::atomic<int32_t> m_type{ET_REALTIME};
    double m_fps = 25.0;
    int64_t m_duration = 0;
    int64_t m_startClock = 0;
    // One reference held while the run lasts
    IZorvaneRenderObject *m_referMedia = nullptr;
};
