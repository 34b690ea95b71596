#pragma once

#include <QByteArray>
#include <QMutex>
#include <QQueue>
#include <QWaitCondition>
#include <QThread>
#include <atomic>
#include <memory>

// The producer of Streamcast's sender: copies one rectangle of the X screen about 30 times a
// second into BGRX frames (rows top first, width x 4 bytes each) and keeps them in a queue of at
// most four; the send thread takes them out. One per process, restarted for every region.
class XCaptureThread : public QThread
{
    Q_OBJECT

public:
    // Largest region side.
    static constexpr int kMaxSide = 16384;
    // A frame is captured while the queue holds no more than this many.
    static constexpr int kQueueLimit = 3;

    // The process-wide capture thread, made on the first call.
    static XCaptureThread *instance();
    ~XCaptureThread() override;

    // Stops, then captures the new rectangle (desktop coordinates); false, and nothing running,
    // for a side outside 1 to 16384 or when the screen cannot be opened for grabbing (returns
    // once the thread knows). Window's thread.
    bool setRegion(int width, int height, int left, int top);
    // Ends the loop, waits for it and frees every queued frame. Harmless when not running.
    void stopCapture();
    // The oldest frame, or null when none waits; the caller owns it. Never waits.
    std::unique_ptr<QByteArray> takeFrame();
    // Frames waiting now.
    int queued() const;
    int frameSize() const;

protected:
    void run() override;

private:
    XCaptureThread() = default;

    std::atomic<bool> m_stop{false};
    int m_width = 1920;
    int m_height = 1080;
    int m_left = 0;
    int m_top = 0;
    int m_frameSize = 1920 * 1080 * 4;
    QQueue<QByteArray *> m_frames;
    mutable QMutex m_lock;
    // The grabber's open of the current run: 0 not known yet, 1 open, -1 failed
    int m_openState = 0;
    QWaitCondition m_opened;
};
