#include "sendthread.h"

#include <QElapsedTimer>
#include <cstring>

#include "xcapturethread.h"

SendThread::SendThread(QObject *parent) : QThread(parent)
{
    m_frame.xres = 0;
    m_frame.yres = 0;
    m_frame.FourCC = NDIlib_FourCC_video_type_UYVY;
    m_frame.frame_rate_N = 30000;
    m_frame.frame_rate_D = 1001;
    m_frame.picture_aspect_ratio = 0.0f;
    m_frame.frame_format_type = NDIlib_frame_format_type_progressive;
    m_frame.timecode = NDIlib_send_timecode_synthesize;
    m_frame.p_data = nullptr;
    m_frame.line_stride_in_bytes = 0;
    m_frame.p_metadata = nullptr;
    m_frame.timestamp = 0;
}

SendThread::~SendThread()
{
    stopSend();
    // The runtime goes with the thread; each stop ends only its sender
    if (m_initialised)
        NDIlib_destroy();
    m_frame.p_data = nullptr;
}

bool SendThread::openSender()
{
    if (isRunning())
        return false;
    QMutexLocker guard(&m_lock);
    if (m_sender)
        return true;
    if (!m_initialised) {
        if (!NDIlib_initialize())
            return false;
        m_initialised = true;
    }
    NDIlib_send_create_t settings{};
    settings.p_ndi_name = sourceName();
    settings.p_groups = nullptr;
    settings.clock_video = true;
    settings.clock_audio = true;
    m_sender = NDIlib_send_create(&settings);
    return m_sender != nullptr;
}

bool SendThread::startSend(int width, int height, int left, int top)
{
    if (isRunning() || !m_sender)
        return false;
    if (!XCaptureThread::instance()->setRegion(width, height, left, top))
        return false;
    m_frame.xres = width;
    m_frame.yres = height;
    m_frame.FourCC = NDIlib_FourCC_video_type_BGRX;
    std::vector<uint8_t>(size_t(width) * size_t(height) * 4).swap(m_buffer);
    m_frame.p_data = m_buffer.data();
    {
        QMutexLocker guard(&m_lock);
        m_running = true;
    }
    start(QThread::InheritPriority);
    return true;
}

void SendThread::stopSend()
{
    {
        QMutexLocker guard(&m_lock);
        m_running = false;
    }
    wait();
    XCaptureThread::instance()->stopCapture();
    QMutexLocker guard(&m_lock);
    if (m_sender) {
        NDIlib_send_destroy(m_sender);
        m_sender = nullptr;
    }
}

void SendThread::run()
{
    QElapsedTimer clock;
    clock.start();
    qint64 intervalStart = clock.nsecsElapsed();
    m_count = 0;
    if (!m_running)
        return;
    const size_t size = m_buffer.size();
    do {
        int pause = 1;
        if (std::unique_ptr<QByteArray> frame = XCaptureThread::instance()->takeFrame()) {
            if (size_t(frame->size()) >= size) {
                std::memcpy(m_buffer.data(), frame->constData(), size);
                NDIlib_send_send_video_v2(m_sender, &m_frame);
                const qint64 count = m_count;
                if (count != 0 && count % 10 == 0) {
                    const qint64 now = clock.nsecsElapsed();
                    const float seconds = float(now - intervalStart) / 1000000000.0f;
                    if (seconds > 0.0f)
                        emit sendCurFPS(10.0f / seconds);
                    intervalStart = now;
                }
                ++m_count;
            }
            pause = 10;
        }
        QThread::msleep(pause);
    } while (m_running);
}
