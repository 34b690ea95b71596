#include "cpictureworkersource.h"

#include "engine/playback/playbacktypes.h"

CPictureWorkerSource::CPictureWorkerSource(const char *threadName)
    : m_threadName(threadName)
    , m_control(&m_state)
    , m_runFlag(&m_running)
{
}

CPictureWorkerSource::~CPictureWorkerSource()
{
    stopWorker();
    m_queue.stop();
}

void CPictureWorkerSource::useControlFlags(std::atomic<int32_t> *state, std::atomic<bool> *running)
{
    m_control = state;
    m_runFlag = running;
}

void CPictureWorkerSource::runWorker(int32_t state)
{
    if (!m_opened)
        return;
    *m_control = state;
    *m_runFlag = true;
    start(m_threadName);
}

void CPictureWorkerSource::Close()
{
    m_opened = false;
    *m_control = PS_CLOSING;
    *m_runFlag = false;
    wakeWorker();
    m_queue.abort();
    wait();
    m_queue.stop();
    releasePicture();
    *m_control = PS_CLOSED;
}

void CPictureWorkerSource::stopWorker()
{
    if (!isRunning())
        return;
    *m_runFlag = false;
    wakeWorker();
    m_queue.abort();
    wait();
}

bool CPictureWorkerSource::GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
{
    if (pixelFormat)
        *pixelFormat = m_pixelFormat;
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
    if (aspect)
        *aspect = 1.0f;
    return true;
}
