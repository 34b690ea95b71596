#pragma once

#include <QMutex>
#include <QThread>
#include <atomic>
#include <vector>

#include "platform/ndi/Processing.NDI.Lib.h"

// The consumer of Streamcast's sender: takes the capture thread's frames and publishes them as
// the NDI source "NDI" (BGRX, 30000/1001, progressive, time code made up by the runtime), and
// reports the rate every 10 frames. Each start has a sender of its own.
class SendThread : public QThread
{
    Q_OBJECT

public:
    explicit SendThread(QObject *parent = nullptr);
    // stopSend, then the runtime (when this thread initialised it) and the frame buffer go.
    ~SendThread() override;

    // Initialises the runtime and creates the sender "NDI"; false when either fails.
    bool openSender();
    // Captures the region and sends its frames; false, and nothing started, without a sender or
    // for a region the capture refuses.
    bool startSend(int width, int height, int left, int top);
    // Ends the loop and the capture, then destroys the sender; the runtime stays for the next
    // start. Returns once the loop has ended.
    void stopSend();

    bool hasSender() const { return m_sender != nullptr; }
    NDIlib_send_instance_t sender() const { return m_sender; }
    const NDIlib_video_frame_v2_t &frameDescription() const { return m_frame; }
    // Frames sent in the current (or last) run.
    qint64 sentFrames() const { return m_count; }
    // The source name the sender was given.
    static const char *sourceName() { return "NDI"; }

signals:
    // Frames per second over the last interval.
    void sendCurFPS(float fps);

protected:
    void run() override;

private:
    NDIlib_video_frame_v2_t m_frame{};
    NDIlib_send_instance_t m_sender = nullptr;
    bool m_initialised = false;
    std::atomic<bool> m_running{false};
    QMutex m_lock;
    std::vector<uint8_t> m_buffer;
    std::atomic<qint64> m_count{0};
};
