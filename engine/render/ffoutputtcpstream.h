#pragma once

#include "ffoutputstreambase.h"
#include "iobserver.h"
#include "ithreadrunnable.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

struct AVFormatContext;
struct AVStream;
class MediaVideoEncoder;
class ThreadBase;

// One preview client: listens on its endpoint ("tcp://host:port?listen=1") on its own thread,
// then writes the shared encoder's packets to the connected client as MPEG-TS, beginning with
// the header and a key frame. A client that goes away makes the endpoint listen again; a listen
// that fails is logged once and tried again with a growing wait.
class FFOutputTcpStream : public IObserver, public FFOutputStreamBase, public IThreadRunnable
{
public:
    static constexpr int kReadWriteTimeoutMs = 10000;
    // An endpoint that cannot be opened (its address cannot be bound) is tried again after
    // kFirstRetryMs, each wait twice the one before, at most kMaxRetryMs.
    static constexpr int kFirstRetryMs = 10;
    static constexpr int kMaxRetryMs = 5000;
    static int retryDelayMs(int failures);

    FFOutputTcpStream(const std::string &endpoint, MediaVideoEncoder *source);
    ~FFOutputTcpStream() override;

    void onNotify(IObservable *source, AVPacket *packet) override;
    bool start() override;
    void stop() override;
    int writePacket(AVPacket *packet) override;
    void run() override;

    const std::string &endpoint() const { return m_endpoint; }
    bool isOpening() const { return m_opening.load(); }
    bool isConnected();
    // Packets written to clients of this endpoint.
    int64_t packetsWritten() const { return m_written.load(); }
    // Openings of the endpoint that failed (not counting a stop).
    int openFailures() const { return m_openFailures.load(); }

private:
    static int interruptCallback(void *opaque);
    void closeOutput();

    std::string m_endpoint;
    MediaVideoEncoder *m_source;
    AVFormatContext *m_output = nullptr;
    AVStream *m_stream = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opening{false};
    bool m_headerWritten = false;
    std::mutex m_streamLock;
    std::unique_ptr<ThreadBase> m_thread;
    std::atomic<int64_t> m_written{0};
    std::atomic<int> m_openFailures{0};
};
