#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CRenderTarget;
class IMobileFrameSink;
class IVideoRender;
class ZPCOutputStream;

// The capture-to-mobile stream: reduced copies of the window targets that ask for it, at most 15
// per second, taken on the render thread and handed to the stream output manager by a feeder
// thread of its own. Textures cycle between the waiting frames and a free list.
class CMobileStream
{
public:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 360;
    static constexpr size_t kMaxWaiting = 3;

    CMobileStream();
    ~CMobileStream();
    CMobileStream(const CMobileStream &) = delete;
    CMobileStream &operator=(const CMobileStream &) = delete;

    // A listening stream for a client at address (a host name or address): its endpoint URL,
    // E_FAIL for an address that is not one or when no stream can be opened. The first stream
    // starts the feeder thread.
    int32_t openStream(const std::string &address, std::string *endpoint, std::shared_ptr<IVideoRender> renderer);
    // Closes the stream of that URL (unknown ones are ignored); the last one stops the feeder.
    void closeStream(const std::string &endpoint);
    size_t streamCount();
    static bool isStreamAddress(const std::string &address);

    // A frame input in place of the stream server (or none), and the feeder thread.
    void setSink(IMobileFrameSink *sink);
    void startFeeder(std::shared_ptr<IVideoRender> renderer);
    void stopFeeder();
    bool feederRunning() const { return m_feeder.joinable(); }

    // Render thread: a frame of each window target that asks for one, when one is due.
    void captureFrames(IVideoRender *render, const std::vector<CRenderTarget *> &targets);
    // Gives every texture of both lists back to the renderer.
    void releaseTextures(IVideoRender *render);
    size_t waitingFrames();
    int32_t streamTime() const { return m_time.load(); }

private:
    struct Frame
    {
        int64_t texture;
        int32_t time;
    };
    void feederLoop(std::shared_ptr<IVideoRender> renderer);

    std::atomic<IMobileFrameSink *> m_sink{nullptr};
    std::mutex m_serverLock;
    std::shared_ptr<ZPCOutputStream> m_server;
    const float m_interval = 1000.0f / 15.0f;
    // System time of the last frame taken; none yet until the first
    bool m_haveLast = false;
    uint32_t m_lastTime = 0;
    std::atomic<int32_t> m_time{0};
    std::mutex m_framesLock;
    std::condition_variable m_framesChanged;
    std::deque<Frame> m_frames;
    std::mutex m_freeLock;
    std::deque<int64_t> m_free;
    std::atomic<bool> m_stop{false};
    std::thread m_feeder;
};
