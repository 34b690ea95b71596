#pragma once

#include "engine/core/cthread.h"
#include "iffencoderdelegate.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
struct AVStream;
struct AVThreadMessageQueue;

// Writes the packets of one or more encoders, interleaved by time, into one output context.
// The base serves files; threaded writing runs on thread "Muxer" with a bounded packet queue per
// stream. OnPacket runs on encoder threads.
class FFMuxer : public IFFEncoderDelegate, public CThread
{
public:
    struct MuxStream
    {
        FFMediaEncoder *encoder = nullptr;
        AVStream *stream = nullptr;
        AVRational timeBase{1, 1000};
        int capacity = 3;
        AVPacket *held = nullptr;
        AVThreadMessageQueue *queue = nullptr;
        bool finished = false;
    };

    FFMuxer(const std::string &url, const char *container);
    ~FFMuxer() override;

    void OnPacket(AVPacket *packet, FFMediaEncoder *encoder) override;
    // 0 or a negative error.
    virtual int open();
    // Joins the thread, writes the trailer, closes the destination.
    virtual void close();
    // 0 when the last close found the container written whole (header, every packet, trailer and
    // the destination closed without an error); else that error. 1 before a close.
    int closeResult() const { return m_closeResult.load(); }

    void setOption(const char *name, const char *value);
    void setThreaded() { m_threaded = true; }
    bool needsGlobalHeader() const;
    // Stream index, or a negative error.
    int addStream(FFMediaEncoder *encoder, AVRational timeBase);
    void setOwner(void *owner) { m_owner = owner; }
    void *owner() const { return m_owner; }

    bool isOpened() const { return m_opened.load(); }
    bool abortRequested() const { return m_abort.load() != 0; }
    int contextResult() const { return m_contextResult; }
    int lastError() const { return m_lastError.load(); }
    int64_t packetCount() const { return m_packetCount.load(); }
    // The writing thread ended for good (file error, or a push stream that gave up).
    bool writingEnded() const { return m_writingEnded.load(); }
    const std::string &url() const { return m_url; }

protected:
    int ThreadProc() override;
    // Runs until a queue reports an error or a write fails; that result.
    int writeLoop();
    int writePacket(MuxStream &stream, AVPacket *packet);
    // Opens the destination (unless the container writes none) with the interrupt callback.
    int openDestination();
    bool destinationOpen() const { return m_destinationOpen.load(); }
    // New output context and streams after a lost connection; the header is written again.
    void rebuildOutput();
    // Makes every stream queue refuse packets, so encoders waiting on a full queue go on.
    void refuseQueuedPackets(int error);
    // Waits up to ms, returning early when the abort flag is set; false when aborted.
    bool pauseUnlessAborted(int ms);
    void requestAbort();
    void markWritingEnded();
    void noteWriteError(int error);
    std::string maskedUrl() const;

    std::string m_url;
    std::string m_container;
    AVFormatContext *m_context = nullptr;
    int m_contextResult = 0;
    std::vector<MuxStream *> m_streams;
    bool m_threaded = false;
    bool m_headerWritten = false;
    std::atomic<int> m_lastError{0};
    std::atomic<int> m_writeError{0}; // the first failed write of the run
    std::atomic<int> m_closeResult{1};
    std::atomic<int> m_abort{0};
    AVDictionary *m_options = nullptr;
    std::atomic<int64_t> m_packetCount{0};
    std::mutex m_lock;
    // Guards the stream list itself; held only briefly, never while waiting on a queue
    std::mutex m_streamsLock;
    void *m_owner = nullptr;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_destinationOpen{false};
    std::atomic<bool> m_writingEnded{false};
    std::mutex m_pauseLock;
    std::condition_variable m_pauseWake;

private:
    static int interruptCallback(void *opaque);
    MuxStream *makeStream(FFMediaEncoder *encoder, AVRational timeBase);
    std::vector<MuxStream *> streamList();
    static void freeStream(MuxStream *stream);
};
