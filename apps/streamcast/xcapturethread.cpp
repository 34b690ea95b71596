#include "xcapturethread.h"

#include <QElapsedTimer>

#include "engine/render/x11screengrabber.h"

XCaptureThread *XCaptureThread::instance()
{
    static XCaptureThread thread;
    return &thread;
}

XCaptureThread::~XCaptureThread()
{
    stopCapture();
}

bool XCaptureThread::setRegion(int width, int height, int left, int top)
{
    stopCapture();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    {
        QMutexLocker guard(&m_lock);
        m_width = width;
        m_height = height;
        m_left = left;
        m_top = top;
        m_frameSize = width * height * 4;
        m_stop = false;
        m_openState = 0;
    }
    start(QThread::InheritPriority);
    QMutexLocker guard(&m_lock);
    while (m_openState == 0)
        m_opened.wait(&m_lock);
    if (m_openState > 0)
        return true;
    guard.unlock();
    wait();
    return false;
}

void XCaptureThread::stopCapture()
{
    m_stop = true;
    wait();
    QMutexLocker guard(&m_lock);
    qDeleteAll(m_frames);
    m_frames.clear();
}

std::unique_ptr<QByteArray> XCaptureThread::takeFrame()
{
    QMutexLocker guard(&m_lock);
    if (m_frames.isEmpty())
        return nullptr;
    return std::unique_ptr<QByteArray>(m_frames.dequeue());
}

int XCaptureThread::queued() const
{
    QMutexLocker guard(&m_lock);
    return m_frames.size();
}

int XCaptureThread::frameSize() const
{
    QMutexLocker guard(&m_lock);
    return m_frameSize;
}

void XCaptureThread::run()
{
    int width, height, left, top, size;
    {
        QMutexLocker guard(&m_lock);
        width = m_width;
        height = m_height;
        left = m_left;
        top = m_top;
        size = m_frameSize;
    }
    // The grabber's X connection lives in this thread only
    X11ScreenGrabber grabber;
    const bool opened = grabber.open(0, RectI{left, top, left + width, top + height});
    {
        QMutexLocker guard(&m_lock);
        m_openState = opened ? 1 : -1;
        m_opened.wakeAll();
    }
    if (!opened)
        return;
    QElapsedTimer round;
    do {
        round.restart();
        int pause = 1;
        if (queued() <= kQueueLimit) {
            auto *frame = new QByteArray(size, Qt::Uninitialized);
            // A failed copy queues nothing
            if (grabber.grab(reinterpret_cast<uint8_t *>(frame->data()), width * 4)) {
                QMutexLocker guard(&m_lock);
                m_frames.enqueue(frame);
            } else {
                delete frame;
            }
            pause = qMax(33 - int(round.elapsed()), 1);
        }
        QThread::msleep(pause);
    } while (!m_stop);
    grabber.close();
}
