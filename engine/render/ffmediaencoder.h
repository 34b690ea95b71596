#pragma once

#include "engine/core/cthread.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVDictionary;
struct AVFrame;
struct AVThreadMessageQueue;
class IFFEncoderDelegate;

// One FFmpeg encoder with an optional bounded frame queue served by its own thread "Encoder".
// Packets go to the receivers in the order they were added. Set-up calls come before open.
class FFMediaEncoder : public CThread
{
public:
    // The system's codec numbers (those of the FFmpeg generation the settings were made for).
    static constexpr int kCodecH264 = 28;
    static constexpr int kCodecHevc = 174;
    static constexpr int kCodecMp3 = 86017;
    // FFmpeg's codec id for one of the system's numbers (AV_CODEC_ID_NONE when unknown).
    static int toAvCodecId(int systemCodec);

    explicit FFMediaEncoder(int avCodecId);
    ~FFMediaEncoder() override;

    // 0, a negative FFmpeg error, or -1 without codec context or thread.
    virtual int open();
    // 0 when queued, encoded or dropped (time stamp not increasing); else the queue's or
    // encoder's error. Blocks while the queue is full.
    virtual int send(AVFrame *frame);
    // Ends the thread, drains the codec to the receivers and closes it. Safe when never opened.
    void stop();

    void setBitRate(int64_t bitsPerSecond);
    void setFrameRate(double fps);
    void setSize(int width, int height);
    void setChannels(int channels);
    void setSampleRate(int rate);
    void setThreaded();
    void setGlobalHeader();
    void setOption(const char *name, const char *value);
    void addReceiver(IFFEncoderDelegate *receiver);
    void removeReceiver(IFFEncoderDelegate *receiver);

    AVCodecContext *codecContext() const { return m_context; }
    bool isVideo() const;
    bool isOpen() const { return m_opened; }
    int queueCapacity() const { return m_queueCapacity; }
    int lastError() const { return m_lastError.load(); }
    int64_t packetsDelivered() const { return m_packetsDelivered.load(); }

protected:
    int ThreadProc() override;
    // Encodes one frame (null drains nothing; use stop). Number of packets, or the codec's error.
    virtual int encode(AVFrame *frame);
    // Sends to the codec and hands every packet to the receivers.
    int encodeToCodec(AVFrame *frame);
    void deliver(struct AVPacket *packet);

    AVCodecContext *m_context = nullptr;
    const AVCodec *m_codec = nullptr;
    AVThreadMessageQueue *m_queue = nullptr;
    int m_queueCapacity = 1;
    std::atomic<int> m_lastError{0};
    AVDictionary *m_options = nullptr;
    bool m_threaded = false;
    int64_t m_lastPts;
    bool m_globalHeader = false;
    bool m_opened = false;
    std::mutex m_receiversLock;
    std::vector<IFFEncoderDelegate *> m_receivers;
    std::atomic<int64_t> m_packetsDelivered{0};
};
