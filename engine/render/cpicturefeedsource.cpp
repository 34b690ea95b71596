#include "cpicturefeedsource.h"

#include "cmediasample.h"
#include "playbacktypes.h"

#include <chrono>
#include <thread>

CPictureFeedSource::~CPictureFeedSource()
{
    stopWorker();
    m_queue.stop();
}

void CPictureFeedSource::resetFeed(int32_t state)
{
    resetState();
    m_ownState = state;
    m_width = 0;
    m_height = 0;
    m_pixelFormat = -1;
    m_ownSeekPending = false;
    m_ownSeekPosition = -1;
    m_current = 0;
    m_ownRunning = true;
    m_awaitingFirstFrame = true;
}

void CPictureFeedSource::openFeed(const char *queueName)
{
    m_queue.open(queueName, 3);
    m_queue.start();
    m_opened = true;
}

CBaseInputSource *CPictureFeedSource::finishClone(CPictureFeedSource *copy, bool opened)
{
    if (!opened) {
        copy->Close();
        copy->Release();
        return nullptr;
    }
    copy->setOwner(m_owner);
    copy->SetPlayProperty(m_playProperty);
    return copy;
}

void CPictureFeedSource::Play()
{
    if (!m_opened)
        return;
    m_ownState = PS_PLAYING;
    m_ownRunning = true;
    start("MemoryImage");
}

void CPictureFeedSource::Pause()
{
    if (!m_opened)
        return;
    m_ownState = PS_PAUSED;
    m_ownRunning = true;
    start("MemoryImage");
}

void CPictureFeedSource::Seek(int64_t position)
{
    m_ownSeekPosition = position;
    m_ownSeekPending = true;
    m_endOfStream = false;
}

bool CPictureFeedSource::takeSeek()
{
    if (!m_ownSeekPending)
        return false;
    m_queue.clear();
    CMediaSample *marker = new CMediaSample;
    marker->setFlush(true, true, 0);
    m_queue.push(marker);
    m_ownSeekPending = false;
    return true;
}

void CPictureFeedSource::Close()
{
    m_opened = false;
    m_ownState = PS_CLOSING;
    m_ownRunning = false;
    wakeWorker();
    m_queue.abort();
    wait();
    m_queue.stop();
    m_ownState = PS_CLOSED;
}

void CPictureFeedSource::stopWorker()
{
    if (!isRunning())
        return;
    m_ownRunning = false;
    wakeWorker();
    m_queue.abort();
    wait();
}

bool CPictureFeedSource::GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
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

void CPictureFeedSource::feedSleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
